#pragma once

#include <QFuture>
#include <QString>
#include <QVariantMap>

// Turns a GPS position into a place name through the reverse-geocoding
// endpoint. The endpoint's base address (scheme and host, such as
// "https://geo.example.com") is read from the environment variable
// QUORVEL_REGEO_URL; while it is unset, lookups answer the fallback at once.
class GpsService {
public:
    // Asynchronous; never fails towards the caller: on success the JSON object
    // the endpoint answered, otherwise {"data": {"desc": "Unknown"}}. Call on
    // the UI thread: the shared HTTP client lives there.
    static QFuture<QVariantMap> getGpsInfo(const QString& longitude, const QString& latitude);

    static QVariantMap fallbackResult();

    // Transfer timeout of every lookup; 10 s unless changed (tests shorten it).
    static void setTransferTimeout(int milliseconds);
    static int transferTimeout();
};

#pragma once

#include <QByteArray>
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

    // The lookup's result for one finished HTTP exchange: the JSON object of a
    // 200 answer whose body is an object, the fallback for everything else
    // (transfer error, other status, a body that is not a JSON object).
    static QVariantMap resultFromAnswer(bool transferOk, int status, const QByteArray& body);

    // Transfer timeout of every lookup; 10 s unless changed (tests shorten it).
    static void setTransferTimeout(int milliseconds);
    static int transferTimeout();
};

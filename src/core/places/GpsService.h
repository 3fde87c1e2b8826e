#pragma once

#include "core/places/PlaceTexts.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QVariantMap>

// Turns a GPS position into a place name. Without a reverse-geocoding
// service the answer comes from the gazetteer of PlaceNames, with no network
// use at all. The service's base address (scheme and host, such as
// "https://geo.example.com") is read from the environment variable
// QUORVEL_REGEO_URL; when it is set, the service is asked first and the
// gazetteer answers whenever the service fails, takes too long or answers
// without a place name.
class GpsService {
public:
    // Asynchronous: the future finishes on a later turn of the UI thread's
    // event loop, never inside this call. It never fails towards the
    // caller: the service's JSON object when it names a place at "data" ->
    // "desc", else {"data": {"desc": <the gazetteer's place, in the interface
    // language>}}, and {"data": {"desc": "Unknown"}} only for texts that are
    // no position. Call on the UI thread: the shared HTTP client and the
    // message catalog live there.
    static QFuture<QVariantMap> getGpsInfo(const QString& longitude, const QString& latitude);

    static QVariantMap fallbackResult();
    // {"data": {"desc": place}}
    static QVariantMap placeResult(const QString& place);
    // Whether a result names a place: a non-blank text at "data" -> "desc".
    static bool hasPlaceName(const QVariantMap& result);

    // The lookup's result for one finished HTTP exchange: the JSON object of a
    // 200 answer whose body is an object, the fallback for everything else
    // (transfer error, other status, a body that is not a JSON object). A
    // text at "data" -> "desc" loses its control characters and is cut to 200
    // characters.
    static QVariantMap resultFromAnswer(bool transferOk, int status, const QByteArray& body);

    // The bounds of every request: it ends at the latest this long after it
    // was sent (and after this long without data), its body may hold 64 KB,
    // and a redirect is not followed (it counts as a failed answer). 10 s
    // unless changed (tests shorten it).
    static void setTransferTimeout(int milliseconds);
    static int transferTimeout();

private:
    static QFuture<QVariantMap> offlineInfo(const QString& longitude, const QString& latitude,
                                            const PlaceTexts& texts);
};

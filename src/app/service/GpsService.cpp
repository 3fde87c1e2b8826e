#include "GpsService.h"

#include "service/PlaceNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>
#include <memory>

namespace {

std::atomic<int> gTransferTimeout{10000};

QNetworkAccessManager& sharedClient() {
    // Created on first use on the calling (UI) thread and kept for the run.
    static QNetworkAccessManager* client = new QNetworkAccessManager();
    return *client;
}

QUrl requestUrl(const QString& base, const QString& longitude, const QString& latitude) {
    QUrl url(base.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return {};
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/service/regeo"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("longitude"), longitude);
    query.addQueryItem(QStringLiteral("latitude"), latitude);
    url.setQuery(query);
    return url;
}

} // namespace

QVariantMap GpsService::fallbackResult() {
    return {{QStringLiteral("data"), QVariantMap{{QStringLiteral("desc"), QStringLiteral("Unknown")}}}};
}

QVariantMap GpsService::resultFromAnswer(bool transferOk, int status, const QByteArray& body) {
    if (!transferOk || status != 200) {
        // Not shown and not logged: the place name simply becomes "Unknown".
        return fallbackResult();
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fallbackResult();
    return document.object().toVariantMap();
}

void GpsService::setTransferTimeout(int milliseconds) {
    gTransferTimeout = milliseconds;
}

int GpsService::transferTimeout() {
    return gTransferTimeout;
}

QVariantMap GpsService::placeResult(const QString& place) {
    return {{QStringLiteral("data"), QVariantMap{{QStringLiteral("desc"), place}}}};
}

bool GpsService::hasPlaceName(const QVariantMap& result) {
    const QVariant desc = result.value(QStringLiteral("data")).toMap().value(QStringLiteral("desc"));
    return desc.userType() == QMetaType::QString && !desc.toString().trimmed().isEmpty();
}

QFuture<QVariantMap> GpsService::offlineInfo(const QString& longitude, const QString& latitude,
                                             const PlaceTexts& texts) {
    bool longitudeOk = false;
    bool latitudeOk = false;
    const double lon = longitude.trimmed().toDouble(&longitudeOk);
    const double lat = latitude.trimmed().toDouble(&latitudeOk);
    // A text that is no number is no position: the gazetteer answers nothing
    // for it. PlaceNames delivers on a later turn of the event loop, so this
    // future never finishes inside the caller either.
    return PlaceNames::lookUp(latitudeOk ? lat : qQNaN(), longitudeOk ? lon : qQNaN(), texts)
        .then([](const QString& place) { return place.isEmpty() ? fallbackResult() : placeResult(place); });
}

QFuture<QVariantMap> GpsService::getGpsInfo(const QString& longitude, const QString& latitude) {
    const QString base = qEnvironmentVariable("QUORVEL_REGEO_URL");
    const QUrl url = base.trimmed().isEmpty() ? QUrl() : requestUrl(base, longitude, latitude);
    // The answer is written in the interface language of the moment of asking.
    const PlaceTexts texts = PlaceTexts::ofInterface();
    if (url.isEmpty())
        return offlineInfo(longitude, latitude, texts);

    auto promise = std::make_shared<QPromise<QVariantMap>>();
    QFuture<QVariantMap> future = promise->future();
    promise->start();

    QNetworkRequest request(url);
    request.setTransferTimeout(gTransferTimeout);
    QNetworkReply* reply = sharedClient().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise, longitude, latitude, texts] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariantMap result =
            resultFromAnswer(reply->error() == QNetworkReply::NoError, status, reply->readAll());
        // resultFromAnswer gives the fallback for every failure; a service
        // that itself answers "Unknown" knows no more than the gazetteer.
        if (hasPlaceName(result) && result != fallbackResult()) {
            promise->addResult(result);
            promise->finish();
            return;
        }
        // A service that fails or answers without a place name: the place
        // from the gazetteer instead.
        offlineInfo(longitude, latitude, texts).then([promise](const QVariantMap& offline) {
            promise->addResult(offline);
            promise->finish();
        });
    });
    return future;
}

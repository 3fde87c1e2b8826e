#include "GpsService.h"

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

QFuture<QVariantMap> GpsService::getGpsInfo(const QString& longitude, const QString& latitude) {
    auto promise = std::make_shared<QPromise<QVariantMap>>();
    QFuture<QVariantMap> future = promise->future();
    promise->start();
    const auto finish = [promise](const QVariantMap& result) {
        promise->addResult(result);
        promise->finish();
    };

    const QString base = qEnvironmentVariable("QUORVEL_REGEO_URL");
    const QUrl url = base.trimmed().isEmpty() ? QUrl() : requestUrl(base, longitude, latitude);
    if (url.isEmpty()) {
        finish(fallbackResult());
        return future;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(gTransferTimeout);
    QNetworkReply* reply = sharedClient().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        finish(resultFromAnswer(reply->error() == QNetworkReply::NoError, status, reply->readAll()));
    });
    return future;
}

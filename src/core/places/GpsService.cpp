#include "core/places/GpsService.h"

#include "core/places/PlaceNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

std::atomic<int> gTransferTimeout{10000};

// A place name is a line of text: an answer is never allowed to be more.
constexpr qsizetype kBodyLimit = 64 * 1024;
constexpr qsizetype kPlaceNameLimit = 200;

// Control characters (line breaks, U+2028 and U+2029 among them) taken out,
// at most kPlaceNameLimit characters kept (a surrogate pair is not split).
QString boundedPlaceName(const QString& name) {
    QString out;
    out.reserve(std::min(name.size(), kPlaceNameLimit));
    qsizetype characters = 0;
    for (qsizetype i = 0; i < name.size() && characters < kPlaceNameLimit; ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out += c;
            out += name.at(++i);
            ++characters;
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph || c.isSurrogate())
            continue;
        out += c;
        ++characters;
    }
    return out;
}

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
    QVariantMap result = document.object().toVariantMap();
    // The object passes whole; only the place name, which is printed on the
    // frame, is bounded.
    QVariantMap data = result.value(QStringLiteral("data")).toMap();
    const QVariant desc = data.value(QStringLiteral("desc"));
    if (desc.userType() == QMetaType::QString) {
        data.insert(QStringLiteral("desc"), boundedPlaceName(desc.toString()));
        result.insert(QStringLiteral("data"), data);
    }
    return result;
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
    // A redirect is an answer without a place name: never followed, so the
    // request goes to the configured host only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = sharedClient().get(request);
    // The body is taken as it arrives and never held beyond the limit: a
    // declared or a received size above it ends the request at once.
    reply->setReadBufferSize(kBodyLimit);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kBodyLimit)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        *body += reply->read(kBodyLimit + 1 - body->size());
        if (body->size() > kBodyLimit)
            reply->abort();
    });
    // The transfer timeout counts silence only: a server sending a byte now
    // and then would hold the lookup for ever. This deadline counts from the
    // request.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(gTransferTimeout);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, body, promise, longitude, latitude, texts] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            *body += reply->read(kBodyLimit + 1 - body->size());
            const bool complete = reply->error() == QNetworkReply::NoError && body->size() <= kBodyLimit;
            const QVariantMap result = resultFromAnswer(complete, status, *body);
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

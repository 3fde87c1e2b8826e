/*
 * Tests GpsService::getGpsInfo, which turns a longitude and latitude into a place description,
 * against a local fake regeo service whose address is passed in QUORVEL_REGEO_URL. Each lookup
 * returns a QFuture the tests wait on. A usable object answer from the service comes back whole;
 * any failure, timeout or unusable answer gives the offline gazetteer's place through placeResult.
 * A missing or invalid URL answers offline without touching the network. Texts that are no
 * position give fallbackResult. SetUp and TearDown reset the timeout, the language and the
 * variable, so no test leaks its settings into the next.
 */
#include "support/InTempWorkingDir.h"
#include "support/Wait.h"

#include "core/i18n/S.h"
#include "core/photos/PhotoBasicEntity.h"
#include "core/places/GpsService.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

namespace {

// A one-route HTTP server on 127.0.0.1 that answers each request with a fixed
// status and body, or never answers at all.
class FakeRegeoServer {
public:
    // Port 0 lets the system pick a free port, which baseUrl reads back. With answer false a
    // request is still recorded and counted but never replied to, so the client can only time out.
    FakeRegeoServer(int answerStatus, QByteArray answerBody, bool answer = true)
        : status(answerStatus), body(std::move(answerBody)) {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this, answer] {
            // Takes every connection waiting, not just one, since one signal can stand for
            // several.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is the lambda's context, so the connection goes when the socket is
                // deleted.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, answer] {
                    // Data can arrive in pieces; the request counts only once the blank line
                    // ending the headers has arrived, and then only once.
                    buffer += socket->readAll();
                    if (!buffer.contains("\r\n\r\n"))
                        return;
                    // The first line, as in "GET /service/regeo?longitude=...&latitude=...
                    // HTTP/1.1", whose second space-separated field lastTarget parses.
                    requestLine = QString::fromLatin1(buffer.left(buffer.indexOf("\r\n")));
                    ++requests;
                    if (answer)
                        reply(socket);
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    // The path and query of the last request, decoded.
    QUrl lastTarget() const { return QUrl(requestLine.section(' ', 1, 1)); }

    // Counts complete request headers seen, whether answered or not.
    int requests = 0;

private:
    // Content-Length and Connection: close let the client know where the body ends; the reason
    // phrase "X" is arbitrary, since only the status number matters.
    void reply(QTcpSocket* socket) {
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n";
        response += "Content-Type: application/json\r\nConnection: close\r\n";
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server;
    int status;
    QByteArray body;
    QByteArray buffer;
    QString requestLine;
};

// What the gazetteer answers for the default position of lookup().
const QString kOfflineShanghai = QStringLiteral("Shanghai, Shanghai Municipality, China");

class GpsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten seconds, so only the timeout test, which lowers it, relies on timing.
        GpsService::setTransferTimeout(10000);
        S::load(QLocale(QLocale::English));
    }
    void TearDown() override {
        // Unset so a later test does not reach a server that no longer exists.
        qunsetenv("QUORVEL_REGEO_URL");
        GpsService::setTransferTimeout(10000);
        S::load(QLocale(QLocale::English));
    }
    // The default position is the one the gazetteer answers with kOfflineShanghai.
    static QVariantMap lookup(const QString& longitude = "121.466666667",
                              const QString& latitude = "31.233333333") {
        QFuture<QVariantMap> future = GpsService::getGpsInfo(longitude, latitude);
        // Generous: the first lookup of the run also builds the gazetteer.
        EXPECT_TRUE(waitFor(future, 30000));
        return future.result();
    }
    // Gives an empty string when "data" or "desc" is missing.
    static QString desc(const QVariantMap& result) {
        return result.value("data").toMap().value("desc").toString();
    }
};

} // namespace

TEST_F(GpsServiceTest, ObjectAnswerIsReturnedWhole) {
    // The "extra" key shows the service's answer is not reduced to the place.
    FakeRegeoServer server(200, R"({"data":{"desc":"Shanghai"},"code":0,"extra":[1,2]})");
    qputenv("QUORVEL_REGEO_URL", server.baseUrl().toUtf8());
    const QVariantMap result = lookup();
    EXPECT_EQ(desc(result), "Shanghai");
    EXPECT_EQ(result.value("code").toInt(), 0);
    EXPECT_EQ(result.value("extra").toList().size(), 2);

    // The client appends /service/regeo to the base URL and sends longitude as the first query
    // item.
    const QUrl target = server.lastTarget();
    EXPECT_EQ(target.path(), "/service/regeo");
    const QUrlQuery query(target);
    EXPECT_EQ(query.queryItems().first().first, "longitude");
    EXPECT_EQ(query.queryItemValue("longitude"), "121.466666667");
    EXPECT_EQ(query.queryItemValue("latitude"), "31.233333333");
}

// A longitude holding "&", "=" and "#" must reach the server as one encoded value, not as extra
// items or a fragment. The base URL ends in "/" here, and the path must still come out as
// "/service/regeo".
TEST_F(GpsServiceTest, QueryValuesAreEncodedNotSpliced) {
    FakeRegeoServer server(200, R"({"ok":true})");
    qputenv("QUORVEL_REGEO_URL", (server.baseUrl() + "/").toUtf8());
    lookup(QStringLiteral("1&latitude=0#x"), QStringLiteral("2 3"));
    ASSERT_EQ(server.requests, 1);
    const QUrlQuery query(server.lastTarget());
    EXPECT_EQ(server.lastTarget().path(), "/service/regeo");
    // Exactly one latitude item shows the injected "latitude=0" did not become a second one.
    EXPECT_EQ(query.allQueryItemValues("latitude", QUrl::FullyDecoded), QStringList{"2 3"});
    EXPECT_EQ(query.queryItemValue("longitude", QUrl::FullyDecoded), "1&latitude=0#x");
}

// Any status other than 200, any body that is no JSON object, and any "desc" that is missing, not
// a string, blank or "Unknown" fall back to the offline place.
TEST_F(GpsServiceTest, FailuresAndNonsenseGiveTheOfflinePlace) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {"not found", 404, R"({"data":{"desc":"Paris"}})"},
        {"server error", 500, ""},
        {"array body", 200, "[1,2,3]"},
        {"text body", 200, "Shanghai"},
        {"empty body", 200, ""},
        {"object without a place", 200, R"({"code":0})"},
        {"place that is no text", 200, R"({"data":{"desc":42}})"},
        {"blank place", 200, R"({"data":{"desc":"  "}})"},
        {"service knows no place", 200, R"({"data":{"desc":"Unknown"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegeoServer server(c.status, c.body);
        qputenv("QUORVEL_REGEO_URL", server.baseUrl().toUtf8());
        EXPECT_EQ(lookup(), GpsService::placeResult(kOfflineShanghai));
        // Exactly one request per lookup: a failure is not retried.
        EXPECT_EQ(server.requests, 1);
    }
    EXPECT_EQ(desc(GpsService::fallbackResult()), "Unknown");
}

TEST_F(GpsServiceTest, NoAnswerWithinTheTimeoutGivesTheOfflinePlace) {
    FakeRegeoServer server(200, R"({"data":{"desc":"late"}})", /*answer=*/false);
    qputenv("QUORVEL_REGEO_URL", server.baseUrl().toUtf8());
    // 300 ms against a server that never answers; the elapsed time of at least 250 ms shows the
    // lookup waited for the timeout rather than giving up at once.
    GpsService::setTransferTimeout(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(desc(lookup()), kOfflineShanghai);
    EXPECT_EQ(server.requests, 1);
    EXPECT_GE(clock.elapsed(), 250);
}

TEST_F(GpsServiceTest, UnreachableServiceGivesTheOfflinePlace) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // Nothing listens on the port once the probe is destroyed, so the connection is refused.
        port = probe.serverPort(); // closed again when probe goes
    }
    qputenv("QUORVEL_REGEO_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    EXPECT_EQ(desc(lookup()), kOfflineShanghai);
}

TEST_F(GpsServiceTest, WithoutTheSettingAnswersOfflineWithoutNetwork) {
    FakeRegeoServer server(200, R"({"data":{"desc":"from the service"}})");
    for (const char* value : {static_cast<const char*>(nullptr), "", "not a url"}) {
        SCOPED_TRACE(value ? value : "<unset>");
        if (value)
            qputenv("QUORVEL_REGEO_URL", value);
        else
            qunsetenv("QUORVEL_REGEO_URL");
        EXPECT_EQ(lookup(), GpsService::placeResult(kOfflineShanghai));
    }
    // Lets any connection that was made be counted before checking that none was.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests, 0);
}

// An empty or non-numeric text, or a longitude of 200 (out of range), gives the unknown place
// rather than the offline gazetteer's.
TEST_F(GpsServiceTest, OnlyTextsThatAreNoPositionGiveTheUnknownPlace) {
    for (const auto& [longitude, latitude] : {std::pair{"", ""}, std::pair{"east", "31.2"},
                                              std::pair{"121.4", "north"}, std::pair{"200", "10"}}) {
        SCOPED_TRACE(longitude);
        EXPECT_EQ(lookup(QString::fromLatin1(longitude), QString::fromLatin1(latitude)),
                  GpsService::fallbackResult());
    }
}

// A photo's position as the metadata writes it ("<longitude>, <latitude>"),
// split as the border settings split it.
QVariantMap lookUpPhoto(const PhotoBasicEntity& photo) {
    // Splits on the comma only, so the latitude keeps its leading blank and getGpsInfo must accept
    // it; value() gives an empty piece when one is missing.
    const QStringList pieces = photo.gpsInfo.value_or(QString()).split(QLatin1Char(','));
    EXPECT_EQ(pieces.size(), 2);
    QFuture<QVariantMap> future = GpsService::getGpsInfo(pieces.value(0), pieces.value(1));
    EXPECT_TRUE(waitFor(future, 30000));
    return future.result();
}

PhotoBasicEntity photoAt(const char* latitude, const char* latitudeRef, const char* longitude,
                         const char* longitudeRef) {
    PhotoBasicEntity photo;
    // Each coordinate is degrees, minutes and seconds as EXIF rationals, with the hemisphere in
    // its Ref tag.
    const QVariantMap exif{{"GPSLatitude", latitude},
                           {"GPSLatitudeRef", latitudeRef},
                           {"GPSLongitude", longitude},
                           {"GPSLongitudeRef", longitudeRef}};
    photo.initExifData({{"width", 10}, {"height", 10}, {"exif", exif}}, std::nullopt, 1, "gps.jpg");
    return photo;
}

// The same lookup follows the language loaded into S: region and country are translated and joined
// with a full-width comma, while the city name stays as it is.
TEST_F(GpsServiceTest, PhotoPlaceFollowsTheInterfaceLanguage) {
    // The position of gps-DSCN0010.jpg.
    const PhotoBasicEntity arezzo =
        photoAt("43/1 28/1 281400000/100000000", "N", "11/1 53/1 645599999/100000000", "E");
    EXPECT_EQ(desc(lookUpPhoto(arezzo)), "Arezzo, Tuscany, Italy");
    S::load(QLocale(QStringLiteral("zh_CN")));
    EXPECT_EQ(desc(lookUpPhoto(arezzo)), QStringLiteral("Arezzo，托斯卡纳，意大利"));
    S::load(QLocale(QStringLiteral("zh_TW")));
    EXPECT_EQ(desc(lookUpPhoto(arezzo)), QStringLiteral("Arezzo，托斯卡納，意大利"));
}

// South and west refs make the coordinates negative; the longitude comes first in gpsInfo, so the
// text starts with '-'.
TEST_F(GpsServiceTest, SouthernAndWesternPhotoIsPlacedThere) {
    const PhotoBasicEntity buenosAires = photoAt("34/1 36/1 1333/100", "S", "58/1 22/1 5376/100", "W");
    ASSERT_TRUE(buenosAires.gpsInfo);
    EXPECT_TRUE(buenosAires.gpsInfo->startsWith('-'));
    EXPECT_EQ(desc(lookUpPhoto(buenosAires)), "Buenos Aires, Buenos Aires F.D., Argentina");
}

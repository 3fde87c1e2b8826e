// The place-name client against servers that misbehave on purpose: one byte
// at a time, a body of hundreds of megabytes, an endless chunked body, a
// place name of thousands of characters with line breaks, a redirect to
// another port. Every lookup ends, bounded, with the offline place.
#include "support/Wait.h"

#include "core/i18n/S.h"
#include "core/places/GpsService.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

enum class Mode { Drip, HugeBody, EndlessChunks, LongName, Redirect };

// One HTTP server on 127.0.0.1 that answers every request in one bad way.
class HostileServer {
public:
    explicit HostileServer(Mode mode, QString redirectTo = {})
        : _mode(mode), _redirectTo(std::move(redirectTo)) {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (request->contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                        socket->setProperty("answered", true);
                        ++requests;
                        answer(socket);
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    closedByClient = true;
                    socket->deleteLater();
                });
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }

    int requests = 0;
    qint64 bytesSent = 0;
    bool closedByClient = false;

private:
    void send(QTcpSocket* socket, const QByteArray& bytes) {
        socket->write(bytes);
        bytesSent += bytes.size();
    }

    // Keeps the socket's queue filled as fast as the client takes the data.
    void stream(QTcpSocket* socket, const QByteArray& piece) {
        auto refill = [this, socket, piece] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
                send(socket, piece);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
        refill();
    }

    void answer(QTcpSocket* socket) {
        switch (_mode) {
        case Mode::Drip: {
            // A small body, one byte a second: never silent long enough for a
            // transfer timeout, and 1000 s to the end.
            send(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [this, socket] { send(socket, " "); });
            drip->start(1000);
            break;
        }
        case Mode::HugeBody:
            send(socket,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 200000000\r\n\r\n");
            stream(socket, QByteArray(256 * 1024, ' '));
            break;
        case Mode::EndlessChunks: {
            send(socket,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            const QByteArray data(64 * 1024, ' ');
            stream(socket, QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
            break;
        }
        case Mode::LongName: {
            QString name = QStringLiteral("Line\none\r\u2028two\u0001\u007f");
            name += QString(20000, QLatin1Char('x'));
            const QByteArray body =
                R"({"data":{"desc":")" +
                name.toUtf8().replace("\n", "\\n").replace("\r", "\\r").replace("\x01", "\\u0001") +
                R"("},"code":0})";
            send(
                socket,
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n" + body);
            break;
        }
        case Mode::Redirect:
            send(socket, "HTTP/1.1 302 Found\r\nLocation: " + _redirectTo.toUtf8() +
                             "/service/regeo?longitude=1&latitude=2\r\nContent-Length: 0\r\nConnection: "
                             "close\r\n\r\n");
            break;
        }
    }

    QTcpServer _server;
    Mode _mode;
    QString _redirectTo;
};

// A server elsewhere that would answer with a place, if asked.
class FriendlyServer {
public:
    FriendlyServer() {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                ++requests;
                const QByteArray body = R"({"data":{"desc":"Elsewhere"}})";
                socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()); }
    int requests = 0;

private:
    QTcpServer _server;
};

class PlaceNameBounds : public ::testing::Test {
protected:
    void SetUp() override {
        S::load(QLocale(QLocale::English));
        GpsService::setTransferTimeout(2000);
    }
    void TearDown() override {
        qunsetenv("QUORVEL_REGEO_URL");
        GpsService::setTransferTimeout(10000);
    }
    // A text that is no position: when the service fails, the answer is
    // "Unknown", whatever the gazetteer holds.
    static QString lookUp(const QString& baseUrl) {
        qputenv("QUORVEL_REGEO_URL", baseUrl.toUtf8());
        QFuture<QVariantMap> future = GpsService::getGpsInfo(QStringLiteral("east"), QStringLiteral("north"));
        EXPECT_TRUE(waitFor(future, 120000)) << "the lookup did not end";
        if (!future.isFinished())
            return {};
        return future.result().value("data").toMap().value("desc").toString();
    }
};

} // namespace

TEST_F(PlaceNameBounds, SlowBodyEndsAtTheDeadlineCountedFromTheRequest) {
    HostileServer server(Mode::Drip);
    EXPECT_EQ(lookUp(server.baseUrl()), "Unknown");
    EXPECT_EQ(server.requests, 1);
}

TEST_F(PlaceNameBounds, OversizedBodiesAreCutOffEarly) {
    for (const Mode mode : {Mode::HugeBody, Mode::EndlessChunks}) {
        SCOPED_TRACE(mode == Mode::HugeBody ? "declared 200 MB" : "endless chunks");
        HostileServer server(mode);
        EXPECT_EQ(lookUp(server.baseUrl()), "Unknown");
        // The client hung up long before the body ended: what was sent is
        // what socket buffers hold, not the body.
        EXPECT_TRUE(waitUntil([&] { return server.closedByClient; }, 60000));
        EXPECT_LT(server.bytesSent, 32 * 1024 * 1024);
    }
}

TEST_F(PlaceNameBounds, PlaceNameLosesControlCharactersAndEndsAt200Characters) {
    HostileServer server(Mode::LongName);
    const QString name = lookUp(server.baseUrl());
    EXPECT_EQ(name.size(), 200);
    EXPECT_TRUE(name.startsWith(QStringLiteral("Lineonetwoxxx"))) << name.left(20).toStdString();
}

TEST_F(PlaceNameBounds, RedirectIsNotFollowed) {
    FriendlyServer elsewhere;
    HostileServer server(Mode::Redirect, elsewhere.baseUrl());
    EXPECT_EQ(lookUp(server.baseUrl()), "Unknown");
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(elsewhere.requests, 0);
}

TEST(PlaceNameAnswer, BoundedNameKeepsCharactersBeyondTheBasicPlane) {
    // 199 letters and a camera emoji (two UTF-16 units): the pair is kept whole.
    const QByteArray body =
        R"({"data":{"desc":")" + QByteArray(199, 'a') + "\xf0\x9f\x93\xb7" + "bbb" + R"("}})";
    const QString name =
        GpsService::resultFromAnswer(true, 200, body).value("data").toMap().value("desc").toString();
    EXPECT_EQ(name, QString(199, QLatin1Char('a')) + QString::fromUtf8("\xf0\x9f\x93\xb7"));
}

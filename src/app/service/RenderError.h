#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// Why a framed image could not be made: the photo's size is unknown, its file
// cannot be read, or a logo could not be sized. A render future fails with it.
// A QException, so that it crosses QtConcurrent's threads as itself.
class RenderError : public QException {
public:
    explicit RenderError(const QString& message) : _message(message.toUtf8()) {}
    const char* what() const noexcept override { return _message.constData(); }
    void raise() const override { throw *this; }
    RenderError* clone() const override { return new RenderError(*this); }

private:
    QByteArray _message;
};

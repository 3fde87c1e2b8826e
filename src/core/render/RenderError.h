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

// The photo file is not the one the import read (another size or time):
// composing it with the sizes of then would cut or stretch it.
class PhotoChangedError : public RenderError {
public:
    using RenderError::RenderError;
    void raise() const override { throw *this; }
    PhotoChangedError* clone() const override { return new PhotoChangedError(*this); }
};

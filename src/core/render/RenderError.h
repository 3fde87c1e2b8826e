#pragma once

#include "core/i18n/Reason.h"

#include <QByteArray>
#include <QException>
#include <QString>

// Why a framed image could not be made: the photo's size is unknown, its file
// cannot be read, or a logo could not be sized. A render future fails with it.
// A QException, so that it crosses QtConcurrent's threads as itself.
class RenderError : public QException {
public:
    explicit RenderError(const Reason& reason) : _reason(reason), _message(reason.text().toUtf8()) {}
    const char* what() const noexcept override { return _message.constData(); }
    // The reason, to be said in the language of whoever shows it.
    const Reason& reason() const { return _reason; }
    void raise() const override { throw *this; }
    RenderError* clone() const override { return new RenderError(*this); }

private:
    Reason _reason;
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

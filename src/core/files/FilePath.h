#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QUrl;

// File names on Linux are bytes, usually but not always UTF-8 (a card
// formatted elsewhere, an old archive). Qt decodes them with replacement
// characters, so "bad\xff.jpg" comes back as "bad\uFFFD.jpg" and can no longer
// be opened. Paths that reach the program from outside are therefore decoded
// here without loss: each byte that is not part of valid UTF-8 becomes the
// lone surrogate U+DC80 + byte, and toNative gives the very same bytes back.
// A valid UTF-8 name decodes exactly as Qt decodes it.
//
// Every file-system call on such a path goes through toNative (RegularFile,
// AtomicFile); texts shown or printed go through printable.
class FilePath {
public:
    static QString fromNative(const QByteArray& bytes);
    static QByteArray toNative(const QString& path);

    // The local file of a file:// address, its percent-encoded bytes kept
    // (a drop, a native file dialog). Empty for any other address.
    static QString fromUrl(const QUrl& url);

    // The command line as the program received it.
    static QStringList fromArguments(int argc, const char* const* argv);

    // The path for a message: each byte that is not UTF-8, and each control
    // character, written as \xNN.
    static QString printable(const QString& path);
};

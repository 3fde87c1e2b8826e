/*
 * Converts between raw path bytes and QString without loss. fromNative decodes each valid UTF-8
 * sequence to its code point and turns every other byte into one unit, kEscapeBase plus the byte;
 * toNative encodes back and turns those units into the same bytes. Only bytes 0x80 to 0xFF can
 * fail to decode, so escape units always lie in U+DC80 to U+DCFF, the range isEscapedByte checks.
 * fromUrl and fromArguments bring outside paths in through fromNative, and printable shows escapes
 * and control characters as \xNN.
 */
#include "core/files/FilePath.h"

#include <QUrl>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there
// does not start one (overlong forms, encoded surrogates and values above
// U+10FFFF are not valid).
int sequenceLength(const QByteArray& bytes, qsizetype at, char32_t* codePoint) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    // The lead byte sets the length: 110xxxxx means two bytes, 1110xxxx three and 11110xxx four,
    // while a continuation byte or 0xF8 to 0xFF as a lead is invalid.
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is invalid, so only its lead byte is escaped
    // and each following byte is tried on its own.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(byte(at + i)))
            return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // C0 80 decodes to 0, which is below 0x80 and so overlong, and ED A0 80 decodes to U+D800.
    // Both are rejected byte by byte, and an encoded U+DC80 can never be confused with the escape
    // for byte 0x80.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

// Plain UTF-8 encoding. toNative passes it only whole code points, single non-surrogate units or
// U+FFFD.
void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The exact range fromNative can produce, 0xDC80 to 0xDCFF, so toNative never turns another lone
// surrogate into a byte.
bool isEscapedByte(char16_t unit) {
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

} // namespace

QString FilePath::fromNative(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = sequenceLength(bytes, at, &codePoint);
        if (length == 0) {
            // Byte 0xFF becomes U+DCFF, and the scan moves on by one byte.
            out.append(QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes.at(at)))));
            ++at;
            continue;
        }
        const char32_t units[] = {codePoint};
        // fromUcs4 turns a code point above U+FFFF into a surrogate pair.
        out.append(QString::fromUcs4(units, 1));
        at += length;
    }
    return out;
}

QByteArray FilePath::toNative(const QString& path) {
    QByteArray out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // A proper pair is checked first so that its high half is never taken as a lone surrogate.
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (isEscapedByte(unit)) {
            // U+DCFF gives byte 0xFF back.
            out.append(static_cast<char>(unit - kEscapeBase));
        } else if (QChar::isSurrogate(unit)) {
            // Not from fromNative, and no file name can hold it.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

QString FilePath::fromUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    // The path as sent, still percent-encoded: decoding it here keeps bytes
    // that are not UTF-8, which QUrl::toLocalFile would replace.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    QString path = fromNative(QByteArray::fromPercentEncoding(encoded));
    if (!url.host().isEmpty())
        path = QStringLiteral("//") + url.host() + path;
    return path;
}

QStringList FilePath::fromArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fromNative(QByteArray(argv[i]));
    return arguments;
}

QString FilePath::printable(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        const char16_t unit = c.unicode();
        if (isEscapedByte(unit)) {
            // An escaped byte prints its own value, so U+DCFF shows as \xff; a tab becomes \x09.
            out += QStringLiteral("\\x%1").arg(unit - kEscapeBase, 2, 16, QLatin1Char('0'));
        } else if (unit < 0x20 || unit == 0x7F) {
            out += QStringLiteral("\\x%1").arg(unit, 2, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

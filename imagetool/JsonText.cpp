/*
 * Builds JSON text by hand: quoting strings with escapes, capping metadata texts by character
 * count, and assembling objects of text values and the source-information object.
 * utf8SequenceLength serves both cappedText and jsonQuoted, so both treat a valid UTF-8 sequence
 * as one character and any other byte on its own.
 */
#include "JsonText.h"

#include <cstdio>

namespace imagetool {

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0.
size_t utf8SequenceLength(const std::string& text, size_t i) {
    // byte(i) assumes i is less than text.size(); continuation bytes are read only after the
    // length check below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t codePoint = 0;
    // The lead byte fixes the length: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx three and
    // 11110xxx four. A continuation byte, or a lead from F8 up, gives 0.
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not valid.
    static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, below the two-byte minimum of 0x80. ED A0 80 decodes to
    // 0xD800, a surrogate. Both give 0.
    if (codePoint < minimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

} // namespace

std::string cappedText(std::string text, size_t maxCharacters) {
    if (text.size() <= maxCharacters) {
        return text; // fewer bytes than characters allowed
    }
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        // Once the cap is reached with bytes left, the text is cut at the next sequence boundary
        // and the ellipsis is appended, so a cap of 2 turns abc into ab…. A text with exactly the
        // cap in characters but more bytes ends the loop and comes back whole.
        if (characters == maxCharacters) {
            text.resize(i);
            text += "\xE2\x80\xA6";
            return text;
        }
        const size_t length = utf8SequenceLength(text, i);
        i += length == 0 ? 1 : length;
        ++characters;
    }
    return text;
}

std::string jsonQuoted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = utf8SequenceLength(text, i);
        // Each invalid byte becomes U+FFFD on its own, and decoding resumes at the next byte.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string jsonObject(const std::map<std::string, std::string>& values) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += jsonQuoted(key);
        out += ':';
        out += jsonQuoted(value);
    }
    out += '}';
    return out;
}

std::string sourceInfoJson(std::optional<int64_t> width, std::optional<int64_t> height,
                           const std::string& format, const std::string& exifJson, const std::string& problem,
                           const std::string& jpegJson) {
    std::string out = "{";
    // Each present field ends with a comma, and exif always closes the object. exifJson and
    // jpegJson are inserted unquoted, so they must already be JSON, and width is written only
    // together with height.
    if (!problem.empty()) {
        out += "\"problem\":" + jsonQuoted(problem) + ',';
    }
    if (width && height) {
        out += "\"width\":" + std::to_string(*width) + ",\"height\":" + std::to_string(*height) + ',';
    }
    if (!format.empty()) {
        out += "\"format\":" + jsonQuoted(format) + ',';
    }
    if (!jpegJson.empty()) {
        out += "\"jpeg\":" + jpegJson + ',';
    }
    out += "\"exif\":" + exifJson + '}';
    return out;
}

} // namespace imagetool

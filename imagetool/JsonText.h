#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace imagetool {

// Text quoted for JSON. Bytes that are not valid UTF-8 (EXIF texts are often
// Latin-1 or garbage) become U+FFFD, so the output is always valid JSON.
std::string jsonQuoted(const std::string& text);

// A JSON object of text values, keys in sorted order.
std::string jsonObject(const std::map<std::string, std::string>& values);

// The information object compressImage reports about its source.
std::string sourceInfoJson(std::optional<int64_t> width, std::optional<int64_t> height,
                           const std::string& format, const std::string& exifJson);

} // namespace imagetool

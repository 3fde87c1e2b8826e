#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace imagetool {

// Text quoted for JSON. Bytes that are not valid UTF-8 (EXIF texts are often
// Latin-1 or garbage) become U+FFFD, so the output is always valid JSON.
std::string jsonQuoted(const std::string& text);

// The longest metadata text kept, in characters (UTF-8 sequences; any other
// byte counts as one).
constexpr size_t kMaxTextCharacters = 1000;

// The text cut to kMaxTextCharacters characters, "…" standing for the rest;
// never cuts inside a UTF-8 sequence. Shorter texts come back unchanged.
std::string cappedText(std::string text, size_t maxCharacters = kMaxTextCharacters);

// A JSON object of text values, keys in sorted order.
std::string jsonObject(const std::map<std::string, std::string>& values);

// The information object compressImage reports about its source.
// `problem`: a PhotoProblem code, or empty; `jpegJson` (an object, may be
// empty): how a JPEG source was coded.
std::string sourceInfoJson(std::optional<int64_t> width, std::optional<int64_t> height,
                           const std::string& format, const std::string& exifJson,
                           const std::string& problem = {}, const std::string& jpegJson = {});

} // namespace imagetool

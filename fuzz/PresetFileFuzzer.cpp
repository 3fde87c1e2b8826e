// A preset file's text, as a shared preset may hold anything. Reading it
// returns a preset or a reason, never crashes, never brings more custom texts
// than a frame holds; and whatever is accepted is written out and read back
// as the same preset (saving a shared preset must not change what it does).
#include "FuzzCheck.h"

#include "core/presets/FramePreset.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        return 0;
    }
    QString error;
    QList<Reason> warnings;
    const std::optional<FramePreset> preset =
        FramePreset::fromJson(document.object(), &error, nullptr, &warnings);
    if (!preset) {
        FUZZ_CHECK(!error.isEmpty(), "a refused preset without a reason");
        return 0;
    }
    FUZZ_CHECK(!preset->name.trimmed().isEmpty(), "a preset without a name was accepted");
    FUZZ_CHECK(preset->customTexts.size() <= CustomText::maxPerFrame, "more custom texts than a frame holds");
    FUZZ_CHECK(warnings.isEmpty() || preset->customTexts.size() == CustomText::maxPerFrame,
               "a warning about custom texts that were all kept");
    const QByteArray written = QJsonDocument(preset->toJson()).toJson();
    const QJsonDocument again = QJsonDocument::fromJson(written);
    FUZZ_CHECK(again.isObject(), "a written preset is not a JSON object");
    QString againError;
    const std::optional<FramePreset> reread = FramePreset::fromJson(again.object(), &againError);
    FUZZ_CHECK(reread.has_value(), "a written preset cannot be read again");
    FUZZ_CHECK(*reread == *preset, "a preset changed on the way through its file");
    return 0;
}

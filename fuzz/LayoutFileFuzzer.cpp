// A layout file's text, as a shared or hand-edited layout may hold anything.
// Reading it returns a layout or a reason, never crashes; whatever is
// accepted is written out and read back as the same layout.
#include "FuzzCheck.h"

#include "core/layouts/Layout.h"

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
    if (!document.isObject())
        return 0;
    QString error;
    const std::optional<Layout> layout = Layout::fromJson(document.object(), &error);
    if (!layout) {
        FUZZ_CHECK(!error.isEmpty(), "a refused layout without a reason");
        return 0;
    }
    FUZZ_CHECK(!layout->name.trimmed().isEmpty(), "a layout without a name was accepted");
    const QByteArray written = QJsonDocument(layout->toJson()).toJson();
    const QJsonDocument again = QJsonDocument::fromJson(written);
    FUZZ_CHECK(again.isObject(), "a written layout is not a JSON object");
    QString againError;
    const std::optional<Layout> reread = Layout::fromJson(again.object(), &againError);
    FUZZ_CHECK(reread.has_value(), "a written layout cannot be read again");
    FUZZ_CHECK(*reread == *layout, "a layout changed on the way through its file");
    return 0;
}

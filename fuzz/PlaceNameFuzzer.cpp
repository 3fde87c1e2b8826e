// Handling a place-name answer: arbitrary bodies (and statuses) from the
// reverse-geocoding endpoint. The first byte picks the transfer outcome and
// the status; the rest is the body. The result is never empty, a failure is
// always the fallback, and a place name is one line of at most 200
// characters.
#include "FuzzCheck.h"

#include "core/places/GpsService.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const int statuses[] = {200, 200, 200, 200, 200, 0,   204, 301,
                                   404, 500, 200, 200, 200, 200, 200, 200};
    const bool transferOk = (data[0] & 0x80) == 0;
    const int status = statuses[data[0] & 0x0F];
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    const QVariantMap result = GpsService::resultFromAnswer(transferOk, status, body);
    FUZZ_CHECK(!result.isEmpty() || (transferOk && status == 200), "an empty result for a failed lookup");
    const bool isObject = QJsonDocument::fromJson(body).isObject();
    if (!transferOk || status != 200 || !isObject) {
        FUZZ_CHECK(result == GpsService::fallbackResult(), "a failed lookup that is not the fallback");
    }
    const QVariant desc = result.value(QStringLiteral("data")).toMap().value(QStringLiteral("desc"));
    if (result == GpsService::fallbackResult()) {
        FUZZ_CHECK(desc.toString() == QLatin1String("Unknown"), "fallback without Unknown");
    }
    if (desc.userType() == QMetaType::QString) {
        // What goes onto the frame: one line of at most 200 characters.
        const QString name = desc.toString();
        FUZZ_CHECK(name.toUcs4().size() <= 200, "a place name longer than 200 characters");
        for (const QChar c : name) {
            FUZZ_CHECK(c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line &&
                           c.category() != QChar::Separator_Paragraph,
                       "a control character in a place name");
        }
    }
    return 0;
}

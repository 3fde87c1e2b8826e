/*
 * Formats the exposure facts of a BorderSettingInfo as frame texts and joins a chosen list of them
 * into one line; a fact reduced to its bare unit is treated as missing.
 */
#include "core/frame/ExposureFields.h"

#include "core/frame/BorderSettingInfo.h"

namespace {

// A text is no fact when nothing but its unit is left ("mm", "f/", "s",
// "ISO" of a photo without those EXIF values).
bool isEmptyFact(const QString& text, const QString& prefix, const QString& suffix) {
    QString value = text.trimmed();
    // The prefix is stripped before the suffix, both case-insensitively: 'f/ ' becomes '' and
    // counts as empty, while 'ISO 400' leaves '400' and counts as a fact.
    if (!prefix.isEmpty() && value.startsWith(prefix, Qt::CaseInsensitive))
        value = value.mid(prefix.size());
    if (!suffix.isEmpty() && value.endsWith(suffix, Qt::CaseInsensitive))
        value.chop(suffix.size());
    return value.trimmed().isEmpty();
}

QString factOrNothing(const QString& text, const QString& prefix, const QString& suffix) {
    // A fact is returned as written, unit included; only the test strips the unit.
    return isEmptyFact(text, prefix, suffix) ? QString() : text;
}

} // namespace

namespace ExposureFields {

const QStringList& all() {
    static const QStringList fields{focal, focal35, aperture, shutter, iso, ev, film};
    return fields;
}

const QStringList& classicLine() {
    static const QStringList fields{focal, aperture, shutter, iso};
    return fields;
}

QString text(const BorderSettingInfo& border, const QString& field) {
    if (field == focal)
        return factOrNothing(border.focalLength, {}, QStringLiteral("mm"));
    if (field == focal35)
        return factOrNothing(border.focalLength35, {}, QStringLiteral("mm"));
    if (field == aperture)
        return factOrNothing(border.fNumber, QStringLiteral("f/"), {});
    if (field == shutter)
        return factOrNothing(border.exposureTime, {}, QStringLiteral("s"));
    if (field == iso)
        return factOrNothing(border.isoSpeed, QStringLiteral("ISO"), {});
    if (field == ev)
        return factOrNothing(border.exposureBias, {}, QStringLiteral("EV"));
    // The film simulation has no unit, so only blanks make it empty.
    if (field == film)
        return border.filmSimulation.trimmed();
    return {};
}

QString line(const BorderSettingInfo& border, const QStringList& fields) {
    QString out;
    for (const QString& field : fields) {
        const QString fact = text(border, field);
        if (fact.isEmpty())
            continue;
        if (!out.isEmpty())
            out += field == iso ? QStringLiteral("  ") : QStringLiteral(" ");
        out += fact;
    }
    return out;
}

} // namespace ExposureFields

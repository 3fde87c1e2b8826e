/*
 * Turns a photo's display rows into the frame's texts and chosen logo, and keeps one logo catalog
 * shared by every instance. Each construction rebuilds that catalog: the built-in logos first,
 * then the user's own with a suffix added to their labels. initData reads the rows, maps maker,
 * model and lens through the name overrides with frameText, and picks the logo by matching the
 * maker against the catalog. rowValue maps an edited frame text back to the value its row takes.
 */
#include "core/frame/BorderSettingInfo.h"

#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/logos/LogoMarks.h"
#include "core/util/CommonUtils.h"

namespace {

// Label suffix of the user's own logos in the catalog, in the interface
// language at the time the catalog is built.
QString customLogoText() {
    return S::current().customLogo();
}

} // namespace

BorderSettingInfo::BorderSettingInfo() {
    // Every new instance replaces the shared catalog, so custom logos added since the last
    // construction appear and their labels take the current interface language.
    loadCameraLogo();
}

QList<CammeraLogo>& BorderSettingInfo::mergedCatalog() {
    static QList<CammeraLogo> catalog;
    return catalog;
}

const QList<CammeraLogo>& BorderSettingInfo::cameraLogoOptions() {
    return mergedCatalog();
}

void BorderSettingInfo::loadCameraLogo() {
    QList<CammeraLogo> catalog = CommonUtils::cameraLogoOptions();
    const QList<CammeraLogo> custom = CommonUtils::customLogos();
    for (CammeraLogo logo : custom) {
        // Only the label changes; the value, which matching and selection compare, stays the
        // user's own.
        logo.label = logo.label + QStringLiteral(" (") + customLogoText() + QLatin1Char(')');
        catalog.append(std::move(logo));
    }
    // Built-ins come first, so the first-match search in _getMatchLogo prefers a built-in over a
    // custom logo with a similar value.
    mergedCatalog() = std::move(catalog);
}

void BorderSettingInfo::initData(const InfoRowList& rows) {
    basicInfoMapList = rows;
    // A null row list keeps the texts, and keys absent from the rows also keep their current
    // values.
    if (rows) {
        for (const InfoRow& row : *rows) {
            const QString& label = row.label;
            if (label == FrameKeys::cameraMake)
                selectLogo = _getMatchLogo(row.value);
            else if (label == FrameKeys::cameraBrand)
                cameraBrand = frameText(label, row.value);
            else if (label == FrameKeys::cameraModel)
                cameraModel = frameText(label, row.value);
            else if (label == FrameKeys::focalLength)
                focalLength = row.value;
            else if (label == FrameKeys::lensModel)
                lensModel = frameText(label, row.value);
            else if (label == FrameKeys::isoSpeed)
                isoSpeed = row.value;
            else if (label == FrameKeys::exposureTime)
                exposureTime = row.value;
            else if (label == FrameKeys::fNumber)
                fNumber = row.value;
            else if (label == FrameKeys::shootDateTime)
                shootDateTime = row.value;
            else if (label == FrameKeys::gpsInfo)
                gpsInfo = row.value;
            else if (label == FrameKeys::focalLength35)
                focalLength35 = row.value;
            else if (label == FrameKeys::exposureBias)
                exposureBias = row.value;
            else if (label == FrameKeys::filmSimulation)
                filmSimulation = row.value;
        }
    }
    // A photo without a maker has no brand: "Others" is the logo list's
    // word for "no maker logo", never a maker's name to print.
    if (cameraBrand.isEmpty() && !selectLogo.isEmpty() &&
        selectLogo.compare(FrameKeys::othersLogo, Qt::CaseInsensitive) != 0)
        cameraBrand = selectLogo;
    initialized = true;
}

QString BorderSettingInfo::frameText(const QString& key, const QString& rowValue) const {
    const auto found = nameOverrides.constFind(key);
    // Applies only when the row holds exactly the replaced name: with a cameraModel override from
    // 'A' to 'B', frameText gives 'B' for 'A' and leaves 'C' as 'C'.
    return found != nameOverrides.cend() && found->from == rowValue ? found->to : rowValue;
}

QString BorderSettingInfo::rowValue(const QString& key, const QString& frameText) const {
    const auto found = nameOverrides.constFind(key);
    // The inverse: a frame text equal to the replacement goes back to the replaced name, so an
    // unedited text writes the photo's own name into its row.
    return found != nameOverrides.cend() && found->to == frameText ? found->from : frameText;
}

QString BorderSettingInfo::_getMatchLogo(const std::optional<QString>& make) const {
    const QString others = FrameKeys::othersLogo;
    const QList<CammeraLogo>& catalog = cameraLogoOptions();
    if (!make || catalog.isEmpty())
        return others;
    // Both sides are lowercased, so a maker 'SONY CORPORATION' matches a catalog value 'Sony' and
    // returns 'Sony' as the catalog spells it.
    const QString maker = make->toLower();
    for (const CammeraLogo& logo : catalog) {
        // An empty value would be "contained" in every maker.
        if (!logo.value.isEmpty() && maker.contains(logo.value.toLower()))
            return logo.value;
    }
    // Makers whose EXIF name is not the brand ("Arashi Vision" for Insta360,
    // "FUJI PHOTO FILM CO., LTD." for Fujifilm, "Phase One A/S").
    if (const std::optional<BuiltInMark> mark = LogoMarks::forMaker(*make)) {
        for (const CammeraLogo& logo : catalog) {
            if (logo.value == mark->value)
                return logo.value;
        }
    }
    return others;
}

std::optional<CammeraLogo> BorderSettingInfo::setSelectLogo(const QString& value) {
    selectLogo = value;
    // The value is stored even when no catalog entry has it; the result is then empty.
    return getSelectLogoItem();
}

std::optional<CammeraLogo> BorderSettingInfo::getSelectLogoItem() const {
    if (selectLogo.isEmpty())
        return std::nullopt;
    for (const CammeraLogo& logo : cameraLogoOptions()) {
        if (logo.value == selectLogo)
            return logo;
    }
    return std::nullopt;
}

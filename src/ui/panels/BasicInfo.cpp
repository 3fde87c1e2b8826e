/*
 * Shows the selected photo's metadata as a scrolling column of label and value lines, with a
 * stacked layout that switches between a placeholder label and that column. Each change signal of
 * the photo service runs refresh, which rebuilds the rows from the photo's own metadata through
 * factRows, turns keys and flash values into interface text with labelForKey and valueForRow, and
 * fills a pool of reusable line widgets through showLine. A GPS row adds a place line whose name
 * comes from an asynchronous lookup, cached by position and locale, whose answer runs refresh
 * again. lines, showsLoading and placeholderText read back what is on screen.
 */
#include "ui/panels/BasicInfo.h"

#include "core/frame/FrameKeys.h"
#include "core/i18n/S.h"
#include "core/photos/PhotoBasicEntity.h"
#include "core/photos/PhotoViews.h"
#include "core/places/PlaceNames.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonTwoCellRow.h"
#include "ui/widgets/InterfaceTextStyle.h"
#include "ui/widgets/ScrollWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

BasicInfo::BasicInfo(PhotoViews& service, QWidget* parent) : QWidget(parent), _service(service) {
    _stack = new QStackedLayout(this);
    _stack->setContentsMargins(0, 0, 0, 0);

    _loading = new QLabel(this);
    _loading->setAlignment(Qt::AlignCenter);
    InterfaceTextStyle::detaultButtonTextStyle.applyTo(_loading);
    _stack->addWidget(_loading);

    _list = new QWidget;
    auto* column = new QVBoxLayout(_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stretch stays last: showLine inserts each new line at index _lines.size(), which is
    // always just before it, so the lines stay packed at the top.
    column->addStretch(1);
    // The scroll position lives with the view, so it survives photo switches.
    _scroll = new ScrollWidget(_list, Qt::Vertical, false, this);
    _stack->addWidget(_scroll);

    connect(&_service, &PhotoViews::changed, this, &BasicInfo::refresh);
    refresh();
}

// Keys without a label here, such as the brand key that refresh skips, come back unchanged.
QString BasicInfo::labelForKey(const QString& key) {
    const S& s = S::current();
    if (key == FrameKeys::cameraMake)
        return s.cameraMake();
    if (key == FrameKeys::cameraModel)
        return s.cameraModel();
    if (key == FrameKeys::focalLength)
        return s.focalLength();
    if (key == FrameKeys::lensModel)
        return s.lensModel();
    if (key == FrameKeys::isoSpeed)
        return s.isoSpeed();
    if (key == FrameKeys::exposureTime)
        return s.exposureTime();
    if (key == FrameKeys::fNumber)
        return s.fNumber();
    if (key == FrameKeys::shootDateTime)
        return s.shootingDate();
    if (key == FrameKeys::fileName)
        return s.fileName();
    if (key == FrameKeys::fileSize)
        return s.fileSize();
    if (key == FrameKeys::lastModified)
        return s.lastModified();
    if (key == FrameKeys::imageSize)
        return s.imageSize();
    if (key == FrameKeys::software)
        return s.software();
    if (key == FrameKeys::flashLight)
        return s.flashLight();
    if (key == FrameKeys::lensMake)
        return s.lensMake();
    if (key == FrameKeys::focalLength35)
        return s.focalLength35();
    if (key == FrameKeys::exposureBias)
        return s.exposureBias();
    if (key == FrameKeys::filmSimulation)
        return s.filmSimulation();
    if (key == FrameKeys::gpsInfo)
        return s.gpsInfo();
    return key;
}

InfoRowList BasicInfo::factRows(const PhotoBasicEntity& photo) {
    // No rows while showInfo is missing or empty, which makes refresh show the placeholder.
    if (!photo.showInfo || photo.showInfo->isEmpty())
        return {};
    // The border settings write the frame's texts into the photo's rows (the
    // chosen logo into the maker's row, "Others" for a maker without one):
    // every row takes its value from the photo's metadata again.
    QHash<QString, QString> facts;
    const InfoRowList own = photo._getShowInfo();
    // QHash::insert replaces, so when two of the photo's own rows share a label, the later row's
    // value is used.
    for (const InfoRow& row : *own)
        facts.insert(row.label, row.value);
    InfoRowList rows = makeInfoRowList(*photo.showInfo);
    // Rows keep the order and labels of showInfo; only a row whose label has a fact gets a new
    // value, and any other row keeps the text written into it.
    for (InfoRow& row : *rows) {
        const auto fact = facts.constFind(row.label);
        if (fact != facts.constEnd())
            row.value = *fact;
    }
    return rows;
}

QString BasicInfo::valueForRow(const InfoRow& row) {
    // The flash row holds its value in English, as data.
    if (row.label == FrameKeys::flashLight) {
        // Any other flash value is shown as stored.
        if (row.value == PhotoBasicEntity::flashFiredValue())
            return S::current().flashFired();
        if (row.value == PhotoBasicEntity::flashNotFiredValue())
            return S::current().flashNotFired();
    }
    return row.value;
}

void BasicInfo::refresh() {
    // "Loading" only while a photo's data is on its way.
    _loading->setText(_service.imageList().isEmpty() ? S::current().noPhotoYet() : S::current().loading());
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    const InfoRowList rows = photo ? factRows(photo->basicEntity) : InfoRowList();
    // _shown is reset so nothing stale is reported; lines() also checks which page is current.
    if (!rows || rows->isEmpty()) {
        _stack->setCurrentWidget(_loading);
        _shown = 0;
        return;
    }

    // Lines are reused and only their texts change; the list keeps its
    // scroll position.
    int shown = 0;
    for (const InfoRow& row : *rows) {
        // The brand row is never shown in this panel.
        if (row.label == FrameKeys::cameraBrand)
            continue;
        showLine(shown++, labelForKey(row.label), valueForRow(row));
        // The place line takes the next index right after the GPS line, so every later line moves
        // down by one.
        if (row.label == FrameKeys::gpsInfo) {
            const QString place = placeOfSelectedPhoto();
            if (!place.isEmpty())
                showLine(shown++, S::current().place(), place);
        }
    }
    // Lines left over from a photo with more rows are hidden, not deleted, so a later photo can
    // reuse them.
    for (int i = shown; i < _lines.size(); ++i)
        _lines[i].row->setVisible(false);
    // The label column is as wide as the longest label of the language shown.
    QStringList labels;
    for (int i = 0; i < shown; ++i)
        labels << _lines[i].label->text();
    // The width comes from the visible labels only, but it is applied to all pooled lines so
    // hidden ones match when they are shown again.
    const int width = CommonTwoCellRow::labelColumnWidth(_lines[0].label->font(), labels, labelWidth, 150);
    for (const LineWidgets& line : _lines) {
        // The width is set only when it differs, so an unchanged layout is not touched on every
        // refresh.
        if (line.label->width() != width || line.label->minimumWidth() != width)
            line.label->setFixedWidth(width);
    }
    _shown = shown;
    _stack->setCurrentWidget(_scroll);
}

void BasicInfo::showLine(int index, const QString& labelText, const QString& value) {
    // refresh passes indexes 0, 1, 2 in order, so index is either an existing line or exactly one
    // past the end, and only then is a new line made.
    if (index == _lines.size()) {
        LineWidgets line;
        line.row = new QWidget(_list);
        auto* layout = new QHBoxLayout(line.row);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(10);
        line.label = new QLabel(line.row);
        line.label->setFixedWidth(labelWidth);
        line.label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // A label longer than its cell ("Camera Manufacturer:") wraps.
        line.label->setWordWrap(true);
        // Row labels: grey, a step darker than the values.
        InterfaceTextStyle{12, CommonColors::greyIcon}.applyTo(line.label);
        line.value = new QLabel(line.row);
        line.value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line.value->setWordWrap(true);
        InterfaceTextStyle::detaultButtonTextStyle.applyTo(line.value);
        layout->addWidget(line.label);
        layout->addWidget(line.value, 1);
        static_cast<QVBoxLayout*>(_list->layout())->insertWidget(int(_lines.size()), line.row);
        _lines.append(line);
    }
    LineWidgets& line = _lines[index];
    // The colon is added here and chopped off again by lines().
    const QString label = labelText + QLatin1Char(':');
    // Texts are compared first so unchanged lines are not set again.
    if (line.label->text() != label)
        line.label->setText(label);
    if (line.value->text() != value)
        line.value->setText(value);
    line.row->setVisible(true);
}

QString BasicInfo::placeOfSelectedPhoto() {
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    // Both coordinates must be present and must parse as numbers, or there is no place line.
    if (!photo || !photo->basicEntity.latitude || !photo->basicEntity.longitude)
        return {};
    bool latitudeOk = false;
    bool longitudeOk = false;
    const double latitude = photo->basicEntity.latitude->toDouble(&latitudeOk);
    const double longitude = photo->basicEntity.longitude->toDouble(&longitudeOk);
    if (!latitudeOk || !longitudeOk)
        return {};

    // The key is built from the stored coordinate strings, not the parsed numbers, plus the locale
    // name: latitude "48.85" and longitude "2.35" give "48.85,2.35," followed by that name.
    const QString key =
        QStringLiteral("%1,%2,%3")
            .arg(*photo->basicEntity.latitude, *photo->basicEntity.longitude, S::defaultLocaleName());
    const auto known = _places.constFind(key);
    if (known != _places.constEnd())
        return *known;
    // A key already pending starts no second lookup; every refresh until the answer comes shows
    // "Loading".
    if (!_placeLookups.contains(key)) {
        _placeLookups.insert(key);
        // Answered on a later turn of the event loop, so refreshing from the
        // answer never runs inside this refresh.
        PlaceNames::lookUp(latitude, longitude, PlaceTexts::ofInterface())
            .then(this, [this, key](const QString& place) {
                _placeLookups.remove(key);
                _places.insert(key, place);
                refresh();
            });
    }
    return S::current().loading();
}

QList<BasicInfo::Line> BasicInfo::lines() const {
    QList<Line> result;
    // Empty while the placeholder page is current.
    if (_stack->currentWidget() != _scroll)
        return result;
    for (int i = 0; i < _shown; ++i) {
        QString label = _lines[i].label->text();
        label.chop(1);
        result.append({label, _lines[i].value->text()});
    }
    return result;
}

QString BasicInfo::placeholderText() const {
    return _loading->text();
}

bool BasicInfo::showsLoading() const {
    return _stack->currentWidget() == _loading;
}

#include "core/photos/PhotoService.h"

#include "core/i18n/S.h"
#include "core/render/PreviewRenderer.h"

#include <QLoggingCategory>
#include <QPromise>

Q_LOGGING_CATEGORY(lcPhotoService, "PhotoService")

PhotoService& PhotoService::instance() {
    // Created at the first request of any view and kept until the process ends.
    static PhotoService* service = new PhotoService();
    return *service;
}

PhotoService::PhotoService(QObject* parent) : QObject(parent), _preview(new PreviewRenderer(*this)) {}

PhotoService::~PhotoService() = default;

void PhotoService::notifyListeners() {
    if (_notifying) {
        // A view asked for this while refreshing (an answer that was already
        // there, a render that finished at once): it runs after this round.
        _notifyAgain = true;
        return;
    }
    _notifying = true;
    // Each round re-reads the whole state; a round that keeps asking for
    // another must not freeze the program, so later ones wait for the
    // event loop.
    constexpr int maxRounds = 16;
    int rounds = 0;
    do {
        _notifyAgain = false;
        Q_EMIT changed();
    } while (_notifyAgain && ++rounds < maxRounds);
    _notifying = false;
    if (_notifyAgain) {
        _notifyAgain = false;
        qCWarning(lcPhotoService) << "Views keep asking for notifications; the next one waits";
        QMetaObject::invokeMethod(this, &PhotoService::notifyListeners, Qt::QueuedConnection);
    }
}

void PhotoService::setRefreshCounter(int value) {
    if (value == _refreshCounter) {
        return;
    }
    _refreshCounter = value;
    Q_EMIT refreshCounterChanged(value);
}

ImageDetailInfoPtr PhotoService::getItem(int index) const {
    if (imageList.isEmpty() || index < 0 || index > imageList.size() - 1) {
        return nullptr;
    }
    return imageList.at(index);
}

ImageDetailInfoPtr PhotoService::getSelectItem() const {
    if (selectFileIndex >= 0 && !imageList.isEmpty() && selectFileIndex < imageList.size()) {
        return imageList.at(selectFileIndex);
    }
    return nullptr;
}

InfoRowList PhotoService::getSelectItemBasicData() const {
    const auto item = getSelectItem();
    if (!item || !item->basicEntity.showInfo || item->basicEntity.showInfo->isEmpty()) {
        return makeInfoRowList();
    }
    return item->basicEntity.showInfo;
}

QFuture<ImageDetailInfoPtr> PhotoService::setSelectFileIndex(int index) {
    if (imageList.isEmpty() || index < 0 || index >= imageList.size()) {
        return QtFuture::makeReadyFuture<ImageDetailInfoPtr>(nullptr);
    }
    selectFileIndex = index;
    selectItem = imageList.at(index);
    initBorderSettingInfo();
    const ImageDetailInfoPtr selected = selectItem;
    return createTemplateImageWithSelectItem(false).then(this, [this, selected]() {
        notifyListeners();
        return selected;
    });
}

void PhotoService::setSystemLocale(const QLocale& locale) {
    systemLocale = locale;
    notifyListeners();
}

QList<DropdownOption> PhotoService::getLanguageOptions() const {
    const S& s = S::current();
    return {
        {s.languageEnglish(), QStringLiteral("en")},
        {s.languageSimplifiedChinese(), QStringLiteral("zh-CN")},
        {s.languageChineseTw(), QStringLiteral("zh-TW")},
    };
}

QLocale PhotoService::getLocale() const {
    // QLocale already maps deprecated ISO 639 codes (iw, in, ...) to current ones.
    const QString language = QLocale::languageToCode(systemLocale.language());
    for (const DropdownOption& option : getLanguageOptions()) {
        if (option.value.section(QLatin1Char('-'), 0, 0) == language) {
            return systemLocale;
        }
    }
    return QLocale(QLocale::English);
}

void PhotoService::resetExportNum() {
    exportNum = -1;
    notifyListeners();
}

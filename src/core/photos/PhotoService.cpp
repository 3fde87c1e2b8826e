#include "core/photos/PhotoService.h"

#include "core/i18n/S.h"
#include "core/photos/FrameState.h"
#include "core/render/PreviewRenderer.h"

#include <QLoggingCategory>
#include <QPromise>

Q_LOGGING_CATEGORY(lcPhotoService, "PhotoService")

PhotoService& PhotoService::instance() {
    // Created at the first request of any view and kept until the process ends.
    static PhotoService* service = new PhotoService();
    return *service;
}

PhotoService::PhotoService(QObject* parent)
    : FrameEditing(parent), _photos(new PhotoSet(this)), _exports(new ExportService(this)),
      _preview(new PreviewRenderer(previewImage,
                                   {[this] { return getSelectItem(); }, [this] { return _previewEnabled; },
                                    [this] { return _showWatermark; },
                                    [this] { return _exports->options().canvasRatio(); },
                                    [this] { notifyListeners(); }},
                                   this)) {
    connectExports();
    connect(_photos, &PhotoSet::currentChanged, this, &PhotoService::followCurrentPhoto);
    connect(_photos, &PhotoSet::photoRead, this, &PhotoService::photoRead);
    connect(_photos, &PhotoSet::batchRead, this, &PhotoService::notifyListeners);
    connect(_photos, &PhotoSet::importEnded, this, [this](int photos, int unreadable) {
        notifyListeners();
        Q_EMIT importEnded(photos, unreadable);
    });
}

PhotoService::~PhotoService() {
    // The set's imports answer into the service: they end first.
    disconnect(_photos, nullptr, this, nullptr);
    delete _photos;
    _photos = nullptr;
}

const QList<PhotoPtr>& PhotoService::imageList() const {
    return _photos->photos();
}

int PhotoService::selectFileIndex() const {
    return _photos->currentIndex();
}

bool PhotoService::processingThumbnail() const {
    return _photos->importing();
}

void PhotoService::followCurrentPhoto() {
    disconnect(_followed);
    const PhotoPtr photo = _photos->current();
    if (!photo)
        return;
    // An undone or redone edit of the photo on screen shows at once; the
    // same template keeps its framed picture, only what is placed on it is
    // laid out again.
    _followed = connect(photo.get(), &Photo::frameRestored, this,
                        [this](bool newPicture) { createTemplateImageWithSelectItem(!newPicture); });
}

void PhotoService::setShowWatermark(bool show) {
    if (show == _showWatermark)
        return;
    _showWatermark = show;
    Q_EMIT showWatermarkChanged(show);
    createTemplateImageWithSelectItem(false);
}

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
    return _photos->at(index);
}

ImageDetailInfoPtr PhotoService::getSelectItem() const {
    return _photos->current();
}

InfoRowList PhotoService::getSelectItemBasicData() const {
    const auto item = getSelectItem();
    if (!item || !item->basicEntity.showInfo || item->basicEntity.showInfo->isEmpty()) {
        return makeInfoRowList();
    }
    return item->basicEntity.showInfo;
}

QFuture<ImageDetailInfoPtr> PhotoService::setSelectFileIndex(int index) {
    if (!_photos->at(index)) {
        return QtFuture::makeReadyFuture<ImageDetailInfoPtr>(nullptr);
    }
    _photos->setCurrent(index);
    initBorderSettingInfo();
    const ImageDetailInfoPtr selected = _photos->current();
    return createTemplateImageWithSelectItem(false).then(this, [this, selected]() {
        notifyListeners();
        return selected;
    });
}

void PhotoService::resetSelectFileIndex() {
    _photos->setCurrent(-1);
}

void PhotoService::setSystemLocale(const QLocale& locale) {
    _systemLocale = locale;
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
    const QString language = QLocale::languageToCode(_systemLocale.language());
    for (const DropdownOption& option : getLanguageOptions()) {
        if (option.value.section(QLatin1Char('-'), 0, 0) == language) {
            return _systemLocale;
        }
    }
    return QLocale(QLocale::English);
}

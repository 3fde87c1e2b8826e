#include "ui/app/AppHomePage.h"

#include "core/files/FilePath.h"
#include "core/files/PhotoFormats.h"
#include "core/i18n/S.h"
#include "core/imagebridge/ImageExTool.h"
#include "core/photos/PhotoService.h"
#include "ui/dialogs/BasicSettingDialog.h"
#include "ui/dialogs/DialogHost.h"
#include "ui/panels/BasicInfo.h"
#include "ui/panels/BorderSettings.h"
#include "ui/panels/ExportConfiguration.h"
#include "ui/panels/PhotoList.h"
#include "ui/panels/PhotoListTitleBarInfo.h"
#include "ui/panels/TemplateSettings.h"
#include "ui/preview/DropHint.h"
#include "ui/preview/PhotoEditor.h"
#include "ui/preview/PreviewNotice.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/CommonPanel.h"
#include "ui/widgets/IconWithHoverEffect.h"
#include "ui/widgets/InterfaceTextStyle.h"
#include "ui/widgets/ScrollWidget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAppHomePage, "AppHomePage")

namespace {

QStringList localPaths(const QMimeData* mime) {
    QStringList paths;
    if (!mime)
        return paths;
    // By the address's bytes: a file whose name is not UTF-8 is still found.
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths << FilePath::fromUrl(url);
    }
    return paths;
}

// A widget that takes typed text keeps the keys that edit it (Shift+arrows
// select, Delete deletes, Escape is its own).
bool takesText(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

Qt::KeyboardModifiers withoutKeypad(Qt::KeyboardModifiers modifiers) {
    return modifiers & ~Qt::KeypadModifier;
}

// A side column in a scroll area of its own: on a screen too short for its
// panels it scrolls, so that the photo strip below stays on screen.
QScrollArea* columnArea(QWidget* column, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFixedWidth(AppHomePage::columnWidth);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidgetResizable(true);
    area->setWidget(column);
    // The page's black shows between the panels, as without the area.
    area->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    return area;
}

IconWithHoverEffect* titleIcon(CommonIcon icon, QWidget* parent) {
    auto* widget =
        new IconWithHoverEffect(icon, CommonColors::lightText, CommonColors::fieldBorder, 14, 0, parent);
    widget->setCursor(Qt::PointingHandCursor);
    return widget;
}

} // namespace

AppHomePage::AppHomePage(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {
    _ending.shutdownLibrary = [] { ImageExTool::shutdownGoVips(); };
    _ending.exit = [](int code) { QCoreApplication::exit(code); };

    // The black margin round the panels is this page's own background.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAcceptDrops(true);

    const S& s = S::current();

    // Left column: information over export.
    // The language switch: the gear and a word that says what it is.
    _settings = titleIcon(CommonIcon::Settings, this);
    connect(_settings, &IconWithHoverEffect::tapped, this, &AppHomePage::openSettings);
    _languageButton = new QPushButton(this);
    _languageButton->setFlat(true);
    _languageButton->setCursor(Qt::PointingHandCursor);
    _languageButton->setFocusPolicy(Qt::NoFocus);
    _languageButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 0px 2px; }"
                       "QPushButton:hover { color: white; }")
            .arg(CommonColors::lightText.name()));
    InterfaceTextStyle::smallTextStyle.applyTo(_languageButton);
    connect(_languageButton, &QPushButton::clicked, this, &AppHomePage::openSettings);
    _basicInfoPanel = new CommonPanel(s.basicInfoTitle(), new BasicInfo(_service),
                                      {nullptr, _languageButton, _settings}, 1, Qt::AlignRight, this);
    _export = new ExportConfiguration(_service);
    _exportPanel = new CommonPanel(s.exportTitle(), _export, {}, 1, Qt::AlignLeft, this);
    _exportPanel->setFixedHeight(exportHeight);
    auto* left = new QWidget;
    left->setMinimumHeight(exportHeight + minFlexibleHeight);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(_basicInfoPanel, 1);
    leftLayout->addWidget(_exportPanel);

    // Centre: the preview on dark grey.
    _previewSlot = new QWidget(this);
    _previewSlot->setAutoFillBackground(true);
    QPalette grey = _previewSlot->palette();
    grey.setColor(QPalette::Window, CommonColors::button);
    _previewSlot->setPalette(grey);
    auto* previewLayout = new QVBoxLayout(_previewSlot);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    _editor = new PhotoEditor(_service, _previewSlot);
    previewLayout->addWidget(_editor, 1);
    // The empty preview's button is the export panel's "Select Photo".
    connect(_editor, &PhotoEditor::selectPhotoRequested, _export, &ExportConfiguration::selectPhoto);

    _dropHint = new DropHint(_previewSlot);
    _notice = new PreviewNotice(_previewSlot);

    // Right column: border settings (scrolled) over template settings. The
    // eye sits at the left edge, the title at the right edge.
    _eye = titleIcon(_service.showWatermark() ? CommonIcon::Eye : CommonIcon::EyeOff, this);
    connect(_eye, &IconWithHoverEffect::tapped, this, &AppHomePage::toggleWatermark);
    _border = new BorderSettings(_service);
    auto* borderScroll = new ScrollWidget(_border, Qt::Vertical, false);
    _borderPanel =
        new CommonPanel(s.borderSettings(), borderScroll, {_eye, nullptr}, 2, Qt::AlignRight, this);
    // The template panel scrolls too: its Frame section is taller than the
    // room a small window leaves.
    auto* templateSettings = new TemplateSettings(_service);
    connect(templateSettings, &TemplateSettings::warned, this, &AppHomePage::showNotice);
    auto* templateScroll = new ScrollWidget(templateSettings, Qt::Vertical, false);
    _templatePanel = new CommonPanel(s.templateSettings(), templateScroll, {}, 1, Qt::AlignRight, this);
    _templatePanel->setFixedHeight(templateHeight);
    auto* right = new QWidget;
    right->setMinimumHeight(templateHeight + minFlexibleHeight);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(_borderPanel, 1);
    rightLayout->addWidget(_templatePanel);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    _leftColumn = columnArea(left, this);
    _rightColumn = columnArea(right, this);
    top->addWidget(_leftColumn);
    top->addWidget(_previewSlot, 1);
    top->addWidget(_rightColumn);

    // Bottom row: the photo strip, its count and current photo after the title.
    _photoList = new PhotoList(_service);
    _photoListPanel = new CommonPanel(s.photoList(), _photoList, {new PhotoListTitleBarInfo(_service)}, 1,
                                      Qt::AlignLeft, this);
    _photoListPanel->setFixedHeight(photoListHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(0);
    column->addLayout(top, 1);
    column->addWidget(_photoListPanel);

    // Every key event of the program passes here first (arrow keys), and so
    // does every drag over the window, whichever child is under the pointer.
    qApp->installEventFilter(this);
    connect(&_service, &PhotoService::changed, this, &AppHomePage::refresh);
    // Told once the import's last answer is in, outside its bookkeeping.
    connect(&_service, &PhotoService::importEnded, this, &AppHomePage::reportUnreadable,
            Qt::QueuedConnection);
    connect(&_service, &PhotoService::warned, this, &AppHomePage::showNotice);
    refresh();
}

AppHomePage::~AppHomePage() {
    if (_listening)
        qApp->removeEventFilter(this);
}

void AppHomePage::refresh() {
    const S& s = S::current();
    _basicInfoPanel->setTitle(s.basicInfoTitle());
    _exportPanel->setTitle(s.exportTitle());
    _borderPanel->setTitle(s.borderSettings());
    _templatePanel->setTitle(s.templateSettings());
    _photoListPanel->setTitle(s.photoList());
    _languageButton->setText(s.labelLanguage());
    _languageButton->setToolTip(s.labelInterfaceLanguage());
    // A notice shown is worded again in the language chosen now.
    if (_notice->isVisible()) {
        _notice->place();
        _notice->update();
    }
    _settings->setToolTip(s.labelInterfaceLanguage());
    _eye->setIcon(_service.showWatermark() ? CommonIcon::Eye : CommonIcon::EyeOff);
}

void AppHomePage::dropFiles(const QStringList& paths) {
    if (_service.processingThumbnail()) {
        qCWarning(lcAppHomePage) << "ProcessingThumbnail is running, do it later.";
        return;
    }
    // Other files in the same drop are left out silently; the confirmation
    // counts only the photos that are not in the set yet.
    const QStringList accepted = PhotoFormats::split(paths).accepted;
    const S& s = S::current();
    if (accepted.isEmpty()) {
        DialogHost::instance().prompt(this, s.messageFileTypeRestrict(), PromptIcon::Warning, 2);
        return;
    }
    const int fresh = _service.photoSet().countNew(accepted);
    // Nothing new: no question, the photo strip says they are there.
    if (fresh == 0 || DialogHost::instance().confirm(this, s.messageConfirmImport(fresh), PromptIcon::Info))
        _service.loadSelectedFiles(accepted);
}

void AppHomePage::reportUnreadable(int, int unreadable) {
    if (unreadable > 0 && _listening) {
        DialogHost::instance().prompt(this, S::current().messageImportUnreadable(unreadable),
                                      PromptIcon::Warning, 2);
    }
}

void AppHomePage::showNotice(const Reason& warning) {
    // The name overrides are read again at every import: a table that is
    // too long is said once, not at each addition.
    if (!_listening || _noticed.contains(warning))
        return;
    _noticed.append(warning);
    _notice->add(warning);
}

void AppHomePage::requestClose() {
    if (!_listening)
        return;
    const auto answer =
        DialogHost::instance().prompt(this, S::current().messageConfirmExit(), PromptIcon::None, 1);
    if (answer != DialogHost::Answer::Confirmed)
        return;
    if (_ending.shutdownLibrary)
        _ending.shutdownLibrary();
    _listening = false;
    qApp->removeEventFilter(this);
    // The window goes away at once; its object is destroyed as the program ends.
    if (QWidget* w = window())
        w->hide();
    if (_ending.exit)
        _ending.exit(0);
}

void AppHomePage::openSettings() {
    BasicSettingDialog dialog(
        _service.getLanguageOptions(), _service.getLocale(),
        [this](const QLocale& locale) { _service.setSystemLocale(locale); }, this);
    DialogHost::instance().exec(dialog);
}

void AppHomePage::toggleWatermark() {
    _service.setShowWatermark(!_service.showWatermark());
    _eye->setIcon(_service.showWatermark() ? CommonIcon::Eye : CommonIcon::EyeOff);
}

bool AppHomePage::belongsToPage(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget) || widget->window() == window());
}

bool AppHomePage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        // Keys reach the window first and then its focus widget; only the
        // widget's turn counts, so that one press moves one photo.
        if (watched->isWidgetType())
            return handleKey(static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return handleDragEvent(watched, event);
    case QEvent::DragLeave:
        // Moving from one widget to the next is a leave and an enter; only a
        // leave that no enter follows takes the hint away.
        if (_dropHint->isVisible() && belongsToPage(watched)) {
            _dragLeft = true;
            QTimer::singleShot(0, this, [this] {
                if (_dragLeft)
                    _dropHint->hide();
            });
        }
        return false;
    case QEvent::Resize:
        if (watched == _previewSlot)
            _dropHint->setGeometry(_previewSlot->rect());
        if (watched == _previewSlot)
            _notice->place();
        return false;
    default:
        return false;
    }
}

bool AppHomePage::handleKey(QKeyEvent* event) {
    // Open lists and dialogs keep their own keys.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QDialog*>(w))
            return false;
    }
    return handleCommandKey(event) || handleItemKey(event) || switchPhoto(event);
}

bool AppHomePage::handleCommandKey(QKeyEvent* event) {
    // Undo and redo are the frame's, also in a text field: a field's edit is
    // one step of the photo's history, and the field shows what is undone.
    const Qt::KeyboardModifiers modifiers = withoutKeypad(event->modifiers());
    const int key = event->key();
    if (event->matches(QKeySequence::Undo)) {
        _service.undo();
        return true;
    }
    if (event->matches(QKeySequence::Redo) || (key == Qt::Key_Y && modifiers == Qt::ControlModifier) ||
        (key == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
        _service.redo();
        return true;
    }
    if (!(modifiers & Qt::ControlModifier))
        return false;
    // Ctrl++ comes as Ctrl+= or Ctrl+Shift++ depending on the keyboard.
    const bool shiftFree = !(modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier));
    if (shiftFree && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        _editor->zoomIn();
        return true;
    }
    if (shiftFree && (key == Qt::Key_Minus || key == Qt::Key_Underscore)) {
        _editor->zoomOut();
        return true;
    }
    if (event->isAutoRepeat())
        return false;
    // Ctrl+Shift+E exports the selected photos, Ctrl+E all of them.
    if (key == Qt::Key_E && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        _export->exportSelected();
        return true;
    }
    if (modifiers != Qt::ControlModifier)
        return false;
    switch (key) {
    case Qt::Key_0:
        _editor->fit();
        return true;
    case Qt::Key_1:
        _editor->actualSize();
        return true;
    case Qt::Key_O:
        _export->selectPhoto();
        return true;
    case Qt::Key_E:
        _export->exportImages();
        return true;
    case Qt::Key_Q:
        // Quit asks first, as the window's close button does.
        requestClose();
        return true;
    default:
        return false;
    }
}

bool AppHomePage::handleItemKey(QKeyEvent* event) {
    // Text fields keep their keys, and so does the photo strip (Delete takes
    // its photos out).
    QWidget* focus = QApplication::focusWidget();
    if (takesText(focus) || (focus && _photoList->isAncestorOf(focus)))
        return false;
    const Qt::KeyboardModifiers modifiers = withoutKeypad(event->modifiers());
    const int key = event->key();
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        _editor->clearSelection();
        return true;
    }
    const ImageDetailInfoPtr photo = _service.getSelectItem();
    const auto selected = photo ? photo->templateSettingInfo.getDrawComponent() : nullptr;
    if (modifiers == Qt::NoModifier && key == Qt::Key_Delete) {
        // Only a custom text can go; its key is its id.
        const auto* text = dynamic_cast<const TextWatermark*>(selected.get());
        bool isCustom = false;
        const qint64 id = text ? text->key.toLongLong(&isCustom) : 0;
        if (isCustom && !event->isAutoRepeat())
            _border->deleteCustomText(id);
        return isCustom;
    }
    if (!(modifiers & Qt::ShiftModifier) || (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    const double step = (modifiers & Qt::ControlModifier) ? 10 : 1;
    QPointF delta;
    switch (key) {
    case Qt::Key_Left:
        delta = {-step, 0};
        break;
    case Qt::Key_Right:
        delta = {step, 0};
        break;
    case Qt::Key_Up:
        delta = {0, -step};
        break;
    case Qt::Key_Down:
        delta = {0, step};
        break;
    default:
        return false;
    }
    // Shift+arrows without a selected item do nothing, and never switch photos.
    _editor->nudgeSelected(delta);
    return true;
}

bool AppHomePage::switchPhoto(QKeyEvent* event) {
    const int key = event->key();
    if (event->isAutoRepeat() || (key != Qt::Key_Left && key != Qt::Key_Right) ||
        withoutKeypad(event->modifiers()) != Qt::NoModifier)
        return false;
    const int count = int(_service.imageList().size());
    if (count == 0)
        return true;
    int index = _service.selectFileIndex();
    if (key == Qt::Key_Left) {
        index -= 1;
        if (index < 0)
            index = count - 1;
    } else {
        index += 1;
        if (index >= count)
            index = 0;
    }
    _service.setSelectFileIndex(index);
    return true;
}

bool AppHomePage::handleDragEvent(QObject* watched, QEvent* event) {
    if (!belongsToPage(watched))
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasUrls())
        return false;
    // The whole window is the drop area, whatever lies under the pointer.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    _dragLeft = false;
    if (event->type() == QEvent::Drop) {
        _dropHint->hide();
        dropFiles(localPaths(drop->mimeData()));
    } else if (event->type() == QEvent::DragEnter) {
        // Counted by the same rules the import uses: photos, and only those
        // not in the set yet.
        const QStringList photos = PhotoFormats::split(localPaths(drop->mimeData())).accepted;
        const int fresh = _service.photoSet().countNew(photos);
        _dropHint->showFor(fresh, int(photos.size()) - fresh);
    }
    return true;
}

/*
 * Builds the shared prompt box: a fixed-size framed column with a title bar and close icon, a
 * middle holding the caller's content, and a button bar. With a parent, the dialog is a child laid
 * over the parent's top-level window. It follows that window's resizes through an event filter,
 * paints a dimming veil, and rejects presses beside the box. Without a parent, it is a frameless
 * window of the box's size. On show it can grow the box to fit the content, up to a share of the
 * available height, and wraps the content in a scroll area beyond that.
 */
#include "ui/dialogs/BaseDialog.h"

#include "core/i18n/S.h"
#include "ui/widgets/CommonButton.h"
#include "ui/widgets/CommonColors.h"
#include "ui/widgets/IconWithHoverEffect.h"
#include "ui/widgets/InterfaceTextStyle.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Dims the window behind the box, as modal dialogs of the program do.
const QColor barrierColor(0, 0, 0, 138);
// Used both to build the layout and in the width and height sums of messageContent and
// fitToContent, so those sums follow any change here.
constexpr int sideInset = 6;
constexpr int middleInset = 10;
constexpr int titleHeight = 30;
constexpr int buttonBarHeight = 50;
constexpr int scrollBarWidth = 6;
constexpr int border = 1;
} // namespace

BaseDialog::BaseDialog(QWidget* content, const QString& title, int buttonMode,
                       std::function<void()> onConfirm, std::function<void()> onCancel, QWidget* parent)
    : QDialog(parent), _window(parent ? parent->window() : nullptr), _onConfirm(std::move(onConfirm)),
      _onCancel(std::move(onCancel)) {
    if (_window) {
        // An overlay inside the window: it dims the window and sees clicks beside the box.
        setParent(_window, Qt::Widget);
        setAttribute(Qt::WA_NoSystemBackground);
        _window->installEventFilter(this);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setFixedSize(dialogWidth, dialogHeight);
    }
    setModal(true);

    _box = new QFrame(this);
    _box->setObjectName(QStringLiteral("baseDialogBox"));
    _box->setFixedSize(dialogWidth, dialogHeight);
    _box->setStyleSheet(QStringLiteral("QFrame#baseDialogBox { background: %1; border: 1px solid %2;"
                                       " border-radius: 0px; }")
                            .arg(CommonColors::field.name(), CommonColors::panel.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_box, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(_box);
    column->setContentsMargins(sideInset, 1, sideInset, 1);
    column->setSpacing(0);

    auto* titleBar = new QWidget(_box);
    titleBar->setFixedHeight(titleHeight);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 0, 5, 0);
    titleRow->setSpacing(0);
    _title = new QLabel(title, titleBar);
    InterfaceTextStyle::detaultTextStyle.applyTo(_title);
    titleRow->addWidget(_title, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    _close =
        new IconWithHoverEffect(CommonIcon::Close, CommonColors::greyIcon, Qt::transparent, 16, 0, titleBar);
    _close->setCursor(Qt::PointingHandCursor);
    titleRow->addWidget(_close, 0, Qt::AlignVCenter);
    connect(_close, &IconWithHoverEffect::tapped, this, &QDialog::reject);
    column->addWidget(titleBar);

    // A null content is replaced by an empty widget, so fitToContent and messageContent callers
    // never meet a null _content.
    _content = content ? content : new QWidget;
    _middle = new QWidget(_box);
    auto* middleLayout = new QVBoxLayout(_middle);
    middleLayout->setContentsMargins(middleInset, middleInset, middleInset, middleInset);
    middleLayout->addWidget(_content, 0, Qt::AlignCenter);
    column->addWidget(_middle, 1);

    auto* buttonBar = new QWidget(_box);
    buttonBar->setFixedHeight(buttonBarHeight);
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->setSpacing(10);
    buttons->addStretch(1);
    if (buttonMode == 1 || buttonMode == 2) {
        _confirm = new CommonButton(S::current().confirm(), 80, buttonBar);
        // The lambda checks again, so a button enabled later without an action does nothing when
        // clicked.
        _confirm->setEnabled(bool(_onConfirm));
        connect(_confirm, &QPushButton::clicked, this, [this] {
            if (_onConfirm)
                _onConfirm();
        });
        buttons->addWidget(_confirm);
    }
    if (buttonMode == 1) {
        _cancel = new CommonButton(S::current().cancel(), 80, buttonBar);
        _cancel->setEnabled(bool(_onCancel));
        connect(_cancel, &QPushButton::clicked, this, [this] {
            if (_onCancel)
                _onCancel();
        });
        buttons->addWidget(_cancel);
    }
    column->addWidget(buttonBar);
}

BaseDialog::~BaseDialog() {
    if (_window)
        _window->removeEventFilter(this);
}

QWidget* BaseDialog::messageContent(const QString& message, PromptIcon icon) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    if (icon != PromptIcon::None) {
        auto* mark = new QLabel(content);
        const QColor color = icon == PromptIcon::Warning ? CommonColors::warning : QColor(Qt::white);
        const CommonIcon kind = icon == PromptIcon::Warning ? CommonIcon::Warning : CommonIcon::Info;
        mark->setPixmap(CommonIcons::pixmap(kind, color, 16, content->devicePixelRatioF()));
        mark->setFixedSize(16, 16);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    }
    auto* text = new QLabel(message, content);
    text->setObjectName(QStringLiteral("message"));
    InterfaceTextStyle::detaultTextStyle.applyTo(text);
    text->setAlignment(Qt::AlignCenter);
    // The box is 350 wide: a message longer than its middle wraps there.
    const int available =
        dialogWidth - 2 * border - 2 * sideInset - 2 * middleInset - (icon != PromptIcon::None ? 16 + 5 : 0);
    // A message that fits keeps its natural width on one line; only a longer one is fixed to the
    // available width and wrapped.
    if (QFontMetrics(text->font()).horizontalAdvance(message) > available) {
        text->setWordWrap(true);
        text->setFixedWidth(available);
    }
    row->addWidget(text, 0, Qt::AlignVCenter);
    return content;
}

void BaseDialog::coverWindow() {
    if (_window)
        setGeometry(_window->rect());
}

void BaseDialog::fitToContent() {
    const int contentWidth = dialogWidth - 2 * border - 2 * sideInset - 2 * middleInset;
    // Content that reports height-for-width (a wrapped message) is measured at the fixed width of
    // 316; other content falls back to its size hint.
    const int contentHeight = _content->hasHeightForWidth() ? _content->heightForWidth(contentWidth)
                                                            : _content->sizeHint().height();
    // The box's border, the column's own 1 above and below, the title bar,
    // the middle's insets and the button bar.
    const int chrome = 2 * border + 2 + titleHeight + 2 * middleInset + buttonBarHeight;
    const int wanted = std::max(dialogHeight, contentHeight + chrome);
    int room = 0;
    if (_window)
        room = _window->height();
    else if (const QScreen* screen = this->screen())
        room = screen->availableGeometry().height();
    // Example: in a window 800 high the limit is 480, so content 400 high (wanted 504) gets a 480
    // box and scrolls. A room under 250 still allows the base height of 150.
    const int limit = std::max(dialogHeight, int(room * maxHeightShare));
    _box->setFixedHeight(std::min(wanted, limit));
    // A separate window must match the box's height; an overlay keeps covering its window instead.
    if (!_window)
        setFixedHeight(_box->height());
    // Returns once a scroll area exists, so a second show does not wrap the content again.
    if (wanted <= limit || _scroll)
        return;

    // Too tall even so: the content scrolls, its bar in the right inset.
    auto* layout = static_cast<QVBoxLayout*>(_middle->layout());
    layout->removeWidget(_content);
    // The right inset shrinks by the bar's width, so the bar sits in the space the inset gave up.
    layout->setContentsMargins(middleInset, middleInset, middleInset - scrollBarWidth, middleInset);
    _scroll = new QScrollArea(_middle);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->setWidgetResizable(true);
    _scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: %1px; margin: 0px; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 20px; }"
                       "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed"
                       " { background: %3; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0px; width: 0px; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(scrollBarWidth)
            .arg(CommonColors::scrollThumb.name(), CommonColors::scrollThumbActive.name()));
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(_content, 0, Qt::AlignHCenter | Qt::AlignTop);
    _scroll->setWidget(holder);
    layout->addWidget(_scroll);
}

void BaseDialog::showEvent(QShowEvent* event) {
    // Sizing and covering happen before the base class's show handling, so the dialog is already
    // at its final geometry when shown.
    if (_fitToContent)
        fitToContent();
    coverWindow();
    raise();
    QDialog::showEvent(event);
    // Focus goes to an enabled Confirm; otherwise the dialog takes focus itself, so Escape still
    // reaches it.
    if (_confirm && _confirm->isEnabled())
        _confirm->setFocus();
    else
        setFocus();
}

bool BaseDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the covered window are acted on; every event is still passed on to QDialog's
    // filter.
    if (watched == _window && event->type() == QEvent::Resize)
        coverWindow();
    return QDialog::eventFilter(watched, event);
}

void BaseDialog::paintEvent(QPaintEvent*) {
    // As a separate window there is no veil to paint; the box draws itself through its stylesheet.
    if (!_window)
        return;
    QPainter p(this);
    p.fillRect(rect(), barrierColor);
}

void BaseDialog::mousePressEvent(QMouseEvent* event) {
    // The box's geometry and the press position are both in the dialog's coordinates, so any press
    // on the veil outside the box rejects.
    if (!_box->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

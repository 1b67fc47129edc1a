/*
 * Builds the named controls and window placements that FormKit.h declares. Every builder creates
 * its widget through named<W>, so the parent owns it and its objectName is set before any other
 * setting. Private subclasses add behaviour: EnterPresses makes Enter click the focused button,
 * CommandButton reserves room for the picture that pictureOnButton lays over its left end,
 * RowDelegate makes list rows taller, and ClickFilter runs an action on a left-button release. The
 * screen helpers bound a top-level window's size by its screen's free area less the frame room,
 * which is measured when the window is visible and taken from kFrameRoom before it is shown.
 */
#include "FormKit.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "common/Images.h"
#include "common/KeyFilters.h"

namespace FormKit {

namespace {
// A named control that shows a text.
template <class W>
W* withText(QWidget* parent, const char* name, const QString& text) {
    auto* widget = named<W>(parent, name);
    widget->setText(text);
    return widget;
}
}  // namespace

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    return withText<QLabel>(parent, name, text);
}

QLabel* boldLabel(QWidget* parent, const char* name) {
    // The label starts with an empty text, as its default argument gives.
    QLabel* caption = label(parent, name);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    return caption;
}

namespace {
// A command: Enter on the focused button presses it, in any window (a window that gives Enter
// another meaning takes the key before its buttons do).
template <class Button>
class EnterPresses : public Button {
public:
    using Button::Button;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Keys that EsIntro does not accept go to the button's own handler; an accepted key never
        // reaches it.
        if (!GeneralKR::EsIntro(event)) {
            Button::keyPressEvent(event);
            return;
        }
        // An auto-repeated key press is ignored, so holding Enter down clicks only once.
        if (!event->isAutoRepeat()) this->click();
    }
};

// A push button that makes room for a picture laid on its left end.
class CommandButton : public EnterPresses<QPushButton> {
public:
    using EnterPresses<QPushButton>::EnterPresses;
    void setPicture(QToolButton* picture) {
        picture_ = picture;
        // updateGeometry makes layouts ask for sizeHint again, now with the room for the picture.
        updateGeometry();
    }

    QSize sizeHint() const override {
        QSize size = EnterPresses<QPushButton>::sizeHint();
        // The width grows by 2 * (22 + 4) = 52 pixels, so the centred text clears a 22-pixel
        // picture on the left; the height is at least 22 + 2 * 4 = 30.
        if (picture_) size.setWidth(size.width() + 2 * (kPicture + kInset));
        size.setHeight(std::max(size.height(), kPicture + 2 * kInset));
        return size;
    }
    // The minimum equals the hint, so a layout cannot squeeze the button below the picture's room.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        EnterPresses<QPushButton>::resizeEvent(event);
        // The picture is placed again on every resize, 4 pixels from the left and centred
        // vertically: a button 30 high puts it at y = 4.
        if (picture_) picture_->setGeometry(kInset, (height() - kPicture) / 2, kPicture, kPicture);
    }

private:
    static constexpr int kPicture = 22;
    static constexpr int kInset = 4;
    QToolButton* picture_ = nullptr;
};
}  // namespace

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text) {
    auto* widget = withText<CommandButton>(parent, name, text);
    // With autoDefault off, a focused button does not become a dialog's default button; Enter is
    // handled by EnterPresses instead.
    widget->setAutoDefault(false);
    return widget;
}

QToolButton* pictureOnButton(QPushButton* button, const char* name, const QIcon& picture) {
    // The picture is a child of the button, so it is drawn over the button and deleted with it.
    auto* pic = named<QToolButton>(button, name);
    pic->setAutoRaise(true);
    // NoFocus keeps the focus on the button when its picture is clicked.
    pic->setFocusPolicy(Qt::NoFocus);
    pic->setIconSize(QSize(16, 16));
    pic->setIcon(picture);
    QObject::connect(pic, &QToolButton::clicked, button, [button] {
        if (button->isEnabled()) button->click();
    });
    // Only a CommandButton makes room for the picture; any other QPushButton has it laid over its
    // text.
    if (auto* command = dynamic_cast<CommandButton*>(button)) command->setPicture(pic);
    return pic;
}

void setPicture(QToolButton* pic, int image) {
    pic->setIcon(MDIKRImages::ilsMDI16_().ListImage(image));
    // The property records which picture is shown, so other code can read it back.
    pic->setProperty("imagen", image);
}

void setPicture(QToolButton* pic, ButtonPicture picture, bool enabled) {
    // kPictureDelete, for example, shows picture 9 when enabled and 15 when disabled.
    setPicture(pic, enabled ? picture.enabled : picture.disabled);
}

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength) {
    auto* widget = named<QLineEdit>(parent, name);
    // A maxLength of 0 or less keeps QLineEdit's own limit.
    if (maxLength > 0) widget->setMaxLength(maxLength);
    return widget;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    return withText<QCheckBox>(parent, name, text);
}

QRadioButton* optionButton(QWidget* parent, const char* name, const QString& text) {
    return withText<QRadioButton>(parent, name, text);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title) {
    auto* widget = named<QGroupBox>(parent, name);
    widget->setTitle(title);
    return widget;
}

void setUpWindow(QWidget* window, const char* name, const QString& caption) {
    window->setObjectName(QString::fromLatin1(name));
    // A null caption (the default {}) keeps the current title, while a non-null empty string
    // clears it.
    if (!caption.isNull()) window->setWindowTitle(caption);
}

// ---- list views, picture buttons, positions and colours ----------------------------------

namespace {
// Rows a little taller than the font, so the accents of capital letters ("Ñ", "Á") are not cut
// off: names are shown in upper case.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(size.height() + kExtraRowHeight);
        return size;
    }

private:
    static constexpr int kExtraRowHeight = 4;
};
}  // namespace

QTreeWidget* listView(QWidget* parent, const char* name, int columns) {
    auto* widget = named<QTreeWidget>(parent, name);
    // The delegate is parented to the list view, which deletes it.
    widget->setItemDelegate(new RowDelegate(widget));
    widget->setColumnCount(columns);
    widget->setRootIsDecorated(false);
    widget->setUniformRowHeights(true);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setAllColumnsShowFocus(true);
    // The last column keeps its set width instead of filling the remaining space.
    widget->header()->setStretchLastSection(false);
    return widget;
}

namespace {
QToolButton* asPictureButton(QToolButton* widget) {
    widget->setAutoRaise(true);
    // StrongFocus lets Tab reach these buttons, unlike a picture laid on a command button.
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return widget;
}
}  // namespace

QToolButton* pictureButton(QWidget* parent, const char* name) {
    return asPictureButton(named<QToolButton>(parent, name));
}

QToolButton* commandPicture(QWidget* parent, const char* name) {
    // Built like pictureButton, but with EnterPresses, so Enter clicks it.
    return asPictureButton(named<EnterPresses<QToolButton>>(parent, name));
}

// Integer division truncates: 1000 twips give 66 pixels, and 14 give 0.
int twips(int32_t value) { return static_cast<int>(value / 15); }

QPoint positionIn(const QWidget* widget, const QWidget* container) {
    // When the container is the widget's parent, or no container is given, pos() is already in the
    // right coordinates; otherwise the point is mapped through global coordinates.
    if (!container || container == widget->parentWidget()) return widget->pos();
    return container->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0)));
}

QColor enabledBackground() { return QColor(0xFF, 0xFF, 0xFF); }
QColor disabledBackground() { return QColor(0xFF, 0xFF, 0xC0); }

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    // The disabled text colour is set on every call, whichever background is chosen.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x20, 0x20, 0x20));
    widget->setPalette(palette);
}

void disabledBox(QLineEdit* box) {
    box->setEnabled(false);
    setBackground(box, disabledBackground());
}

// ---- clickable widgets and button rows ------------------------------------------------------

namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            action_();
        // The event is passed on and not consumed, so the widget still handles its own release.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void onClick(QWidget* widget, std::function<void()> action) {
    widget->setCursor(Qt::PointingHandCursor);
    // The filter is parented to the widget and is deleted with it.
    widget->installEventFilter(new ClickFilter(widget, std::move(action)));
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch comes first, so the buttons sit at the right in the order given.
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace FormKit

namespace FormKit {
namespace {

const QScreen* screenOf(const QWidget* window) {
    // Falls back to the primary screen; with no screen at all both are null, and the callers then
    // skip the bounding.
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

QSize frameRoom(const QWidget* window) {
    return window->isVisible() ? window->frameGeometry().size() - window->size() : kFrameRoom;
}

}  // namespace

QSize sizeOnScreen(const QWidget* window, QSize wanted) {
    const QScreen* screen = screenOf(window);
    if (!screen) return wanted;
    // Example: a free area of 1280x1000 and frame room of 20x50 bound the size to 1260x950, so a
    // wanted 1400x900 gives 1260x900; a larger minimum size still wins over the screen.
    return wanted.boundedTo(screen->availableGeometry().size() - frameRoom(window)).expandedTo(window->minimumSize());
}

void fitOnScreen(QWidget* window, QSize wanted) {
    const QSize size = sizeOnScreen(window, wanted);
    window->resize(size);
    const QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect libre = screen->availableGeometry();
    const QSize marco = frameRoom(window);
    // max(0, ...) keeps the frame's top-left inside the free area when the minimum size makes the
    // window larger than that area.
    window->move(libre.x() + std::max(0, (libre.width() - size.width() - marco.width()) / 2),
                 libre.y() + std::max(0, (libre.height() - size.height() - marco.height()) / 2));
}

void centerOnScreen(QWidget* window) {
    // adjustSize first resizes the window to its content, then the client rectangle's centre is
    // moved to the centre of the free area.
    window->adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void centerOver(QWidget* window, const QWidget* owner) {
    const QWidget* debajo = owner->window();
    QRect destino(QPoint(), window->size());
    destino.moveCenter(debajo->frameGeometry().center());
    if (const QScreen* screen = debajo->screen()) {
        const QRect libre = screen->availableGeometry();
        // Right and bottom are clamped before left and top, so a window larger than the free area
        // keeps its top-left corner visible: a window 1400 wide on a free area 1280 wide ends at x
        // = 0.
        destino.moveRight(std::min(destino.right(), libre.right()));
        destino.moveBottom(std::min(destino.bottom(), libre.bottom()));
        destino.moveLeft(std::max(destino.left(), libre.left()));
        destino.moveTop(std::max(destino.top(), libre.top()));
    }
    window->move(destino.topLeft());
}
}  // namespace FormKit

// Helpers that build the windows' repeated shapes. Every control gets its name as objectName, so
// tests and code find it by the name the window's design gives it.
//
// Add new shapes here (append; keep each helper small) instead of repeating layout code in the
// windows.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QLabel;
class QPushButton;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QTreeWidget;
class QToolButton;
class QColor;
class QPoint;
class QHBoxLayout;
class QIcon;

namespace FormKit {

// A child widget of type W named `name`.
template <class W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {});
// A label in the bold font, as the captions of a window's blocks are.
QLabel* boldLabel(QWidget* parent, const char* name);
// A command button. It is wide enough for its text and, when it carries one, its picture. Enter
// presses it while it has the focus.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& text = {});
// The picture button `name` laid on the left end of a command button made by commandButton:
// clicking the picture clicks the button; the button keeps the focus.
QToolButton* pictureOnButton(QPushButton* button, const char* name, const QIcon& picture = {});
// The pictures of ilsMDI16_ that the command buttons show, as they look enabled and disabled.
struct ButtonPicture {
    int enabled;
    int disabled;
};
inline constexpr ButtonPicture kPictureAccept{6, 14};  // Accept, Open and Save
inline constexpr ButtonPicture kPictureDelete{9, 15};
inline constexpr ButtonPicture kPictureData{10, 17};
// Shows picture `image` of ilsMDI16_ on `pic`, and keeps its number as the property "imagen".
void setPicture(QToolButton* pic, int image);
// Shows on `pic` the enabled or the disabled look of `picture`.
void setPicture(QToolButton* pic, ButtonPicture picture, bool enabled);
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text = {});
QRadioButton* optionButton(QWidget* parent, const char* name, const QString& text = {});
QGroupBox* frame(QWidget* parent, const char* name, const QString& title = {});

// Names the window itself and gives it its caption.
void setUpWindow(QWidget* window, const char* name, const QString& caption = {});

// A list view in report view (see ListViews.h): `columns` columns, whole rows selected, one row at
// a time, no tree decoration.
QTreeWidget* listView(QWidget* parent, const char* name, int columns);
// A picture box used as a button: a flat clickable widget that shows a picture and takes the
// focus by Tab.
QToolButton* pictureButton(QWidget* parent, const char* name);
// A picture button that is a command of its own: Enter presses it while it has the focus.
QToolButton* commandPicture(QWidget* parent, const char* name);

// Twips, the unit of the designs' sizes and positions, to pixels (15 twips a pixel).
int twips(int32_t value);
// The top-left corner of `widget` in the coordinates of `container` (its parent's when null).
QPoint positionIn(const QWidget* widget, const QWidget* container);

// The text boxes' backgrounds: white when enabled, light yellow when disabled (C0FFFF in the
// designs' blue-green-red notation). A disabled box keeps its text dark, so what it shows stays
// readable on either background.
QColor enabledBackground();
QColor disabledBackground();
void setBackground(QWidget* widget, const QColor& colour);
// A box the user never types into: disabled, light yellow, dark text.
void disabledBox(QLineEdit* box);

// Runs `action` when the left mouse button is released over `widget` (a label or text box that
// reacts to a click). The widget shows the pointing-hand pointer.
void onClick(QWidget* widget, std::function<void()> action);
// A row of command buttons aligned to the right, as dialogs end.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace FormKit

namespace FormKit {
// The room a desktop's frame (title bar and borders) takes around a window, for placing a
// window before it is shown, when its own frame is not known yet.
inline constexpr QSize kFrameRoom{20, 50};
// The size of `wanted` the top-level `window` can take whole on its screen: no larger than the
// screen's free area less the room of the window's frame.
QSize sizeOnScreen(const QWidget* window, QSize wanted);
// Sizes the top-level `window` to sizeOnScreen(wanted) and places its frame in the middle of the
// screen's free area: it opens whole on screen.
void fitOnScreen(QWidget* window, QSize wanted);
// Places the window (at its current size) in the middle of the primary screen.
void centerOnScreen(QWidget* window);
// Places the top-level `window` (at its current size) over the middle of the window that holds
// `owner`, kept inside the screen that shows it.
void centerOver(QWidget* window, const QWidget* owner);
}  // namespace FormKit

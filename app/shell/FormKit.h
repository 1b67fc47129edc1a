// Helpers that build the windows' repeated shapes. Every control gets its name as objectName, so
// tests and code find it by the name the window's design gives it.
//
// Add new shapes here (append; keep each helper small) instead of repeating layout code in the
// windows.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QGroupBox;

namespace FormKit {

// A child widget of type W named `name`.
template <class W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {});
QPushButton* commandButton(QWidget* parent, const char* name, const QString& text = {});
QLineEdit* textBox(QWidget* parent, const char* name, int maxLength = 0);
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text = {});
QRadioButton* optionButton(QWidget* parent, const char* name, const QString& text = {});
QGroupBox* frame(QWidget* parent, const char* name, const QString& title = {});

// Names the window itself and gives it its caption.
void setUpWindow(QWidget* window, const char* name, const QString& caption = {});

}  // namespace FormKit

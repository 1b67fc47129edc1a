/*
 * Builds named child controls. Each helper makes its widget through named, which parents it and
 * sets objectName, then sets its text or title. setUpWindow names the window itself.
 */
#include "FormKit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace FormKit {

QLabel* label(QWidget* parent, const char* name, const QString& text) {
    auto* widget = named<QLabel>(parent, name);
    widget->setText(text);
    return widget;
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& text) {
    auto* widget = named<QPushButton>(parent, name);
    widget->setText(text);
    // Not auto-default, so in a dialog this button does not become the one Enter presses merely
    // because it has the focus.
    widget->setAutoDefault(false);
    return widget;
}

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength) {
    auto* widget = named<QLineEdit>(parent, name);
    // A length of zero or less keeps QLineEdit's own limit.
    if (maxLength > 0) widget->setMaxLength(maxLength);
    return widget;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text) {
    auto* widget = named<QCheckBox>(parent, name);
    widget->setText(text);
    return widget;
}

QRadioButton* optionButton(QWidget* parent, const char* name, const QString& text) {
    auto* widget = named<QRadioButton>(parent, name);
    widget->setText(text);
    return widget;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& title) {
    auto* widget = named<QGroupBox>(parent, name);
    widget->setTitle(title);
    return widget;
}

void setUpWindow(QWidget* window, const char* name, const QString& caption) {
    window->setObjectName(QString::fromLatin1(name));
    // A null caption, the default, leaves the title as it is; an empty but non-null text clears
    // it.
    if (!caption.isNull()) window->setWindowTitle(caption);
}

}  // namespace FormKit

// What the window tests share: typing into a box key by key, leaving a code box, choosing in a
// pick list, a list's rows, the program's message box answered and read.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "ShellTestKit.h"
#include "shell/ListViews.h"

namespace registertest {

// Types `keys` into `box`, key by key (pressed and released), as the user does.
inline void teclear(QLineEdit* box, const QString& keys) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    for (const QChar c : keys) {
        const int key = c.toUpper().unicode();  // Qt's key codes of Latin-1 characters
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Leaves the code box `codigo` for `destino` and lets the lookup run.
inline void salir(QLineEdit* codigo, QWidget* destino) {
    codigo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return codigo->hasFocus(); }));
    destino->setFocus(Qt::TabFocusReason);
    QTest::qWait(0);
    QApplication::processEvents();
}

// Chooses the row of `key` in the open pick list with Enter.
inline void elegirConIntro(QTreeWidget* lista, const QString& key) {
    ASSERT_TRUE(lista->isVisible()) << lista->objectName().toStdString();
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (ListViews::Key(lista->topLevelItem(i)) == key) lista->setCurrentItem(lista->topLevelItem(i));
    ASSERT_EQ(ListViews::Key(lista->currentItem()), key);
    QTest::keyClick(lista, Qt::Key_Return);
}

// Each row's texts of its first `columns` columns joined by "|", in the order shown.
inline QStringList rowsOf(const QTreeWidget* lsv, int columns) {
    QStringList shown;
    for (int i = 0; i < lsv->topLevelItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < columns; ++c) texts << lsv->topLevelItem(i)->text(c);
        shown << texts.join('|');
    }
    return shown;
}

// The program's message box, answered and read (shared with every window test).
using shelltest::mensajeDe;
using shelltest::Shown;

}  // namespace registertest

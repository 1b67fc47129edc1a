// What the window tests share: a window's controls and the windows on screen found by name,
// typing into a box key by key, typing an amount, leaving a code box, choosing in a pick list,
// clicking a list's row, a list's rows, the program's message box answered and read, Ctrl+F4
// pressed in a child window with the close keys of one platform or another.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShellTestKit.h"
#include "common/ListViews.h"
#include "toolkit/Valbox.h"

namespace registertest {

// The child named `name` of `frm`; a failure and null when there is none (or no `frm`).
template <class W = QWidget>
W* control(QWidget* frm, const char* name) {
    W* found = frm ? frm->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << (frm ? frm->objectName().toStdString() : std::string("no window")) << "." << name;
    return found;
}

// The window named `name` on screen (as a top-level window or in the main window's area); null
// when none is shown.
inline QWidget* shownWindow(const char* name) {
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) found = w;
    return found;
}
// The window named `name`, waited for up to `ms` milliseconds; null when it never shows.
inline QWidget* awaitWindow(const char* name, int ms = 5000) {
    QWidget* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = shownWindow(name)) != nullptr; }, ms);
    return found;
}

// Clicks with the mouse the one row of `list` whose column `column` reads `value`.
inline void clickRow(QTreeWidget* list, int column, const QString& value) {
    ASSERT_NE(list, nullptr);
    const QList<QTreeWidgetItem*> rows = list->findItems(value, Qt::MatchExactly, column);
    ASSERT_EQ(rows.size(), 1) << value.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows[0]).center());
}

// Types `typed` in the amount box over what it holds and commits it with Enter (with `commit`
// false the value stays typed, not committed).
inline void typeAmount(Valbox* box, const QString& typed, bool commit = true) {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, typed);
    if (commit) QTest::keyClick(box, Qt::Key_Return);
}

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

// Passes through the box `caja` with the mouse: a click in it, then a click in `fuera`.
inline void pasarConElRaton(QWidget* caja, QWidget* fuera) {
    ASSERT_NE(caja, nullptr);
    ASSERT_NE(fuera, nullptr);
    QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return caja->hasFocus(); })) << caja->objectName().toStdString();
    QTest::mouseClick(fuera, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fuera->hasFocus(); })) << fuera->objectName().toStdString();
    QTest::qWait(0);  // the lookup of the box left runs once the click is handled
    QApplication::processEvents();
}

// How a command is run: a mouse click, its access key, Enter on it.
enum class Via { Raton, Acceso, Intro };
inline const char* nombreDe(Via via) {
    return via == Via::Raton ? "mouse" : via == Via::Acceso ? "access key" : "Enter";
}
// Runs the command `boton` at once, with no event handled in between, as a fast user does: a
// click whose press and release arrive together, its access key (Alt and the letter after "&")
// where the focus is, or Enter with the focus moved onto the button.
inline void ordenAlInstante(QPushButton* boton, Via via) {
    ASSERT_NE(boton, nullptr);
    switch (via) {
    case Via::Raton:
        QTest::mouseClick(boton, Qt::LeftButton);
        return;
    case Via::Intro:
        boton->setFocus(Qt::TabFocusReason);
        QTest::keyClick(boton, Qt::Key_Return);
        return;
    case Via::Acceso: {
        const QKeySequence acceso = QKeySequence::mnemonic(boton->text());
        ASSERT_FALSE(acceso.isEmpty()) << boton->text().toStdString();
        QTest::keySequence(QApplication::focusWidget(), acceso);
        return;
    }
    }
}

// Chooses the row of `key` in the open pick list with Enter.
inline void elegirConIntro(QTreeWidget* lista, const QString& key) {
    ASSERT_TRUE(lista->isVisible()) << lista->objectName().toStdString();
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (ListViews::Key(lista->topLevelItem(i)) == key) lista->setCurrentItem(lista->topLevelItem(i));
    ASSERT_EQ(ListViews::Key(lista->currentItem()), key);
    QTest::keyClick(lista, Qt::Key_Return);
}

// Presses and releases `key` where the focus is, as a keyboard does: the release goes to the
// control that has the focus once the press has been handled (Tab moves it on).
inline void tecla(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyPress(QApplication::focusWidget(), key, modifiers);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
}

// Presses Tab (Shift+Tab with `atras`) until `destino` has the focus, at most 30 times.
inline void tabularHasta(QWidget* destino, bool atras = false) {
    ASSERT_NE(destino, nullptr);
    for (int i = 0; i < 30 && QApplication::focusWidget() != destino; ++i)
        tecla(Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), destino) << destino->objectName().toStdString();
}

// Gives the main window's child window around `ventana` the close keys of an X11 desktop: its own
// Close command (in its system menu) keeps Ctrl+W alone, where other platforms add Ctrl+F4.
inline void cerrarComoEnX11(QWidget* ventana) {
    ASSERT_NE(ventana, nullptr);
    auto* hija = qobject_cast<QMdiSubWindow*>(ventana->parentWidget());
    ASSERT_NE(hija, nullptr) << ventana->objectName().toStdString();
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    for (QAction* comando : hija->systemMenu()->actions())
        if (comando->shortcuts().contains(ctrlW)) comando->setShortcuts({ctrlW});
}
// Gives `control` the focus, in its window made active, and presses Ctrl+F4 there.
inline void ctrlF4En(QWidget* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(shelltest::activate(control->window()));
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); })) << control->objectName().toStdString();
    QTest::keyClick(control, Qt::Key_F4, Qt::ControlModifier);
}

// The name of `key` ("Down", "Home") in a failure message.
inline std::string nombreTecla(Qt::Key key) { return QKeySequence(key).toString().toStdString(); }

// A key pressed in a list: Tab stands for a detour, the focus taken by Tab to `desvio` and
// brought back to the list by Shift+Tab.
inline void teclaEnLista(QTreeWidget* lista, Qt::Key key, QWidget* desvio = nullptr) {
    if (key != Qt::Key_Tab) return tecla(key);
    tabularHasta(desvio);
    tabularHasta(lista, true);
}

// The text in `column` of the row highlighted in `list`, when it is the one highlighted row, the
// current row and in view; else what is wrong, between angle brackets.
inline std::string resaltada(const QTreeWidget* list, int column) {
    const QList<QTreeWidgetItem*> highlighted = list->selectedItems();
    if (highlighted.size() != 1) return "<" + std::to_string(highlighted.size()) + " rows highlighted>";
    const QTreeWidgetItem* row = highlighted.front();
    const QString text = row->text(column);
    if (row != list->currentItem())
        return "<" + text.toStdString() + " highlighted, " +
               (list->currentItem() ? list->currentItem()->text(column).toStdString() : std::string()) + " current>";
    if (!list->viewport()->rect().contains(list->visualItemRect(row)))
        return "<" + text.toStdString() + " out of view>";
    return text.toStdString();
}

// A walk through a list by keys: each key and the text in view of the row it highlights.
using Pasos = std::vector<std::pair<Qt::Key, const char*>>;
// Presses the keys of `pasos` in `lista` (Tab a detour to `desvio`, see teclaEnLista) and checks
// after each that the row highlighted is the current one, in view, showing the text expected
// in `column`; `cada`, when given, checks more after each key.
inline void recorrer(QTreeWidget* lista, int column, const Pasos& pasos, QWidget* desvio = nullptr,
                     const std::function<void(const char*)>& cada = {}) {
    ASSERT_EQ(QApplication::focusWidget(), lista);
    for (const auto& [key, text] : pasos) {
        teclaEnLista(lista, key, desvio);
        EXPECT_EQ(resaltada(lista, column), text) << nombreTecla(key);
        if (cada) cada(text);
    }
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

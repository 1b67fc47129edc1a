// What the main window's tests share: a program folder with its data files, the program's host
// installed (so the maker's library asks the desktop seams), declarants arranged in the user-data
// file, and the main window's commands found by name.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ShellTestKit.h"
#include "common/Desktop.h"
#include "shell/MDIKR.h"
#include "shell/QtHost.h"
#include "support/Fixtures.h"

// Texts in the failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace mainwindowtest {

class MainWindowTest : public shelltest::ProgramTest {
protected:
    QtHost host;

    void SetUp() override {
        ProgramTest::SetUp();
        dispatch::setHost(&host);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        Desktop::setChooseFile({});
        dispatch::setHost(nullptr);
    }

    // Adds declarants (NIF, name) to `file`, each newer than the one before.
    static void addDeclarants(const std::string& file,
                              const std::vector<std::pair<std::string, std::string>>& rows) {
        for (const auto& [nif, nombre] : rows)
            testsupport::runSql(file, "INSERT INTO T01_DECLARANTES (T01_NIF, T01_NOMBRE) VALUES ('" +
                                          nif + "', '" + nombre + "')");
    }
    void addDeclarants(const std::vector<std::pair<std::string, std::string>>& rows) const {
        addDeclarants(mdbmod, rows);
    }

    // A new main window, shown (it unloads itself when the test ends).
    MDIKR* openMain() {
        principal = new MDIKR;
        principal->show();
        return principal;
    }

    // Shows a new main window and lets its first activation (which reads the data file and
    // switches the commands on) end, as it has long ended when the user picks a command; false
    // when it never becomes active.
    bool openActiveMain() {
        const bool active = shelltest::activate(openMain());
        QApplication::processEvents();
        return active;
    }

    QAction* action(const char* name) const {
        auto* found = principal->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QMenu* menu(const char* name) const {
        auto* found = principal->findChild<QMenu*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Whether the menu, menu item or toolbar button `name` can be used.
    bool usable(const char* name) const {
        if (auto* m = principal->findChild<QMenu*>(QString::fromLatin1(name)))
            return m->menuAction()->isEnabled();
        return action(name)->isEnabled();
    }
    // "caption|key" of each recent-declarant item shown, d1 first.
    QStringList recent() const {
        QStringList shown;
        for (const char* d : {"d1", "d2", "d3", "d4"})
            if (action(d)->isVisible()) shown << action(d)->text() + '|' + action(d)->data().toString();
        return shown;
    }

    MDIKR* principal = nullptr;
};

}  // namespace mainwindowtest

/*
 * Tests the Qt host: conversion of pipe-separated filter strings to file-dialog filters, file
 * choices and address openings routed through the Desktop seams, and messages shown as modal
 * boxes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "common/Desktop.h"
#include "shell/QtHost.h"

namespace {

TEST(Desktop, FiltersInTheLibrariesFormBecomeFileDialogFilters) {
    EXPECT_EQ(Desktop::qtFilter("archivos mdb (*.mdb;*.mdb)|*.mdb;mdb"), "archivos mdb (*.mdb)");
    EXPECT_EQ(Desktop::qtFilter("Texto (*.txt)|*.txt|Todos|*.*"), "Texto (*.txt);;Todos (*.*)");
    EXPECT_EQ(Desktop::qtFilter(""), "");
}

// The libraries' questions reach the program's seams, so tests and the desktop answer them.
class QtHostTest : public testing::Test {
protected:
    QtHost host;
    // The seams are reset so that lambdas capturing this test's locals are never called later.
    void TearDown() override {
        Desktop::setChooseFile({});
        Desktop::setOpenUrl({});
    }
};

TEST_F(QtHostTest, FileQuestionsGoToTheDesktopSeam) {
    Desktop::FileQuestion asked;
    Desktop::setChooseFile([&](const Desktop::FileQuestion& q) {
        asked = q;
        return QStringLiteral("/tmp/elegido.mdb");
    });
    dispatch::FileRequest request{dispatch::FileChoice::Save, "Guardar", "/datos/", "KIRUMod_bak.mdb",
                                  "archivos mdb (*.mdb;*.mdb)|*.mdb;mdb"};
    EXPECT_EQ(host.chooseFile(request), "/tmp/elegido.mdb");
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Guardar");
    EXPECT_EQ(asked.folder, "/datos/");
    EXPECT_EQ(asked.fileName, "KIRUMod_bak.mdb");
}

TEST_F(QtHostTest, AddressesGoToTheBrowserSeam) {
    QUrl opened;
    Desktop::setOpenUrl([&](const QUrl& url) {
        opened = url;
        return false;
    });
    // openUrl returns the seam's answer, false here.
    EXPECT_FALSE(host.openUrl("https://laguntza.ardeka.invalid/913/"));
    EXPECT_EQ(opened, QUrl("https://laguntza.ardeka.invalid/913/"));
}

TEST_F(QtHostTest, MessagesAreShownModallyWithTheirTexts) {
    QString seen;
    // showMessage blocks in the box's modal loop, so this zero-delay timer runs inside that loop,
    // reads the box and accepts it to let the call return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    host.showMessage(dispatch::MessageKind::Information, "Título", "Texto ñ");
    EXPECT_EQ(seen, "Título|Texto ñ");
}

}  // namespace

// The program on a screen of 800x600 pixels (this program's main gives the offscreen platform that
// one screen): the main window opens whole on the screen, the file dialogs fit it, and Tab through
// a child window larger than the main window's area scrolls every control it reaches into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "declarations/DeclaracionesTestKit.h"
#include "MainWindowTestKit.h"
#include "WindowTestKit.h"
#include "declarations/frmKRDeclaracion.h"
#include "records/cKRDeclaraciones.h"
#include "shell/MDIKR.h"
#include "shell/cKRActOnline.h"
#include "toolkit/Valbox.h"

using shelltest::ModalAnswer;

namespace {

// The free area of the screen: 800x600 pixels, as this program's main sets it.
QRect pantalla() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string describir(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class SmallScreen : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_EQ(pantalla().size(), QSize(800, 600));
    }
};

TEST_F(SmallScreen, TheMainWindowOpensWholeInsideTheScreen) {
    openMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    EXPECT_TRUE(pantalla().contains(principal->frameGeometry())) << describir(principal->frameGeometry());
}

// The desktop's own file dialogs of backup and restore open whole on the screen.
TEST_F(SmallScreen, TheFileDialogsOfBackupAndRestoreFitTheScreen) {
    openMain();
    Desktop::setChooseFile({});
    for (const char* command : {"mnuBackup", "mnuRestore"}) {
        QRect shown;
        ModalAnswer dialog([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* w) {
            shown = w->frameGeometry();
            qobject_cast<QFileDialog*>(w)->reject();
        });
        action(command)->trigger();
        EXPECT_EQ(dialog.times(), 1) << command;
        EXPECT_LE(shown.width(), pantalla().width()) << command;
        EXPECT_TRUE(pantalla().contains(shown)) << command << " " << describir(shown);
    }
}

class SmallScreenAnnex : public decltest::DeclaracionesTest {
protected:
    void SetUp() override {
        DeclaracionesTest::SetUp();
        ASSERT_EQ(pantalla().size(), QSize(800, 600));
        GeneralKR::objActOnline().ActOnline = 0;
    }
    void TearDown() override {
        delete principal.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DeclaracionesTest::TearDown();
    }
    QPointer<MDIKR> principal;
};

// With the main window maximised the annex window does not fit the area; every control that Tab
// reaches, up to Save, is scrolled into the area's view.
TEST_F(SmallScreenAnnex, TabScrollsEveryControlItReachesIntoTheAreasView) {
    const int32_t csdc = insertarDeclaracion(2002, 1);
    insertarEstablecimiento("A0000001");
    principal = new MDIKR;
    principal->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    decltest::AbrirDeclaracion(csdc, 2002, 1);
    MostrarDeclaracion();
    QWidget* resumen = registertest::awaitWindow("frmKRDeclaracion");
    ASSERT_NE(resumen, nullptr);
    registertest::control<QPushButton>(resumen, "cmdDetalles")->click();
    QWidget* anexo = registertest::awaitWindow("frmKRDetDeclaracion");
    ASSERT_NE(anexo, nullptr);
    ASSERT_TRUE(shelltest::activate(principal));
    auto* area = principal->findChild<QMdiArea*>(QStringLiteral("mdiArea"));
    ASSERT_GT(anexo->parentWidget()->height(), area->viewport()->height());  // it does not fit

    auto* base = registertest::control<Valbox>(anexo, "cnuBaseImp1");
    base->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return base->hasFocus(); }));
    QTest::keyClicks(base, QStringLiteral("5"));  // Save comes on
    QWidget* guardar = registertest::control<QWidget>(anexo, "cmdGuardarDeclaracion");
    QStringList fuera;
    for (int tab = 0; tab < 80 && QApplication::focusWidget() != guardar; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        const QRect r(foco->mapTo(area->viewport(), QPoint()), foco->size());
        if (!area->viewport()->rect().contains(r)) fuera << foco->objectName() + ' ' + QString::fromStdString(describir(r));
    }
    EXPECT_EQ(QApplication::focusWidget(), guardar);
    EXPECT_EQ(fuera, QStringList());
}

}  // namespace

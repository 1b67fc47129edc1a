/*
 * Tests the start-up splash frmKRInicio and the main window's first activation. A fake clock is
 * used, so the minimum display time passes without real waiting. The Splash fixture records, at
 * each clock reading, whether the splash is visible, which shows when the splash waits and when it
 * stays up. ModalAnswer answers named dialogs and counts them, so the tests check when the
 * no-connection and language dialogs appear.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QTest>

#include "ShellTestKit.h"
#include "common/GeneralKR.h"
#include "shell/MDIKR.h"
#include "shell/cKRActOnline.h"
#include "shell/frmKRInicio.h"

using shelltest::ModalAnswer;

namespace {

class Splash : public shelltest::ProgramTest {
protected:
    shelltest::FakeClock clock;
    frmKRInicio* shown = nullptr;
    // Whether the splash was visible at each reading of the clock.
    std::vector<bool> visibleAtReading;

    void SetUp() override {
        ProgramTest::SetUp();
        // With no splash set, the reading records false.
        clock.onReading = [this](qint64) {
            visibleAtReading.push_back(shown && shown->isVisible());
        };
    }

    // An update address where nothing answers: the check ends in the no-connection dialog.
    void unreachableUpdateAddress() {
        // The server picks a free local port. It closes when this function returns, leaving an
        // address on which nothing listens.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        GeneralKR::objActOnline().URLAct =
            QStringLiteral("http://127.0.0.1:%1/913/").arg(closed.serverPort());
    }
};

TEST_F(Splash, StaysUntilTheClockHasMovedOnFourSecondsWhenNoCheckRuns) {
    // Switch values 0 and -1 run no update check, so only the minimum time decides when the splash
    // closes.
    for (int16_t sw : {int16_t{0}, int16_t{-1}}) {
        GeneralKR::objActOnline().ActOnline = sw;
        clock.readings.clear();
        visibleAtReading.clear();
        frmKRInicio splash;
        shown = &splash;
        splash.cargar();
        ASSERT_GE(clock.readings.size(), 2u);
        const qint64 start = clock.readings.front();
        EXPECT_EQ(clock.readings.back(), start + frmKRInicio::kSegundosMinimos) << sw;
        // The first and last readings are skipped. Every reading between them must fall before the
        // minimum has passed, so the wait ends on the first reading that reaches it.
        for (size_t i = 1; i + 1 < clock.readings.size(); ++i)
            EXPECT_LT(clock.readings[i], start + frmKRInicio::kSegundosMinimos);
        EXPECT_EQ(std::count(visibleAtReading.begin(), visibleAtReading.end(), false), 0);
        shown = nullptr;
    }
}

TEST_F(Splash, ACheckLongerThanTheMinimumAddsNoTime) {
    GeneralKR::objActOnline().ActOnline = 1;
    unreachableUpdateAddress();
    frmKRInicio splash;
    shown = &splash;
    bool labelShownDuringCheck = false;
    size_t readingsBeforeClosing = 0;
    ModalAnswer answer(ModalAnswer::named("frmKRSinConexion"), [&](QWidget* dialog) {
        labelShownDuringCheck = splash.findChild<QLabel*>("lblActualizacion")->isVisible();
        // Sixty seconds is more than the minimum, so the splash has nothing left to wait for after
        // the dialog.
        clock.now += 60;  // the user read the message for a minute
        readingsBeforeClosing = clock.readings.size();
        shelltest::click(dialog, "cmdContinuar");
    });
    splash.cargar();
    EXPECT_EQ(answer.times(), 1);
    EXPECT_TRUE(labelShownDuringCheck);
    EXPECT_FALSE(splash.findChild<QLabel*>("lblActualizacion")->isVisible());
    // After the dialog closes, the splash reads the clock once and does not wait.
    EXPECT_EQ(clock.readings.size(), readingsBeforeClosing + 1);  // one look, no waiting
}

TEST_F(Splash, ShowsTheTitleTheVersionAndTheUpdateLabelOfTheLanguage) {
    struct Case {
        QString version;
        int16_t idioma;
        QString label;
    };
    for (const Case& c : {Case{QString(), 0, QStringLiteral("Buscando actualización...")},
                          Case{QStringLiteral("1.15.1"), 1000,
                               QStringLiteral("Eguneratzea bilatzen")}}) {
        GeneralKR::strVersion = c.version;
        GeneralKR::intIdioma = c.idioma;
        frmKRInicio splash;
        EXPECT_EQ(splash.windowTitle(), QStringLiteral("Acerca de KIRU"));
        EXPECT_EQ(shelltest::textOf(&splash, "lblVersion"),
                  QStringLiteral("Bertsioa/Versión") + c.version);
        EXPECT_EQ(shelltest::textOf(&splash, "lblTitulo"),
                  QStringLiteral("913 EREDUA / MODELO 913"));
        EXPECT_EQ(shelltest::textOf(&splash, "lblSubtitulo"),
                  QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga / "
                                 "Impuesto sobre Ventas Minoristas de Determinados Hidrocarburos"));
        EXPECT_EQ(shelltest::textOf(&splash, "lblDescripcion"),
                  QStringLiteral("El programa de ayuda del modelo 913 permite confeccionar las "
                                 "declaraciones desde un ordenador personal."));
        EXPECT_EQ(shelltest::textOf(&splash, "lblActualizacion"), c.label);
    }
}

// ---- the main window's first activation -----------------------------------------------------

class FirstActivation : public shelltest::ProgramTest {};

TEST_F(FirstActivation, AsksForTheLanguageOnlyWhileTheSwitchIsNotChosen) {
    // Only the negative switch, meaning no choice made yet, raises the language question.
    for (int16_t sw : {int16_t{-1}, int16_t{0}, int16_t{1}}) {
        GeneralKR::objActOnline().ActOnline = sw;
        ModalAnswer answer(ModalAnswer::named("frmKRIdioma"),
                           [](QWidget* dialog) { shelltest::click(dialog, "cmdCastellano"); });
        auto* principal = new MDIKR;
        EXPECT_TRUE(shelltest::activate(principal));
        if (sw < 0) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return answer.times() == 1; }));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(answer.times(), sw < 0 ? 1 : 0) << sw;
        principal->close();
        // Delivering the deferred deletions lets the closed window go, so no main window is left
        // current for the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MDIKR::actual(), nullptr);
    }
}

TEST_F(FirstActivation, LaterActivationsAskNothing) {
    GeneralKR::objActOnline().ActOnline = -1;
    ModalAnswer first(ModalAnswer::named("frmKRIdioma"),
                      [](QWidget* dialog) { dialog->close(); });
    MDIKR principal;
    EXPECT_TRUE(shelltest::activate(&principal));
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.times() == 1; }));
    EXPECT_EQ(GeneralKR::objActOnline().ActOnline, 1);  // the box was ticked at loading

    // The switch is made negative again, so that only the first-activation rule can hold the
    // question back.
    GeneralKR::objActOnline().ActOnline = -1;
    ModalAnswer again(ModalAnswer::named("frmKRIdioma"),
                      [](QWidget* dialog) { dialog->close(); });
    QWidget other;
    EXPECT_TRUE(shelltest::activate(&other));
    EXPECT_TRUE(shelltest::activate(&principal));
    QCoreApplication::processEvents();
    EXPECT_EQ(again.times(), 0);
}

}  // namespace

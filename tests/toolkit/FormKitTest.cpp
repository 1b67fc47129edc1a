// The command shapes of the window toolkit: Enter on a focused command presses it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "ShellTestKit.h"
#include "common/FormKit.h"

namespace {

TEST(FormKitCommands, EnterOnTheFocusedCommandPressesItAndOnlyIt) {
    // Both shapes are built by the same factory signature, so each case gets two commands of one
    // kind in one window.
    const struct Case {
        const char* shape;
        std::function<QAbstractButton*(QWidget*, const char*)> crear;
    } shapes[] = {
        {"command button", [](QWidget* w, const char* n) { return FormKit::commandButton(w, n, QStringLiteral("&Ok")); }},
        {"command picture", [](QWidget* w, const char* n) { return FormKit::commandPicture(w, n); }},
    };
    for (const Case& c : shapes) {
        // Return is the main keyboard's key and Enter the keypad's; each gets a fresh window.
        for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
            QWidget window;
            QAbstractButton* enfocado = c.crear(&window, "cmdUno");
            // A second command in the same window shows a press that went to the wrong button or
            // to the window's default.
            QAbstractButton* otro = c.crear(&window, "cmdOtro");
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(enfocado);
            layout->addWidget(otro);
            ASSERT_TRUE(shelltest::activate(&window));
            enfocado->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return enfocado->hasFocus(); }));
            // The spies start after the focus has settled, so only the key press is counted.
            QSignalSpy pulsado(enfocado, &QAbstractButton::clicked);
            QSignalSpy otroPulsado(otro, &QAbstractButton::clicked);
            QTest::keyClick(enfocado, tecla);
            EXPECT_EQ(pulsado.count(), 1) << c.shape << " " << tecla;
            EXPECT_EQ(otroPulsado.count(), 0) << c.shape << " " << tecla;
        }
    }
}

// A plain picture button is no command of its own: Enter leaves it to its window.
TEST(FormKitCommands, APictureButtonLeavesEnterToItsWindow) {
    QWidget window;
    QToolButton* picture = FormKit::pictureButton(&window, "picSiglas");
    (new QVBoxLayout(&window))->addWidget(picture);
    ASSERT_TRUE(shelltest::activate(&window));
    picture->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->hasFocus(); }));
    QSignalSpy pulsado(picture, &QAbstractButton::clicked);
    QTest::keyClick(picture, Qt::Key_Return);
    // No click at all: the Enter is not taken by the picture button.
    EXPECT_EQ(pulsado.count(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ShellTestKit.h"
#include "WindowTestKit.h"
#include "common/Importes.h"
#include "dispatch/ComError.h"
#include "support/Fixtures.h"
#include "support/RegionalSettings.h"
#include "toolkit/Valbox.h"

namespace {

// A pinned regional setting. The cases write their texts the Spanish way ("1.234,56"); for
// English the two separators trade places.
struct Regional {
    const char* nombre;
    QLocale locale;
    QString texto(const char* espanol) const {
        QString t = QString::fromUtf8(espanol);
        if (locale.decimalPoint() == u",") return t;
        for (QChar& c : t) c = c == u'.' ? u',' : c == u',' ? u'.' : c;
        return t;
    }
};

void PrintTo(const Regional& regional, std::ostream* os) { *os << regional.nombre; }

class ValboxTest : public testing::TestWithParam<Regional> {
protected:
    QWidget window;
    Valbox* box = new Valbox(&window);
    QLineEdit* otra = new QLineEdit(&window);
    QSignalSpy committed{box, &Valbox::committed};

    void SetUp() override {
        box->setObjectName("cnuBaseImp1");
        box->setLocale(GetParam().locale);
        box->setEnteros(11);
        box->setDecimales(2);
        box->setFormato(Valbox::MascaraImporte);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(otra);
        ASSERT_TRUE(shelltest::activate(&window));
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    }
    QString t(const char* espanol) const { return GetParam().texto(espanol); }
    // Types each character as a key press carrying it (any script).
    void type(const char* espanol) {
        for (const QChar c : t(espanol)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // Pastes with the keyboard, as the user does.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    // Leaves the box for the other one.
    void leave() {
        otra->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return otra->hasFocus(); }));
    }
};

INSTANTIATE_TEST_SUITE_P(Locales, ValboxTest,
                         testing::Values(Regional{"Spanish", QLocale(QLocale::Spanish, QLocale::Spain)},
                                         Regional{"English", QLocale(QLocale::English, QLocale::UnitedStates)},
                                         Regional{"C", QLocale::c()}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_P(ValboxTest, ATypedNumberIsCommittedAsHundredthsWhenTheBoxIsLeft) {
    type("1234,5");
    EXPECT_EQ(box->text(), t("1234,5"));
    EXPECT_EQ(box->centesimas(), 0);  // not committed yet
    leave();
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(box->centesimas(), 123450);
    EXPECT_EQ(box->valor(), t("1.234,50"));
}

TEST_P(ValboxTest, OnlyWhatCanBeANumberIsTyped) {
    const struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"-12", "12"},               // no sign
        {"+12", "12"},
        {"1a2b", "12"},
        {"1 2", "12"},               // a blank is dropped
        {"1e5", "15"},
        {"12,345", "12,34"},         // two decimals
        {"1,2,3", "1,23"},           // one decimal separator
        {"123456789012", "12345678901"},  // eleven integer digits
        {"1.234.567.890.123", "1.234.567.890.1"},  // separators do not count as digits
        {"١٢", ""},                  // digits of another script
    };
    for (const Case& c : cases) {
        box->clear();
        type(c.typed);
        EXPECT_EQ(box->text(), t(c.shown)) << c.typed;
    }
}

TEST_P(ValboxTest, PastedTextIsTakenOnlyWhenItIsANumberOfTheRegionalSettings) {
    const struct Case {
        const char* pasted;
        const char* shown;  // nullptr: refused, the box keeps "7"
        int64_t committed;
    } cases[] = {
        {"1.234.567,89", "1.234.567,89", 123456789},
        {"98765432109,99", "98765432109,99", 9876543210999},
        {" 42\n", "42", 4200},
        {",5", ",5", 50},
        {"1,234", nullptr, 7 * 100},   // three decimals
        {"-5", nullptr, 700},
        {"12abc", nullptr, 700},
        {"1 234", nullptr, 700},
        {"123456789012", nullptr, 700},  // twelve integer digits
        {"12,3,4", nullptr, 700},
    };
    for (const Case& c : cases) {
        box->setValor("7");
        box->selectAll();
        paste(t(c.pasted));
        EXPECT_EQ(box->text(), c.shown ? t(c.shown) : QString("7")) << c.pasted;
        box->confirmar();
        EXPECT_EQ(box->centesimas(), c.committed) << c.pasted;
    }
}

TEST_P(ValboxTest, TheOtherConventionsNumberIsRefused) {
    box->setValor("7");
    box->selectAll();
    paste(t("1,234.56"));  // the separators the other way round
    EXPECT_EQ(box->text(), "7");
    paste(t("1,234"));  // three decimals here, a thousand in the other convention
    EXPECT_EQ(box->text(), "7");
}

TEST_P(ValboxTest, NoWayOfChangingTheTextLeavesSomethingThatIsNoNumber) {
    box->setCentesimas(100);
    QApplication::clipboard()->setText("9");
    box->paste();  // no selection: the line edit's own paste would keep "1,009"
    EXPECT_EQ(box->text(), t("1,00"));
    box->insert(t(",5"));
    EXPECT_EQ(box->text(), t("1,00"));
    box->setText("-3");
    EXPECT_EQ(box->text(), t("1,00"));
    box->confirmar();
    EXPECT_EQ(box->centesimas(), 100);
}

// A key that makes the text something no more typing can turn into a number (the other
// convention's marks, typed out of place) is refused as it is typed: the text stays as it was
// before the key, and what is committed is what the box shows.
TEST_P(ValboxTest, AKeyThatCannotBelongToTheNumberIsRefusedAsItIsTyped) {
    const struct Case {
        const char* before;
        const char* key;
    } cases[] = {
        {"12.34", ","},    // a decimal mark after an unfinished group
        {"1.234.567", "8"},  // a group of four
        {"1.23", "."},     // a group of two between marks
        {"12,5", "."},
    };
    for (const Case& c : cases) {
        box->clear();
        type(c.before);
        ASSERT_EQ(box->text(), t(c.before)) << c.before;
        type(c.key);
        EXPECT_EQ(box->text(), t(c.before)) << c.before << " then " << c.key;
    }
}

// The other convention's decimal mark where no grouping can stand ("1234.56" in Spanish
// settings, "1234,56" in English or C ones) types the decimal separator: the amount is never
// taken a hundred times larger. Where a grouping can stand it stays one.
TEST_P(ValboxTest, TheOtherDecimalMarkWhereNoGroupingCanStandIsTheDecimalSeparator) {
    const struct Case {
        const char* typed;
        const char* shown;  // as typed, before the box is left
        const char* committed;
        int64_t centesimas;
    } cases[] = {
        {"1234.56", "1234,56", "1.234,56", 123456},
        {"45678.9", "45678,9", "45.678,90", 4567890},
        {"1234.567", "1234,56", "1.234,56", 123456},  // two decimals
        {".5", ",5", "0,50", 50},                       // no grouping before the first digit
        {"98765432109.99", "98765432109,99", "98.765.432.109,99", 9876543210999},
        {"1.234,56", "1.234,56", "1.234,56", 123456},   // grouped the box's way
        {"1234,56", "1234,56", "1.234,56", 123456},
        {"1.234", "1.234", "1.234,00", 123400},         // a whole group stays a group
        {"1.234.567,8", "1.234.567,8", "1.234.567,80", 123456780},
        {"12.5", "12.5", "12,50", 1250},                // a short last group: decimals when left
    };
    for (const Case& c : cases) {
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        box->clear();
        QTest::keyClicks(box, t(c.typed));
        EXPECT_EQ(box->text(), t(c.shown)) << c.typed;
        leave();
        EXPECT_EQ(box->valor(), t(c.committed)) << c.typed;
        EXPECT_EQ(box->centesimas(), c.centesimas) << c.typed;
    }
}

// The keypad's decimal key types the regional decimal separator, whichever mark it carries.
TEST_P(ValboxTest, TheKeypadsDecimalKeyTypesTheRegionalDecimalSeparator) {
    for (const Qt::Key tecla : {Qt::Key_Period, Qt::Key_Comma}) {
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        box->clear();
        type("1234");
        QTest::keyClick(box, tecla, Qt::KeypadModifier);
        type("56");
        EXPECT_EQ(box->text(), t("1234,56")) << tecla;
        leave();
        EXPECT_EQ(box->valor(), t("1.234,56")) << tecla;
        EXPECT_EQ(box->centesimas(), 123456) << tecla;
    }
}

// A negative value (a stored one) shows through the mask with its sign; typing still takes no
// sign, and an untouched box commits the same value.
TEST_P(ValboxTest, ANegativeValueSetByTheProgramIsShownWithItsSign) {
    box->setCentesimas(-123456);
    EXPECT_EQ(box->valor(), t("-1.234,56"));
    EXPECT_EQ(box->centesimas(), -123456);
    box->end(false);
    type("-");
    type("5");
    EXPECT_EQ(box->text(), t("-1.234,56"));
    leave();
    EXPECT_EQ(box->valor(), t("-1.234,56"));
    EXPECT_EQ(box->centesimas(), -123456);
    box->setFocus();
    box->selectAll();
    type("5");  // typed over, as a box entered selects its text
    EXPECT_EQ(box->text(), "5");
    box->setFormato("");
    box->setCentesimas(-150);
    EXPECT_EQ(box->valor(), t("-1,50"));
    box->setDecimales(0);
    box->setCentesimas(-1500);
    EXPECT_EQ(box->valor(), "-15");
}

// A number left with a short last group was typed with the grouping mark for the decimal one
// ("12.5" in Spanish settings): it is read so, never replaced by the previous value.
TEST_P(ValboxTest, AShortLastGroupLeftInTheBoxIsReadAsTheDecimals) {
    const struct Case {
        const char* typed;
        const char* shown;
        int64_t centesimas;
    } cases[] = {
        {"1.2", "1,20", 120},
        {"12.5", "12,50", 1250},
        {"1.234.56", "1.234,56", 123456},
        {"12.", "12,00", 1200},
    };
    for (const Case& c : cases) {
        box->setCentesimas(2500);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
        box->selectAll();
        type(c.typed);
        EXPECT_EQ(box->text(), t(c.typed));
        leave();
        EXPECT_EQ(box->valor(), t(c.shown)) << c.typed;
        EXPECT_EQ(box->centesimas(), c.centesimas) << c.typed;
    }
    box->setFocus();
    box->selectAll();
    type(",");  // the decimal separator alone is no number: the committed value stays
    leave();
    EXPECT_EQ(box->centesimas(), 1200);
}

TEST_P(ValboxTest, EnterAndAnExplicitCommitSignalTheValue) {
    type("3,07");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(box->centesimas(), 307);
    box->selectAll();
    type("12");
    box->confirmar();  // a command that takes no focus commits the box being edited
    EXPECT_EQ(committed.count(), 2);
    EXPECT_EQ(box->centesimas(), 1200);
    box->clear();
    box->confirmar();
    EXPECT_EQ(box->centesimas(), 0);
    EXPECT_EQ(box->text(), "");
}

// Tab commits before the next control is chosen: a control that the commit enables (a window's
// Save) is the one Tab reaches, and the box is committed once.
TEST_P(ValboxTest, TabCommitsBeforeTheNextControlIsChosen) {
    auto* guardar = new QPushButton(&window);
    guardar->setObjectName("cmdGuardarDeclaracion");
    guardar->setEnabled(false);
    guardar->show();
    QWidget::setTabOrder(box, guardar);
    QWidget::setTabOrder(guardar, otra);
    QObject::connect(box, &Valbox::committed, guardar, [&] { guardar->setEnabled(box->centesimas() != 0); });
    type("5");
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdGuardarDeclaracion");
    EXPECT_EQ(box->centesimas(), 500);
    EXPECT_EQ(committed.count(), 1);
}

TEST_P(ValboxTest, ALockedBoxTakesTheFocusButNoChange) {
    box->setCentesimas(100);
    box->setLocked(true);
    type("5");
    paste("9");
    EXPECT_EQ(box->text(), t("1,00"));
    leave();
    box->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    EXPECT_EQ(box->centesimas(), 100);
    box->setLocked(false);
    box->setEnabled(false);
    leave();
    box->setFocus();
    EXPECT_FALSE(box->hasFocus());
}

TEST_P(ValboxTest, ValuesSetByTheProgram) {
    box->setCentesimas(9999999999999);
    EXPECT_EQ(box->valor(), t("99.999.999.999,99"));
    box->setValor(t("1.234,5"));
    EXPECT_EQ(box->centesimas(), 123450);
    EXPECT_EQ(box->valor(), t("1.234,5"));
    const auto error = [&](const std::function<void()>& action) { return testsupport::errorNumberOf(action); };
    EXPECT_EQ(error([&] { box->setValor("abc"); }), dispatch::err::TypeMismatch);
    EXPECT_EQ(error([&] { box->setValor(t("1.2")); }), dispatch::err::TypeMismatch);
    EXPECT_EQ(error([&] { box->setCentesimas(10000000000000); }), dispatch::err::Overflow);
    EXPECT_EQ(error([&] { box->setCentesimas(-10000000000000); }), dispatch::err::Overflow);
    EXPECT_EQ(error([&] { box->setFormato("#0.000"); }), dispatch::err::InvalidProcedureCall);
    EXPECT_EQ(box->centesimas(), 123450);  // a refused value changes nothing
    box->setFormato("");
    box->setCentesimas(120);
    EXPECT_EQ(box->valor(), t("1,20"));
}

TEST_P(ValboxTest, WholeUnitsOnlyWithoutDecimals) {
    box->setDecimales(0);
    type("12,5");
    EXPECT_EQ(box->text(), "125");
    EXPECT_EQ(testsupport::errorNumberOf([&] { box->setCentesimas(150); }), dispatch::err::InvalidProcedureCall);
    box->setFormato("");
    box->setCentesimas(1500);
    EXPECT_EQ(box->valor(), "15");
}

TEST_P(ValboxTest, FocusAndKeySignals) {
    QSignalSpy focus(box, &Valbox::gotFocus);
    QSignalSpy keys(box, &Valbox::keyReleased);
    leave();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus.count() == 1; }));
    QTest::keyClick(box, Qt::Key_5, Qt::ShiftModifier);  // the 5, then the Shift key, released
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), Qt::Key_5);
    EXPECT_EQ(keys.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(keys.at(1).at(0).toInt(), Qt::Key_Shift);
}

// A mark after a lone 0, or after a first group that starts with 0, groups no thousands in
// Spanish or Basque writing: there the "." typed is the decimal separator, as wherever no
// grouping can stand, and a pasted text that holds one is refused, as any text that is no number
// of the regional settings. Typed key by key under the user's regional settings, then the box
// left; pasted over "7", then the box left.
TEST(ValboxCeroInicial, AMarkAfterALeadingZeroIsNeverReadAsAThousandsMark) {
    const struct Caso {
        const char* tecleado;
        const char* mostrado;  // what the box holds once typed: a key refused is missing
        int64_t centesimas;    // read when the box is left
        bool pegadoSeAdmite;   // pasted, the same value is read; else the box keeps "7"
    } casos[] = {
        {"0.125", "0,12", 12, false},  // the 5 is a third decimal
        {"0.5", "0,5", 50, false},
        {"0.05", "0,05", 5, false},
        {"01.234", "01,23", 123, false},
        {"0.000", "0,00", 0, false},
        {"00.7", "00,7", 70, false},
        {"0,125", "0,12", 12, false},  // the comma typed: three decimals, also pasted
        {"0,5", "0,5", 50, true},
        {"1.234", "1.234", 123400, true},
        {"500.5", "500.5", 50050, true},  // a short last group: the decimals once left
        {"12.345,6", "12.345,6", 1234560, true},
        {"10.500", "10.500", 1050000, true},
        {"0", "0", 0, true},
    };
    for (const char* ajustes : {"es_ES.UTF-8", "eu_ES.UTF-8"}) {
        const testsupport::RegionalSettings regional(ajustes);
        ASSERT_TRUE(regional.taken()) << ajustes;
        QWidget ventana;
        auto* box = new Valbox(&ventana);  // in the regional settings, as every box is made
        box->setFormato(Valbox::MascaraImporte);
        auto* otra = new QLineEdit(&ventana);
        auto* layout = new QVBoxLayout(&ventana);
        layout->addWidget(box);
        layout->addWidget(otra);
        ASSERT_TRUE(shelltest::activate(&ventana));
        const auto dejar = [&] {
            otra->setFocus();
            return QTest::qWaitFor([&] { return otra->hasFocus(); });
        };
        for (const Caso& c : casos) {
            registertest::teclear(box, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(box->text().toStdString(), c.mostrado) << ajustes << " typed " << c.tecleado;
            ASSERT_TRUE(dejar());
            EXPECT_EQ(box->centesimas(), c.centesimas) << ajustes << " typed " << c.tecleado;
            EXPECT_EQ(box->valor().toStdString(), Importes::Formatear(c.centesimas, QLocale()).toStdString())
                << ajustes << " typed " << c.tecleado;

            box->setValor(QStringLiteral("7"));
            box->setFocus();
            box->selectAll();
            QApplication::clipboard()->setText(QString::fromLatin1(c.tecleado));
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            ASSERT_TRUE(dejar());
            EXPECT_EQ(box->centesimas(), c.pegadoSeAdmite ? c.centesimas : 700)
                << ajustes << " pasted " << c.tecleado;
        }
        // The comma and the keypad's decimal key after a lone 0 type the decimal separator.
        const struct {
            Qt::Key tecla;
            Qt::KeyboardModifiers modificadores;
        } decimales[] = {{Qt::Key_Comma, Qt::NoModifier}, {Qt::Key_Period, Qt::KeypadModifier},
                         {Qt::Key_Comma, Qt::KeypadModifier}};
        for (const auto& [tecla, modificadores] : decimales) {
            registertest::teclear(box, QStringLiteral("0"));
            QTest::keyClick(box, tecla, modificadores);
            QTest::keyClicks(box, QStringLiteral("25"));
            EXPECT_EQ(box->text().toStdString(), "0,25") << ajustes << " key " << tecla << " " << modificadores;
            ASSERT_TRUE(dejar());
            EXPECT_EQ(box->centesimas(), 25) << ajustes << " key " << tecla << " " << modificadores;
        }
    }
}

// The frame of `caja` as drawn on screen: its two outer rings of pixels, the inside blanked.
QImage marco(QWidget* caja) {
    QImage imagen = caja->grab().toImage().convertToFormat(QImage::Format_RGB32);
    imagen.setDevicePixelRatio(1);
    QPainter(&imagen).fillRect(imagen.rect().adjusted(2, 2, -2, -2), Qt::black);
    return imagen;
}

bool enfocar(QWidget* caja) {
    caja->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([caja] { return caja->hasFocus(); });
}

// A flat amount box (as the annex window's) keeps its thin dark frame while it has no focus and
// shows the focus frame of a text box while it has it.
TEST(ValboxMarco, AFocusedFlatBoxShowsTheFocusFrameOfATextBox) {
    QWidget window;
    auto* box = new Valbox(&window);
    box->setAppearance(0);
    box->setCentesimas(12345);
    auto* texto = new QLineEdit(QStringLiteral("texto"), &window);
    box->setGeometry(10, 10, 160, 24);
    texto->setGeometry(10, 50, 160, 24);
    ASSERT_TRUE(shelltest::activate(&window));
    ASSERT_TRUE(enfocar(texto));
    const QImage textoConFoco = marco(texto);
    const QImage sinFoco = marco(box);
    ASSERT_TRUE(enfocar(box));
    const QImage conFoco = marco(box);
    EXPECT_EQ(conFoco, textoConFoco);
    EXPECT_NE(conFoco, sinFoco);
    const QRgb oscuro = box->palette().color(QPalette::Dark).rgb();
    for (const QPoint punto : {QPoint(0, 12), QPoint(159, 12), QPoint(80, 0), QPoint(80, 23)})
        EXPECT_EQ(sinFoco.pixel(punto), oscuro) << punto.x() << "," << punto.y();
}

}  // namespace

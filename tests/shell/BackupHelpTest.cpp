/*
 * Tests the main window's backup and restore, online assistance and help commands by triggering
 * its menu actions through the MainWindowTestKit fixture. Dialogs are answered by ModalAnswer
 * objects, each of which pairs a test that matches a shown widget with an action run on it.
 * Desktop::setChooseFile replaces the file question with a lambda that records each question and
 * returns a path; an empty function leaves the desktop's own QFileDialog in place. The Help
 * fixture writes small HTML pages under Ayuda/<language> before the window is opened, and then
 * inspects the single QTextBrowser named frmAyuda.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>

#include "MainWindowTestKit.h"
#include "shell/Ayuda.h"
#include "common/GeneralKR.h"
#include "common/cKRFecha.h"

using shelltest::ModalAnswer;

namespace {

// These are the expected main-window titles; comparing windowTitle with them tells which language
// the captions were last built in.
const QString kSpanishTitle = QStringLiteral("Impuesto sobre Ventas Minoristas de Determinados Hidrocarburos");
const QString kBasqueTitle = QStringLiteral("Zenbait Hidrokarburoren Txikizkako Salmenten gaineko Zerga");

// The library's messages are answered with their OK button; their texts are kept.
ModalAnswer::Action readMessage(QStringList& texts) {
    // The action holds texts by reference, so the list must outlive the ModalAnswer using it; each
    // entry is "title|message".
    return [&texts](QWidget* box) {
        texts << box->windowTitle() + '|' + qobject_cast<QMessageBox*>(box)->text();
        shelltest::pressOk(box);
    };
}

// ---- backup and restore --------------------------------------------------------------------

class BackupRestore : public mainwindowtest::MainWindowTest {
protected:
    // Every question handed to the replaced chooser, in order, so a test can check whether backup
    // (save) or restore asked and with which folder, name and filter.
    std::vector<Desktop::FileQuestion> questions;

    // The user answers every file question with `answer` (empty: cancel; "": the file proposed).
    void answerFiles(const QString& answer = {}, bool proposed = true) {
        // With proposed true the chooser returns the folder joined with the proposed name, e.g.
        // ".../backups/" and "KIRUMod_bak.mdb" give backupFile(); otherwise it returns answer
        // unchanged, so a null QString acts as a cancelled dialog.
        Desktop::setChooseFile([this, answer, proposed](const Desktop::FileQuestion& q) {
            questions.push_back(q);
            return proposed ? QDir(q.folder).filePath(q.fileName) : answer;
        });
    }
    void run(const char* command, QStringList& messages) {
        // The ModalAnswer lives only for this call, so only msgLibreria boxes shown while this
        // command runs are read and confirmed.
        ModalAnswer answer(ModalAnswer::named(QStringLiteral("msgLibreria")), readMessage(messages));
        action(command)->trigger();
    }
    // The user goes on in Basque with one more declarant.
    void laterInBasque() {
        // The language changes before the captions are rebuilt, and a third declarant is added, so
        // a later restore has both a language and a declarant list to undo.
        GeneralKR::objFecha().IDI(QStringLiteral("E"));
        principal->AñadirCaptions();
        addDeclarants({{"33333333P", "CARMEN"}});
        GeneralKR::Habilitar_menu();
    }
    QString backupFile() const { return file(QStringLiteral("backups/KIRUMod_bak.mdb")); }
};

TEST_F(BackupRestore, ARestoredCopyBringsBackItsLanguageAndItsDeclarantsAtOnce) {
    addDeclarants({{"11111111H", "ANA"}, {"22222222J", "BEGOÑA"}});
    openMain();
    answerFiles();
    QStringList messages;
    run("mnuBackup", messages);
    ASSERT_TRUE(QFile::exists(backupFile()));
    laterInBasque();
    ASSERT_EQ(principal->windowTitle(), kBasqueTitle);
    // Three declarants are now listed, so the restore must bring the list back down to two.
    ASSERT_EQ(recent().size(), 3);

    run("mnuRestore", messages);
    ASSERT_EQ(questions.size(), 2u);
    for (size_t i = 0; i < questions.size(); ++i) {
        // The first question is the backup's save question; the second is the restore's open
        // question, with the same folder, name and filter.
        EXPECT_EQ(questions[i].save, i == 0);
        EXPECT_EQ(questions[i].folder, folder + QStringLiteral("/backups/"));
        EXPECT_EQ(questions[i].fileName, QStringLiteral("KIRUMod_bak.mdb"));
        EXPECT_EQ(Desktop::qtFilter(questions[i].filter), QStringLiteral("archivos mdb (*.mdb)"));
    }
    // One library notice per command: the backup and the restore.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(GeneralKR::intIdioma, 0);
    EXPECT_EQ(GeneralKR::objFecha().IDI(), QStringLiteral("C"));
    EXPECT_EQ(principal->windowTitle(), kSpanishTitle);
    EXPECT_EQ(menu("mnuUtil")->title(), QStringLiteral("Utilidades"));
    EXPECT_EQ(action("Salir")->toolTip(), QStringLiteral("Salir"));
    EXPECT_EQ(recent(), (QStringList{"22222222J - BEGOÑA|2", "11111111H - ANA|1"}));
    EXPECT_TRUE(quits.empty());
}

// The desktop's own file dialogs of backup and restore start in the program folder's "backups",
// made when it is missing.
TEST_F(BackupRestore, BothDialogsStartInTheBackupsFolderMadeWhenMissing) {
    openMain();
    // With no replacement chooser, the desktop's own QFileDialog is shown, and the ModalAnswer
    // below catches it.
    Desktop::setChooseFile({});
    for (const char* command : {"mnuBackup", "mnuRestore"}) {
        // Removing the folder before each command checks that both backup and restore create it
        // again.
        QDir(file(QStringLiteral("backups"))).removeRecursively();
        QString started;
        ModalAnswer dialog([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* w) {
            started = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
            // Rejecting cancels the command, so only the start folder is checked.
            qobject_cast<QFileDialog*>(w)->reject();
        });
        action(command)->trigger();
        EXPECT_EQ(dialog.times(), 1) << command;
        EXPECT_EQ(started, file(QStringLiteral("backups"))) << command;
    }
}

TEST_F(BackupRestore, ARefusedRestoreChangesNothing) {
    struct Case {
        const char* what;
        QString chosen;
        int messages;
    };
    // The file has an .mdb name but plain-text content, so it can be chosen as a restore source
    // that is not a database.
    QFile text(file(QStringLiteral("notas.mdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no database");
    text.close();
    addDeclarants({{"11111111H", "ANA"}, {"22222222J", "BEGOÑA"}});
    openMain();
    laterInBasque();
    const QStringList before = recent();
    // The cancel case expects no notice and the non-database case expects one; neither may change
    // the language, the title, the recent list or the database.
    for (const Case& c : {Case{"cancelled", QString(), 0}, Case{"no database", text.fileName(), 1}}) {
        // Because proposed is false, the chooser returns c.chosen instead of the proposed backup
        // file.
        answerFiles(c.chosen, false);
        QStringList messages;
        run("mnuRestore", messages);
        EXPECT_EQ(messages.size(), c.messages) << c.what;
        // 1000 is the Basque value left by laterInBasque, the same value that later tests set
        // directly.
        EXPECT_EQ(GeneralKR::intIdioma, 1000) << c.what;
        EXPECT_EQ(principal->windowTitle(), kBasqueTitle) << c.what;
        EXPECT_EQ(recent(), before) << c.what;
        // The count must stay at 3, the two original declarants plus CARMEN, which shows that the
        // database was never replaced.
        EXPECT_EQ(testsupport::querySingle(mdbmod, "SELECT COUNT(*) FROM T01_DECLARANTES"), "3");
    }
}

// In a Basque session the program's own question before an existing copy is replaced, and the
// button of the notices after backup and restore, are in Basque. The question is asked after
// the desktop's own file dialog; answering no brings the file dialog back.
TEST_F(BackupRestore, InBasqueTheOverwriteQuestionAndTheNoticesButtonsAreBasque) {
    // Setting the language before openMain starts the window in Basque; the first backup creates
    // the file that the second backup then finds.
    GeneralKR::intIdioma = 1000;
    addDeclarants({{"11111111H", "ANA"}});
    openMain();
    QStringList noticeButtons;
    // Times::every keeps this answer for the whole test, so one list collects the OK-button texts
    // of both backups and the restore.
    ModalAnswer notices(ModalAnswer::named(QStringLiteral("msgLibreria")), [&](QWidget* box) {
        noticeButtons << qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->text();
        shelltest::pressOk(box);
    }, ModalAnswer::Times::every);
    answerFiles();
    action("mnuBackup")->trigger();
    ASSERT_TRUE(QFile::exists(backupFile()));

    // The first backup used the replaced chooser; clearing it makes the second backup use the real
    // QFileDialog on an existing file.
    Desktop::setChooseFile({});
    ModalAnswer fileDialog([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        dialog->selectFile(backupFile());
        static_cast<QDialog*>(dialog)->accept();  // as its Save button does
    }, ModalAnswer::Times::every);
    QStringList qtQuestions;
    // This matches any QMessageBox other than the library notices; none may appear, because the
    // overwrite question must come from frmKRMsgBox.
    ModalAnswer qtQuestion([](QWidget* w) { return w->objectName() != QLatin1String("msgLibreria") &&
                                                   qobject_cast<QMessageBox*>(w) != nullptr; },
                           [&](QWidget* box) {
                               qtQuestions << qobject_cast<QMessageBox*>(box)->text();
                               qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
                           }, ModalAnswer::Times::every);
    std::vector<shelltest::Shown> questions;
    QStringList questionButtons;
    ModalAnswer question(ModalAnswer::named(QStringLiteral("frmKRMsgBox")), [&](QWidget* box) {
        questions.push_back(shelltest::readMessage(box));
        questionButtons << box->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->text() + '|' +
                               box->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->text();
        // The first question is cancelled, which must bring the file dialog back; the second is
        // accepted, so the copy is overwritten.
        shelltest::click(box, questions.size() == 1 ? "cmdCancelar" : "cmdAceptar");
    }, ModalAnswer::Times::every);
    action("mnuBackup")->trigger();
    EXPECT_EQ(qtQuestions, QStringList());
    EXPECT_EQ(fileDialog.times(), 2);  // no: the file dialog again
    ASSERT_EQ(questions.size(), 2u);
    for (const shelltest::Shown& shown : questions) {
        EXPECT_EQ(shown.mensaje, QStringLiteral("Hautatutako fitxategia badago. Gainidatzi nahi al duzu?"));
        EXPECT_EQ(shown.titulo, QStringLiteral("Segurtasun-kopia gorde"));
        EXPECT_TRUE(shown.conCancelar);
    }
    EXPECT_EQ(questionButtons, (QStringList{"&Ados|&Utzi", "&Ados|&Utzi"}));

    answerFiles();
    action("mnuRestore")->trigger();
    // The cancelled question adds no notice, so three remain.
    EXPECT_EQ(noticeButtons, (QStringList{"&Ados", "&Ados", "&Ados"}));  // backup, backup, restore
}

// ---- online assistance ------------------------------------------------------------------------

TEST_F(BackupRestore, OnlineAssistanceOpensItsAddressAndDescribesTheServiceInTheLanguage) {
    GeneralKR::intIdioma = 1000;
    openMain();
    action("mnuAsisOnline")->trigger();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://laguntza.ardeka.invalid/913/"))});

    QStringList messages;
    run("mnuDescripAsisOnline", messages);
    ASSERT_EQ(messages.size(), 1);
    // The description arrives as one library notice whose title, before the "|" added by
    // readMessage, is the Basque service name.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("On-line laguntza|"))) << messages[0].toStdString();
}

// ---- help ---------------------------------------------------------------------------------------

class Help : public mainwindowtest::MainWindowTest {
protected:
    // A help page `name` of the folder `language` with `title` and a link to `link`.
    void page(const char* language, const char* name, const char* title, const char* link) {
        // mkpath creates both Ayuda and the language folder, so any page can be written first.
        QDir().mkpath(file(QStringLiteral("Ayuda/") + language));
        QFile html(file(QStringLiteral("Ayuda/%1/%2").arg(language, name)));
        ASSERT_TRUE(html.open(QIODevice::WriteOnly));
        // The title is expected as the help window's title, and the single link is what Tab then
        // Return follow in the test.
        html.write(QStringLiteral("<html><head><title>%1</title></head><body><p><a href=\"%2\">%2</a></p>"
                                  "</body></html>")
                       .arg(title, link)
                       .toUtf8());
    }
    // The help browser is looked up by object name under the main window; the result is null while
    // none exists.
    QTextBrowser* helpWindow() const { return principal->findChild<QTextBrowser*>(QStringLiteral("frmAyuda")); }
    // Only the file name is kept, so a followed link can be compared with e.g. "kopiak.htm".
    QString pageShown() const { return QFileInfo(helpWindow()->source().toLocalFile()).fileName(); }
};

// 1000 with mnucontind must open Laguntza/kap.htm and 0 with Ayuda must open Ayuda/cap.htm; the
// second command reuses the window, leaving one frmAyuda.
TEST_F(Help, TheContentsOpenInTheLanguageAndTheirLinksWork) {
    struct Case {
        int16_t idioma;
        const char* command;
        const char* contents;
        const char* title;
        const char* linked;
    };
    page("Ayuda", "cap.htm", "Contenido", "copias.htm");
    page("Ayuda", "copias.htm", "Copias", "cap.htm");
    page("Laguntza", "kap.htm", "Edukia", "kopiak.htm");
    page("Laguntza", "kopiak.htm", "Kopiak", "kap.htm");
    openMain();
    for (const Case& c : {Case{1000, "mnucontind", "kap.htm", "Edukia", "kopiak.htm"},
                          Case{0, "Ayuda", "cap.htm", "Contenido", "copias.htm"}}) {
        GeneralKR::intIdioma = c.idioma;
        action(c.command)->trigger();
        ASSERT_NE(helpWindow(), nullptr) << c.command;
        EXPECT_TRUE(helpWindow()->isVisible());
        EXPECT_EQ(helpWindow()->source().toLocalFile(),
                  file(QStringLiteral("Ayuda/%1/%2").arg(c.idioma ? "Laguntza" : "Ayuda", c.contents)));
        EXPECT_EQ(helpWindow()->windowTitle(), QString::fromLatin1(c.title));

        helpWindow()->setFocus();
        // Tab moves focus to the page's only link and Return follows it inside the same browser.
        QTest::keyClick(helpWindow(), Qt::Key_Tab);
        QTest::keyClick(helpWindow(), Qt::Key_Return);
        EXPECT_EQ(pageShown(), QString::fromLatin1(c.linked)) << c.command;
    }
    EXPECT_EQ(principal->findChildren<QTextBrowser*>(QStringLiteral("frmAyuda")).size(), 1);
}

TEST_F(Help, AMissingPageShowsNothingAndRaisesNoError) {
    GeneralKR::intIdioma = 1000;
    openMain();
    action("mnucontind")->trigger();
    // No pages were written here, so both the contents page and ez.htm are missing; neither call
    // may open a window or request a quit.
    GeneralKR::EjecutarAyuda(QStringLiteral("ez.htm"), principal);
    EXPECT_EQ(helpWindow(), nullptr);
    EXPECT_TRUE(quits.empty());
}

// The help window opens over the middle of the main window, inside the screen.
TEST_F(Help, TheWindowOpensOverTheMainWindow) {
    page("Ayuda", "cap.htm", "Contenido", "copias.htm");
    openMain();
    // availableGeometry excludes areas the platform reserves, such as panels, so "inside the
    // screen" means inside this rectangle.
    const QRect pantalla = principal->screen()->availableGeometry();
    struct Case {
        QRect principal;
        bool centrada;  // false: the middle of the main window would put it off the screen
    };
    // The first main window, 600x440, is centred on the screen, which leaves room to centre the
    // help window; the second, 200x150 at 5,5 from the corner, does not, so only containment is
    // checked for it.
    for (const Case& c : {Case{QRect(pantalla.center() - QPoint(300, 220), QSize(600, 440)), true},
                          Case{QRect(pantalla.topLeft() + QPoint(5, 5), QSize(200, 150)), false}}) {
        principal->setGeometry(c.principal);
        action("mnucontind")->trigger();
        ASSERT_NE(helpWindow(), nullptr);
        const QRect ayuda = helpWindow()->geometry();
        if (c.centrada) {
            // Centres are compared against frameGeometry, with up to 4 pixels of Manhattan
            // distance allowed.
            EXPECT_LE((ayuda.center() - principal->frameGeometry().center()).manhattanLength(), 4)
                << ayuda.x() << "," << ayuda.y();
        }
        EXPECT_TRUE(pantalla.contains(ayuda)) << ayuda.x() << "," << ayuda.y();
        // Deleting the window forces the next trigger to create and place it again for the new
        // main-window geometry.
        delete helpWindow();
    }
}

}  // namespace

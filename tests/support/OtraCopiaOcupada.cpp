/*
 * Pairs a child process holding the user-data file with a shortened wait in the data library. It
 * also checks that a command meets the held file with a single plain notice, rather than the error
 * window or a log.
 */
#include "OtraCopiaOcupada.h"

#include <gtest/gtest.h>

#include <QDir>

#include "ShellTestKit.h"

namespace shelltest {

OtraCopiaOcupada::OtraCopiaOcupada(const std::string& mdbmod, const char* como) { otra_.emplace(mdbmod, como); }

// The child rolls back and ends before espera_ puts the library's own wait back.
OtraCopiaOcupada::~OtraCopiaOcupada() { otra_.reset(); }

void OtraCopiaOcupada::soltar() { EXPECT_TRUE(otra_->commit()); }

QString avisoSinInforme(const std::function<void()>& action) {
    QString texto;
    ModalAnswer informe(ModalAnswer::named(QStringLiteral("frmKRGestErrores")),
                        [](QWidget* window) {
                            ADD_FAILURE() << "error window: " << readReport(window).descripcion.toStdString();
                            click(window, "cmdAceptar");
                        },
                        ModalAnswer::Times::every);
    ModalAnswer aviso(ModalAnswer::messageBox(), [&](QWidget* box) { texto = pressOk(box); });
    action();
    EXPECT_EQ(aviso.times(), 1);
    // No *.log file may be left in the temporary folder.
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("*.log")}, QDir::Files), QStringList());
    return texto;
}

}  // namespace shelltest

#include "OtraCopiaOcupada.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <stdexcept>

#include "ShellTestKit.h"
#include "dispatch/CreateObject.h"

namespace shelltest {

storage::WaitSettings& esperaDelServidor() {
    dispatch::CreateObject("svrKIRU.cKRGeneral");  // loaded once, and kept
    void* library = dlopen((dispatch::libraryFolder() + "/libsvrKIRU.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) throw std::runtime_error("the data server library is not loaded");
    using Settings = storage::WaitSettings& (*)();
    auto settings = reinterpret_cast<Settings>(dlsym(library, "_ZN7storage12waitSettingsEv"));
    dlclose(library);  // only the reference NOLOAD took
    if (!settings) throw std::runtime_error("the data server library has no wait settings");
    return settings();
}

OtraCopiaOcupada::OtraCopiaOcupada(const std::string& mdbmod, const char* como)
    : espera_(esperaDelServidor()), saved_(espera_) {
    espera_ = {storage::Milliseconds{50}, [](storage::Milliseconds) {}};
    otra_.emplace(mdbmod, como);
}

OtraCopiaOcupada::~OtraCopiaOcupada() {
    otra_.reset();
    espera_ = saved_;
}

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
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("*.log")}, QDir::Files), QStringList());
    return texto;
}

}  // namespace shelltest

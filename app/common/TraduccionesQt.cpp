/*
 * Keeps at most one Qt translator installed, replacing it each time the language changes.
 */
#include "TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "GeneralKR.h"

namespace GeneralKR {

namespace {

std::unique_ptr<QTranslator>& cargada() {
    static std::unique_ptr<QTranslator> traductor;
    return traductor;
}

bool cargar(QTranslator& traductor, const char* idioma) {
    return traductor.load(QStringLiteral("qtbase_") + QLatin1String(idioma),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace

void CargarTraduccionesQt() {
    // Without an application instance there is nothing to install a translator into.
    if (!QCoreApplication::instance()) return;
    auto nuevo = std::make_unique<QTranslator>();
    // Basque tries qtbase_eu first and falls back to qtbase_es, while Spanish loads qtbase_es
    // only.
    const bool hay = (intIdioma != 0 && cargar(*nuevo, "eu")) || cargar(*nuevo, "es");
    // The old translator is removed from the application before reset destroys its object.
    if (cargada()) QCoreApplication::removeTranslator(cargada().get());
    cargada().reset();
    if (!hay) return;
    QCoreApplication::installTranslator(nuevo.get());
    cargada() = std::move(nuevo);
}

}  // namespace GeneralKR

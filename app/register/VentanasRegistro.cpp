#include "VentanasRegistro.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cKRDeclarante.h"
#include "shell/FormBinder.h"
#include "shell/FormHelpers.h"
#include "shell/StringTable.h"
#include "toolkit/Manejadores.h"

namespace VentanasRegistro {

void PonerTextos(const QWidget& frm, std::initializer_list<std::pair<const char*, QString>> textos) {
    for (const auto& [nombre, texto] : textos) GeneralKR::Control<QLabel>(frm, nombre)->setText(texto);
}

void DatosDeclarante(const QWidget& frm, const char* etiquetaNombre, const char* nif, const char* nombre) {
    using GeneralKR::Texto;
    const cKRDeclarante& declarante = GeneralKR::objDeclarante();
    PonerTextos(frm, {{"lblDatosDte", Texto(74)},
                      {"lblNIF", Texto(59) + QLatin1Char(':')},
                      {etiquetaNombre, Texto(60) + QLatin1Char(':')},
                      {nif, declarante.NIF},
                      {nombre, declarante.Nombre}});
}

bool VistaPrevia(QWidget& frm, int16_t pantalla, const char* handlerTecla,
                 std::initializer_list<QPushButton*> botones, QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
        Manejadores::Ejecutar(frm, handlerTecla, [&] { GeneralKR::ComprobarCambios(pantalla, frm); });
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) break;
        for (QPushButton* boton : botones) {
            if (watched != boton) continue;
            boton->click();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (auto* caja = qobject_cast<QLineEdit*>(watched)) GeneralKR::SeleccionarAlEntrar(caja);
        break;
    default:
        break;
    }
    return false;
}

}  // namespace VentanasRegistro

// Window handlers in the error trap: a handler runs as "<window>.<handler>" (the window's
// objectName, a dot, the handler's name such as "cmdAceptar_Click"), so an error leaving it goes
// to the error report with the window's name and that context, and the window stays usable.
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QObject>
#include <QWidget>
#include <utility>

#include "shell/ErrorReport.h"

namespace Manejadores {

// "<window>.<handler>" for the handler `handler` of `ventana`.
QByteArray Contexto(const QWidget& ventana, const char* handler);

// Runs `cuerpo` as the handler `handler` of `ventana`.
template <class F>
void Ejecutar(const QWidget& ventana, const char* handler, F&& cuerpo) {
    GeneralKR::AtraparErrores(ventana, Contexto(ventana, handler).constData(), std::forward<F>(cuerpo));
}

// Each `senal` of `emisor` (a button's clicked, a list's itemClicked or itemDoubleClicked, an
// action's triggered...) runs `cuerpo` as the handler `handler` of `ventana`; the signal's
// arguments are not passed on. The connection ends with `ventana`.
template <class Emisor, class Senal, class F>
QMetaObject::Connection Conectar(Emisor* emisor, Senal senal, QWidget* ventana, const char* handler, F cuerpo) {
    return QObject::connect(emisor, senal, ventana,
                            [ventana, nombre = QByteArray(handler), cuerpo = std::move(cuerpo)] {
                                Ejecutar(*ventana, nombre.constData(), cuerpo);
                            });
}

// A click of `boton` runs `cuerpo` as the handler `handler` of `ventana`.
template <class F>
QMetaObject::Connection AlPulsar(QAbstractButton* boton, QWidget* ventana, const char* handler, F cuerpo) {
    return Conectar(boton, &QAbstractButton::clicked, ventana, handler, std::move(cuerpo));
}

}  // namespace Manejadores

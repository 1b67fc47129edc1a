// Window handlers in the error trap: a handler runs as "<window>.<handler>" (the window's
// objectName, a dot, the handler's name such as "cmdAceptar_Click"), so an error leaving it goes
// to the error report with the window's name and that context, and the window stays usable.
#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QObject>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "common/ErrorReport.h"

namespace Manejadores {

// "<window>.<handler>" for the handler `handler` of `ventana`.
QByteArray Contexto(const QWidget& ventana, const char* handler);

// Runs `cuerpo` as the handler `handler` of `ventana`; true when it completed.
template <class F>
bool Ejecutar(const QWidget& ventana, const char* handler, F&& cuerpo) {
    return GeneralKR::AtraparErrores(ventana, Contexto(ventana, handler).constData(), std::forward<F>(cuerpo));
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

// One row of a window's table of commands: the button, its handler's name and the member of
// window class W that a click runs.
template <class W>
struct Orden {
    QAbstractButton* boton;
    const char* handler;
    void (W::*orden)();
};

// AlPulsar for each row of `ordenes`: a click runs the row's member of `ventana`, after the member
// `antes` when one is given, as the row's handler.
template <class W>
void AlPulsar(W* ventana, std::initializer_list<Orden<W>> ordenes, void (W::*antes)() = nullptr) {
    for (const Orden<W>& o : ordenes)
        AlPulsar(o.boton, ventana, o.handler, [ventana, o, antes] {
            if (antes) (ventana->*antes)();
            (ventana->*o.orden)();
        });
}

}  // namespace Manejadores

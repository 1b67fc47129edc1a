/*
 * Shared drawing helpers for the main page and the annex sheets: thin wrappers over PageDevice and
 * the ImprimirKR primitives, so page code passes lists of segments and labels instead of repeating
 * calls. The header and signature blocks take their texts from DatosImpresion and their positions
 * as fixed millimetres. The font chosen with Fuente stays on the device after each call, so every
 * helper sets the font it needs before it draws text.
 */
#include "Dibujo.h"

#include <QCoreApplication>
#include <QImage>

#include "common/Images.h"

namespace ImprimirKR::dibujo {

void Fuente(PageDevice& d, const QString& nombre, double tamano, bool negrita) {
    d.SetFont({nombre, tamano, negrita});
}

void Lineas(PageDevice& d, std::initializer_list<Segmento> segmentos) {
    for (const Segmento& s : segmentos) DibujarLinea(d, s.x1, s.y1, s.x2, s.y2);
}

// Labels are drawn in list order in the device's current font; ancho matters only for Centrado.
void Rotulos(PageDevice& d, std::initializer_list<Rotulo> rotulos) {
    for (const Rotulo& r : rotulos) {
        switch (r.ancla) {
            case Ancla::EnPosicion: ImprimirEnPosicion(d, r.x, r.y, r.texto); break;
            case Ancla::Izquierda: ImprimirIzquierda(d, r.x, r.y, r.texto); break;
            case Ancla::Centrado: ImprimirCentrado(d, r.x, r.y, r.ancho, r.texto); break;
            case Ancla::Derecha: ImprimirDerecha(d, r.x, r.y, r.texto); break;
        }
    }
}

QString SiNoCero(int32_t numero) { return numero == 0 ? QString() : QString::number(numero); }

// With both parts zero the result is a single space.
QString Telefono(const DatosImpresion& datos) {
    return SiNoCero(datos.Telepre) + QLatin1Char(' ') + SiNoCero(datos.TelNum);
}

// Called at the start of the longer blocks, so the windows repaint between blocks of a page.
void DejarPasarMensajes() { QCoreApplication::processEvents(); }

// The picture is fetched by name through the global ::Imagen, not this function, and drawn as a
// QImage with its corner at (x, y).
void Imagen(PageDevice& d, double x, double y, const char* nombre) {
    d.Picture(x, y, ::Imagen(QString::fromLatin1(nombre)).toImage());
}

void ImprimirMembrete(PageDevice& d, const DatosImpresion& datos) {
    DibujarRecuadro(d, 10, 14, 192, 42);
    Imagen(d, 10.5, 14.5, "Logo");
    Fuente(d, kSans, 7);
    Rotulos(d, {{Ancla::EnPosicion, 32, 16, QStringLiteral("Ardekako Foru Aldundia")},
                {Ancla::EnPosicion, 32, 19, QStringLiteral("Diputación Foral de Ardeka")},
                {Ancla::EnPosicion, 12, 31, datos.HaciendaEuskera},
                {Ancla::EnPosicion, 12, 34, datos.HaciendaCastellano},
                {Ancla::Centrado, 12, 38, datos.DireccionWeb, 50}});
}

// Leaves the device in Arial 8 regular; the block's caller draws on from there.
void ImprimirBloqueFirma(PageDevice& d, const DatosImpresion& datos, double arriba,
                         const QString& firmaEuskera, double xFirma, const QString& firmaCastellano) {
    DejarPasarMensajes();
    DibujarRecuadro(d, 10, arriba, 192, arriba + 40);
    Fuente(d, kSans, 8);
    DibujarLinea(d, 55, arriba + 5, 135, arriba + 5);
    Rotulos(d, {{Ancla::Izquierda, 58, arriba + 3, QStringLiteral("Data / Fecha")},
                {Ancla::Izquierda, xFirma, arriba + 7, firmaEuskera},
                {Ancla::Izquierda, 77, arriba + 10, firmaCastellano}});
    Fuente(d, kArial, 8, true);
    ImprimirIzquierda(d, 85, arriba + 3, datos.LineaFecha);
    d.SetFontBold(false);
}

}  // namespace ImprimirKR::dibujo

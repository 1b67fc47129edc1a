// What the main page and the annex sheets draw alike: fonts, tables of lines and texts, the
// header's authority part and the date and signature block.
#pragma once

#include <QString>
#include <initializer_list>

#include "ImprimirKR.h"
#include "PageDevice.h"

namespace ImprimirKR::dibujo {

// The typefaces of the form: fixed texts and data.
inline const QString kSans = QStringLiteral("MS Sans Serif");
inline const QString kArial = QStringLiteral("Arial");

void Fuente(PageDevice& d, const QString& nombre, double tamano, bool negrita = false);

struct Segmento {
    double x1, y1, x2, y2;
};
void Lineas(PageDevice& d, std::initializer_list<Segmento> segmentos);

// A text placed by one of the primitives: EnPosicion, Izquierda and Derecha at (x, y), Centrado
// in the band x .. x + ancho.
enum class Ancla { EnPosicion, Izquierda, Centrado, Derecha };
struct Rotulo {
    Ancla ancla;
    double x, y;
    QString texto;
    double ancho = 0;
};
void Rotulos(PageDevice& d, std::initializer_list<Rotulo> rotulos);

// A number in decimal, blank when zero.
QString SiNoCero(int32_t numero);
// The telephone: prefix and number, each blank when zero, with a space between.
QString Telefono(const DatosImpresion& datos);

// Lets pending window messages run once, so that the windows repaint during a long job.
void DejarPasarMensajes();
// A picture of the main window by name ("Logo", "picDeclarante", "picJustificante").
void Imagen(PageDevice& d, double x, double y, const char* nombre);

// The header's frame (10,14)-(192,42), the logo and the authority's texts.
void ImprimirMembrete(PageDevice& d, const DatosImpresion& datos);

// The date and signature block whose frame starts at y `arriba`: the date underline and its
// label, the signature captions (Basque at x `xFirma`), and the presentation date.
void ImprimirBloqueFirma(PageDevice& d, const DatosImpresion& datos, double arriba,
                         const QString& firmaEuskera, double xFirma, const QString& firmaCastellano);

// The annex sheets of one copy, on new pages of its job.
void ImprimirHojasAnexo(PageDevice& d, const DatosImpresion& datos, int32_t tipo);

}  // namespace ImprimirKR::dibujo

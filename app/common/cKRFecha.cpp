#include "cKRFecha.h"

#include "TraduccionesQt.h"

#include <QDate>

#include "Conversions.h"
#include "DataServer.h"
#include "GeneralKR.h"

namespace {

const QString kCastellano = QStringLiteral("C");
const QString kEuskera = QStringLiteral("E");

// The language code stored in the user-data file, as the data server's `miembro` reads it.
QString idiomaDelArchivo(const char* miembro) {
    return toQString(GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Usuario)->call(miembro));
}

// A fixed-width part of a date text read as a number, with a "0" put before it so that an empty
// part reads as 0. Text that is no number raises the classic conversion error.
int16_t parte(const QString& texto) { return toVariant(QLatin1Char('0') + texto).toInteger(); }

// The numeric value of the leading digits of `texto` (0 when it starts with none).
double digitosIniciales(const QString& texto) {
    double valor = 0;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        valor = valor * 10 + c.digitValue();
    }
    return valor;
}

bool esBisiesto(int ano) { return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0; }

int diasDelMes(int mes, int ano) {
    switch (mes) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return esBisiesto(ano) ? 29 : 28;
        default: return 31;
    }
}

// The parts of a date text in the layout of a language, as the text has them.
struct PartesFecha {
    int16_t dia = 0, mes = 0, ano = 0;
    QString separador1, separador2;
};

// Splits `texto` by the fixed positions of the layout; raises a conversion error for a part that
// is no number and 6 "Overflow" for a year above 32767.
PartesFecha separar(const QString& texto, bool castellano) {
    PartesFecha partes;
    const double finalNumerico = digitosIniciales(texto.mid(castellano ? 6 : 8));
    if (finalNumerico > INT16_MAX) throw dispatch::runtimeError(dispatch::err::Overflow);
    if (castellano) {
        partes.dia = parte(texto.mid(0, 2));
        partes.separador1 = texto.mid(2, 1);
        partes.mes = parte(texto.mid(3, 2));
        partes.separador2 = texto.mid(5, 1);
        partes.ano = int16_t(finalNumerico);
    } else {
        partes.ano = parte(texto.mid(0, 4));
        partes.separador1 = texto.mid(4, 1);
        partes.mes = parte(texto.mid(5, 2));
        partes.separador2 = texto.mid(7, 1);
        partes.dia = int16_t(finalNumerico);
    }
    return partes;
}

// A number part written with at least `digitos` digits.
QString rellenar(const QString& parteTexto, int digitos) {
    return QStringLiteral("%1").arg(toVariant(parteTexto).toLong(), digitos, 10, QLatin1Char('0'));
}

}  // namespace

void cKRFecha::IDI(const QString& codigo) {
    idioma_ = codigo;
    ModificarIdioma(codigo);
    GeneralKR::intIdioma = codigo == kEuskera ? 1000 : 0;
    GeneralKR::CargarTraduccionesQt();
}

QString cKRFecha::IDI() {
    GeneralKR::intIdioma = idioma_ == kEuskera ? 1000 : 0;
    return idioma_;
}

void cKRFecha::ModificarIdioma(const QString& sIdioma) {
    GeneralKR::Servidor("cKRDatosGeneral", GeneralKR::Archivo::Usuario)
        ->call("ModificarIdioma", toVariant(sIdioma));
}

void cKRFecha::LeerIdioma() { IDI(IdiomaGuardado()); }

QString cKRFecha::IdiomaGuardado() { return idiomaDelArchivo("ObtenerIdioma"); }

QString cKRFecha::IdiomaGuardadoSinEspera() { return idiomaDelArchivo("ObtenerIdiomaSinEspera"); }

int32_t cKRFecha::miYear(const QString& s) {
    const QString formato = IDI() == kCastellano ? QStringLiteral("dd/MM/yyyy")
                                                 : QStringLiteral("yyyy/MM/dd");
    const QDate fecha = QDate::fromString(s, formato);
    if (!fecha.isValid()) throw dispatch::runtimeError(dispatch::err::TypeMismatch);
    return fecha.year();
}

bool cKRFecha::EsFecha(const QString& texto, QString strIdioma, int anoMinimo) {
    if (strIdioma.isEmpty()) strIdioma = IDI();
    if (texto.isEmpty()) return true;
    try {
        const PartesFecha f = separar(texto, strIdioma == kCastellano);
        return f.separador1 == QLatin1String("/") && f.separador2 == QLatin1String("/") &&
               QString::number(f.ano).size() >= 4 && (anoMinimo == 0 || f.ano >= anoMinimo) &&
               f.mes >= 1 && f.mes <= 12 && f.dia >= 1 && f.dia <= diasDelMes(f.mes, f.ano);
    } catch (const dispatch::ComError&) {
        return false;
    }
}

int32_t cKRFecha::StringToLong(const QString& texto, int anoMinimo) {
    if (texto.isEmpty()) return 0;
    const QString idioma = IDI();
    if (!EsFecha(texto, idioma, anoMinimo)) return -1;
    const bool castellano = idioma == kCastellano;
    try {
        const QString ano = castellano ? texto.mid(6, 4) : texto.mid(0, 4);
        const QString mes = castellano ? texto.mid(3, 2) : texto.mid(5, 2);
        const QString dia = castellano ? texto.mid(0, 2) : texto.mid(8);
        return toVariant(rellenar(ano, 4) + rellenar(mes, 2) + rellenar(dia, 2)).toLong();
    } catch (const dispatch::ComError&) {
        return 0;
    }
}

QString cKRFecha::LongToString(int32_t lFecha, bool sInvertido, QString strIdioma) {
    if (strIdioma.isEmpty()) strIdioma = IDI();
    if (lFecha < 1) return {};
    const QString digitos = QString::number(lFecha);
    const QString ano = sInvertido ? digitos.right(4) : digitos.left(4);
    const QString mes = digitos.mid(sInvertido ? 2 : 4, 2);
    const QString dia = sInvertido ? digitos.left(2) : digitos.right(2);
    const QString texto = strIdioma == kCastellano ? dia + '/' + mes + '/' + ano
                                                   : ano + '/' + mes + '/' + dia;
    return EsFecha(texto, strIdioma) ? texto : QString();
}

QString cKRFecha::SufijoFecha(int intDia) {
    switch (intDia) {
        case 1: case 5: case 10: case 15: case 21: case 25: case 30: return QStringLiteral("ean");
        case 11: case 31: return QStringLiteral("n");
        default: return intDia >= 2 && intDia <= 29 ? QStringLiteral("an") : QString();
    }
}

namespace GeneralKR {
cKRFecha& objFecha() {
    static cKRFecha shared;
    return shared;
}
}  // namespace GeneralKR

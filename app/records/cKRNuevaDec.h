// The declaration the user is creating in the declarations list's new-declaration panel: one
// shared instance, GeneralKR::objNuevaDec(). It proposes the period after the declarant's latest
// declaration, fills the panel's quarter list, applies the rules of the year box and the quarter
// list, validates the choice and inserts the declaration with the six rates of its period.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

class cKRNuevaDec {
public:
    // Chosen fiscal year and quarter (1 to 4); 0 = none.
    int16_t Ejercicio = 0;
    int16_t Periodo = 0;
    // A declaration key; nothing sets or reads it.
    int32_t CSDC = 0;

    // Year and quarter to 0.
    void InicializaDatos();
    // Fills the list view named "lsvPeriodos" of `frmFormulario`: one column "periodo" as wide as
    // the list less 240 twips, movable columns, the four quarter texts of the current language
    // as items without keys.
    void CargaPeriodos(QWidget& frmFormulario);
    // Periodo from a quarter text of the current language; any other text raises 13
    // "Type mismatch".
    void ObtPeriodo(const QString& strPeriodo);
    // Proposes the period after the current declarant's latest declaration
    // (objListaDeclaraciones.BufferDeclaraciones): the next quarter of its year, the first of the
    // next year after a fourth, (0, 0) when its year is outside EJEMIN..EJEMAX or it is the fourth
    // quarter of EJEMAX. Without declarations both values stay as they are.
    void Sugerencia();
    // Inserts the declaration of objDeclarante.CSDE, Ejercicio and Periodo with the six rates of
    // the latest rate period not after it, and returns its key. A period without rates raises an
    // error before anything is written.
    int32_t GuardarDeclaracion();
    // Inserts the declaration ValidarDatos let through (GuardarDeclaracion) and gives its key.
    // Nothing, and nothing stored, when another copy of the program stored a declaration of the
    // declarant for that period after ValidarDatos asked: the validation-error list then shows
    // code 13 as ValidarDatos does.
    std::optional<int32_t> GuardarValidada();
    // True when the choice may be inserted. A year outside EJEMIN..EJEMAX is refused with the
    // year-limit message (EjercicioPermitido); otherwise year 0 (code 11), quarter 0 (code 12)
    // and a declaration of the declarant for that period that already exists (code 13) are shown
    // together in the validation-error list, modally, and give false.
    bool ValidarDatos();

    // The year box's rule, run on every key release with the box's text (digits only, at most 4).
    enum class ReglaEjercicio {
        Mostrar,     // Ejercicio changed: the panel shows it again (MostrarSugerencia)
        SinCambios,  // a four-digit year equal to Ejercicio: nothing to do
        Rechazado,   // a four-digit year outside the limits: the message was shown and Ejercicio
                     // is 0; the window empties the box and gives it the focus (LimpiarEjercicio)
    };
    ReglaEjercicio EjercicioTecleado(const QString& texto);
    // True for a year within EJEMIN..EJEMAX; otherwise shows the one-button message 82 (below
    // EJEMIN) or 84 (above EJEMAX) with the limit, titled with message 83, and gives false.
    static bool EjercicioPermitido(int16_t ejercicio);
    // The quarter list's check of a picked quarter: in year EJEMAX (as Ejercicio holds it) a
    // quarter after PERMAX shows the one-button message 85 with PERMAX's quarter text, titled
    // with message 83, and gives false; any other choice gives true.
    bool PeriodoPermitido(int16_t periodo) const;

private:
    // Whether the declarant already has a declaration for Ejercicio and Periodo.
    bool DecDuplicadas();
};

namespace GeneralKR {
// The one new declaration, created on first use.
cKRNuevaDec& objNuevaDec();
}  // namespace GeneralKR

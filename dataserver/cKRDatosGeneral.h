// Reference data and settings: the pick-list queries, the name lookups, the year and quarter
// limits, the rates of a period, the update address (reference-data file), and the language and
// online-check settings (user-data file).
#pragma once

#include "Service.h"

class cKRDatosGeneral : public Service<cKRDatosGeneral> {
public:
    static constexpr const char* kClassName = "cKRDatosGeneral";
    static const dispatch::MemberTable& members();

    // Members called by name; each converts its arguments and calls the typed form below.
    dispatch::Variant CargarResultado(const dispatch::Args& args);
    dispatch::Variant ObtenerNombreProvincia(const dispatch::Args& args);
    dispatch::Variant ObtenerNombreMunicipio(const dispatch::Args& args);
    dispatch::Variant ObtenerNombreCalle(const dispatch::Args& args);
    dispatch::Variant CargarDatosGenerales(const dispatch::Args& args);
    dispatch::Variant CargarTipImp(const dispatch::Args& args);
    dispatch::Variant URLAct(const dispatch::Args& args);
    dispatch::Variant ObtenerIdioma(const dispatch::Args& args);
    // ObtenerIdioma without waiting for another copy that keeps the file from being read: it
    // fails at once with "database is locked".
    dispatch::Variant ObtenerIdiomaSinEspera(const dispatch::Args& args);
    dispatch::Variant ObtenerActOnline(const dispatch::Args& args);
    dispatch::Variant ModificarIdioma(const dispatch::Args& args);
    dispatch::Variant GuardarActOnline(const dispatch::Args& args);

    // The pick-list buffer (code, name) x (rows from 0) of a query that reads the reference file.
    // Only one statement that reads data is accepted; anything else is refused with error 5.
    static void cargarResultado(const std::string& query, dispatch::Variant& buffer);
    // The rate vector of the latest rate period that began at or before (year, quarter), in
    // product order; Null when none did.
    static dispatch::Variant cargarTipImp(int16_t year, int16_t quarter);

private:
    // The upper-cased name in `column` of the first row of `table` whose `keyColumn` is `key`.
    static std::string lookUpName(const char* table, const char* column, const char* keyColumn,
                                  const dispatch::Variant& key);
};

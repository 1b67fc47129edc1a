// Miscellaneous services of the maker's library: the taxpayer-number check, the online
// assistance, and the name of the tax department printed on the forms.
#pragma once

#include <string>

#include "dispatch/Object.h"

class cMiscelaneos : public dispatch::Dispatchable<cMiscelaneos> {
public:
    // Where the online assistance lives; the authority has not published its address yet.
    static constexpr const char* kOnlineAssistanceUrl = "https://laguntza.ardeka.invalid/913/";

    static const dispatch::MemberTable& members();
    std::string className() const override { return "cMiscelaneos"; }

    dispatch::Variant AccesoAyuOnline(const dispatch::Args& args);
    dispatch::Variant MostrarOnlineInfo(const dispatch::Args& args);
    dispatch::Variant ValidaNifCif(const dispatch::Args& args);
    dispatch::Variant HaciendaFiscalidad(const dispatch::Args& args);

    int16_t idioma = 0;
    int32_t Parent = 0;
};

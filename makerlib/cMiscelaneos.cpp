/*
 * Exposes the taxpayer-number check, the online assistance and the tax department's name to
 * callers that reach members by name. Each answer is worded in the language held in idioma.
 */
#include "cMiscelaneos.h"

#include "NifCif.h"
#include "Texts.h"
#include "dispatch/Host.h"

using dispatch::Args;
using dispatch::Variant;
using venka::Text;

const dispatch::MemberTable& cMiscelaneos::members() {
    using C = cMiscelaneos;
    // Built once, on the first call, and shared by every instance; the names here are the ones
    // callers use.
    static const dispatch::MemberTable table{
        {"idioma", dispatch::fieldSetter(&C::idioma)},
        {"Parent", dispatch::fieldSetter(&C::Parent)},
        {"AccesoAyuOnline", dispatch::method(&C::AccesoAyuOnline)},
        {"MostrarOnlineInfo", dispatch::method(&C::MostrarOnlineInfo)},
        {"ValidaNifCif", dispatch::method(&C::ValidaNifCif)},
        {"HaciendaFiscalidad", dispatch::getter(&C::HaciendaFiscalidad)},
    };
    return table;
}

Variant cMiscelaneos::AccesoAyuOnline(const Args& args) {
    args.expect(0);
    // A browser that cannot be opened is not an error to the caller. A warning shows the address
    // to visit instead, and the call still answers nothing.
    if (!dispatch::host().openUrl(kOnlineAssistanceUrl))
        dispatch::host().showMessage(dispatch::MessageKind::Warning, venka::text(Text::OnlineTitle, idioma),
                                     venka::text(Text::NoBrowser, idioma, kOnlineAssistanceUrl));
    return {};
}

Variant cMiscelaneos::MostrarOnlineInfo(const Args& args) {
    args.expect(0);
    dispatch::host().showMessage(dispatch::MessageKind::Information, venka::text(Text::OnlineTitle, idioma),
                                 venka::text(Text::OnlineDescription, idioma));
    return {};
}

Variant cMiscelaneos::ValidaNifCif(const Args& args) {
    args.expect(1);
    return venka::validaNifCif(args[0].toString());
}

Variant cMiscelaneos::HaciendaFiscalidad(const Args& args) {
    args.expect(0);
    return venka::text(Text::TaxDepartment, idioma);
}

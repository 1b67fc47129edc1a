// Backup and restore of the user-data file.
//
// CrearBackup asks where to save (proposing RutaDestino + ArchivoDestino), copies the live file
// RutaOrigen + ArchivoOrigen consistently, stamps the copy with the format version read from
// BDLectura/BDTabla/BDCampo, checks it, and only then puts it in place.
//
// CrearRestore asks which copy to restore (proposing RutaOrigen + ArchivoOrigen) and answers True
// only after it has checked that the chosen file is a sound user-data file of the same format
// version, kept a copy of the current file beside it ("<name>_anterior<ext>"), and replaced the
// live file RutaDestino + ArchivoDestino in one step. Anything else answers False, leaves the live
// file untouched and tells the user why, in the language set.
#pragma once

#include <string>

#include "Texts.h"
#include "dispatch/Host.h"
#include "dispatch/Object.h"

class cSaveAsRestore : public dispatch::Dispatchable<cSaveAsRestore> {
public:
    static const dispatch::MemberTable& members();
    std::string className() const override { return "cSaveAsRestore"; }

    dispatch::Variant CrearBackup(const dispatch::Args& args);
    dispatch::Variant CrearRestore(const dispatch::Args& args);

    std::string ArchivoOrigen, ArchivoDestino, RutaOrigen, RutaDestino, Filtro;
    std::string BDLectura, BDTabla, BDCampo;
    int16_t idioma = 0;
    int32_t Parent = 0;

private:
    bool backup();
    bool restore();
    // Runs `operation`; a problem is told to the user with the text `failure` and answers False.
    template <class F>
    bool reportingProblems(venka::Text title, venka::Text failure, F&& operation);
    void tell(dispatch::MessageKind kind, venka::Text title, const std::string& message);
    std::string askForFile(bool save);
};

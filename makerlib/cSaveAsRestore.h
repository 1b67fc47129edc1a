// Backup and restore of the user-data file.
//
// CrearBackup asks where to save (proposing RutaDestino + ArchivoDestino), copies the live file
// RutaOrigen + ArchivoOrigen consistently, stamps the copy with the format version read from
// BDLectura/BDTabla/BDCampo, checks it, and only then puts it in place.
//
// CrearRestore asks which copy to restore (proposing RutaOrigen + ArchivoOrigen) and answers True
// only after it has checked that the chosen file is a sound user-data file of the same format
// version, kept a copy of the current file beside it ("<name>_anterior<ext>"), and written the
// checked copy into the live file RutaDestino + ArchivoDestino in one transaction of the engine,
// which other copies of the program using the file wait for (and it for them, as long as a data
// server call waits, or it gives up and changes nothing). Anything else answers False, leaves
// the live file untouched and tells the user why, in the language set; a chosen folder, pipe or
// device is refused without being opened. A backup refuses a data file with an unfinished change
// beside it (a journal the engine would roll back); a restore lets the engine roll it back first.
//
// The temporary files either operation writes are held while it runs and removed on every way
// out; BorrarTemporales removes those an interrupted run left beside RutaDestino + ArchivoDestino
// and the copy of the replaced file kept beside it, and leaves those another copy of the program
// still holds.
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
    dispatch::Variant BorrarTemporales(const dispatch::Args& args);

    std::string ArchivoOrigen, ArchivoDestino, RutaOrigen, RutaDestino, Filtro;
    std::string BDLectura, BDTabla, BDCampo;
    int16_t idioma = 0;
    int32_t Parent = 0;

private:
    bool backup();
    bool restore();
    // Runs `operation` under the busy pointer; a problem is told to the user with the text
    // `failure` (the pointer no longer busy) and answers False.
    template <class F>
    bool reportingProblems(venka::Text title, venka::Text failure, F&& operation);
    void tell(dispatch::MessageKind kind, venka::Text title, const std::string& message);
    // Raises the user's message when `path` has an unfinished change beside it.
    void refuseUnfinishedChange(const std::string& path) const;
    // Raises the user's message when `chosen` is no sound user-data file of `version`.
    void refuseUnsound(const std::string& chosen, int32_t version) const;
    // The name of the copy of the replaced file kept beside it.
    std::string previousFile() const;
    std::string askForFile(bool save);
};

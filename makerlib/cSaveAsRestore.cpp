/*
 * Backs up and restores the user-data file through the host's dialogs and messages. backup and
 * restore first ask for a file and give up silently on an empty answer. They then run all file
 * work inside reportingProblems, which turns any exception into an error message and false. The
 * success message is shown only when that returns true. Both write into a temporary file beside
 * their target, check it with checkUserDataFile, and only then put it in place, so a failure
 * before that leaves the target as it was.
 */
#include "cSaveAsRestore.h"

#include <filesystem>

#include "DatabaseFiles.h"
#include "Texts.h"
#include "dispatch/Host.h"

using dispatch::Variant;
using venka::Text;

namespace {

// Keeps only the file name and drops any folder: "datos.db" with "_anterior" becomes
// "datos_anterior.db", and a name without an extension just gets the suffix appended.
std::string withSuffix(const std::string& fileName, const std::string& suffix) {
    const std::filesystem::path name(fileName);
    return name.stem().string() + suffix + name.extension().string();
}

}  // namespace

const dispatch::MemberTable& cSaveAsRestore::members() {
    using C = cSaveAsRestore;
    static const dispatch::MemberTable table{
        {"ArchivoOrigen", dispatch::fieldSetter(&C::ArchivoOrigen)},
        {"ArchivoDestino", dispatch::fieldSetter(&C::ArchivoDestino)},
        {"RutaOrigen", dispatch::fieldSetter(&C::RutaOrigen)},
        {"RutaDestino", dispatch::fieldSetter(&C::RutaDestino)},
        {"Filtro", dispatch::fieldSetter(&C::Filtro)},
        {"idioma", dispatch::fieldSetter(&C::idioma)},
        {"Parent", dispatch::fieldSetter(&C::Parent)},
        {"BDLectura", dispatch::fieldSetter(&C::BDLectura)},
        {"BDTabla", dispatch::fieldSetter(&C::BDTabla)},
        {"BDCampo", dispatch::fieldSetter(&C::BDCampo)},
        {"CrearBackup", dispatch::method(&C::CrearBackup)},
        {"CrearRestore", dispatch::method(&C::CrearRestore)},
        {"BorrarTemporales", dispatch::method(&C::BorrarTemporales)},
    };
    return table;
}

// Saving proposes the destination folder and name; opening proposes the origin ones. The answer is
// the chosen path, and the callers treat an empty one as a cancelled dialog.
std::string cSaveAsRestore::askForFile(bool save) {
    dispatch::FileRequest request;
    request.kind = save ? dispatch::FileChoice::Save : dispatch::FileChoice::Open;
    request.title = venka::text(save ? Text::BackupTitle : Text::RestoreTitle, idioma);
    request.folder = save ? RutaDestino : RutaOrigen;
    request.fileName = save ? ArchivoDestino : ArchivoOrigen;
    request.filter = Filtro;
    return dispatch::host().chooseFile(request);
}

void cSaveAsRestore::tell(dispatch::MessageKind kind, Text title, const std::string& message) {
    dispatch::host().showMessage(kind, venka::text(title, idioma), message);
}

template <class F>
bool cSaveAsRestore::reportingProblems(Text title, Text failure, F&& operation) {
    try {
        // The busy pointer while the work runs (a copy of a large file takes a while); it is gone
        // before any message about the outcome.
        const dispatch::BusyPointer busy;
        return operation();
    } catch (const venka::FileBusy&) {
        tell(dispatch::MessageKind::Error, title,
             venka::text(failure, idioma, venka::text(Text::OtherCopySaving, idioma)));
        return false;
    } catch (const std::exception& problem) {
        tell(dispatch::MessageKind::Error, title, venka::text(failure, idioma, problem.what()));
        return false;
    }
}

void cSaveAsRestore::refuseUnfinishedChange(const std::string& path) const {
    if (venka::hasUnfinishedChange(path)) throw venka::FileProblem(venka::text(Text::UnfinishedChange, idioma));
}

void cSaveAsRestore::refuseUnsound(const std::string& chosen, int32_t version) const {
    switch (venka::checkUserDataFile(chosen, version)) {
        case venka::Soundness::Sound: return;
        case venka::Soundness::NotAFile: throw venka::FileProblem(venka::text(Text::NotAFile, idioma));
        case venka::Soundness::NotADatabase: throw venka::FileProblem(venka::text(Text::NotADatabase, idioma));
        case venka::Soundness::NotUserData: throw venka::FileProblem(venka::text(Text::NotUserData, idioma));
        case venka::Soundness::OtherVersion:
            // The message gives the chosen copy's version first and the needed one second,
            // matching %1 and %2.
            throw venka::FileProblem(venka::text(Text::OtherVersion, idioma,
                                                 std::to_string(venka::formatVersionOf(chosen)),
                                                 std::to_string(version)));
    }
}

std::string cSaveAsRestore::previousFile() const {
    return venka::joinPath(RutaDestino, withSuffix(ArchivoDestino, "_anterior"));
}

bool cSaveAsRestore::backup() {
    const std::string target = askForFile(true);
    if (target.empty()) return false;
    const bool done = reportingProblems(Text::BackupTitle, Text::BackupFailed, [&] {
        const std::string live = venka::joinPath(RutaOrigen, ArchivoOrigen);
        // Checked before anything is read or copied, so a refusal leaves no temporary file behind.
        refuseUnfinishedChange(live);
        const int32_t version = venka::readFormatVersion(BDLectura, BDTabla, BDCampo);
        // The chosen folder may not exist yet, and the temporary file is created inside it.
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        const venka::TemporaryFile temporary(target);
        venka::copyDatabase(live, temporary);
        venka::stampFormatVersion(temporary.path(), version);
        // The stamped copy is checked against the same version it was stamped with before it may
        // replace the target.
        if (venka::checkUserDataFile(temporary.path(), version) != venka::Soundness::Sound)
            throw venka::FileProblem(venka::text(Text::NotADatabase, idioma));
        temporary.replace(target);
        return true;
    });
    if (done) tell(dispatch::MessageKind::Information, Text::BackupTitle, venka::text(Text::BackupDone, idioma, target));
    return done;
}

bool cSaveAsRestore::restore() {
    const std::string chosen = askForFile(false);
    if (chosen.empty()) return false;
    const std::string live = venka::joinPath(RutaDestino, ArchivoDestino);
    const bool done = reportingProblems(Text::RestoreTitle, Text::RestoreFailed, [&] {
        const int32_t version = venka::readFormatVersion(BDLectura, BDTabla, BDCampo);
        // Runs before any copy is made, so a refused file leaves no temporary file behind.
        refuseUnsound(chosen, version);
        const venka::TemporaryFile temporary(live);
        venka::copyDatabase(chosen, temporary);
        if (venka::checkUserDataFile(temporary.path(), version) != venka::Soundness::Sound)
            throw venka::FileProblem(venka::text(Text::NotADatabase, idioma));
        // With no live file yet there is nothing to keep, so the checked copy is simply moved into
        // place.
        if (!std::filesystem::exists(live)) {
            temporary.replace(live);
            return true;
        }
        // Written through the engine, so that another copy of the program using the file can
        // neither slip a change in between nor leave one to be rolled back into it.
        const std::string previous = previousFile();
        // Declared here so that, like temporary, this file is removed on any way out of the
        // operation.
        const venka::TemporaryFile previousTemporary(previous);
        venka::replaceContent(live, temporary.path(), previousTemporary, previous);
        return true;
    });
    // Shown after reportingProblems has returned, so the busy pointer is already gone.
    if (done) tell(dispatch::MessageKind::Information, Text::RestoreTitle, venka::text(Text::RestoreDone, idioma, chosen));
    return done;
}

Variant cSaveAsRestore::CrearBackup(const dispatch::Args& args) {
    args.expect(0);
    return backup();
}

Variant cSaveAsRestore::CrearRestore(const dispatch::Args& args) {
    args.expect(0);
    return restore();
}

Variant cSaveAsRestore::BorrarTemporales(const dispatch::Args& args) {
    args.expect(0);
    // Leftovers can sit beside both the live file's name and the kept copy's name, so each is
    // cleaned.
    venka::removeLeftoverTemporaries(venka::joinPath(RutaDestino, ArchivoDestino));
    venka::removeLeftoverTemporaries(previousFile());
    return {};
}

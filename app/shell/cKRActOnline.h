// The online version check's settings and last result: the update address and the online-check
// switch (read at start-up and after a restore), the running and the published version, and the
// outcome of the last check.
#pragma once

#include <QString>
#include <cstdint>

class cKRActOnline {
public:
    // 1 once a published version differed from the running one (never reset to 0).
    int32_t ComVer = 0;
    // Outcome of the last check: 1 no connection, 3 file read, 4 file unreadable or incomplete.
    int32_t SitAct = 0;
    // The published version: description, its three dot-separated parts, download address.
    QString ActDescripcion;
    QString ActVer1, ActVer2, ActVer3;
    // Revision, minor and major of the running version.
    QString ProgVer3, ProgVer2, ProgVer1;
    QString ActDownloadURL;
    // The program file whose version was read.
    QString ActFile;
    // Online-check switch: -1 not yet chosen, 0 off, 1 on.
    int16_t ActOnline = 0;
    // The update address (reference-data file).
    QString URLAct;

    // Reads the update address from the reference-data file.
    void ObtenerURLAct();
    // Stores `valor` as the switch in the user-data file's settings row, and then in ActOnline:
    // a store that fails leaves ActOnline as the file holds it.
    void GuardarActOnline(int16_t valor);
    // Reads ActOnline from the user-data file's settings row.
    void LeerActOnline();
};

namespace GeneralKR {
cKRActOnline& objActOnline();
}  // namespace GeneralKR

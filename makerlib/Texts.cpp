/*
 * Holds each library message as a Spanish–Basque pair and returns one side with its placeholders
 * filled in. entry supplies the pair and text picks the language. replaceAll then substitutes "%1"
 * and, after it, "%2"; a text without placeholders comes back unchanged.
 */
#include "Texts.h"

namespace venka {

namespace {

// Both sides are string literals with static storage, so the pair can be returned by value and its
// pointers stay valid.
struct Bilingual {
    const char* spanish;
    const char* basque;
};

Bilingual entry(Text id) {
    switch (id) {
        // The titles also serve as the caption of every message the same operation shows.
        case Text::BackupTitle: return {"Guardar copia de seguridad", "Segurtasun-kopia gorde"};
        case Text::RestoreTitle:
            return {"Restaurar copia de seguridad", "Segurtasun-kopia leheneratu"};
        case Text::BackupDone:
            // %1 receives the path of the file written.
            return {"La copia de seguridad se ha guardado en:\n%1",
                    "Segurtasun-kopia hemen gorde da:\n%1"};
        case Text::BackupFailed:
            // %1 receives the reason: either the exception's own text or the OtherCopySaving text.
            return {"No se ha podido hacer la copia de seguridad.\n%1",
                    "Ezin izan da segurtasun-kopia egin.\n%1"};
        case Text::RestoreDone:
            return {"Los datos se han restaurado desde la copia de seguridad:\n%1",
                    "Datuak segurtasun-kopiatik leheneratu dira:\n%1"};
        case Text::RestoreFailed:
            return {"No se ha restaurado la copia de seguridad; sus datos no se han modificado.\n%1",
                    "Ez da segurtasun-kopia leheneratu; zure datuak ez dira aldatu.\n%1"};
        case Text::NotAFile:
            return {"Lo elegido no es un archivo normal: es una carpeta, una tubería o un dispositivo.",
                    "Aukeratutakoa ez da fitxategi arrunta: karpeta, kanalizazioa edo gailua da."};
        case Text::NotADatabase:
            return {"El archivo elegido no es una base de datos válida o está dañado.",
                    "Aukeratutako fitxategia ez da datu-base zuzena edo hondatuta dago."};
        case Text::NotUserData:
            return {"El archivo elegido no es una copia de los datos de este programa.",
                    "Aukeratutako fitxategia ez da programa honen datuen kopia bat."};
        case Text::OtherVersion:
            // %1 is the version found in the chosen copy; %2 is the version this program needs.
            return {"La copia es de otra versión de los datos (versión %1; esta versión del "
                    "programa necesita la %2).",
                    "Kopia datuen beste bertsio batekoa da (%1 bertsioa; programaren bertsio "
                    "honek %2 behar du)."};
        case Text::UnfinishedChange:
            return {"El archivo de datos tiene un cambio sin terminar: otra copia del programa lo "
                    "está guardando, o se cerró antes de terminar de guardarlo. Cierre las demás "
                    "copias del programa, o cierre éste y vuelva a abrirlo, y vuelva a intentarlo.",
                    "Datu-fitxategiak amaitu gabeko aldaketa bat du: programaren beste kopia bat "
                    "gordetzen ari da, edo gorde aurretik itxi zen. Itxi programaren beste kopiak, "
                    "edo itxi hau eta ireki berriro, eta saiatu berriro."};
        case Text::OtherCopySaving:
            // Worded as the program says it when any of its saves meets the same wait.
            return {"Otra copia del programa está guardando datos: no se ha guardado nada. "
                    "Inténtelo de nuevo dentro de un momento",
                    "Programaren beste kopia bat datuak gordetzen ari da: ez da ezer gorde. "
                    "Saiatu berriro une batean"};
        case Text::OnlineTitle: return {"Asistencia on-line", "On-line laguntza"};
        case Text::OnlineDescription:
            return {"El servicio de asistencia on-line del Departamento de Hacienda y Finanzas "
                    "de Ardeka atiende por Internet las consultas sobre el modelo 913 y sobre "
                    "este programa. Para usarlo elija \"Asistencia on-line\" en el menú del mismo nombre: "
                    "se abrirá la página del servicio en su navegador.",
                    "Ardekako Ogasun eta Finantza Sailaren on-line laguntza zerbitzuak 913 "
                    "ereduari eta programa honi buruzko galderak erantzuten ditu Interneten "
                    "bidez. Erabiltzeko, aukeratu \"On-line laguntza\" izen bereko menuan: "
                    "zerbitzuaren orria zure nabigatzailean irekiko da."};
        case Text::NoBrowser:
            // %1 receives the address that could not be opened.
            return {"No se ha podido abrir el navegador. Visite:\n%1",
                    "Ezin izan da nabigatzailea ireki. Bisitatu:\n%1"};
        // cMiscelaneos::HaciendaFiscalidad returns this text as it is, for printing on the forms.
        case Text::TaxDepartment:
            return {"Departamento de Hacienda y Finanzas", "Ogasun eta Finantza Saila"};
    }
    // Reached only for an id outside the enumerators, which gives no text in either language.
    return {"", ""};
}

// After each replacement the search resumes past the inserted value, so a value that itself
// contains the marker is not expanded again and the loop ends. Replacing "%1" with "a%1" in "%1
// %1" gives "a%1 a%1".
void replaceAll(std::string& text, const std::string& marker, const std::string& value) {
    for (size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

}  // namespace

std::string text(Text id, int idioma, const std::string& arg1, const std::string& arg2) {
    const Bilingual texts = entry(id);
    // Only 1000 selects Basque; 0 and every other value give Spanish.
    std::string result = idioma == 1000 ? texts.basque : texts.spanish;
    // An empty argument, as with the defaults, simply removes its marker.
    replaceAll(result, "%1", arg1);
    replaceAll(result, "%2", arg2);
    return result;
}

}  // namespace venka

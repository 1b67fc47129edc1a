/*
 * Loads the compiled-in strings.tsv once, on the first lookup, into a table from id to text, and
 * answers every lookup from that table. Texto adds the language offset intIdioma to a base id.
 */
#include "StringTable.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include "GeneralKR.h"
#include "Resources.h"
#include "dispatch/ComError.h"

namespace StringTable {

namespace {

constexpr int32_t kResourceNotFound = 326;

// Undoes the file's escapes: \n line break (CR LF), \t tab, \\ backslash.
QString unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash that ends the text is kept as it is; any other escaped character, such as
        // \x, gives just x.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        if (next == 'n')
            out += QStringLiteral("\r\n");
        else if (next == 't')
            out += '\t';
        else
            out += next;
    }
    return out;
}

QHash<int, QString> load() {
    QHash<int, QString> table;
    ensureResources();
    QFile file(QStringLiteral(":/strings.tsv"));
    // If the resource cannot be opened the table stays empty, so every later lookup raises 326.
    if (!file.open(QIODevice::ReadOnly)) return table;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        // A row needs a numeric id before its first tab, and a row with no tab is skipped. A later
        // row with the same id replaces the earlier one.
        if (tab > 0 && ok) table.insert(id, unescape(line.mid(tab + 1)));
    }
    return table;
}

const QHash<int, QString>& table() {
    static const QHash<int, QString> strings = load();
    return strings;
}

}  // namespace

bool contains(int id) { return table().contains(id); }

QString LoadResString(int id) {
    const auto found = table().constFind(id);
    if (found == table().constEnd())
        throw dispatch::ComError(kResourceNotFound, "KIRU",
                                 "Resource with identifier '" + std::to_string(id) + "' not found");
    return *found;
}

}  // namespace StringTable

namespace GeneralKR {
// Example: with Basque, intIdioma is 1000, so Texto(5) reads id 1005.
QString Texto(int baseId) { return StringTable::LoadResString(baseId + intIdioma); }
}  // namespace GeneralKR

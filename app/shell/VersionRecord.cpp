#include "VersionRecord.h"

#include <elf.h>

#include <QFile>
#include <cstring>

namespace VersionInfo {

namespace {

struct Section {
    quint64 offset = 0;
    quint64 size = 0;
};

// Reads `count` bytes at `offset` of the file; false when the file is shorter.
bool readAt(QFile& file, quint64 offset, void* into, quint64 count) {
    if (offset > quint64(file.size()) || count > quint64(file.size()) - offset) return false;
    return file.seek(qint64(offset)) && file.read(static_cast<char*>(into), qint64(count)) ==
                                            qint64(count);
}

// Finds the version section through the section headers and their name table.
template <class Ehdr, class Shdr>
std::optional<Section> findSection(QFile& file) {
    Ehdr header;
    if (!readAt(file, 0, &header, sizeof header) || header.e_shentsize != sizeof(Shdr) ||
        header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    auto sectionHeader = [&](quint64 index, Shdr& into) {
        return readAt(file, header.e_shoff + index * sizeof(Shdr), &into, sizeof into);
    };
    Shdr names;
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_type != SHT_STRTAB)
        return std::nullopt;
    QByteArray nameTable(qsizetype(qMin<quint64>(names.sh_size, 1u << 20)), '\0');
    if (!readAt(file, names.sh_offset, nameTable.data(), quint64(nameTable.size())))
        return std::nullopt;
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        Shdr section;
        if (!sectionHeader(i, section)) return std::nullopt;
        if (section.sh_name >= quint64(nameTable.size()) || section.sh_type == SHT_NOBITS)
            continue;
        // A QByteArray always ends in a terminating zero, so a name cannot run past the table.
        if (std::strcmp(nameTable.constData() + section.sh_name, KIRU_VERSION_SECTION) == 0)
            return Section{section.sh_offset, section.sh_size};
    }
    return std::nullopt;
}

// The version section of a program file of this machine's byte order.
std::optional<Section> versionSection(QFile& file) {
    unsigned char ident[EI_NIDENT];
    if (!readAt(file, 0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const unsigned char nativeOrder =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ELFDATA2LSB : ELFDATA2MSB;
    if (ident[EI_DATA] != nativeOrder) return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64) return findSection<Elf64_Ehdr, Elf64_Shdr>(file);
    if (ident[EI_CLASS] == ELFCLASS32) return findSection<Elf32_Ehdr, Elf32_Shdr>(file);
    return std::nullopt;
}

// The version section's place in `path`, when it has one that lies within the file.
std::optional<Section> locate(QFile& file) {
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto section = versionSection(file);
    if (!section || section->size > quint64(file.size()) ||
        section->offset > quint64(file.size()) - section->size || section->size > UINT32_MAX)
        return std::nullopt;
    return section;
}

}  // namespace

uint32_t size(const QString& path) {
    QFile file(path);
    const auto section = locate(file);
    return section ? uint32_t(section->size) : 0;
}

QByteArray read(const QString& path) {
    QFile file(path);
    const auto section = locate(file);
    QByteArray information;
    if (!section) return information;
    information.resize(qsizetype(section->size));
    if (!readAt(file, section->offset, information.data(), section->size)) information.clear();
    return information;
}

std::optional<VersionRecord> fixedRecord(const QByteArray& information) {
    VersionRecord record;
    if (information.size() < qsizetype(sizeof record)) return std::nullopt;
    std::memcpy(&record, information.constData(), sizeof record);
    if (record.signature != kSignature) return std::nullopt;
    return record;
}

}  // namespace VersionInfo

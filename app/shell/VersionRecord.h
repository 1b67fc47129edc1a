// The program file's version record: a fixed record of 52 bytes compiled into a section of its
// own in the program file (the file defines it with KIRU_VERSION_RECORD), and the reading of that
// record back from the file.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Each version is four 16-bit numbers held in two 32-bit halves: major and minor in the most
// significant half, build and revision in the least significant one.
struct VersionRecord {
    uint32_t signature;
    uint32_t structureVersion;
    uint32_t fileVersionMS;
    uint32_t fileVersionLS;
    uint32_t productVersionMS;
    uint32_t productVersionLS;
    uint32_t fileFlagsMask;
    uint32_t fileFlags;
    uint32_t fileOS;
    uint32_t fileType;
    uint32_t fileSubtype;
    uint32_t fileDateMS;
    uint32_t fileDateLS;
};
static_assert(sizeof(VersionRecord) == 52);

// The name of the program file's section that holds the record.
#define KIRU_VERSION_SECTION ".kiru_version"

namespace VersionInfo {

inline constexpr uint32_t kSignature = 0xFEEF04BD;
inline constexpr uint32_t kStructureVersion = 0x00010000;

constexpr uint32_t half(uint16_t high, uint16_t low) { return (uint32_t{high} << 16) | low; }

// One version: major, minor, build, revision.
struct Version {
    uint16_t major, minor, build, revision;
};

constexpr VersionRecord makeRecord(Version file, Version product) {
    return VersionRecord{kSignature,
                         kStructureVersion,
                         half(file.major, file.minor),
                         half(file.build, file.revision),
                         half(product.major, product.minor),
                         half(product.build, product.revision),
                         0, 0, 0, 0, 0, 0, 0};
}

// The size of the version information of `file`: the size of its version section; 0 when the
// file does not exist, is no program file or has no version section.
uint32_t size(const QString& file);
// The version information of `file` (empty when size() is 0).
QByteArray read(const QString& file);
// The fixed record at the root of the version information; none when the information does not
// start with a well-formed record.
std::optional<VersionRecord> fixedRecord(const QByteArray& information);

}  // namespace VersionInfo

// Defines the version record of the program file that this line is compiled into.
#define KIRU_VERSION_RECORD(fileVersion, productVersion)                      \
    extern const VersionRecord kiruVersionRecord;                            \
    __attribute__((section(KIRU_VERSION_SECTION), used)) const VersionRecord \
        kiruVersionRecord = VersionInfo::makeRecord(fileVersion, productVersion)

// The version record of the program file KIRU, from the project's version
// (KIRU_VERSION_MAJOR.MINOR.PATCH.TWEAK, set by the build). The file version keeps the patch
// number as its revision, so that the version the program shows (major.minor.revision) is the
// project's three-part version; the product version is the project's version as it stands.
#include "shell/VersionRecord.h"

KIRU_VERSION_RECORD((VersionInfo::Version{KIRU_VERSION_MAJOR, KIRU_VERSION_MINOR,
                                          KIRU_VERSION_TWEAK, KIRU_VERSION_PATCH}),
                    (VersionInfo::Version{KIRU_VERSION_MAJOR, KIRU_VERSION_MINOR,
                                          KIRU_VERSION_PATCH, KIRU_VERSION_TWEAK}));

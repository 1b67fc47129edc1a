// The temporary files that an interrupted backup or restore of an earlier run left beside the
// user-data file.
#pragma once

namespace GeneralKR {

// Asks the maker's library to remove what an interrupted backup or restore left beside strMdbMod
// (and beside the copy of the replaced file kept there). Raises nothing: without the library
// there is nothing to remove, and the Backup and Restore commands report its absence.
void BorrarTemporalesCopia();

}  // namespace GeneralKR

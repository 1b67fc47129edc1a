// The temporary files that an interrupted backup or restore of an earlier run left beside the
// user-data file and in the backups folder.
#pragma once

namespace GeneralKR {

// Asks the maker's library to remove what an interrupted backup or restore left beside strMdbMod
// (and beside the copy of the replaced file kept there) and beside the backup copy in the
// backups folder: the temporary files nobody holds, so that those of a backup or restore another
// copy of the program is making stay. Raises nothing: without the library there is nothing to
// remove, and the Backup and Restore commands report its absence.
void BorrarTemporalesCopia();

}  // namespace GeneralKR

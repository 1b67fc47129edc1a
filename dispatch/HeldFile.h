// Files that the program and its libraries write under a temporary name before putting them in
// place, shared by both: the writer holds its file (an exclusive flock on the descriptor it
// created it with) for as long as it uses it, and a clean-up of what ended runs left behind
// removes only files nobody holds, so neither another copy of the program nor a later run takes
// away a file that is still being written.
#pragma once

#include <string>

namespace dispatch {

// Creates the file `path` anew, empty, for reading and writing (what the umask leaves of 0666),
// and holds it. Answers its descriptor, which holds the file until it is closed, or -1 with
// errno: EEXIST when anything is at that name already (a link too: links are never followed),
// or when a clean-up took the name away before the hold was taken; another name is then tried.
int createHeld(const std::string& path);

// Whether the name `path` (not followed if a link) still leads to the open file `fd`.
bool stillAt(int fd, const std::string& path);

// Removes `path` when it is a regular file of this user that nobody holds, still at its name,
// and under the same hold `companion` (such as the file's journal) when that is a regular file
// of this user too. Links, folders, pipes and devices are neither opened nor removed. Raises
// nothing; true when `path` was removed.
bool removeIfAbandoned(const std::string& path, const std::string& companion = {});

}  // namespace dispatch

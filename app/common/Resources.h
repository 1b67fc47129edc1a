// The program's compiled-in resources (string table, pictures) live in a static library, so they
// are registered explicitly before their first use.
#pragma once

void ensureResources();

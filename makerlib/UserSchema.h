// The SQL script that builds the current user-data file, compiled into the library from the
// delivered script, so that a restore can tell a copy with the current tables and columns from
// one without them.
#pragma once

namespace venka {

const char* userSchemaSql();

}  // namespace venka

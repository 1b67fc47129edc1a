# kiru_add_tablas(FOLDER TOOL SCHEMA_DIR): the target `tablas`, which makes the program's data
# files in FOLDER with the make_database executable TOOL from the SQL scripts of SCHEMA_DIR.
# The reference file KIRULEC.mdb holds nothing of the user's: it is rebuilt whenever the tool or
# its scripts change. The user-data file KIRUMOD.mdb holds the user's declarants: it is made only
# when missing (its rule depends on no file, and --keep leaves an existing file alone even when
# the rule runs again for a changed command line), so no rebuild ever empties it.
function(kiru_add_tablas folder tool schema_dir)
  add_custom_command(
    OUTPUT ${folder}/KIRULEC.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${tool} ${folder}/KIRULEC.mdb
            ${schema_dir}/reference_schema.sql ${schema_dir}/reference_data.sql
    DEPENDS ${tool} ${schema_dir}/reference_schema.sql ${schema_dir}/reference_data.sql
    COMMENT "Building Tablas/KIRULEC.mdb"
    VERBATIM)
  add_custom_command(
    OUTPUT ${folder}/KIRUMOD.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${tool} --keep ${folder}/KIRUMOD.mdb
            ${schema_dir}/user_schema.sql ${schema_dir}/user_defaults.sql
    COMMENT "Building an empty Tablas/KIRUMOD.mdb (only when it is missing)"
    VERBATIM)
  add_custom_target(tablas ALL DEPENDS ${folder}/KIRULEC.mdb ${folder}/KIRUMOD.mdb)
endfunction()

# kiru_add_tablas(FOLDER TOOL SCHEMA_DIR): the target `tablas`, which makes the program's data
# files in FOLDER with the make_database executable TOOL from the SQL scripts of SCHEMA_DIR.
# The reference file KIRULEC.mdb holds nothing of the user's: it is the output of a rule, rebuilt
# whenever the tool or its scripts change and deleted by a clean. The user-data file KIRUMOD.mdb
# holds the user's declarants, so no rule owns it: the target runs `make_database --keep` at every
# build, which makes the file when it is missing and otherwise leaves it alone, and a clean, which
# deletes only the outputs of rules, never touches it.
function(kiru_add_tablas folder tool schema_dir)
  add_custom_command(
    OUTPUT ${folder}/KIRULEC.mdb
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${tool} ${folder}/KIRULEC.mdb
            ${schema_dir}/reference_schema.sql ${schema_dir}/reference_data.sql
    DEPENDS ${tool} ${schema_dir}/reference_schema.sql ${schema_dir}/reference_data.sql
    COMMENT "Building Tablas/KIRULEC.mdb"
    VERBATIM)
  add_custom_target(tablas ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${tool} --keep ${folder}/KIRUMOD.mdb
            ${schema_dir}/user_schema.sql ${schema_dir}/user_defaults.sql
    DEPENDS ${folder}/KIRULEC.mdb
    COMMENT "Making an empty Tablas/KIRUMOD.mdb when it is missing"
    VERBATIM)
endfunction()

# The one reader of the module-definition (.def) files: the export table of ORVEXDLL
# (core/ORVEXDLL.def) and the two outside libraries as ORVEXDLL imports them
# (platform/windows/*.def). Everything else that needs their names and ordinals takes them from
# here: the Linux version script, the host import libraries, the stand-ins' export tables, the
# check of the built DLL (scripts/check-abi.sh) and the loaded-library test (the last two through
# the table that orvex_write_export_table writes).
#
# An entry is a line "  Name[@bytes] @ordinal [NONAME]"; comments (";"), LIBRARY and EXPORTS are
# skipped.
#
# Run as a script it writes the table of one file: cmake -DDEF=file.def -DOUT=table -P DefFile.cmake

# Reads def_file into <prefix>_NAMES (the names without a stdcall decoration) and
# <prefix>_ORDINALS, in file order.
function(orvex_read_def def_file prefix)
  file(STRINGS ${def_file} lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*(@[0-9]+)?[ \t]+@[0-9]+")
  set(names "")
  set(ordinals "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)(@([0-9]+))?[ \t]+@([0-9]+)[ \t]*(NONAME)?[ \t]*(;.*)?$")
      message(FATAL_ERROR "${def_file}: cannot read the entry \"${line}\"")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    list(APPEND ordinals ${CMAKE_MATCH_4})
  endforeach()
  list(LENGTH names count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${def_file}: no entries")
  endif()
  set(seen_names ${names})
  set(seen_ordinals ${ordinals})
  list(REMOVE_DUPLICATES seen_names)
  list(REMOVE_DUPLICATES seen_ordinals)
  list(LENGTH seen_names distinct_names)
  list(LENGTH seen_ordinals distinct_ordinals)
  if(NOT distinct_names EQUAL count OR NOT distinct_ordinals EQUAL count)
    message(FATAL_ERROR "${def_file}: a name or an ordinal appears twice")
  endif()
  set(${prefix}_NAMES ${names} PARENT_SCOPE)
  set(${prefix}_ORDINALS ${ordinals} PARENT_SCOPE)
endfunction()

# Writes the table of def_file: one line "name ordinal" an entry. The file is rewritten only when
# its content changes.
function(orvex_write_export_table def_file out_file)
  orvex_read_def(${def_file} def)
  set(table "")
  foreach(name ordinal IN ZIP_LISTS def_NAMES def_ORDINALS)
    string(APPEND table "${name} ${ordinal}\n")
  endforeach()
  orvex_write_if_changed(${out_file} "${table}")
endfunction()

# Writes a generated file only when its content changes, so that what depends on it is not
# rebuilt for nothing.
function(orvex_write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT DEFINED DEF OR NOT DEFINED OUT)
    message(FATAL_ERROR "usage: cmake -DDEF=file.def -DOUT=table -P DefFile.cmake")
  endif()
  orvex_write_export_table(${DEF} ${OUT})
endif()

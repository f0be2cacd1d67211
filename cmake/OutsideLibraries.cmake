# The two outside libraries, the device link (RAVELCOM) and the glyph library (LETTRAST). Their
# ordinals are written once, in ORVEXDLL's import view of each (platform/windows/NAME.def): the
# import libraries through which ORVEXDLL imports them by ordinal are made from it, and so are the
# export tables of our stand-ins for them.

# An import library that imports every operation of an outside DLL by ordinal only.
function(orvex_ordinal_import_library target def_file)
  set(lib ${CMAKE_BINARY_DIR}/lib/lib${target}.a)
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} -d ${def_file} -l ${lib} -k
    DEPENDS ${def_file}
    COMMENT "Ordinal import library ${target}")
  add_custom_target(${target}_build DEPENDS ${lib})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_build)
  target_link_libraries(${target} INTERFACE ${lib})
endfunction()

# The export table of a stand-in on Windows: the operations of the import view at their ordinals,
# by name, then the entries of the stand-in's own .def (its controls for the tests), if any.
function(orvex_standin_exports target import_def)
  set(own_def ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${import_def} ${own_def})
  set(sources "")
  foreach(def IN ITEMS ${import_def} ${own_def})
    file(RELATIVE_PATH source ${CMAKE_SOURCE_DIR} ${def})
    list(APPEND sources ${source})
  endforeach()
  list(JOIN sources " and " sources)
  set(body "; Made by the build from ${sources}.\nLIBRARY ${target}.dll\nEXPORTS\n")
  set(ordinals "")
  foreach(def IN ITEMS ${import_def} ${own_def})
    orvex_read_def(${def} entries)
    foreach(name ordinal IN ZIP_LISTS entries_NAMES entries_ORDINALS)
      if(ordinal IN_LIST ordinals)
        message(FATAL_ERROR "${def}: ordinal ${ordinal} of ${name} is taken")
      endif()
      list(APPEND ordinals ${ordinal})
      string(APPEND body "  ${name} @${ordinal}\n")
    endforeach()
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  orvex_write_if_changed(${out} "${body}")
  if(WIN32)
    target_sources(${target} PRIVATE ${out})
  endif()
endfunction()

# Checks an enum that names the operations of an import view by their ordinals: every member
# `<member_prefix>Op = N` must be the operation `<name_prefix>Op` at ordinal N, and every operation
# must have its member.
function(orvex_check_ordinal_enum header member_prefix import_def name_prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header} ${import_def})
  orvex_read_def(${import_def} ops)
  file(STRINGS ${header} lines REGEX "^[ \t]*${member_prefix}[A-Za-z0-9_]+ = [0-9]+,")
  set(members "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${member_prefix}([A-Za-z0-9_]+) = ([0-9]+)" _ "${line}")
    list(APPEND members "${name_prefix}${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  endforeach()
  set(expected "")
  foreach(name ordinal IN ZIP_LISTS ops_NAMES ops_ORDINALS)
    list(APPEND expected "${name}=${ordinal}")
  endforeach()
  set(only_header ${members})
  set(only_def ${expected})
  if(expected)
    list(REMOVE_ITEM only_header ${expected})
  endif()
  if(members)
    list(REMOVE_ITEM only_def ${members})
  endif()
  if(only_header OR only_def)
    message(FATAL_ERROR "The ${member_prefix}... members of ${header} do not match the ordinals "
                        "of ${import_def}:\n  in the header: ${only_header}\n  in the .def: "
                        "${only_def}")
  endif()
endfunction()

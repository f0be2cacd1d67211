# The export table is one artifact: core/ORVEXDLL.def lists every export and its ordinal. The
# Windows DLL is linked with it; the Linux library exports the same names through a version
# script made from it (plus the OLE Automation calls that the library provides there).

set(ORVEX_DEF_FILE ${CMAKE_SOURCE_DIR}/core/ORVEXDLL.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVEX_DEF_FILE})

function(orvex_def_names def_file out_var)
  file(STRINGS ${def_file} lines REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]+@[0-9]+")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${line}")
    list(APPEND names ${name})
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# A Linux version script exporting the names of a .def file and any extra patterns.
function(orvex_version_script def_file out_file)
  orvex_def_names(${def_file} names)
  set(body "{\n  global:\n")
  foreach(name IN LISTS names ARGN)
    string(APPEND body "    ${name};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  file(WRITE ${out_file} "${body}")
endfunction()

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

function(orvex_add_library_binary)
  add_library(ORVEXDLL SHARED library/${ORVEX_PLATFORM}/LibraryEntry.cpp)
  target_link_libraries(ORVEXDLL PRIVATE orvex_objects)
  if(WIN32)
    set_target_properties(ORVEXDLL PROPERTIES PREFIX "" OUTPUT_NAME ORVEXDLL)
    target_sources(ORVEXDLL PRIVATE ${ORVEX_DEF_FILE})
    target_link_options(ORVEXDLL PRIVATE -Wl,--enable-stdcall-fixup)
  else()
    set(map ${CMAKE_BINARY_DIR}/ORVEXDLL.map)
    orvex_version_script(${ORVEX_DEF_FILE} ${map} "Sys*" "Variant*" "SafeArray*")
    target_link_options(ORVEXDLL PRIVATE -Wl,--version-script=${map})
    # In a fuzz build the sanitizer and coverage runtimes come with the fuzz program that loads
    # the library, so their symbols are left for the loader.
    if(NOT ORVEX_FUZZERS)
      target_link_options(ORVEXDLL PRIVATE -Wl,--no-undefined)
    endif()
    set_target_properties(ORVEXDLL PROPERTIES LINK_DEPENDS ${map})
  endif()
endfunction()

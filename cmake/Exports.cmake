# The export table is one artifact: core/ORVEXDLL.def lists every export and its ordinal. The
# Windows DLL is linked with it; the Linux library exports the same names through a version
# script made from it (plus the OLE Automation calls that the library provides there). Its table
# (one "name ordinal" line an export, ORVEX_EXPORT_TABLE) is what the tests read.
include(${CMAKE_CURRENT_LIST_DIR}/DefFile.cmake)

set(ORVEX_DEF_FILE ${CMAKE_SOURCE_DIR}/core/ORVEXDLL.def)
set(ORVEX_EXPORT_TABLE ${CMAKE_BINARY_DIR}/ORVEXDLL.exports)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVEX_DEF_FILE})
orvex_write_export_table(${ORVEX_DEF_FILE} ${ORVEX_EXPORT_TABLE})

# The version node of every symbol the Linux library exports. It names the interface, not a
# release: a later release that adds exports gives them a node of its own that inherits this one,
# so that hosts linked against this one keep loading.
set(ORVEX_VERSION_NODE ORVEXDLL_1.0)

# A Linux version script exporting the names of a .def file and any extra patterns.
function(orvex_version_script def_file out_file)
  orvex_read_def(${def_file} def)
  set(body "${ORVEX_VERSION_NODE} {\n  global:\n")
  foreach(name IN LISTS def_NAMES ARGN)
    string(APPEND body "    ${name};\n")
  endforeach()
  string(APPEND body "  local: *;\n};\n")
  orvex_write_if_changed(${out_file} "${body}")
endfunction()

function(orvex_add_library_binary)
  add_library(ORVEXDLL SHARED library/${ORVEX_PLATFORM}/LibraryEntry.cpp)
  target_link_libraries(ORVEXDLL PRIVATE orvex_objects)
  if(WIN32)
    set_target_properties(ORVEXDLL PROPERTIES PREFIX "" OUTPUT_NAME ORVEXDLL)
    target_sources(ORVEXDLL PRIVATE ${ORVEX_DEF_FILE})
    target_link_options(ORVEXDLL PRIVATE -Wl,--enable-stdcall-fixup)
    # The version resource that Windows shows in the file's properties.
    set(rc ${CMAKE_BINARY_DIR}/ORVEXDLL.rc)
    configure_file(${CMAKE_SOURCE_DIR}/library/windows/VersionInfo.rc.in ${rc} @ONLY)
    target_sources(ORVEXDLL PRIVATE ${rc})
  else()
    set(map ${CMAKE_BINARY_DIR}/ORVEXDLL.map)
    orvex_version_script(${ORVEX_DEF_FILE} ${map} "Sys*" "Variant*" "SafeArray*")
    target_link_options(ORVEXDLL PRIVATE -Wl,--version-script=${map})
    # In a fuzz build the sanitizer and coverage runtimes come with the fuzz program that loads
    # the library, so their symbols are left for the loader.
    if(NOT ORVEX_FUZZERS)
      target_link_options(ORVEXDLL PRIVATE -Wl,--no-undefined)
    endif()
    # libORVEXDLL.so.1, found by hosts under that name; installed, it finds the two outside
    # libraries beside it.
    set_target_properties(ORVEXDLL PROPERTIES LINK_DEPENDS ${map}
                          SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

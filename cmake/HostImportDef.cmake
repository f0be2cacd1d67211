# Run as a script (cmake -P): writes a .def for the import libraries of ORVEXDLL.dll that a host
# compiled for 32-bit Windows links to. The DLL exports its stdcall functions under plain names;
# the host's compiler asks for the decorated names (_Name@bytes). The decorations are read from
# the library's objects, the names and ordinals from the export table.
# Variables: NM, DEF (core/ORVEXDLL.def), OBJECTS (a file listing the objects), OUT.
include(${CMAKE_CURRENT_LIST_DIR}/DefFile.cmake)

file(STRINGS ${OBJECTS} OBJECTS)
execute_process(COMMAND ${NM} --defined-only ${OBJECTS} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
orvex_read_def(${DEF} def)
set(body "LIBRARY ORVEXDLL.dll\nEXPORTS\n")
foreach(name ordinal IN ZIP_LISTS def_NAMES def_ORDINALS)
  if(symbols MATCHES " T _${name}@([0-9]+)")
    string(APPEND body "  ${name}@${CMAKE_MATCH_1} @${ordinal}\n")
  else()
    string(APPEND body "  ${name} @${ordinal}\n")
  endif()
endforeach()
orvex_write_if_changed(${OUT} "${body}")

# Run as a script (cmake -P): writes a .def for an import library of ORVEXDLL.dll that a host
# compiled for 32-bit Windows can link to. The DLL exports its stdcall functions under plain
# names; the host's compiler asks for the decorated names (_Name@bytes). The decorations are read
# from the library's objects, the names and ordinals from the export table.
# Variables: NM, DEF (core/ORVEXDLL.def), OBJECTS (a file listing the objects), OUT.
file(STRINGS ${OBJECTS} OBJECTS)
execute_process(COMMAND ${NM} --defined-only ${OBJECTS} OUTPUT_VARIABLE symbols
                COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${DEF} lines REGEX "^[ \t]+_[A-Za-z0-9_]+[ \t]+@[0-9]+")
set(body "LIBRARY ORVEXDLL.dll\nEXPORTS\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[ \t]+([A-Za-z0-9_]+)[ \t]+@([0-9]+).*" "\\1;\\2" entry "${line}")
  list(GET entry 0 name)
  list(GET entry 1 ordinal)
  if(symbols MATCHES " T _${name}@([0-9]+)")
    string(APPEND body "  ${name}@${CMAKE_MATCH_1} @${ordinal}\n")
  else()
    string(APPEND body "  ${name} @${ordinal}\n")
  endif()
endforeach()
file(WRITE ${OUT} "${body}")

# How a host links ORVEXDLL. On Linux it links libORVEXDLL.so. On Windows it links an import
# library of ORVEXDLL.dll with the decorated names that a 32-bit compiler asks for (_Name@bytes),
# made from the export table and the decorations in the library's objects (HostImportDef.cmake):
# one for mingw-w64 hosts (libORVEXDLL.dll.a when installed) and one for MSVC hosts
# (ORVEXDLL.lib, by llvm-dlltool).
#
# orvex_host_link is the target through which the host programs of this tree (the examples) link
# the library as any host would. Sets ORVEX_HOST_IMPORTS_MINGW and ORVEX_HOST_IMPORTS_MSVC (when
# llvm-dlltool is there) to the import libraries, for the kit.
function(orvex_add_host_imports)
  add_library(orvex_host_link INTERFACE)
  if(NOT WIN32)
    target_link_libraries(orvex_host_link INTERFACE ORVEXDLL)
    return()
  endif()

  find_program(ORVEX_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 llvm-dlltool-15
               DOC "llvm-dlltool, which makes the import library for MSVC hosts")
  set(def ${CMAKE_BINARY_DIR}/ORVEXDLL-host.def)
  set(mingw ${CMAKE_BINARY_DIR}/lib/libORVEXDLL-host.a)
  set(msvc ${CMAKE_BINARY_DIR}/lib/ORVEXDLL.lib)
  set(objects ${CMAKE_BINARY_DIR}/ORVEXDLL-objects.txt)
  file(GENERATE OUTPUT ${objects} CONTENT "$<JOIN:$<TARGET_OBJECTS:orvex_objects>,\n>\n")
  set(outputs ${def} ${mingw})
  set(commands
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDEF=${ORVEX_DEF_FILE} -DOUT=${def}
            -DOBJECTS=${objects} -P ${CMAKE_SOURCE_DIR}/cmake/HostImportDef.cmake
    COMMAND ${CMAKE_DLLTOOL} -d ${def} -l ${mingw} -k)
  if(ORVEX_LLVM_DLLTOOL)
    list(APPEND outputs ${msvc})
    list(APPEND commands COMMAND ${ORVEX_LLVM_DLLTOOL} -m i386 -d ${def} -l ${msvc} -k)
  else()
    message(WARNING "llvm-dlltool not found: no import library for MSVC hosts")
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands}
    DEPENDS ${ORVEX_DEF_FILE} ${objects} ${CMAKE_SOURCE_DIR}/cmake/HostImportDef.cmake
            ${CMAKE_SOURCE_DIR}/cmake/DefFile.cmake $<TARGET_OBJECTS:orvex_objects>
    COMMENT "Host import libraries of ORVEXDLL.dll")
  # The objects are another target's: every generator must build them first.
  add_custom_target(orvex_host_imports ALL DEPENDS ${outputs})
  add_dependencies(orvex_host_imports orvex_objects)

  target_link_libraries(orvex_host_link INTERFACE ${mingw} oleaut32)
  add_dependencies(orvex_host_link orvex_host_imports ORVEXDLL)
  set(ORVEX_HOST_IMPORTS_MINGW ${mingw} PARENT_SCOPE)
  if(ORVEX_LLVM_DLLTOOL)
    set(ORVEX_HOST_IMPORTS_MSVC ${msvc} PARENT_SCOPE)
  endif()
endfunction()

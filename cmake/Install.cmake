# cmake --install lays out a host's kit: the public header, the library and the two outside
# libraries that it loads at run time (our stand-ins), the import libraries and the .def on
# Windows, a CMake package (find_package(ORVEXDLL) gives ORVEXDLL::ORVEXDLL) and a pkg-config file
# (ORVEXDLL.pc).
#
#   Windows: include/ORVEXDLL.h; bin/ORVEXDLL.dll, RAVELCOM.dll, LETTRAST.dll (a host puts them
#            beside its program or on its PATH); lib/ORVEXDLL.def, libORVEXDLL.dll.a (mingw-w64),
#            ORVEXDLL.lib (MSVC); lib/cmake/ORVEXDLL/; lib/pkgconfig/ORVEXDLL.pc
#   Linux:   include/ORVEXDLL.h; lib/libORVEXDLL.so.1 (and the libORVEXDLL.so link), which finds
#            libRAVELCOM.so and libLETTRAST.so beside it; lib/cmake/ORVEXDLL/;
#            lib/pkgconfig/ORVEXDLL.pc
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

function(orvex_install_kit)
  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ORVEXDLL)
  set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  install(FILES ${CMAKE_SOURCE_DIR}/include/ORVEXDLL.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(WIN32)
    # The DLLs alone: the import libraries that the linker made for them import by plain name,
    # which no 32-bit host asks for.
    install(FILES $<TARGET_FILE:ORVEXDLL> $<TARGET_FILE:RAVELCOM> $<TARGET_FILE:LETTRAST>
            DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${ORVEX_DEF_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
    install(FILES ${ORVEX_HOST_IMPORTS_MINGW} DESTINATION ${CMAKE_INSTALL_LIBDIR}
            RENAME libORVEXDLL.dll.a)
    if(ORVEX_HOST_IMPORTS_MSVC)
      install(FILES ${ORVEX_HOST_IMPORTS_MSVC} DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
    set(ORVEX_KIT_WINDOWS TRUE)
    set(ORVEX_PC_LIBS "-lORVEXDLL -loleaut32")
  else()
    install(TARGETS ORVEXDLL RAVELCOM LETTRAST LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    set(ORVEX_KIT_WINDOWS FALSE)
    set(ORVEX_PC_LIBS "-lORVEXDLL")
  endif()

  configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ORVEXDLLConfig.cmake.in
    ${CMAKE_BINARY_DIR}/kit/ORVEXDLLConfig.cmake INSTALL_DESTINATION ${package_dir}
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR CMAKE_INSTALL_BINDIR)
  write_basic_package_version_file(${CMAKE_BINARY_DIR}/kit/ORVEXDLLConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_BINARY_DIR}/kit/ORVEXDLLConfig.cmake
          ${CMAKE_BINARY_DIR}/kit/ORVEXDLLConfigVersion.cmake DESTINATION ${package_dir})

  # The .pc file finds the kit from where it lies, so the kit can be moved.
  file(RELATIVE_PATH ORVEX_PC_TO_PREFIX /prefix/${pkgconfig_dir} /prefix)
  string(REGEX REPLACE "/$" "" ORVEX_PC_TO_PREFIX ${ORVEX_PC_TO_PREFIX})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/ORVEXDLL.pc.in ${CMAKE_BINARY_DIR}/kit/ORVEXDLL.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/kit/ORVEXDLL.pc DESTINATION ${pkgconfig_dir})
endfunction()

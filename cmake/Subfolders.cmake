# Adds every immediate subfolder of the current source folder that has a CMakeLists.txt.
macro(orvex_add_subfolders)
  file(GLOB _orvex_entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_orvex_entry IN LISTS _orvex_entries)
    if(IS_DIRECTORY ${_orvex_entry} AND EXISTS ${_orvex_entry}/CMakeLists.txt)
      add_subdirectory(${_orvex_entry})
    endif()
  endforeach()
endmacro()

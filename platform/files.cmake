# Files, directories and processes on POSIX calls, for the file and text toolkit.
add_library(vorlak_platform_files
  ${CMAKE_CURRENT_LIST_DIR}/file_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp)
target_link_libraries(vorlak_platform_files PUBLIC vorlak_source_root)

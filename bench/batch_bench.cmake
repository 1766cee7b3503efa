# Batch translation benchmark (not a test): batch_bench prints the time to
# translate batch texts of many caret-joined lines.
add_executable(batch_bench ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp)
target_link_libraries(batch_bench PRIVATE vorlak_toolkit_files)

# Strength of the computer players (not a test): bench/computer_bench runs them
# alone, headless, at every level and speed.
add_executable(computer_bench ${CMAKE_CURRENT_LIST_DIR}/computer_bench.cpp)
target_link_libraries(computer_bench PRIVATE vorlak_game vorlak_platform_null vorlak_source_root)

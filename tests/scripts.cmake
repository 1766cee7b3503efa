# The shell scripts of scripts/: package installation with stand-in tools.
add_test(NAME scripts.packages COMMAND ${CMAKE_SOURCE_DIR}/tests/scripts_packages_test.sh ${CMAKE_SOURCE_DIR})

# The toolkit's reference: Doxygen over its headers with warnings as errors,
# so that a public declaration without documentation fails.
find_program(DOCS_DOXYGEN doxygen REQUIRED)
add_test(NAME docs.reference COMMAND ${DOCS_DOXYGEN} ${CMAKE_BINARY_DIR}/Doxyfile WORKING_DIRECTORY ${CMAKE_BINARY_DIR})

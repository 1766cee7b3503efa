# The toolkit's reference: Doxygen over its headers with warnings as errors,
# so that a public declaration without documentation fails.
find_program(DOCS_DOXYGEN doxygen REQUIRED)
add_test(NAME docs.reference COMMAND ${DOCS_DOXYGEN} ${CMAKE_BINARY_DIR}/Doxyfile WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# The code blocks of the README and of the toolkit's guide, built and run as they
# stand: the README's against the DESTDIR install of the consumer tests, the
# guide's against the install its own shell blocks make in a scratch home.
add_test(NAME docs.readme COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh docs
  ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/docs-readme ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_CURRENT_BINARY_DIR}/consumer/root/usr/local ${CONSUMER_FLAGS})
set_tests_properties(docs.readme PROPERTIES FIXTURES_REQUIRED vorlak_installed)
add_test(NAME docs.toolkit COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh docs
  ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/docs-toolkit ${CMAKE_SOURCE_DIR}/docs/toolkit.md)
# The keys.conf samples of the README and docs/keys.md, read by the game's reader.
add_executable(docs_keys_test docs_keys_test.cpp)
target_link_libraries(docs_keys_test PRIVATE vorlak_app vorlak_platform_null GTest::gtest_main)
target_compile_definitions(docs_keys_test PRIVATE VORLAK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(docs_keys_test TEST_PREFIX "docs." PROPERTIES TIMEOUT ${VORLAK_UNIT_TEST_TIMEOUT_S} DISCOVERY_MODE PRE_TEST)

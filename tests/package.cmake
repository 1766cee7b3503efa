# The Debian package: scripts/package builds it in a release build of its own,
# the other parts check what it holds. Only in the plain build: the package is
# the same whatever the tests are built with.
if(NOT VORLAK_SANITIZE)
  set(PACKAGE_TEST ${CMAKE_SOURCE_DIR}/tests/package_test.sh)
  set(PACKAGE_ARGUMENTS ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package ${PROJECT_VERSION} ${VORLAK_APP_ID}
    ${VORLAK_DEMO_APP_ID})
  add_test(NAME package.build COMMAND ${PACKAGE_TEST} build ${PACKAGE_ARGUMENTS})
  set_tests_properties(package.build PROPERTIES FIXTURES_SETUP vorlak_package PROCESSORS 4
    ENVIRONMENT VORLAK_JOBS=4)
  foreach(part lintian metadata contents)
    add_test(NAME package.${part} COMMAND ${PACKAGE_TEST} ${part} ${PACKAGE_ARGUMENTS})
  endforeach()
  add_test(NAME package.game COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${PACKAGE_TEST} game ${PACKAGE_ARGUMENTS})
  add_test(NAME package.demo COMMAND ${CMAKE_SOURCE_DIR}/tests/with_xvfb.sh ${CMAKE_SOURCE_DIR}/tests/with_window_manager.sh
    ${PACKAGE_TEST} demo ${PACKAGE_ARGUMENTS})
  set_tests_properties(package.lintian package.metadata package.contents package.game package.demo PROPERTIES
    FIXTURES_REQUIRED vorlak_package)
  set_tests_properties(package.game package.demo PROPERTIES ENVIRONMENT "VORLAK_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots")
endif()

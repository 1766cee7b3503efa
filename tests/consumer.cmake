# The toolkit from outside the tree: the build installed into a DESTDIR, then
# examples/consumer configured and built there in a clean folder, once through
# the CMake package and once through pkg-config, and run under Xvfb; and every
# example built against the same install.
set(CONSUMER_WORK ${CMAKE_CURRENT_BINARY_DIR}/consumer)
set(CONSUMER_FLAGS)
if(VORLAK_SANITIZE)
  # The installed static libraries carry the sanitizers' calls.
  set(CONSUMER_FLAGS "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
add_test(NAME consumer.install COMMAND ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh install ${CMAKE_BINARY_DIR} ${CONSUMER_WORK})
set_tests_properties(consumer.install PROPERTIES FIXTURES_SETUP vorlak_installed)
foreach(mode package pkg-config examples)
  add_test(NAME consumer.${mode}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh ${mode} ${CMAKE_SOURCE_DIR} ${CONSUMER_WORK} ${CONSUMER_FLAGS})
  set_tests_properties(consumer.${mode} PROPERTIES FIXTURES_REQUIRED vorlak_installed)
endforeach()
# The installed headers, each alone and after the system headers whose macros
# could meet their names.
add_test(NAME consumer.headers COMMAND ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh headers ${CMAKE_SOURCE_DIR} ${CONSUMER_WORK})
set_tests_properties(consumer.headers PROPERTIES FIXTURES_REQUIRED vorlak_installed)
# The toolkit alone, the game alone, and an install removed again. Each installs
# the build anew, which rewrites the build's install manifest.
foreach(mode components uninstall)
  add_test(NAME consumer.${mode} COMMAND ${CMAKE_SOURCE_DIR}/tests/consumer_test.sh ${mode} ${CMAKE_BINARY_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/consumer-${mode} ${CMAKE_SOURCE_DIR})
  set_tests_properties(consumer.${mode} PROPERTIES RESOURCE_LOCK vorlak_install_manifest)
endforeach()
set_tests_properties(consumer.install PROPERTIES RESOURCE_LOCK vorlak_install_manifest)

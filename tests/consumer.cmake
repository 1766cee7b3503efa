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

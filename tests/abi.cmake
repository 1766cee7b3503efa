# The shared libraries' ABI against the committed baselines of abi/, with a
# shared build of its own (scripts/update-abi rewrites the baselines). The
# baselines are GCC's reading of the libraries without sanitizers, so the
# sanitizer build leaves this test to the plain one.
if(NOT VORLAK_SANITIZE AND NOT VORLAK_FUZZ)
  find_program(ABI_ABIDW abidw)
  if(NOT ABI_ABIDW)
    message(FATAL_ERROR "abidw is missing: install the Debian package abigail-tools (scripts/test-packages.txt)")
  endif()
  add_test(NAME abi.shared_libraries COMMAND ${CMAKE_SOURCE_DIR}/tests/abi_test.sh ${CMAKE_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/abi)
endif()

# Empties the tests' home folders at the start of a ctest run (see test_homes.cmake).
if(NOT ROOT MATCHES "/test-homes$")
  message(FATAL_ERROR "test_homes_reset.cmake: ROOT must end in /test-homes, not '${ROOT}'")
endif()
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT})

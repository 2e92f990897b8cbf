# Every test runs with folders of its own for HOME and the XDG data, config, cache and state
# folders: build/<preset>/test-homes/<test>, emptied when a ctest run starts (the fixture
# "test-homes"). So no test reads or writes the real user's files: the game keeps its store and
# its settings file in XDG_DATA_HOME, and Xvfb, Chromium and the server's tools write below HOME
# and XDG_CACHE_HOME. The check tests/own_home_folders finds any test left without.
#
# A CMakeLists.txt that adds tests calls spaceshooter_test_homes() (anywhere in it): at the end
# of that folder every test added there gets its folders, and so do the tests
# gtest_discover_tests finds there, which only exist when ctest reads the folder (a script
# read after gtest's sets them). ENVIRONMENT_MODIFICATION leaves a test's own ENVIRONMENT as
# it is.
set(SPACESHOOTER_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)
set(_SPACESHOOTER_HOME_VARIABLES
    "HOME=set:@home@" "XDG_DATA_HOME=set:@home@/.local/share" "XDG_CONFIG_HOME=set:@home@/.config"
    "XDG_CACHE_HOME=set:@home@/.cache" "XDG_STATE_HOME=set:@home@/.local/state")

if(NOT TEST test-homes)
  add_test(NAME test-homes COMMAND ${CMAKE_COMMAND} -DROOT=${SPACESHOOTER_TEST_HOMES} -P
                                   ${CMAKE_CURRENT_LIST_DIR}/test_homes_reset.cmake)
  set_tests_properties(test-homes PROPERTIES FIXTURES_SETUP test-homes)
endif()

function(spaceshooter_test_homes)
  cmake_language(DEFER CALL _spaceshooter_test_homes_here)
endfunction()

function(_spaceshooter_test_homes_here)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM tests test-homes)
  foreach(test ${tests})
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" folder "${test}")
    string(REPLACE "@home@" "${SPACESHOOTER_TEST_HOMES}/${folder}" variables
                   "${_SPACESHOOTER_HOME_VARIABLES}")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${variables})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED test-homes)
  endforeach()
  set(lists "")
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  foreach(include ${includes})
    if(include MATCHES "/([^/]+)\\[[0-9]+\\]_include\\.cmake$")  # gtest_discover_tests
      string(APPEND lists " ${CMAKE_MATCH_1}_TESTS")
    endif()
  endforeach()
  if(lists STREQUAL "")
    return()
  endif()
  string(REPLACE "@home@" "\${home}" variables "${_SPACESHOOTER_HOME_VARIABLES}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/test_homes.cmake)
  file(WRITE ${script}
       "# Made by cmake/test_homes.cmake: the discovered tests get homes of their own.\n"
       "foreach(test IN LISTS${lists})\n"
       "  string(REGEX REPLACE \"[^A-Za-z0-9_.-]\" \"_\" folder \"\${test}\")\n"
       "  set(home \"${SPACESHOOTER_TEST_HOMES}/\${folder}\")\n"
       "  set_tests_properties(\"\${test}\" PROPERTIES FIXTURES_REQUIRED test-homes\n"
       "                       ENVIRONMENT_MODIFICATION \"${variables}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# Shared build helpers.

# Every .cpp below DIR, without the tests/ folders, goes into VAR.
function(orrelune_collect_sources VAR DIR)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${DIR}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/tests/")
  set(${VAR} ${found} PARENT_SCOPE)
endfunction()

# One test executable per area: the .cpp files of DIR/tests become NAME,
# linked to the libraries given after LIBS, each case a CTest test. With
# ORRELUNE_TEST_AREAS set, only the areas it lists are defined. With
# DISPLAY the cases open windows, and windows side by side take each other's
# focus and keys: with ORRELUNE_TEST_DISPLAYS each case asks ctest for a
# display of its own (scripts/test starts them and hands ctest their list),
# otherwise the cases of the one shared display run one at a time.
function(orrelune_add_test_area NAME DIR)
  cmake_parse_arguments(ARG "DISPLAY" "" "LIBS" ${ARGN})
  if(NOT ORRELUNE_TESTS)
    return()
  endif()
  if(ORRELUNE_TEST_AREAS AND NOT NAME IN_LIST ORRELUNE_TEST_AREAS)
    return()
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS ${DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${NAME} ${test_sources})
  target_link_libraries(${NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${NAME} PRIVATE ORRELUNE_TEST_DATA="${DIR}/tests/data")
  set_target_properties(${NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set_target_properties(${NAME} PROPERTIES BUILD_RPATH "${ORRELUNE_BIN_DIR}")
  set(properties "")
  if(ARG_DISPLAY AND ORRELUNE_TEST_DISPLAYS)
    target_sources(${NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/DisplaySlot.cpp)
    set(properties PROPERTIES RESOURCE_GROUPS displays:1)
  elseif(ARG_DISPLAY)
    set(properties PROPERTIES RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests ${properties})
endfunction()

# A test-only shared library linked into TEST_TARGET: a second binary with its
# own hidden template copies, bound like the behaviours library (-Bsymbolic),
# for tests that every binary sees the same type words and the same factory.
function(orrelune_add_test_probe NAME SOURCE TEST_TARGET)
  if(NOT ORRELUNE_TESTS OR NOT TARGET ${TEST_TARGET})
    return()
  endif()
  add_library(${NAME} SHARED ${SOURCE})
  target_link_libraries(${NAME} PRIVATE Bedrock)
  target_link_options(${NAME} PRIVATE -Wl,-Bsymbolic)
  set_target_properties(${NAME} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${TEST_TARGET} PRIVATE ${NAME})
endfunction()

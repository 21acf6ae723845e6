include(GoogleTest)

# sniper_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Each test is labelled with its program (ctest -L game_render_tests). Mesa reports every GL call that
# a context rejects (MESA_DEBUG=1): any such report fails the test.
function(sniper_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main sniper_warnings)
  target_compile_definitions(${name} PRIVATE SNIPER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # ENVIRONMENT is one list: its semicolons are escaped deep enough to survive gtest_discover_tests'
  # passes over the properties (with fewer backslashes only the first variable reached the tests).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy\\\\\\\\\\\\\\;SDL_VIDEODRIVER=offscreen\\\\\\\\\\\\\\;MESA_DEBUG=1"
               FAIL_REGULAR_EXPRESSION "Mesa: User error" LABELS ${name})
endfunction()

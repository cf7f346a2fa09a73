# tests.cmake: how the test programs are compiled. GoogleTest's header costs a test file
# about three seconds of CPU before its first line, and its macros at -O2 about as much again:
# the test programs' own code is compiled with -Og (the core and the player program they drive
# keep the build's optimisation), and the header is compiled once, into gtest_pch, whose
# precompiled form every test program reuses.
add_library(gtest_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/gtest_pch.cpp)
target_link_libraries(gtest_pch PRIVATE GTest::gtest)
target_compile_options(gtest_pch PRIVATE -Og)
target_precompile_headers(gtest_pch PRIVATE <gtest/gtest.h>)

# The test files of a program are compiled in batches of eight, as the core's are
# (dravnor_batches, src/sources.cmake): file-local names must be distinct within a program, and
# a test fixture in an anonymous namespace keeps its tests in that namespace too.
function(dravnor_test_program target)
  target_compile_options(${target} PRIVATE -Og)
  target_precompile_headers(${target} REUSE_FROM gtest_pch)
  dravnor_batches(${target})
endfunction()

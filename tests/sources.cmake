# The sources of the test programs, found by folder, for both builds that compile them: the
# main one (tests/CMakeLists.txt) and the sanitizer one (tests/sanitize/). A new file in one of
# these folders is picked up by both without a line anywhere.
set(DRAVNOR_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
# The headless keyboard, the fixtures, the frame check and the unit tests' main.
file(GLOB DRAVNOR_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${DRAVNOR_TESTS_DIR}/support/*.cpp)
# The unit tests of the rules and the drawing.
file(GLOB DRAVNOR_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${DRAVNOR_TESTS_DIR}/unit/*.cpp)
# The tests of whole games played by the player program (which lives with the castle tool).
file(GLOB DRAVNOR_AUTOPLAY_TEST_SOURCES CONFIGURE_DEPENDS ${DRAVNOR_TESTS_DIR}/autoplay/test_*.cpp)
include(${DRAVNOR_TESTS_DIR}/../tools/dravnor_castle/player/sources.cmake)

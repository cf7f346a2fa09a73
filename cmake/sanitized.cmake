# sanitized.cmake: the core built again with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/sanitize/ (kept from run to run): the fuzz targets of
# the file readers, the soak of the main loop, and the unit tests on the sanitized core
# (tests/sanitize/; their tests are registered in tests/CMakeLists.txt).
#
# Declared before everything else: Ninja starts ready steps in the order they are declared,
# and this build, about a third of the whole, then runs beside the main one instead of after it.
include(ExternalProject)
set(SANITIZE_DIR ${CMAKE_BINARY_DIR}/sanitize)
ExternalProject_Add(sanitized
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tests/sanitize
  BINARY_DIR ${SANITIZE_DIR}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${DRAVNOR_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVNOR_ROOT=${CMAKE_SOURCE_DIR}
             -DDRAVNOR_GENERATED=${CMAKE_BINARY_DIR}/generated -DDRAVNOR_WERROR=${DRAVNOR_WERROR}
             -DDRAVNOR_GAME_DIR=${GAME_DIR}
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  # Its configure and build output goes to log files in build/sanitized-prefix/, shown in the
  # build log only when a step fails.
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON)

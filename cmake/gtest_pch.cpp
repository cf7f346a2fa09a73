// The one source of gtest_pch (cmake/tests.cmake), the target that precompiles GoogleTest's header.

# The test binary: unit tests, end-to-end tests and their support code.
# Included before the libraries and programs it links (which it names before
# they are defined): Ninja starts the compiles in the order the targets are
# defined, and the test batches are the longest, best begun first.
#
# Test code is compiled without optimisation (-O0): it is compiled far more
# often than it runs. The product and the stand-ins it links keep their
# optimisation, and the end-to-end tests run the optimised executables.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB_RECURSE QN_TEST_SOURCES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp
     ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_executable(qn_tests ${QN_TEST_SOURCES})
target_compile_options(qn_tests PRIVATE -O0)
target_include_directories(qn_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
target_compile_definitions(qn_tests PRIVATE CPPHTTPLIB_OPENSSL_SUPPORT)
# Only the process runner knows where the executables and the tree's own files
# (the catalogues) are: the other files' compile commands stay the same in
# every checkout, so that a shared compiler cache serves them.
set_source_files_properties(tests/support/process.cpp PROPERTIES COMPILE_DEFINITIONS
                            "QN_BIN_DIR=\"${CMAKE_BINARY_DIR}/bin\";QN_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
target_link_libraries(qn_tests PRIVATE qn_plugin GTest::gtest GTest::gtest_main GTest::gmock
                      PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto util)
target_link_libraries(qn_tests PRIVATE qn_tool_sandbox qn_tool_host qn_tool_common)
qn_precompile(qn_tests <string> <vector> <map> <memory> <optional> <functional> <filesystem> <sstream>
              <regex> <thread> <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>)
qn_fast_link(qn_tests)
# Compiled in batches: each batch parses the test framework's templates and
# our headers once for several files. Helpers local to a file carry names of
# their own so that files share a batch; the process runner, with definitions
# of its own, is compiled alone.
if(QN_UNITY_TESTS)
  set_target_properties(qn_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QN_UNITY_BATCH_SIZE})
endif()

# The end-to-end tests run the built executables: they are built before the
# test binary is linked. (A target dependency would hold back the compiling of
# the test files until all three are linked, the end of the build.)
foreach(exe qn-cli qn-sandbox zefracloud)
  set_property(TARGET qn_tests APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${exe}>)
endforeach()
gtest_discover_tests(qn_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# Libraries that tests load into qn-cli with LD_PRELOAD: a file system
# without locks, and a path swapped between a check and the open. Built
# without the sanitizers: each only replaces a call or two.
foreach(shim no_flock swap_on_open)
  add_library(qn_${shim} MODULE tests/shims/${shim}.cpp)
  set_target_properties(qn_${shim} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_compile_options(qn_${shim} PRIVATE -fno-sanitize=all)
  target_link_options(qn_${shim} PRIVATE -fno-sanitize=all)
  target_link_libraries(qn_${shim} PRIVATE ${CMAKE_DL_LIBS})
  set_property(TARGET qn_tests APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:qn_${shim}>)
endforeach()

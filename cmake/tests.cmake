# The test binary: unit tests, end-to-end tests and their support code.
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
foreach(tool common sandbox host)
  if(TARGET qn_tool_${tool})
    target_link_libraries(qn_tests PRIVATE qn_tool_${tool})
  endif()
endforeach()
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

# The end-to-end tests run the built executables.
add_dependencies(qn_tests qn-cli)
foreach(exe qn-sandbox zefracloud)
  if(TARGET ${exe})
    add_dependencies(qn_tests ${exe})
  endif()
endforeach()
gtest_discover_tests(qn_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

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
# The tests that read the tree's own files (the catalogues) learn where it is;
# a definition for a few files keeps the others' compile commands the same in
# every checkout, so that a shared compiler cache serves them.
set_source_files_properties(tests/e2e/locale_test.cpp tests/unit/plugin/i18n/catalogue_consistency_test.cpp
                            PROPERTIES COMPILE_DEFINITIONS "QN_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"")
# Only the process runner needs to know where the executables are.
set_source_files_properties(tests/support/process.cpp PROPERTIES
                            COMPILE_DEFINITIONS "QN_BIN_DIR=\"${CMAKE_BINARY_DIR}/bin\"")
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

# The end-to-end tests run the built executables.
add_dependencies(qn_tests qn-cli)
foreach(exe qn-sandbox zefracloud)
  if(TARGET ${exe})
    add_dependencies(qn_tests ${exe})
  endif()
endforeach()
gtest_discover_tests(qn_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

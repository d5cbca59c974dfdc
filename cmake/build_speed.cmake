# What keeps the build fast: precompiled headers, a fast linker where one is
# installed, and a compiler cache that can serve precompiled headers.

# Precompiles the given headers for `target` (with QN_PRECOMPILED_HEADERS on).
# Only libraries' headers belong here: they change with a package update,
# not with our code, so the precompiled header is rebuilt almost never.
function(qn_precompile target)
  if(QN_PRECOMPILED_HEADERS AND ARGN)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# Links `target` with lld or gold when the compiler driver can use one: the
# test binary carries much debug information, and bfd is slow to write it.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QN_HAS_LLD)
if(NOT QN_HAS_LLD)
  check_linker_flag(CXX -fuse-ld=gold QN_HAS_GOLD)
endif()
function(qn_fast_link target)
  if(QN_HAS_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  elseif(QN_HAS_GOLD)
    target_link_options(${target} PRIVATE -fuse-ld=gold)
  endif()
endfunction()

# ccache serves precompiled headers only when told that their time stamps and
# predefined macros may be ignored; without that it compiles every file again.
foreach(lang CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$" AND QN_PRECOMPILED_HEADERS)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# Debug information at level 1 (functions and line tables: backtraces and
# profiles keep their names and lines, local variables are not described)
# takes a quarter to a third less compile time than full debug information.
# Build with -DQN_FULL_DEBUG_INFO=ON to step through locals in a debugger.
option(QN_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(NOT QN_FULL_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

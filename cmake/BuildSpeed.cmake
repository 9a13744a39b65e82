# Two things that make building the tests faster and change nothing they build.
#
# ccache, where it is installed, keeps the result of every compilation: a build
# folder made anew, or the other of the two test builds after a change, compiles
# only what differs. ZORVANE_CCACHE=OFF builds without it.
option(ZORVANE_CCACHE "Compile through ccache when it is installed" ON)
if(ZORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZORVANE_CCACHE_PROGRAM ccache)
  if(ZORVANE_CCACHE_PROGRAM)
    # The precompiled header is taken from the cache too: its time stamps and the
    # macros defined around it do not make a compilation another. Paths inside the
    # build folder are hashed relative to it, and its own path not at all, so that
    # a build folder elsewhere (or made anew) finds the same compilations.
    set(ZORVANE_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_BINARY_DIR} CCACHE_NOHASHDIR=1
        ${ZORVANE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${ZORVANE_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZORVANE_COMPILER_LAUNCHER})
  endif()
endif()

# The test programs share one precompiled header of GoogleTest and the standard
# headers they use most: GoogleTest alone is most of the time a test file takes
# to compile. Called once every test program has been defined.
#
# Not where GCC 12 optimises: with a precompiled <string> it no longer keeps its
# warnings about the standard headers' own code to itself, and string
# concatenations in the tests come out as false alarms (-Warray-bounds,
# -Wstringop-overflow) that the same files compiled without it do not show. The
# build without optimisation (the sanitizer build) has none of them.
option(ZORVANE_TEST_PCH "Compile the tests with one shared precompiled header" ON)
function(zorvane_share_test_header)
  if(NOT ZORVANE_TEST_PCH)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND
     NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/test_pch.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled header of the test programs is made with this file.\n")
  add_library(zorvane_test_pch OBJECT ${anchor})
  target_link_libraries(zorvane_test_pch PRIVATE GTest::gtest)
  target_precompile_headers(zorvane_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <chrono> <cmath> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <sstream> <string> <string_view> <vector>)

  # Every program and library that compiles against GoogleTest.
  set(folders ${PROJECT_SOURCE_DIR})
  set(users)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target STREQUAL zorvane_test_pch)
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      if(links MATCHES "GTest::")
        list(APPEND users ${target})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
  endwhile()
  foreach(target IN LISTS users)
    target_precompile_headers(${target} REUSE_FROM zorvane_test_pch)
  endforeach()
endfunction()

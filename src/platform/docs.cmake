# Files shipped with the program, found beside the executable.
target_sources(zorvane_platform PRIVATE program_files.cpp)
if(ZORVANE_TESTS)
  target_sources(platform_tests PRIVATE program_files_test.cpp)
endif()

# The printer through the print spooler, and safe file writing.
target_sources(zorvane_platform PRIVATE cups_printer.cpp file_writer.cpp)

# The spooler's client library is loaded when the printer is first used (see
# cups_printer.cpp); only its headers are needed to build, and dlopen to load it.
# Tests that talk to a spooler themselves link the library (zorvane_cups_client).
add_library(zorvane_cups INTERFACE)
add_library(zorvane_cups_client INTERFACE)
target_link_libraries(zorvane_cups_client INTERFACE zorvane_cups)
pkg_check_modules(CUPS QUIET cups)
if(CUPS_FOUND)
  target_include_directories(zorvane_cups INTERFACE ${CUPS_INCLUDE_DIRS})
  target_link_libraries(zorvane_cups_client INTERFACE ${CUPS_LINK_LIBRARIES})
else()
  # libcups ships no pkg-config file on every system; its own config tool always
  # knows the flags.
  find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
  target_include_directories(zorvane_cups INTERFACE ${CUPS_INCLUDE_DIR})
  find_program(CUPS_CONFIG cups-config REQUIRED)
  execute_process(COMMAND ${CUPS_CONFIG} --libs OUTPUT_VARIABLE CUPS_LIBS
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(CUPS_LIBS UNIX_COMMAND "${CUPS_LIBS}")
  target_link_libraries(zorvane_cups_client INTERFACE ${CUPS_LIBS})
endif()
target_link_libraries(zorvane_platform PRIVATE zorvane_cups ${CMAKE_DL_LIBS})

if(ZORVANE_TESTS)
  add_executable(printer_tests file_writer_test.cpp cups_printer_test.cpp)
  target_link_libraries(printer_tests PRIVATE zorvane_platform zorvane_file_test_support
                        GTest::gtest_main)
  gtest_discover_tests(printer_tests)
endif()

# The terminal backend: code page 437, the key decoder, the diff renderer (all
# pure), and the POSIX layer that owns the terminal device.
target_sources(zorvane_platform PRIVATE
  cp437.cpp
  key_decoder.cpp
  renderer.cpp
  posix_terminal.cpp
  terminal_console.cpp
)

if(ZORVANE_TESTS)
  add_executable(terminal_tests
    cp437_test.cpp
    key_decoder_test.cpp
    renderer_test.cpp
    terminal_console_test.cpp
  )
  target_link_libraries(terminal_tests PRIVATE zorvane_platform GTest::gtest_main)
  gtest_discover_tests(terminal_tests)
endif()

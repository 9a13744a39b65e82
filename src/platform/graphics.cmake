# The graphics layer: the display list and its rasteriser with the 8 x 8 font (pure),
# the image encoders (sixel of our own, kitty through libpng), the character
# rendering, the detection of what the terminal can show, and the graphics screen on
# the terminal.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

add_library(zorvane_raster STATIC
  display_list.cpp
  framebuffer.cpp
  font8x8.cpp
)
target_include_directories(zorvane_raster PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_library(zorvane_character_plot STATIC text_plot.cpp graphics_detect.cpp)
target_link_libraries(zorvane_character_plot PUBLIC zorvane_raster)

target_sources(zorvane_platform PRIVATE
  sixel.cpp
  kitty.cpp
  terminal_graphics.cpp
)
target_link_libraries(zorvane_platform PUBLIC zorvane_raster zorvane_character_plot PkgConfig::PNG)

if(ZORVANE_TESTS)
  pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
  find_package(Threads REQUIRED)
  add_executable(graphics_tests
    framebuffer_test.cpp
    sixel_test.cpp
    kitty_test.cpp
    text_plot_test.cpp
    graphics_detect_test.cpp
    terminal_graphics_test.cpp
  )
  target_link_libraries(graphics_tests PRIVATE
    zorvane_platform PkgConfig::SIXEL Threads::Threads GTest::gtest_main)
  gtest_discover_tests(graphics_tests)
endif()

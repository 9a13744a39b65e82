# The terminal backend: raw mode, key decoding, the diff renderer.
target_sources(zorvane_platform PRIVATE terminal_console.cpp)

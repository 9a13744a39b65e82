// The kitty graphics protocol: a framebuffer as a one-bit PNG, sent in chunks of
// base64 of at most 4096 bytes, the cursor left where it was so nothing scrolls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace platform::graphics {

// Memory handed out again once given back, never returned to the system while
// the holder lives: the same allocations picture after picture find memory that
// is already mapped, and no graph pays page faults for it.
class KeptMemory {
 public:
  KeptMemory() = default;
  KeptMemory(const KeptMemory&) = delete;
  KeptMemory& operator=(const KeptMemory&) = delete;
  ~KeptMemory();

  // Null when the system has no memory left.
  void* allocate(std::size_t size);
  void release(void* block);

 private:
  struct Block {
    void* memory;
    std::size_t size;
    bool inUse;
  };
  std::vector<Block> blocks_;
};

// Writes framebuffers as one-bit greyscale PNGs (set pixels white, the rest
// black), keeping its buffers and libpng's and zlib's working memory from one
// picture to the next.
class PngEncoder {
 public:
  // The PNG, valid until the next call. `zoom`: the framebuffer is a picture
  // zoomed so, each row repeated zoom times.
  std::string_view encode(const Framebuffer& fb, int zoom = 1);

 private:
  KeptMemory memory_;
  std::string out_;
};

// A one-bit greyscale PNG of the framebuffer: set pixels white, the rest black.
std::string EncodePng(const Framebuffer& fb, int zoom = 1);

std::string Base64(std::string_view bytes);

// The escape sequences that show a PNG at the cursor: the first chunk carries the
// keys (transmit and show, PNG, no replies, cursor not moved), every chunk but the
// last says more follows.
std::vector<std::string> KittyImageChunks(std::string_view png);

// Takes every image off the screen.
std::string KittyDeleteImages();

}  // namespace platform::graphics

// The kitty graphics protocol: a framebuffer as a one-bit PNG, sent in chunks of
// base64 of at most 4096 bytes, the cursor left where it was so nothing scrolls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"

namespace platform {

// A one-bit greyscale PNG of the framebuffer: set pixels white, the rest black.
std::string EncodePng(const Framebuffer& fb);

std::string Base64(std::string_view bytes);

// The escape sequences that show a PNG at the cursor: the first chunk carries the
// keys (transmit and show, PNG, no replies, cursor not moved), every chunk but the
// last says more follows.
std::vector<std::string> KittyImageChunks(std::string_view png);

// Takes every image off the screen.
std::string KittyDeleteImages();

}  // namespace platform

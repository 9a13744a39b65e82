// DEC sixel output of a framebuffer in two colours: register 0 black for the
// background (painted, so that white lines also show on a light terminal) and
// register 1 white for the drawing, with raster attributes and run-length counts.
// Pure.
#pragma once

#include <string>

#include "platform/graphics/framebuffer.h"

namespace platform::graphics {

std::string EncodeSixel(const Framebuffer& fb);

}  // namespace platform::graphics

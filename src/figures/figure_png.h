// A picture as an 8-bit RGB PNG, its rows compressed in bands at once on several
// cores: each band a raw deflate stream of its own, ended on a byte boundary and
// joined to the next, as one zlib stream with the checksum of the whole. libpng
// writes the file's chunks; zlib compresses. Pure (threads, no I/O).
#pragma once

#include <string>

namespace figures {

// The bands of rows that a picture of `height` rows is drawn and compressed in at
// once: one for each 64 rows, below which a band is not worth a thread of its
// own, at least one and no more than the cores or 4.
int PictureBands(int height);

// The pixels as cairo keeps a picture without alpha: one 32-bit word each, x R G
// B from the high byte, `stride` bytes a row. `bands` 0 takes PictureBands'.
// The PNG, or empty with `error` set.
std::string RgbPng(const unsigned char* pixels, int width, int height, int stride, std::string& error,
                   int bands = 0);

}  // namespace figures

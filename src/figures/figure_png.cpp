#include "figures/figure_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace figures {

namespace {

struct Compressed {
  std::string bytes;
  uLong adler = 1;
  uLong length = 0;  // uncompressed
  bool failed = false;
};

// Rows `first` to `last` as PNG scanlines (a filter byte of 0, then R G B),
// deflated at zlib's fastest level without filter: on these figures faster and
// smaller than the Up filter with the run-length strategy, and a fifth of the
// time of libpng's adaptive filters at the default level, for a file a third
// larger. All but the last band end with a sync flush, which leaves the stream
// open and on a byte boundary for the next band's.
void CompressBand(const unsigned char* pixels, int width, int stride, int first, int last, bool final,
                  Compressed& out) {
  const std::size_t lineLength = 1 + 3 * static_cast<std::size_t>(width);
  std::vector<unsigned char> lines(lineLength * static_cast<std::size_t>(last - first));
  unsigned char* to = lines.data();
  for (int y = first; y < last; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    *to++ = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = row[x];
      *to++ = static_cast<unsigned char>(p >> 16);
      *to++ = static_cast<unsigned char>(p >> 8);
      *to++ = static_cast<unsigned char>(p);
    }
  }
  out.length = static_cast<uLong>(lines.size());
  out.adler = adler32(1, lines.data(), static_cast<uInt>(lines.size()));
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    out.failed = true;
    return;
  }
  out.bytes.resize(deflateBound(&z, static_cast<uLong>(lines.size())) + 16);
  z.next_in = lines.data();
  z.avail_in = static_cast<uInt>(lines.size());
  z.next_out = reinterpret_cast<Bytef*>(out.bytes.data());
  z.avail_out = static_cast<uInt>(out.bytes.size());
  const int status = deflate(&z, final ? Z_FINISH : Z_SYNC_FLUSH);
  out.failed = final ? status != Z_STREAM_END : status != Z_OK || z.avail_in != 0;
  out.bytes.resize(z.total_out);
  deflateEnd(&z);
}

}  // namespace

int PictureBands(int height) {
  constexpr int kLeastRowsABand = 64;
  constexpr int kMostBands = 4;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(height / kLeastRowsABand, 1, std::min(cores, kMostBands));
}

std::string RgbPng(const unsigned char* pixels, int width, int height, int stride, std::string& error, int bands) {
  if (bands <= 0) bands = PictureBands(height);
  bands = std::clamp(bands, 1, std::max(1, height));
  std::vector<Compressed> parts(static_cast<std::size_t>(bands));
  {
    std::vector<std::jthread> workers;
    for (int b = 0; b < bands; ++b) {
      const int first = height * b / bands;
      const int last = height * (b + 1) / bands;
      Compressed& part = parts[static_cast<std::size_t>(b)];
      const bool final = b == bands - 1;
      if (final) {
        CompressBand(pixels, width, stride, first, last, final, part);
      } else {
        workers.emplace_back([=, &part] { CompressBand(pixels, width, stride, first, last, final, part); });
      }
    }
  }
  // The zlib stream: its header (deflate, 32 KB window, fastest level), the
  // bands, and the Adler-32 of all the scanlines, most significant byte first.
  std::string stream = "\x78\x01";
  uLong adler = 1;
  for (const Compressed& part : parts) {
    if (part.failed) {
      error = "zlib: the picture cannot be compressed";
      return {};
    }
    stream += part.bytes;
    adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.length));
  }
  for (int shift = 24; shift >= 0; shift -= 8) stream += static_cast<char>((adler >> shift) & 0xFF);

  std::string png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = writer == nullptr ? nullptr : png_create_info_struct(writer);
  if (info == nullptr || setjmp(png_jmpbuf(writer))) {
    png_destroy_write_struct(&writer, &info);
    error = "libpng: the PNG cannot be made";
    return {};
  }
  png_set_write_fn(
      writer, &png,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer, info);
  // The image data ready made: libpng only frames it as chunks with their CRCs.
  constexpr std::size_t kChunk = 1 << 20;
  for (std::size_t at = 0; at < stream.size(); at += kChunk) {
    png_write_chunk(writer, reinterpret_cast<png_const_bytep>("IDAT"),
                    reinterpret_cast<png_const_bytep>(stream.data() + at), std::min(kChunk, stream.size() - at));
  }
  png_write_chunk(writer, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  png_destroy_write_struct(&writer, &info);
  return png;
}

}  // namespace figures

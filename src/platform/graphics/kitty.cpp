#include "platform/graphics/kitty.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace platform::graphics {

namespace {

constexpr std::size_t kChunkBytes = 4096;
// zlib's working memory for a graph: a 4 KB window and a small hash table, 32 KB
// in all instead of the default 256 KB, that a first graph would pay in page
// faults. A graph's matches are near (the row above, the same text nearby): on
// the program's graphs this compresses slightly better than the defaults, and as
// fast (measured with bench/graph_output_bench).
constexpr int kWindowBits = 12;
constexpr int kMemoryLevel = 5;

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

png_voidp AllocateKept(png_structp png, png_alloc_size_t size) {
  return static_cast<KeptMemory*>(png_get_mem_ptr(png))->allocate(size);
}

void ReleaseKept(png_structp png, png_voidp block) {
  static_cast<KeptMemory*>(png_get_mem_ptr(png))->release(block);
}

// libpng reports errors by a long jump back here; this frame holds no object that
// the jump could skip the destruction of.
// The framebuffer's rows are the PNG's rows: one bit a pixel, leftmost first. A
// zoomed picture repeats every row zoom times: through the Up filter each repeat
// is a row of zeros, which zlib's run-length strategy takes, with the runs that
// the zoom lengthened, at a fraction of the default's time (measured with
// bench/graph_output_bench: for 2x, 0.36 ms and 3.8 KB against 1.1 ms and 2.9 KB).
// Filtering each row on its own choice costs more than it saves here.
bool WritePng(png_structp png, png_infop info, const Framebuffer& fb, int zoom) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_window_bits(png, kWindowBits);
  png_set_compression_mem_level(png, kMemoryLevel);
  if (zoom > 1) {
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(fb.width()), static_cast<png_uint_32>(fb.height()), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < fb.height(); ++y) png_write_row(png, fb.row(y));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

KeptMemory::~KeptMemory() {
  for (const Block& block : blocks_) std::free(block.memory);
}

void* KeptMemory::allocate(std::size_t size) {
  // The smallest free block that holds the request; libpng and zlib ask for the
  // same sizes every picture, so after the first one the fit is exact.
  Block* best = nullptr;
  for (Block& block : blocks_)
    if (!block.inUse && block.size >= size && (best == nullptr || block.size < best->size)) best = &block;
  if (best == nullptr) {
    void* memory = std::malloc(std::max<std::size_t>(size, 1));
    if (memory == nullptr) return nullptr;
    blocks_.push_back({memory, size, false});
    best = &blocks_.back();
  }
  best->inUse = true;
  return best->memory;
}

void KeptMemory::release(void* memory) {
  for (Block& block : blocks_)
    if (block.memory == memory) block.inUse = false;
}

std::string_view PngEncoder::encode(const Framebuffer& fb, int zoom) {
  out_.clear();
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                              &memory_, AllocateKept, ReleaseKept);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out_, AppendToString, NoFlush);
    written = WritePng(png, info, fb, zoom);
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("libpng could not write the graph's image");
  return out_;
}

std::string EncodePng(const Framebuffer& fb, int zoom) {
  PngEncoder encoder;
  return std::string(encoder.encode(fb, zoom));
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<std::string> KittyImageChunks(std::string_view png) {
  const std::string data = Base64(png);
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < data.size() || chunks.empty(); at += kChunkBytes) {
    const bool last = at + kChunkBytes >= data.size();
    std::string chunk = "\x1b_G";
    if (at == 0) chunk += "a=T,f=100,q=2,C=1,";
    chunk += last ? "m=0;" : "m=1;";
    chunk.append(data, at, kChunkBytes);
    chunk += "\x1b\\";
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

std::string KittyDeleteImages() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

}  // namespace platform::graphics

// Any bytes a terminal may send, in any pieces and at any pace: the decoder hands
// out whole keys only (an extended key is always 0 and a scan code the program
// knows), holds no more than one unfinished sequence, has settled everything once
// 50 ms passed without a byte, and gives the same keys however the bytes were cut
// into reads that arrived at the same moment.
//
// Input: the first byte chooses UTF-8 or Latin-1; then steps of a header byte and
// data. Header: the low 4 bits are the number of bytes fed (none: only time
// passes), the high 4 bits the milliseconds passed before the step, divided by 8.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/key_decoder.h"

namespace {

using Millis = platform::console::KeyDecoder::Millis;

bool IsKnownScanCode(std::uint8_t code) {
  namespace scan = platform::console::scan;
  if (code >= scan::kF1 && code <= scan::kF10) return true;
  // 3: Ctrl-@, which has no character on a PC keyboard either.
  if (code == 3) return true;
  for (std::uint8_t known : {scan::kHome, scan::kUp, scan::kPgUp, scan::kLeft, scan::kRight, scan::kEnd,
                             scan::kDown, scan::kPgDn, scan::kIns, scan::kDel}) {
    if (code == known) return true;
  }
  return false;
}

// Takes every key decoded so far; a 0 must come with its scan code in the same
// batch, because the program reads the two one after the other.
void TakeAll(platform::console::KeyDecoder& d, std::vector<std::uint8_t>& keys) {
  bool expectScan = false;
  while (d.hasKey()) {
    const std::uint8_t key = d.takeKey();
    if (expectScan && !IsKnownScanCode(key)) std::abort();
    expectScan = !expectScan && key == 0;
    keys.push_back(key);
  }
  if (expectScan) std::abort();  // half a key
}

struct Step {
  Millis at;
  std::string_view bytes;  // empty: only time passes
};

// Runs the steps; with `byteByByte` every read is cut into single bytes that all
// arrive at the step's time.
std::vector<std::uint8_t> Run(bool utf8, const std::vector<Step>& steps, bool byteByByte) {
  platform::console::KeyDecoder d(utf8);
  std::vector<std::uint8_t> keys;
  Millis last{0};
  for (const Step& s : steps) {
    if (s.bytes.empty()) {
      d.idle(s.at);
    } else if (byteByByte) {
      for (std::size_t i = 0; i < s.bytes.size(); ++i) d.feed(s.bytes.substr(i, 1), s.at);
    } else {
      d.feed(s.bytes, s.at);
    }
    TakeAll(d, keys);
    // One unfinished sequence at most, and never longer than the longest one.
    if (d.pendingBytes() > 32) std::abort();
    const auto settle = d.settleIn(s.at);
    if (settle.has_value() != (d.pendingBytes() > 0)) std::abort();
    if (settle && (settle->count() < 0 || *settle > platform::console::KeyDecoder::kEscapeWait)) std::abort();
    last = s.at;
  }
  // Silence settles whatever is left.
  d.idle(last + platform::console::KeyDecoder::kEscapeWait);
  TakeAll(d, keys);
  if (d.pendingBytes() != 0 || d.settleIn(last + platform::console::KeyDecoder::kEscapeWait)) std::abort();
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  std::vector<Step> steps;
  Millis now{0};
  std::size_t i = 1;
  while (i < size) {
    const std::uint8_t header = data[i++];
    now += Millis{(header >> 4) * 8};
    const std::size_t count = std::min<std::size_t>(header & 0x0F, size - i);
    steps.push_back({now, std::string_view(reinterpret_cast<const char*>(data + i), count)});
    i += count;
  }
  const std::vector<std::uint8_t> whole = Run(utf8, steps, false);
  const std::vector<std::uint8_t> pieces = Run(utf8, steps, true);
  if (whole != pieces) std::abort();
  return 0;
}

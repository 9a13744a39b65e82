// Any documentation file paged with any keys: the viewer returns once ESC is
// pressed, writes nothing outside its page and status line, leaves the file
// closed, and keeps the screen's window inside the screen.
//
// Input: byte 0 chooses the file (bit 0: the circuit file) and the text mode
// (bit 1: monochrome); bytes 1-2 are the start line; byte 3 the number of keys
// that follow; the rest is the file. Two ESCs end the keys.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/doc_viewer.h"
#include "fuzz_folder.h"
#include "support/scripted_console.h"
#include "support/test_context.h"

namespace {

const std::string& Folder() {
  static const support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
  return folder.path();
}

int OpenDescriptors() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) std::abort();
  int count = 0;
  while (::readdir(dir) != nullptr) ++count;
  ::closedir(dir);
  return count;
}

// The page is columns 2 to 79 of rows 2 to 24, the status line rows 24 and 25.
bool InPageOrStatusLine(int col, int row) { return row >= 24 || (row >= 2 && col >= 2 && col <= 79); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const bool circuitFile = (data[0] & 1) != 0;
  const bool mono = (data[0] & 2) != 0;
  std::int16_t startLine;
  std::memcpy(&startLine, data + 1, sizeof startLine);
  const std::size_t keyCount = std::min<std::size_t>(data[3], size - 4);
  const std::string_view keys(reinterpret_cast<const char*>(data + 4), keyCount);
  const std::size_t fileStart = 4 + keyCount;

  // Only one of the two files exists, so that the other one is not found.
  const std::string general = Folder() + "/" + std::string(core::kGeneralDocument);
  const std::string circuit = Folder() + "/" + std::string(core::kCircuitDocument);
  std::remove(general.c_str());
  std::remove(circuit.c_str());
  const bool present = (data[0] & 4) == 0;
  if (present) {
    std::FILE* f = std::fopen(circuitFile ? circuit.c_str() : general.c_str(), "wb");
    if (f == nullptr) std::abort();
    const std::size_t length = size - fileStart;
    if (length > 0 && std::fwrite(data + fileStart, 1, length, f) != length) std::abort();
    std::fclose(f);
  }

  support_testing::TestContext t(mono ? platform::console::kMonoTextMode : platform::console::kColourTextMode);
  platform::console::Screen& screen = t.console.screen();
  // A screen full of marks, the caller's window over the page.
  screen.setWindow(1, 1, 80, 25);
  for (int i = 0; i < 80 * 25 - 1; ++i) t.console.write("#");
  screen.setWindow(2, 2, 79, 24);
  const platform::console::Screen before = screen;
  const int descriptors = OpenDescriptors();

  t.console.type(keys);
  t.console.type("\x1b\x1b");
  try {
    core::ViewDocumentation(t.ctx, startLine, circuitFile, {Folder()});
  } catch (const support_testing::ScriptEnded&) {
    std::abort();  // still paging after ESC
  }

  if (OpenDescriptors() != descriptors) std::abort();  // the file stayed open
  for (int row = 1; row <= platform::console::Screen::kRows; ++row) {
    for (int col = 1; col <= platform::console::Screen::kColumns; ++col) {
      if (!InPageOrStatusLine(col, row) && !(screen.cell(col, row) == before.cell(col, row))) std::abort();
    }
  }
  const platform::console::Rect& w = screen.window();
  if (w.left < 1 || w.top < 1 || w.right > 80 || w.bottom > 25 || w.left > w.right || w.top > w.bottom) {
    std::abort();
  }
  return 0;
}

// Any file read line by line, as the documentation viewer and the loader read
// them: lines never exceed their capacity, no line end or Ctrl-Z gets into a
// line, and reading always reaches the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "platform/files/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
  static const std::string path = folder.path() + "/input.txt";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  for (std::size_t capacity : {std::size_t{80}, std::size_t{255}}) {
    platform::files::TextReader reader;
    if (!reader.open(path)) std::abort();
    std::size_t lines = 0;
    while (!reader.eof()) {
      const std::string line = reader.readLine(capacity);
      if (line.size() > capacity) std::abort();
      if (line.find_first_of("\r\n\x1a") != std::string::npos) std::abort();
      if (++lines > size + 1) std::abort();  // every line consumes at least one byte
    }
    if (!reader.readLine(capacity).empty()) std::abort();
  }
  return 0;
}

#include "core/doc_viewer.h"

#include "core/console_routines.h"
#include "core/file_name.h"
#include "platform/files/program_files.h"
#include "platform/files/text_file.h"

namespace core {

namespace {

constexpr std::size_t kLineCapacity = 255;
constexpr int kGeneralPageLines = 20;
constexpr int kCircuitPageLines = 25;

void ShowNotFound(Context& ctx) {
  ShowStatusLine(ctx);
  ctx.console.writeLine("          **** DOCUMENTATION FILE NOT FOUND **** Press any key ****");
  ctx.console.readKey();
  HideStatusLine(ctx);
}

void SkipLines(platform::files::TextReader& file, int count) {
  for (int i = 0; i < count && !file.eof(); ++i) file.readLine(0);
}

// One page: an empty first row, the lines skipped before it (the circuit's
// section), then the page's lines; where the file ends, the rest of the page is
// written empty.
void WritePage(Context& ctx, platform::files::TextReader& file, int skip, int lines) {
  OpenWindow(ctx, 2, 2, 77, 22, 7, 1);
  ctx.console.lineEnd();
  SkipLines(file, skip);
  for (int i = 0; i < lines; ++i) {
    ctx.console.writeLine(file.eof() ? std::string() : file.readLine(kLineCapacity));
  }
}

}  // namespace

std::vector<std::string> DocumentFolders() { return platform::files::DocumentationFolders(); }

std::string FindDocument(Context& ctx, std::string_view name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (folder.empty()) {
      if (core::FileExists(ctx, name)) return std::string(name);
      continue;
    }
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    if (platform::files::CanOpenForReading(path)) return path;
  }
  return {};
}

void ViewDocumentation(Context& ctx, std::int16_t startLine, bool circuitFile) {
  ViewDocumentation(ctx, startLine, circuitFile, DocumentFolders());
}

void ViewDocumentation(Context& ctx, std::int16_t startLine, bool circuitFile,
                       const std::vector<std::string>& folders) {
  const std::string_view name = circuitFile ? kCircuitDocument : kGeneralDocument;
  const std::string path = FindDocument(ctx, name, folders);
  platform::files::TextReader file;
  // A file that vanishes between the probe and the opening is not found either.
  if (path.empty() || !file.open(path)) {
    ShowNotFound(ctx);
    return;
  }
  ctx.console.screen().clearWindow();

  const int pageLines = circuitFile ? kCircuitPageLines : kGeneralPageLines;
  bool firstPage = true;
  for (;;) {
    // The end of the file, a Ctrl-Z, or a read error: the light status line stays.
    if (file.eof()) {
      ShowStatusLine(ctx);
      return;
    }
    WritePage(ctx, file, firstPage && circuitFile ? startLine : 0, pageLines);
    firstPage = false;
    if (WaitPageKey(ctx) == platform::console::kEsc) {
      ctx.console.screen().clearWindow();
      return;
    }
  }
}

}  // namespace core

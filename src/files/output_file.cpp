#include "files/output_file.h"

#include "core/file_name.h"

namespace files {

bool OutputFile::open(const std::string& name) {
  error_.clear();
  printed_.clear();
  toPrinter_ = core::IsPrinterName(name);
  if (toPrinter_) {
    if (!printer_.ready()) {
      error_ = "no printer is available";
      return false;
    }
  } else if (!file_.open(core::NameOnDisk(name))) {
    error_ = file_.error().message;
    return false;
  }
  open_ = true;
  return true;
}

void OutputFile::write(std::string_view text) {
  if (!open_) return;
  if (toPrinter_) {
    printed_ += text;
  } else {
    file_.write(text);
  }
}

bool OutputFile::close() {
  if (!open_) return error_.empty();
  open_ = false;
  if (toPrinter_) {
    // Nothing to print is no job at all: the printer wastes no sheet.
    if (printed_.empty() || printer_.print(printed_)) return true;
    error_ = printer_.error().message;
    return false;
  }
  if (file_.commit()) return true;
  error_ = file_.error().message;
  return false;
}

std::string FailureLine(const OutputFile& output) {
  return std::string(output.toPrinter() ? "   **** NOT PRINTED: " : "   **** FILE NOT WRITTEN: ") +
         output.error() + " ****";
}

}  // namespace files

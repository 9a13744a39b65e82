// Where a command's text goes when it opens a file name: a file on the disk,
// replaced only once the new text is complete, or the printer for "lpt1", which
// gets the whole text as one print job when the output is closed.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file_writer.h"
#include "platform/printer/printer.h"

namespace files {

class OutputFile {
 public:
  explicit OutputFile(platform::printer::Printer& printer) : printer_(printer) {}

  // False, with error(), when the file cannot be created or no printer is
  // available; nothing is written then.
  bool open(const std::string& name);
  void write(std::string_view text);
  // Completes the file or sends the print job. False, with error(), when that
  // fails; an old file of the name is then untouched.
  bool close();

  bool toPrinter() const { return toPrinter_; }
  // What went wrong, in a few words for the screen.
  const std::string& error() const { return error_; }

 private:
  platform::printer::Printer& printer_;
  platform::files::FileWriter file_;
  bool toPrinter_ = false;
  bool open_ = false;
  std::string printed_;
  std::string error_;
};

// The one line the user sees when the output failed: "   **** FILE NOT WRITTEN: "
// or "   **** NOT PRINTED: ", the reason, " ****".
std::string FailureLine(const OutputFile& output);

}  // namespace files

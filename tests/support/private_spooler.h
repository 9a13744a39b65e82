// A print spooler (cupsd) of the test's own: its configuration, spool and socket in
// a fresh folder, reached by the client library through CUPS_SERVER, so that a test
// prints through the real spooler without touching the machine's printers. A queue
// prints into a file whose bytes the test then checks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace support_testing {

class PrivateSpooler {
 public:
  // Starts the spooler; check started() and, if not, whyNot().
  PrivateSpooler();
  PrivateSpooler(const PrivateSpooler&) = delete;
  PrivateSpooler& operator=(const PrivateSpooler&) = delete;
  ~PrivateSpooler();

  bool started() const { return pid_ > 0; }
  const std::string& whyNot() const { return whyNot_; }

  // Adds an enabled queue, made the default, whose device is the file `output`
  // inside the folder and whose driver passes plain text through unchanged.
  bool addFileQueue(const std::string& name);
  // The file the queue prints into.
  std::string outputPath(const std::string& queue) const {
    return folder_ + "/out/" + queue + ".txt";
  }

  // Waits until the queue's file holds at least `size` bytes, then returns its
  // bytes; what is there at the deadline otherwise.
  std::string waitForOutput(const std::string& queue, std::size_t size,
                            std::chrono::milliseconds deadline) const;

 private:
  bool writeConfiguration();
  bool waitForSocket(std::chrono::milliseconds deadline);
  bool runTool(const std::string& program, const std::vector<std::string>& args);
  void stop();

  std::unique_ptr<TempFolder> temp_;  // removed after the spooler has stopped
  std::string folder_;
  std::string socket_;
  std::string whyNot_;
  pid_t pid_ = -1;
};

}  // namespace support_testing

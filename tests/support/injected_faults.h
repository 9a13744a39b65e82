// Faults put into the file layer's system calls, as a disk or the system would
// give them: a call interrupted by a signal (EINTR), an I/O error, a full disk, a
// write cut short. One plan at a time; the real calls come back when it goes.
#pragma once

#include <cstddef>

#include "platform/files/system_calls.h"

namespace support_testing {

class InjectedFaults {
 public:
  enum class Call { kOpen, kRead, kWrite, kFsync, kClose, kRename, kLinkat, kCount };

  InjectedFaults();
  ~InjectedFaults();
  InjectedFaults(const InjectedFaults&) = delete;
  InjectedFaults& operator=(const InjectedFaults&) = delete;

  // The `nth` call of the kind (counted from 1) fails with `code` and does
  // nothing; the others are the real calls. Up to four faults of each kind.
  void failOnce(Call call, int nth, int code);
  // Every call of the kind from the `nth` on fails with `code`.
  void failFrom(Call call, int nth, int code);
  // Every write writes at most this many bytes.
  void cutWritesTo(std::size_t bytes);
  // The calls of the kind made so far, the failed ones included.
  int calls(Call call) const;

 private:
  platform::files::ReplacedSystemCalls replaced_;
};

}  // namespace support_testing

#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <string>
#include <utility>

namespace platform::printer {

namespace {

// The print spooler's client library is loaded the first time the printer is
// probed or used, not at start-up: it brings some thirty shared libraries of its
// own (TLS, Kerberos, service discovery), which would cost every start of the
// program several milliseconds and megabytes for a printer most runs never use.
struct CupsLibrary {
  decltype(&cupsGetDests2) getDests2 = nullptr;
  decltype(&cupsFreeDests) freeDests = nullptr;
  decltype(&cupsGetDest) getDest = nullptr;
  decltype(&cupsLastErrorString) lastErrorString = nullptr;
  decltype(&cupsCreateJob) createJob = nullptr;
  decltype(&cupsStartDocument) startDocument = nullptr;
  decltype(&cupsWriteRequestData) writeRequestData = nullptr;
  decltype(&cupsFinishDocument) finishDocument = nullptr;
  decltype(&cupsCancelJob2) cancelJob2 = nullptr;
  bool loaded = false;
};

template <typename Function>
bool Resolve(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  return function != nullptr;
}

const CupsLibrary& Cups() {
  static const CupsLibrary library = [] {
    CupsLibrary lib;
    void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return lib;
    lib.loaded = Resolve(handle, "cupsGetDests2", lib.getDests2) &&
                 Resolve(handle, "cupsFreeDests", lib.freeDests) &&
                 Resolve(handle, "cupsGetDest", lib.getDest) &&
                 Resolve(handle, "cupsLastErrorString", lib.lastErrorString) &&
                 Resolve(handle, "cupsCreateJob", lib.createJob) &&
                 Resolve(handle, "cupsStartDocument", lib.startDocument) &&
                 Resolve(handle, "cupsWriteRequestData", lib.writeRequestData) &&
                 Resolve(handle, "cupsFinishDocument", lib.finishDocument) &&
                 Resolve(handle, "cupsCancelJob2", lib.cancelJob2);
    return lib;  // the library stays loaded for the rest of the run
  }();
  return library;
}

// The destinations the spooler offers, released on every way out.
class Destinations {
 public:
  explicit Destinations(const CupsLibrary& cups)
      : cups_(cups), count_(cups.getDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  ~Destinations() { cups_.freeDests(count_, dests_); }

  // The default destination, or the first one; null when there is none.
  const cups_dest_t* chosen() const {
    if (count_ <= 0) return nullptr;
    const cups_dest_t* preferred = cups_.getDest(nullptr, nullptr, count_, dests_);
    return preferred != nullptr ? preferred : &dests_[0];
  }

 private:
  const CupsLibrary& cups_;
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

std::string SpoolerReason(const CupsLibrary& cups, std::string_view what) {
  std::string reason(what);
  if (const char* text = cups.lastErrorString(); text != nullptr && *text != '\0') {
    reason += ": ";
    reason += text;
  }
  return reason;
}
}  // namespace

bool CupsPrinter::ready() {
  const CupsLibrary& cups = Cups();
  if (!cups.loaded) return false;
  const Destinations dests(cups);
  return dests.chosen() != nullptr;
}

bool CupsPrinter::print(std::string_view text) {
  // The spooler's failures carry its own reasons, not an errno.
  const auto fail = [this](std::string message) {
    error_ = {0, std::move(message)};
    return false;
  };
  const CupsLibrary& cups = Cups();
  if (!cups.loaded) return fail("the print spooler's client library (libcups) is not installed");
  const Destinations dests(cups);
  const cups_dest_t* dest = dests.chosen();
  if (dest == nullptr) return fail("no printer is available");
  const int job = cups.createJob(CUPS_HTTP_DEFAULT, dest->name, "Response table", 0, nullptr);
  if (job == 0) return fail(SpoolerReason(cups, "the print job was refused"));
  if (cups.startDocument(CUPS_HTTP_DEFAULT, dest->name, job, "table", CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The reason first: cancelling the job sets the spooler's last error anew.
    const bool failed = fail(SpoolerReason(cups, "the print job was refused"));
    cups.cancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return failed;
  }
  if (cups.writeRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
    const bool failed = fail(SpoolerReason(cups, "the table could not be sent to the printer"));
    cups.finishDocument(CUPS_HTTP_DEFAULT, dest->name);
    cups.cancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return failed;
  }
  if (cups.finishDocument(CUPS_HTTP_DEFAULT, dest->name) != IPP_STATUS_OK) {
    return fail(SpoolerReason(cups, "the printer did not accept the table"));
  }
  return true;
}

}  // namespace platform::printer

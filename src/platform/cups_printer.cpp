#include "platform/cups_printer.h"

#include <cups/cups.h>

namespace platform {

namespace {
// The destinations the spooler offers, released on every way out.
class Destinations {
 public:
  Destinations() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;
  ~Destinations() { cupsFreeDests(count_, dests_); }

  // The default destination, or the first one; null when there is none.
  const cups_dest_t* chosen() const {
    if (count_ <= 0) return nullptr;
    const cups_dest_t* preferred = cupsGetDest(nullptr, nullptr, count_, dests_);
    return preferred != nullptr ? preferred : &dests_[0];
  }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

std::string SpoolerReason(std::string_view what) {
  std::string reason(what);
  if (const char* text = cupsLastErrorString(); text != nullptr && *text != '\0') {
    reason += ": ";
    reason += text;
  }
  return reason;
}
}  // namespace

bool CupsPrinter::ready() {
  const Destinations dests;
  return dests.chosen() != nullptr;
}

bool CupsPrinter::print(std::string_view text, std::string& error) {
  const Destinations dests;
  const cups_dest_t* dest = dests.chosen();
  if (dest == nullptr) {
    error = "no printer is available";
    return false;
  }
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, "Response table", 0, nullptr);
  if (job == 0) {
    error = SpoolerReason("the print job was refused");
    return false;
  }
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, job, "table", CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    error = SpoolerReason("the print job was refused");
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return false;
  }
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
    error = SpoolerReason("the table could not be sent to the printer");
    cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name);
    cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, job, 0);
    return false;
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name) != IPP_STATUS_OK) {
    error = SpoolerReason("the printer did not accept the table");
    return false;
  }
  return true;
}

}  // namespace platform

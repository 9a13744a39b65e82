#include "platform/printer/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/private_spooler.h"

namespace platform::printer {
namespace {

TEST(CupsPrinter, NoSpoolerToReachIsNotReadyAndPrintsNothing) {
  ::setenv("CUPS_SERVER", "/nonexistent-folder/cups.sock", 1);
  cupsSetServer(nullptr);
  CupsPrinter printer;
  EXPECT_FALSE(printer.ready());
  EXPECT_FALSE(printer.print("x\r\n"));
  EXPECT_FALSE(printer.error().message.empty());
}

TEST(CupsPrinter, SendsTheTextUnchangedAsOneJob) {
  support_testing::PrivateSpooler spooler;
  if (!spooler.started()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot();
  ASSERT_TRUE(spooler.addFileQueue("paper"));
  CupsPrinter printer;
  EXPECT_TRUE(printer.ready());
  // Line ends, blanks and the PC's degree sign (character 248) arrive as sent.
  const std::string text = "\r\n   first line\r\n\xF8 second   \r\n\r\n";
  ASSERT_TRUE(printer.print(text)) << printer.error().message;
  EXPECT_EQ(spooler.waitForOutput("paper", text.size(), std::chrono::seconds(30)), text);
}

}  // namespace
}  // namespace platform::printer

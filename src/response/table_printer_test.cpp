// The table through the system's real print spooler: a private cupsd with a queue
// that prints into a file, whose bytes must be the file's table block exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "files/file_layout.h"
#include "platform/printer/cups_printer.h"
#include "response/table_command.h"
#include "support/private_spooler.h"
#include "support/scripted_console.h"
#include "support/temp_folder.h"
#include "support/test_context.h"

namespace response {
namespace {

TEST(TableThroughTheSpooler, PrintedBytesAreTheFilesTableBlock) {
  support_testing::PrivateSpooler spooler;
  if (!spooler.started()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot();
  ASSERT_TRUE(spooler.addFileQueue("table")) << "lpadmin could not make the queue";

  support_testing::TempFolder folder;
  core::AppState app;
  app.dataSet = {100, 10, 100000, -20, "FET AMPLIFIER"};
  support_testing::ScriptedConsole console;
  support_testing::RecordingGraphics graphics;
  platform::printer::CupsPrinter printer;
  core::Context ctx{app, console, graphics, printer};

  // The same sweep once into a file and once onto paper.
  console.type("f").type("n").typeLine("t").type("y").type(" ");
  DrawResponseTable(ctx, 100, 10, 100000, -20);
  const std::string file = support_testing::ReadWholeFile("t.dta");
  const std::size_t headerLines = 15;
  std::size_t at = 0;
  for (std::size_t i = 0; i < headerLines; ++i) at = file.find("\r\n", at) + 2;
  const std::string block = file.substr(at);
  ASSERT_EQ(block.substr(0, 2), "\r\n");
  ASSERT_NE(block.find(files::kColumnTitleLine), std::string::npos);

  console.type("p").type("n").type("y").type(" ");
  DrawResponseTable(ctx, 100, 10, 100000, -20);
  EXPECT_EQ(app.fileName, "lpt1");
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(console.screen().rowText(r).find("NOT PRINTED"), std::string::npos)
        << console.screen().rowText(r);
  }
  const std::string printed =
      spooler.waitForOutput("table", block.size(), std::chrono::seconds(30));
  EXPECT_EQ(printed, block);
}

TEST(TableThroughTheSpooler, ASpoolerWithoutQueuesIsNotReadyAndPrintsNothing) {
  support_testing::PrivateSpooler spooler;
  if (!spooler.started()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot();
  platform::printer::CupsPrinter printer;
  EXPECT_FALSE(printer.ready());
  EXPECT_FALSE(printer.print("text"));
  EXPECT_EQ(printer.error().message, "no printer is available");
}

}  // namespace
}  // namespace response

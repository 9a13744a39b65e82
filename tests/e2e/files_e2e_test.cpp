// Saving, the table file and loading, through the real program in a terminal: the
// files on the disk byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/harness.h"
#include "e2e/scenarios.h"
#include "support/private_spooler.h"
#include "support/stage_examples.h"
#include "support/temp_folder.h"

namespace {

using e2e::Session;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr std::string_view kDataSetFile =
    "               FET AMPLIFIER\r\n"
    "\r\n"
    "               Lower cutoff Frequency 1 =  1.0000000000E+02\r\n"
    "               Lower cutoff Frequency 2 =  1.0000000000E+01\r\n"
    "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
    "               Gain                     = -2.0000000000E+01\r\n"
    "\r\n";

constexpr std::string_view kTableFile =
    "               FET AMPLIFIER\r\n"
    "\r\n"
    "               Lower cutoff Frequency 1 =  1.0000000000E+02\r\n"
    "               Lower cutoff Frequency 2 =  1.0000000000E+01\r\n"
    "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
    "               Gain                     = -2.0000000000E+01\r\n"
    "               Lower Frequency limit    =  1.0000000000E+01\r\n"
    "               Upper Frequency limit    =  1.1000000000E+07\r\n"
    "               Number of Values per Dec =  3.0000000000E+00\r\n"
    "               Scale multiplier         =  1.0000000000E+01\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "              FREQUENCY          SIGNAL GAIN          PHASE ANGLE\r\n"
    "\r\n"
    "               10.00 Hz             2.97 dB            309.28 degrees\r\n"
    "               21.54 Hz            11.64 dB            282.73 degrees\r\n"
    "               46.42 Hz            18.31 dB            257.23 degrees\r\n"
    "              100.00 Hz            22.97 dB            230.65 degrees\r\n"
    "              215.44 Hz            25.16 dB            207.43 degrees\r\n"
    "              464.16 Hz            25.82 dB            193.13 degrees\r\n"
    "             1000.00 Hz            25.98 dB            185.71 degrees\r\n"
    "             2154.43 Hz            26.01 dB            181.69 degrees\r\n"
    "             4641.59 Hz            26.01 dB            178.70 degrees\r\n"
    "            10000.00 Hz            25.98 dB            174.92 degrees\r\n"
    "            21544.35 Hz            25.82 dB            168.13 degrees\r\n"
    "            46415.89 Hz            25.17 dB            155.24 degrees\r\n"
    "           100000.00 Hz            23.01 dB            135.06 degrees\r\n"
    "           215443.47 Hz            18.51 dB            114.93 degrees\r\n"
    "           464158.88 Hz            12.49 dB            102.17 degrees\r\n"
    "          1000000.00 Hz             5.98 dB             95.72 degrees\r\n"
    "          2154434.69 Hz            -0.66 dB             92.66 degrees\r\n"
    "          4641588.83 Hz            -7.31 dB             91.24 degrees\r\n"
    "         10000000.00 Hz           -13.98 dB             90.57 degrees\r\n";

bool Shows(const Session& s, std::string_view text) {
  for (int row = 1; row <= s.rows(); ++row) {
    if (s.rowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Types a line at a prompt that is on the screen.
void Answer(Session& s, std::string_view prompt, std::string_view line) {
  ASSERT_TRUE(s.waitForText(prompt)) << "waiting for [" << prompt << "]\n" << s.dump();
  s.send(line);
  s.send(e2e::key::kEnter);
}

void Press(Session& s, std::string_view prompt, std::string_view key) {
  ASSERT_TRUE(s.waitForText(prompt)) << "waiting for [" << prompt << "]\n" << s.dump();
  s.send(key);
}

void EnterDataSet(Session& s, std::string_view f1, std::string_view f2, std::string_view fh,
                  std::string_view avs, std::string_view comment) {
  Press(s, "Your Choice? >", "2");
  Answer(s, "(F_low1)?  >", f1);
  Answer(s, "(F_low2)?  >", f2);
  Answer(s, "(F_high)?  >", fh);
  Answer(s, "(Avs)?     >", avs);
  Answer(s, "Comments:    >", comment);
  ASSERT_TRUE(s.waitForText(17, comment)) << s.dump();  // the summary
}

// The main menu's save choice with a new name and the comment kept.
void Save(Session& s, std::string_view name) {
  Press(s, "Your Choice? >", "6");
  Answer(s, "FILENAME?       >", name);
  Press(s, "the correct filename? (Y/N)  >", "y");
  Press(s, "Change Comments? (Y/N)", "n");
  ASSERT_TRUE(s.waitForTextGone("Change Comments? (Y/N)")) << s.dump();
}

TEST(FilesE2e, SaveTableToFileAndLoadGiveTheFilesByteForByte) {
  Session s;
  const std::string folder = s.workingDirectory();
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s, "100", "10", "100000", "-20", "FET AMPLIFIER"));

  // Save the data set.
  ASSERT_NO_FATAL_FAILURE(Save(s, "fet"));
  EXPECT_EQ(ReadFile(folder + "/fet.dta"), kDataSetFile);

  // The table with the default limits into a file.
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "3"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Send it to [S]creen, [P]rinter, or text[F]ile ?", "f"));
  ASSERT_NO_FATAL_FAILURE(
      Press(s, "   Press [Y] to change limits or any other key to use default limits", "n"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "tab"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Is tab.dta the correct filename? (Y/N)  >", "y"));
  ASSERT_TRUE(s.waitForText(s.rows(), "****   Press a Key to return to menu  ****")) << s.dump();
  EXPECT_EQ(s.text(1, 4, 62), "               10.00 Hz             2.97 dB            309.28\u00b0")
      << s.dump();
  EXPECT_EQ(s.text(1, 22, 62),
            "         10000000.00 Hz           -13.98 dB             90.57\u00b0")
      << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("Press a Key to return to menu")) << s.dump();
  EXPECT_EQ(ReadFile(folder + "/tab.dta"), kTableFile);

  // Another data set, then the table file loaded back over it.
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s, "1", "2", "3", "4", "OTHER"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "5"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "tab"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Is tab.dta the correct filename? (Y/N)  >", "y"));
  ASSERT_TRUE(s.waitForText(17, "    FET AMPLIFIER")) << s.dump();
  EXPECT_TRUE(s.waitForText(18, "    Critical Frequency due to C1 =  1.0000000000E+02Hz"))
      << s.dump();
  EXPECT_TRUE(s.waitForText(21, "               Signal Gain = -2.0000000000E+01")) << s.dump();

  // Saved again, the loaded data set gives the same file.
  ASSERT_NO_FATAL_FAILURE(Save(s, "again"));
  EXPECT_EQ(ReadFile(folder + "/again.dta"), kDataSetFile);

  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", e2e::key::kEsc));
  ASSERT_NO_FATAL_FAILURE(Press(s, "ARE YOU SURE? (Y/N)", "y"));
  EXPECT_EQ(s.waitForExit(), 0);
}

// The table block of the table file: everything from its 16th line on.
std::string_view TableBlock() {
  std::size_t at = 0;
  for (int line = 1; line < 16; ++line) at = kTableFile.find("\r\n", at) + 2;
  return kTableFile.substr(at);
}

TEST(FilesE2e, PrintingSendsTheTableBlockThroughTheSpooler) {
  // A spooler of the test's own, which the program reaches through CUPS_SERVER.
  support_testing::PrivateSpooler spooler;
  if (!spooler.started()) GTEST_SKIP() << "no private print spooler: " << spooler.whyNot();
  ASSERT_TRUE(spooler.addFileQueue("table")) << "lpadmin could not make the queue";

  Session s;
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s, "100", "10", "100000", "-20", "FET AMPLIFIER"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "3"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Send it to [S]creen, [P]rinter, or text[F]ile ?", "p"));
  ASSERT_NO_FATAL_FAILURE(
      Press(s, "   Press [Y] to change limits or any other key to use default limits", "n"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Continue (Y/N)?", "y"));
  ASSERT_TRUE(s.waitForText(s.rows(), "****   Press a Key to return to menu  ****")) << s.dump();
  EXPECT_FALSE(Shows(s, "NOT PRINTED")) << s.dump();
  EXPECT_FALSE(Shows(s, "NOT AVAILABLE")) << s.dump();
  const std::string_view block = TableBlock();
  EXPECT_EQ(spooler.waitForOutput("table", block.size(), std::chrono::seconds(30)), block);
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("Press a Key to return to menu")) << s.dump();
}

TEST(FilesE2e, WithoutAPrinterTheTableIsShownOnTheScreen) {
  // A spooler that cannot be reached.
  e2e::Options options;
  options.set["CUPS_SERVER"] = "/nonexistent-folder/cups.sock";
  Session s(options);
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s, "100", "10", "100000", "-20", "FET AMPLIFIER"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "3"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Send it to [S]creen, [P]rinter, or text[F]ile ?", "p"));
  ASSERT_NO_FATAL_FAILURE(
      Press(s, "   Press [Y] to change limits or any other key to use default limits", "n"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Continue (Y/N)?", "y"));
  ASSERT_TRUE(s.waitForText(s.rows(), "****   Press a Key to return to menu  ****")) << s.dump();
  EXPECT_TRUE(s.waitForText(1, "   **** THE PRINTER IS NOT AVAILABLE ****")) << s.dump();
  EXPECT_TRUE(s.waitForText(2, "   The table is shown on the screen only")) << s.dump();
  EXPECT_TRUE(s.waitForText(23, "         10000000.00 Hz           -13.98 dB             90.57"))
      << s.dump();
}

TEST(FilesE2e, AFileThatIsNotFoundCanBeGivenUp) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "5"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "missing"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Is missing.dta the correct filename? (Y/N)  >", "y"));
  ASSERT_TRUE(s.waitForText("   **** FILE NOT FOUND **** ")) << s.dump();
  ASSERT_NO_FATAL_FAILURE(Press(s, "   Try again     (Y/N) ?", "n"));
  // Without a data set the table command asks for data first.
  ASSERT_TRUE(s.waitForTextGone("Try again")) << s.dump();
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "3"));
  EXPECT_TRUE(s.waitForText("**** YOU NEED DATA TO DO THIS ****")) << s.dump();
}

// ---- Files that never end ----

// The name typed at the load command and what stands in the program's folder:
// a device that gives zeros for ever is refused at once with its reason, and the
// program answers the next key.
struct EndlessFile {
  const char* name;
  const char* typed;
  const char* confirm;  // the name as the question shows it
  const char* link;     // a link of that name in the folder to /dev/zero, if any
};

class EndlessFiles : public testing::TestWithParam<EndlessFile> {};

TEST_P(EndlessFiles, AreRefusedAndTheProgramGoesOn) {
  Session s;
  if (GetParam().link) {
    ASSERT_EQ(::symlink("/dev/zero", (s.workingDirectory() + "/" + GetParam().link).c_str()), 0);
  }
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "5"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", GetParam().typed));
  ASSERT_NO_FATAL_FAILURE(
      Press(s, std::string("Is ") + GetParam().confirm + " the correct filename? (Y/N)  >", "y"));
  ASSERT_TRUE(s.waitForText("   **** FILE NOT READ: cannot open: not a regular file ****")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  e2e::ConfirmExit(s);
}

INSTANTIATE_TEST_SUITE_P(FilesE2e, EndlessFiles,
                         testing::Values(EndlessFile{"Typed", "/dev////////////zero", "/dev////////////zero",
                                                     nullptr},
                                         EndlessFile{"ThroughALink", "zero", "zero.dta", "zero.dta"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilesE2e, ADocumentationFileThatIsALinkToADeviceIsNotFound) {
  Session s;
  ASSERT_EQ(::symlink("/dev/zero", (s.workingDirectory() + "/Zorvane.doc").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", e2e::key::kF1));
  ASSERT_TRUE(s.waitForText("**** DOCUMENTATION FILE NOT FOUND **** Press any key ****")) << s.dump();
  s.send(" ");
  ASSERT_TRUE(s.waitForTextGone("DOCUMENTATION FILE NOT FOUND")) << s.dump();
  e2e::ConfirmExit(s);
}

// ---- Names beyond ASCII ----

// The user types "müll" on a UTF-8 terminal; the file on the disk is named in
// UTF-8, and a file named so by another program is found.
TEST(FilesE2e, ANameWithAnUmlautIsTheSameNameOnTheDisk) {
  Session s;
  ASSERT_NO_FATAL_FAILURE(EnterDataSet(s, "100", "10", "100000", "-20", "FET AMPLIFIER"));
  ASSERT_NO_FATAL_FAILURE(Save(s, "müll"));
  EXPECT_EQ(ReadFile(s.workingDirectory() + "/müll.dta"), kDataSetFile);
  std::filesystem::rename(s.workingDirectory() + "/müll.dta", s.workingDirectory() + "/ärger.dta");
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "5"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "ärger"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Is ärger.dta the correct filename? (Y/N)  >", "y"));
  ASSERT_TRUE(s.waitForText(10, "Your Choice? >")) << s.dump();
  EXPECT_FALSE(Shows(s, "NOT FOUND")) << s.dump();
  e2e::ConfirmExit(s);
}

// ---- Saves ended by a signal at any moment ----

constexpr std::string_view kOldFile = "               THE FILE BEFORE\r\n\r\n";
constexpr std::string_view kNewFile =
    "               KILL\r\n"
    "\r\n"
    "               Lower cutoff Frequency 1 =  1.0000000000E+01\r\n"
    "               Lower cutoff Frequency 2 =  2.0000000000E+01\r\n"
    "               Higher cutoff Frequency  =  1.0000000000E+05\r\n"
    "               Gain                     = -5.0000000000E+01\r\n"
    "\r\n";

// What the saves that a signal ended left behind.
struct KilledSaves {
  int old = 0;        // the old file, as it was
  int complete = 0;   // the new file, complete
  int damaged = 0;    // anything else under the name, or no file at all
  int leftOver = 0;   // saves after which another name stood beside the file
  int leftAfterTheNextSave = 0;  // of those, the ones where it stayed after the next save
};

// The number of rounds, from the environment for a long run, else `fallback`.
int Rounds(const char* variable, int fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? std::atoi(value) : fallback;
}

// One save over an old file, ended by `sig` a random time after the last key, or
// (`held`) held between the naming of the new file and the rename.
void KillOneSave(int sig, std::chrono::microseconds delay, bool held, KilledSaves& outcome) {
  support_testing::TempFolder signs(support_testing::TempFolder::Enter::kNo);
  const std::string sign = signs / "held";
  Session s(held ? e2e::HeldSave(sign) : e2e::Options{});
  const std::string folder = s.workingDirectory();
  ASSERT_TRUE(support_testing::WriteWholeFile(folder + "/d.dta", kOldFile));
  ASSERT_NO_FATAL_FAILURE(e2e::EnterDataSetAtMenu(s, "KILL"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "6"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "d"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "the correct filename? (Y/N)  >", "y"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Overwrite (Y/N)", "y"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Change Comments? (Y/N)", "n"));
  if (held) {
    ASSERT_TRUE(e2e::WaitForFile(sign)) << s.dump();
  } else {
    std::this_thread::sleep_for(delay);
  }
  s.signal(sig);
  const std::optional<int> code = s.waitForExit();
  ASSERT_TRUE(code == 128 + sig || code == 0) << (code ? *code : -1);
  if (held) {
    ASSERT_TRUE(e2e::WaitForFile(sign + ".done"));
  }
  const auto contents = support_testing::FolderContents(folder);
  const auto file = contents.find("d.dta");
  const std::string bytes = file == contents.end() ? "<none>" : file->second;
  outcome.old += bytes == kOldFile ? 1 : 0;
  outcome.complete += bytes == kNewFile ? 1 : 0;
  outcome.damaged += bytes != kOldFile && bytes != kNewFile ? 1 : 0;
  if (contents.size() == 1) return;
  ++outcome.leftOver;
  for (const auto& [name, bytes] : contents) {
    if (name != "d.dta") std::printf("left beside the file: %s (%zu bytes)\n", name.c_str(), bytes.size());
  }
  // The next save into the folder (here the command line's) removes what the
  // killed one left.
  const e2e::PlainRun next = e2e::RunWithoutTerminal(
      {}, e2e::kDefaultTimeout,
      support_testing::CommandOn("stage", support_testing::StageExamples()[1], {"--save", folder + "/next.dta"}));
  ASSERT_EQ(next.exitCode, 0) << next.err;
  outcome.leftAfterTheNextSave += support_testing::FolderContents(folder).size() == 2 ? 0 : 1;
}

KilledSaves KillSaves(int sig, int rounds) {
  // From the key to well after the rename: the moments of the save itself lie
  // in between (the flush to the disk takes the longest).
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> microseconds(0, 5000);
  KilledSaves outcome;
  for (int i = 0; i < rounds; ++i) {
    KillOneSave(sig, std::chrono::microseconds(microseconds(random)), false, outcome);
    if (testing::Test::HasFatalFailure()) break;
  }
  std::printf("SIG%s during %d saves: old file %d, new file %d, damaged %d, left a file beside it %d, "
              "left after the next save %d\n",
              sigabbrev_np(sig), rounds, outcome.old, outcome.complete, outcome.damaged, outcome.leftOver,
              outcome.leftAfterTheNextSave);
  return outcome;
}

// Whenever the program is killed, the file of the name is the old one or the new
// one, never a mixture. The new file stays unnamed until a child process of the
// save's own names it and renames it over the old one (the next test), so that
// SIGKILL leaves it under its hidden name only where that cannot be: on a file
// system without unnamed files, which the test's folder is not on, or where no
// child process could be made and the program makes the two calls itself. At
// most once in 500 kills; the next save removes it.
TEST(FilesE2e, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  const int rounds = Rounds("ZORVANE_SAVE_KILLS", 20);
  const KilledSaves outcome = KillSaves(SIGKILL, rounds);
  EXPECT_EQ(outcome.damaged, 0);
  EXPECT_LE(outcome.leftOver, std::max(1, rounds / 500));
  EXPECT_EQ(outcome.leftAfterTheNextSave, 0);
}

// Killed between the naming of the new file and its rename, the save is completed
// all the same: the two calls are made apart from the program.
TEST(FilesE2e, ASaveKilledBetweenNamingAndRenameIsCompleted) {
  KilledSaves outcome;
  ASSERT_NO_FATAL_FAILURE(KillOneSave(SIGKILL, {}, true, outcome));
  EXPECT_EQ(outcome.complete, 1);
  EXPECT_EQ(outcome.leftOver, 0);
}

// A signal the program can catch never leaves anything beside the file: its
// handler removes the new file wherever the save stood; first at the last moment
// before the rename, then at random moments.
class SaveEndedBy : public testing::TestWithParam<int> {};

TEST_P(SaveEndedBy, ASignalThatIsCaughtLeavesNoOtherFile) {
  KilledSaves held;
  ASSERT_NO_FATAL_FAILURE(KillOneSave(GetParam(), {}, true, held));
  EXPECT_EQ(held.old, 1);
  EXPECT_EQ(held.leftOver, 0);
  const KilledSaves outcome = KillSaves(GetParam(), Rounds("ZORVANE_SAVE_TERMS", 20));
  EXPECT_EQ(outcome.damaged, 0);
  EXPECT_EQ(outcome.leftOver, 0);
}

// Caught while the save's child is about to name the new file, the signal still
// leaves the old file alone: the child names it after the handler has looked, or
// not at all, and never once the program has ended.
TEST_P(SaveEndedBy, ASignalJustBeforeTheNamingLeavesNoOtherFile) {
  support_testing::TempFolder signs(support_testing::TempFolder::Enter::kNo);
  const std::string sign = signs / "held";
  e2e::Options options = e2e::HeldSave(sign);
  options.set["ZORVANE_HOLD_NAMING"] = signs / "naming";
  Session s(options);
  const std::string folder = s.workingDirectory();
  ASSERT_TRUE(support_testing::WriteWholeFile(folder + "/d.dta", kOldFile));
  ASSERT_NO_FATAL_FAILURE(e2e::EnterDataSetAtMenu(s, "KILL"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Your Choice? >", "6"));
  ASSERT_NO_FATAL_FAILURE(Answer(s, "FILENAME?       >", "d"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "the correct filename? (Y/N)  >", "y"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Overwrite (Y/N)", "y"));
  ASSERT_NO_FATAL_FAILURE(Press(s, "Change Comments? (Y/N)", "n"));
  ASSERT_TRUE(e2e::WaitForFile(signs / "naming")) << s.dump();
  s.signal(GetParam());
  // Time for the handler to run, and a program that does not wait for the child
  // to end before the child names the file.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(support_testing::WriteWholeFile(signs / "naming.go", ""));
  const std::optional<int> code = s.waitForExit();
  ASSERT_TRUE(code == 128 + GetParam()) << (code ? *code : -1);
  // The child has ended once it has tried its rename, or it never came to one.
  e2e::WaitForFile(sign + ".done", std::chrono::seconds(1));
  EXPECT_EQ(support_testing::FolderContents(folder), (std::map<std::string, std::string>{{"d.dta", std::string(kOldFile)}}));
}

INSTANTIATE_TEST_SUITE_P(FilesE2e, SaveEndedBy, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace

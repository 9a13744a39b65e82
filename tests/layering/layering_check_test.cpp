#include "layering/layering_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace layering {
namespace {

TEST(LayeringCheck, CatchesEachBreachOfTheFixtureTreeAndNothingElse) {
  const Report report = CheckProject(ZORVANE_LAYERING_FIXTURE);
  std::vector<std::string> texts;
  for (const Breach& breach : report.breaches) texts.push_back(BreachText(breach));
  const std::vector<std::string> expected = {
      "src/core/number_text.cpp:4: #include <sys/stat.h>: only platform/terminal, platform/files "
      "and platform/printer include operating-system headers",
      "src/platform/files/text_file.cpp:5: #include \"platform/printer/printer.h\": platform/files "
      "and platform/printer are one layer and do not include each other",
      "src/core/CMakeLists.txt:5: zorvane_core links zorvane_graphs: core is below graphs and does "
      "not link it",
  };
  EXPECT_EQ(texts, expected);
  // Eight sources and five CMakeLists.txt files; the libraries from outside the
  // project (PkgConfig::CUPS, GTest::gtest_main, a generator expression) are no
  // links of the layers, and a link in a loop over a list is one link per item.
  EXPECT_EQ(report.filesRead, 13);
  EXPECT_EQ(report.includes, 26);
  EXPECT_EQ(report.links, 10);
}

struct IncludeCase {
  const char* file;
  const char* header;
  bool angled;
  const char* rule;  // empty when the include is allowed
};

void ExpectIncludeRules(const std::vector<IncludeCase>& cases) {
  for (const IncludeCase& c : cases) {
    EXPECT_EQ(IncludeRule(c.file, c.header, c.angled), c.rule)
        << c.file << " including " << (c.angled ? "<" : "\"") << c.header << (c.angled ? ">" : "\"");
  }
}

TEST(LayeringCheck, FoldersIncludeOnlyLowerLayersAndTheirOwn) {
  ExpectIncludeRules({
      {"core/number_text.cpp", "platform/console/screen.h", false, ""},
      {"core/number_text.cpp", "core/number_text.h", false, ""},
      {"shell/main.cpp", "cli/command_line.h", false, ""},
      {"platform/terminal/posix_terminal.cpp", "platform/files/file_writer.h", false, ""},
      {"core/number_text.cpp", "graphs/plots.h", false, "core is below graphs and does not include it"},
      {"platform/console/screen.cpp", "platform/graphics/graphics.h", false,
       "platform/console is below platform/graphics and does not include it"},
      {"platform/files/text_file.cpp", "platform/printer/printer.h", false,
       "platform/files and platform/printer are one layer and do not include each other"},
      {"platform/printer/cups_printer.cpp", "platform/files/text_file.h", false,
       "platform/printer and platform/files are one layer and do not include each other"},
      // Tests keep the layers too.
      {"core/number_text_test.cpp", "graphs/plots.h", false, "core is below graphs and does not include it"},
      {"bench/x.cpp", "core/number_text.h", false, "the folder bench has no layer in the layering check"},
      {"core/x.cpp", "bench/bench_terminal.h", false, "the folder bench has no layer in the layering check"},
  });
}

TEST(LayeringCheck, OnlyTheDeviceFoldersAndTestsIncludeTheSystemsHeaders) {
  const char* const rule =
      "only platform/terminal, platform/files and platform/printer include operating-system headers";
  ExpectIncludeRules({
      {"platform/terminal/posix_terminal.cpp", "termios.h", true, ""},
      {"platform/files/file_writer.cpp", "sys/stat.h", true, ""},
      {"platform/printer/cups_printer.cpp", "cups/cups.h", true, ""},
      {"platform/printer/cups_printer.cpp", "dlfcn.h", true, ""},
      {"core/console_routines.cpp", "unistd.h", true, rule},
      {"core/console_routines.cpp", "csignal", true, rule},
      {"platform/console/key_decoder.cpp", "termios.h", true, rule},
      {"platform/graphics/kitty.cpp", "sys/mman.h", true, rule},
      {"cli/command_line.cpp", "langinfo.h", true, rule},
      {"cli/command_line.cpp", "iconv.h", true, rule},
      // The standard library and the libraries the program is built on.
      {"core/console_routines.cpp", "string_view", true, ""},
      {"core/console_routines.cpp", "cmath", true, ""},
      {"core/console_routines.cpp", "stdint.h", true, ""},
      {"platform/graphics/kitty.cpp", "png.h", true, ""},
      {"cli/command_line.cpp", "CLI/CLI.hpp", true, ""},
      {"cli/stage_report.cpp", "nlohmann/json.hpp", true, ""},
      // Tests call the system themselves.
      {"core/console_routines_test.cpp", "unistd.h", true, ""},
      {"circuits/circuit_test_support.cpp", "sys/wait.h", true, ""},
  });
}

TEST(LayeringCheck, TestFilesAreTheTestsAndTheirSupportByName) {
  struct Case {
    const char* path;
    bool test;
  };
  const Case cases[] = {
      {"core/number_text_test.cpp", true},
      {"analysis/analysis_test_support.h", true},
      {"analysis/analysis_test_support.cpp", true},
      {"analysis/worked_examples_test_data.h", true},
      {"analysis/worked_examples.h", false},
      {"core/number_text_test.h", false},
      {"core/latest_tests.cpp", false},
      {"graphs/graph_testing.h", false},
      {"files/contest_table.cpp", false},
      {"core/number_text.cpp", false},
      {"core/test_support.h", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTestFile(c.path), c.test) << c.path;
}

TEST(LayeringCheck, OnlyTestsReachTheTestFixturesAndTestSupport) {
  ExpectIncludeRules({
      {"core/console_routines_test.cpp", "support/scripted_console.h", false, ""},
      {"graphs/graph_test_support.h", "support/test_context.h", false, ""},
      {"core/console_routines.cpp", "support/scripted_console.h", false, "only tests include the test fixtures"},
      {"core/console_testing.h", "support/scripted_console.h", false, "only tests include the test fixtures"},
      {"cli/stage_test.cpp", "analysis/analysis_test_support.h", false, ""},
      {"cli/stage.cpp", "analysis/analysis_test_support.h", false, "only tests include test support"},
  });
}

TEST(LayeringCheck, LinksReachOnlyLowerLayersAndOnlyTestsLinkTestSupport) {
  struct Case {
    Target from;
    const char* fromName;
    Target to;
    const char* toName;
    const char* rule;
  };
  const Case cases[] = {
      {{"core", false}, "zorvane_core", {"platform/console", false}, "zorvane_platform_console", ""},
      {{"cli", false}, "zorvane_cli", {"platform/terminal", false}, "zorvane_platform_terminal", ""},
      {{"core", true}, "core_tests", {"core", false}, "zorvane_core", ""},
      {{"core", true}, "core_tests", {"", true}, "zorvane_test_support", ""},
      {{"cli", true}, "cli_tests", {"analysis", true}, "zorvane_analysis_test_support", ""},
      {{"core", false}, "zorvane_core", {"graphs", false}, "zorvane_graphs",
       "core is below graphs and does not link it"},
      {{"platform/files", false}, "zorvane_platform_files", {"platform/printer", false},
       "zorvane_platform_printer", "platform/files and platform/printer are one layer and do not link each other"},
      {{"core", true}, "core_tests", {"graphs", false}, "zorvane_graphs",
       "core is below graphs and does not link it"},
      {{"core", false}, "zorvane_core", {"", true}, "zorvane_test_support",
       "zorvane_test_support is test support, and zorvane_core is no test"},
      {{"cli", false}, "zorvane_cli", {"analysis", true}, "zorvane_analysis_test_support",
       "zorvane_analysis_test_support is test support, and zorvane_cli is no test"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinkRule(c.from, c.fromName, c.to, c.toName), c.rule) << c.fromName << " linking " << c.toName;
  }
}

TEST(LayeringCheck, EachCircuitsFolderIsAFolderOfTheCircuitsLayer) {
  ExpectIncludeRules({
      {"circuits/bjt/bjt_amplifier.cpp", "circuits/circuit.h", false, ""},
      {"circuits/bjt/bjt_amplifier.cpp", "circuits/bjt/bjt_amplifier.h", false, ""},
      {"circuit_list/circuit_list.cpp", "circuits/valve/valve_amplifier.h", false, ""},
      {"circuits/bjt/bjt_amplifier.cpp", "circuits/fet/fet_amplifier.h", false,
       "circuits/bjt and circuits/fet are one layer and do not include each other"},
      {"circuits/circuit_math.cpp", "circuits/bjt/bjt_amplifier.h", false,
       "circuits is below circuits/bjt and does not include it"},
      {"circuits/bjt/bjt_amplifier.cpp", "circuit_list/circuit_list.h", false,
       "circuits/bjt is below circuit_list and does not include it"},
  });
}

TEST(LayeringCheck, NestedFoldersBelongToTheirLayer) {
  EXPECT_EQ(LayerFolderOf("platform/files/text_file.cpp"), "platform/files");
  EXPECT_EQ(LayerFolderOf("circuits/bjt/bjt_amplifier.cpp"), "circuits/bjt");
  EXPECT_EQ(LayerFolderOf("circuits/circuit.h"), "circuits");
  EXPECT_EQ(LayerFolderOf("core/number_text.h"), "core");
  EXPECT_EQ(LayerFolderOf("platform/CMakeLists.txt"), "");
  EXPECT_EQ(LayerFolderOf("corex/number_text.h"), "");
  EXPECT_EQ(LayerFolderOf("bench/bench_terminal.h"), "");
}

}  // namespace
}  // namespace layering

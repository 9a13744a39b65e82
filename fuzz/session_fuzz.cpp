// Any keys typed into the whole program, from start-up through every menu, entry,
// table, graph, save and load: it never crashes, hangs or leaks, and when the keys
// run out or it ends, the data set and the table hold only finite numbers, the
// table at most 300 rows, and the screen's window lies inside the screen.
//
// The keys are the input's bytes, at most 1024 of them; "/" is typed as "_", so
// that every file the session saves stays in its own folder (the current
// directory while the input runs, emptied before each one).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "shell/main_menu.h"
#include "support/scripted_console.h"
#include "support/test_context.h"

namespace {

constexpr std::size_t kMostKeys = 1024;

void RequireFinite(double v) {
  if (!std::isfinite(v)) std::abort();
}

void CheckState(const support_testing::TestContext& t) {
  const core::DataSet& ds = t.app.dataSet;
  if (t.app.dataValid) {
    for (double v : {ds.F_low1, ds.F_low2, ds.F_high, ds.Avs}) RequireFinite(v);
  }
  const int rows = t.app.table.rowCount;
  if (rows < 0 || rows > core::ResponseTable::kCapacity) std::abort();
  for (int i = 1; i <= rows; ++i) {
    const core::ResponseRow& r = t.app.table.row(i);
    for (double v : {r.frequency, r.gainDb, r.phaseDeg}) RequireFinite(v);
  }
  const platform::console::Rect& w = t.screen().window();
  if (w.left < 1 || w.top < 1 || w.right > platform::console::Screen::kColumns || w.bottom > platform::console::Screen::kRows ||
      w.left > w.right || w.top > w.bottom) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const support_testing::TempFolder folder(support_testing::TempFolder::Enter::kNo);
  folder.empty();
  const fuzzing::InFolder inFolder(folder);
  std::string keys(reinterpret_cast<const char*>(data), std::min(size, kMostKeys));
  for (char& c : keys) {
    if (c == '/') c = '_';
  }
  support_testing::TestContext t;
  t.console.type(keys);
  try {
    const int code = shell::MainProgram(t.ctx);
    if (code != 0 && code != 1) std::abort();
  } catch (const support_testing::ScriptEnded&) {
  }
  CheckState(t);
  return 0;
}

// Any keys typed at a number prompt: every number read is a finite real, and the
// entry's messages stay inside the window.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/console_routines.h"
#include "support/scripted_console.h"
#include "support/test_context.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  support_testing::TestContext t;
  core::OpenWindow(t.ctx, 5, 1, 70, 16, 1, 10);
  t.console.type(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    for (;;) {
      const double v = core::ReadNumber(t.ctx);
      if (!std::isfinite(v)) std::abort();
    }
  } catch (const support_testing::ScriptEnded&) {
  }
  const platform::console::Rect& w = t.screen().window();
  if (w.left != 5 || w.top != 1 || w.right != 75 || w.bottom != 17) std::abort();
  return 0;
}

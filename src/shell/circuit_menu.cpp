#include "shell/circuit_menu.h"

namespace shell {

void RunCircuitMenu(Context&) {}
void RunCircuitViewer(Context&) {}

}  // namespace shell

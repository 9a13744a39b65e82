#include "response/table_command.h"

namespace response {

void DrawResponseTable(shell::Context&, double, double, double, double) {}

}  // namespace response

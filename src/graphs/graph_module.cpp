#include "graphs/graph_module.h"

namespace graphs {

void RunGraphModule(shell::Context&) {}

}  // namespace graphs

/*
 * Supplies a ViewDocumentation that returns at once and draws nothing.
 */
#include "shell/doc_viewer.h"

namespace shell {

void ViewDocumentation(Context&, std::int16_t, bool) {}

}  // namespace shell

#include "files/data_file_load.h"

namespace files {

void LoadDataFile(shell::Context&, double&, double&, double&, double&) {}

}  // namespace files

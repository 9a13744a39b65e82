#include "files/data_set_save.h"

namespace files {

void SaveDataSet(shell::Context&, double, double, double, double) {}

}  // namespace files

// Fails when the sources under src/ run against the layers (see layering_check.h),
// printing each place and the rule it breaks.
//
//   layering_check PROJECT_FOLDER
#include <cstdio>

#include "layering/layering_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layering_check PROJECT_FOLDER\n");
    return 2;
  }
  const layering::Report report = layering::CheckProject(argv[1]);
  for (const layering::Breach& breach : report.breaches) {
    std::printf("%s\n", layering::BreachText(breach).c_str());
  }
  std::printf("%d files read, %d includes and %d links, %zu against the layers\n", report.filesRead,
              report.includes, report.links, report.breaches.size());
  return report.breaches.empty() ? 0 : 1;
}

// Every allocation of a program counted, so that a test or a benchmark can tell
// what one call allocates: linking this library replaces operator new.
#pragma once

#include <atomic>

namespace support_testing {

extern std::atomic<long> allocations;

}  // namespace support_testing

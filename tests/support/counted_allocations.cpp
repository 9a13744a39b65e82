#include "support/counted_allocations.h"

#include <cstdlib>
#include <new>

namespace support_testing {

std::atomic<long> allocations{0};

}  // namespace support_testing

void* operator new(std::size_t size) {
  support_testing::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

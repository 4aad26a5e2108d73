#include "platform/farray.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void bounds_fail(const char* what, long index, long lb, long ub) {
  std::fprintf(stderr, "%s: index %ld outside bounds %ld:%ld\n", what, index, lb, ub);
  std::abort();
}

}  // namespace plat

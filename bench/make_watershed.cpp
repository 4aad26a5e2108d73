// Writes a synthetic watershed project folder:
//   make_watershed <folder> <N HRUs> [outputs on|off] [uniform|varied]
// The folder is created when missing; run plov inside it. The uniform watershed (the default)
// gives every HRU one soil; the varied one draws soils, slopes, hydrology sets and land uses.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "support/synthetic_watershed.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: %s <folder> <N HRUs> [outputs on|off] [uniform|varied]\n", argv[0]);
    return 2;
  }
  bench_support::SyntheticWatershedOptions o;
  char* end = nullptr;
  const long long n = std::strtoll(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || n < 1) {
    std::fprintf(stderr, "make_watershed: HRU count %s is not a positive whole number\n", argv[2]);
    return 2;
  }
  o.hrus = n;
  if (argc >= 4) {
    const std::string s = argv[3];
    if (s != "on" && s != "off") {
      std::fprintf(stderr, "make_watershed: outputs must be on or off, not %s\n", argv[3]);
      return 2;
    }
    o.outputs = s == "on";
  }
  if (argc == 5) {
    const std::string s = argv[4];
    if (s != "uniform" && s != "varied") {
      std::fprintf(stderr, "make_watershed: the watershed must be uniform or varied, not %s\n", argv[4]);
      return 2;
    }
    o.varied = s == "varied";
  }
  try {
    const auto c = bench_support::write_synthetic_watershed(argv[1], o);
    std::printf("%s: %lld HRUs, %lld routing units and channels, %lld reservoirs, %lld objects, %.0f ha\n", argv[1],
                static_cast<long long>(c.hrus), static_cast<long long>(c.units), static_cast<long long>(c.reservoirs),
                static_cast<long long>(c.objects), c.area_ha);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_watershed: %s\n", e.what());
    return 1;
  }
  return 0;
}

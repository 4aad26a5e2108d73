/*
 * Rewrites the run folder's input files by exact text search, so the fixture must hold each
 * searched string: a miss gives npos, and replace then throws std::out_of_range.
 */
#include "karstel/mnw/mnw_support.h"

#include <sstream>

namespace mnw_test {

void two_layer_thiem_grid(karstel_test::RunFolder& run, double k1, double k2) {
  std::string dis = run.get("dis.txt");
  dis.replace(dis.find("1 41 41 1 4 2\n0\n"), 16, "2 41 41 1 4 2\n0 0\n");
  dis.replace(dis.find("CONSTANT 0.0\n"), 13, "CONSTANT 0.0\nCONSTANT -10.0\n");
  run.put("dis.txt", dis);
  std::string bas = run.get("bas.txt");
  const std::size_t a = bas.find("INTERNAL"), e = bas.find("-999.0");
  const std::string ib = bas.substr(a, e - a);
  bas.replace(a, e - a, ib + ib);
  // Runs from the starting-head array to the end of the file, so the heads must come last there.
  bas += bas.substr(bas.find("INTERNAL 1.0"));
  run.put("bas.txt", bas);
  std::ostringstream lpf;
  // Each conductivity is written twice, as horizontal then vertical, which makes each layer
  // isotropic.
  lpf << "# two confined layers\n0 -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
      << "CONSTANT " << k1 << "\nCONSTANT " << k1 << "\nCONSTANT " << k2 << "\nCONSTANT " << k2 << "\n";
  run.put("lpf.txt", lpf.str());
}

void period_then_one_day(karstel_test::RunFolder& run, const std::string& period) {
  std::string dis = run.get("dis.txt");
  // The pattern leaves out the layer count, so it matches one-layer and two-layer grids alike.
  dis.replace(dis.find(" 41 41 1 4 2\n"), 13, " 41 41 2 4 2\n");
  dis.replace(dis.find("1.0 1 1.0 SS\n"), 13, period + " SS\n1.0 1 1.0 SS\n");
  run.put("dis.txt", dis);
}

int wel1_blocks(const std::string& text) {
  int blocks = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.size() == 10) ++blocks;
  return blocks;
}

}  // namespace mnw_test

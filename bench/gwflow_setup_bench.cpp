// The gwflow set-up of a large grid: 250 x 400 = 100,000 cells, 10,000 channel-cell links on 25
// channels and 5,000 HRUs of 20 cells each (5 rows x 4 columns), written once to a temporary folder by the generator
// below. The nearest-channel search of every cell and the nearest active cell of every boundary
// cell are the searches that a plain scan would make quadratic.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_nearest.h"
#include "gwflow/gwflow_setup.h"
#include "input/basin_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 250, kCols = 400, kChannels = 25, kHrus = 5000;
constexpr int kLinks = kChannels * kCols;

void write(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

// A grid of one value per position, row by row.
template <class F>
std::string grid(F&& value) {
  std::ostringstream s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) s << value(r, c) << (c < kCols ? ' ' : '\n');
  }
  return s.str();
}

int position(int r, int c) { return (r - 1) * kCols + c; }

// The HRU of a position: blocks of 5 rows x 4 columns.
int hru_of(int r, int c) { return ((r - 1) / 5) * (kCols / 4) + (c - 1) / 4 + 1; }

void generate(const fs::path& dir) {
  std::ostringstream in;
  in << "gwflow.input: large benchmark grid\nbasic\nstructured\n100.0\n" << kRows << " " << kCols << "\n"
     << "1\n1\n0\n1\n0\n0\n0\n0\n0\n0\n0\n1.0\n1 1 1\n10\n"
     << "parameters\nk\n2\n1 5.0\n2 10.0\nsy\n1\n1 0.2\nbed_k\n1\n1 0.5\nbed_thk\n1\n1 0.5\n"
     << "status\nstatus\n"
     << grid([](int r, int c) { return (r == 1 || r == kRows || c == 1 || c == kCols) ? 2 : 1; }) << "elevation\n"
     << grid([](int r, int) { return 500 - r; }) << "thickness\n" << grid([](int, int) { return 40; }) << "kzone\n"
     << grid([](int, int c) { return c % 2 + 1; }) << "syzone\n" << grid([](int, int) { return 1; }) << "delay\n"
     << grid([](int r, int) { return r % 30; }) << "exdp\n" << grid([](int, int) { return 2; }) << "head\n"
     << grid([](int r, int) { return 495 - r; }) << "output times\n1\n2001 100\nobservation cells\n2\n"
     << position(10, 10) << "\n" << position(200, 300) << "\nnot_used\n0\nstream bed\n1.0\n";
  write(dir / "gwflow.input", in.str());

  // Channel k runs along row 10 k - 5.
  std::ostringstream links;
  links << "links\nheading\nheading\n";
  for (int k = 1; k <= kChannels; ++k) {
    const int r = 10 * k - 5;
    for (int c = 1; c <= kCols; ++c) links << position(r, c) << " " << 499 - r << " " << k << " 100.0 1\n";
  }
  write(dir / "gwflow.chancells", links.str());

  std::ostringstream hru, cell;
  hru << "hrucell\nheading\nheading\n" << kHrus << "\n";
  for (int h = 1; h <= kHrus; ++h) hru << h << "\n";
  hru << "links\nlinks\n";
  cell << "cellhru\nheading\n" << kRows * kCols << "\nheading\n";
  for (int h = 1; h <= kHrus; ++h) {
    const int r0 = ((h - 1) / (kCols / 4)) * 5 + 1, c0 = ((h - 1) % (kCols / 4)) * 4 + 1;
    for (int r = r0; r < r0 + 5; ++r) {
      for (int c = c0; c < c0 + 4; ++c) hru << h << " 200000.0 " << position(r, c) << " 10000.0\n";
    }
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) cell << position(r, c) << " " << hru_of(r, c) << " 10000.0 10000.0\n";
  }
  write(dir / "gwflow.hrucell", hru.str());
  write(dir / "gwflow.cellhru", cell.str());
}

void BM_GwflowSetupLargeGrid(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("plov_gwflow_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  generate(dir);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  for (auto _ : state) {
    reset_all_modules();
    auto& oc = object_counts_module::object_counts;
    oc.hru = kHrus;
    oc.chandeg = kChannels;
    oc.gwflow = kLinks;
    object_counts_module::tot_area = 100000.0f;
    time_module::sim_time.nbyr = 10;
    basin_module::basin_codes.gwflow_on = 1;
    plat::open_unit(plat::GWFLOW_RECORD_UNIT, "gwflow_record", plat::output_options());
    gwflow_chancells_read();
    gwflow_read();
    benchmark::DoNotOptimize(gwflow_module::cell_nearest_chan.data());
  }
  state.counters["cells"] = gwflow_module::gw_control.ncell;
  reset_all_modules();
  fs::current_path(previous);
  fs::remove_all(dir);
}

// The nearest channel cell of 1,000 cells of the large grid among its 10,000 channel cells, by the
// bucket index and by a plain scan (state.range(0) 1).
void BM_NearestChannelCell(benchmark::State& state) {
  using gwflow_setup::NearestPoint;
  std::vector<NearestPoint::Candidate> links;
  for (int k = 1; k <= kChannels; ++k) {
    for (int c = 1; c <= kCols; ++c) links.push_back({(c - 0.5f) * 100.0f, (kRows - (10 * k - 5) + 0.5f) * 100.0f,
                                                      (k - 1) * kCols + c});
  }
  const NearestPoint index(links);
  const bool scan = state.range(0) == 1;
  for (auto _ : state) {
    long long sum = 0;
    for (int i = 0; i < 1000; ++i) {
      const float x = static_cast<float>((i * 37) % kCols) * 100.0f + 50.0f;
      const float y = static_cast<float>((i * 53) % kRows) * 100.0f + 50.0f;
      sum += scan ? gwflow_setup::nearest_by_scan(links, x, y, 1.0e6f) : index.nearest(x, y, 1.0e6f);
    }
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_NearestChannelCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GwflowSetupLargeGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// Throughput of formatted output and input for lines shaped like the model's output tables:
// 4 integers, 2 integers, a 16-character name and 28 reals, written as a text table line
// "(4i6,2i8,2x,a,28f12.3)" and as the matching comma line "(*(g0.3,:,','))".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

constexpr const char* kTable = "(4i6,2i8,2x,a,28f12.3)";
constexpr const char* kCsv = "(*(g0.3,:,','))";
constexpr int kValuesPerLine = 4 + 2 + 1 + 28;
constexpr int kUnit = 7401;

struct Line {
  int date[4];
  int ids[2];
  plat::Chr<16> name;
  float v[28];
};

// A day of lines with values spread over the magnitudes tables hold (1e-3 .. 1e5, some zeros).
const std::vector<Line>& lines() {
  static const std::vector<Line> data = [] {
    std::vector<Line> d(1024);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> mant(0.0f, 1.0f);
    std::uniform_int_distribution<int> mag(-3, 5);
    for (std::size_t i = 0; i < d.size(); ++i) {
      Line& l = d[i];
      l.date[0] = static_cast<int>(i % 365) + 1;
      l.date[1] = 6;
      l.date[2] = 15;
      l.date[3] = 2001;
      l.ids[0] = static_cast<int>(i) + 1;
      l.ids[1] = 100000 + static_cast<int>(i);
      l.name = "hru" + std::to_string(i + 1);
      for (float& x : l.v) {
        const int m = mag(rng);
        x = (m == -3) ? 0.0f : mant(rng) * std::pow(10.0f, static_cast<float>(m));
      }
    }
    return d;
  }();
  return data;
}

template <class W>
void put_line(W& w, const Line& l) {
  w << l.date[0] << l.date[1] << l.date[2] << l.date[3] << l.ids[0] << l.ids[1] << l.name;
  w.items(l.v, 28);
}

std::string temp_path(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("plov_format_bench_") + name)).string();
}

void set_rates(benchmark::State& state) {
  const double n = static_cast<double>(state.iterations());
  state.counters["lines"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["values"] = benchmark::Counter(n * kValuesPerLine, benchmark::Counter::kIsRate);
}

// Lines written to a file through a unit, the format looked up by its text on every line as
// the writers do.
void run_to_unit(benchmark::State& state, const char* fmt, const char* file) {
  const std::string path = temp_path(file);
  plat::open_unit(kUnit, path, plat::output_options());
  const auto& data = lines();
  std::size_t i = 0;
  for (auto _ : state) {
    plat::FmtWriter w(kUnit, fmt);
    put_line(w, data[i++ & 1023]);
  }
  plat::close_unit(kUnit);
  std::filesystem::remove(path);
  set_rates(state);
}

void BM_TableLinesToFile(benchmark::State& state) { run_to_unit(state, kTable, "table.txt"); }
void BM_CsvLinesToFile(benchmark::State& state) { run_to_unit(state, kCsv, "table.csv"); }

// The formatter alone: lines written into a text.
void BM_TableLinesToText(benchmark::State& state) {
  const auto& data = lines();
  std::string out;
  out.reserve(512);
  std::size_t i = 0;
  for (auto _ : state) {
    plat::FmtWriter w(out, kTable);
    put_line(w, data[i++ & 1023]);
    w.end();
    benchmark::DoNotOptimize(out.data());
  }
  set_rates(state);
}

// Formatted input: the table lines read back by the same format.
void BM_TableLinesFromFile(benchmark::State& state) {
  const std::string path = temp_path("read.txt");
  const auto& data = lines();
  plat::open_unit(kUnit, path, plat::output_options());
  for (int rep = 0; rep < 64; ++rep)
    for (const Line& l : data) {
      plat::FmtWriter w(kUnit, kTable);
      put_line(w, l);
    }
  plat::close_unit(kUnit);
  plat::open_unit(kUnit, path, plat::input_options());
  Line l;
  for (auto _ : state) {
    plat::FmtReader r(kUnit, kTable);
    r.items(l.date, 4).items(l.ids, 2) >> l.name;
    r.items(l.v, 28);
    if (r.end() != 0) {
      state.PauseTiming();
      plat::rewind_unit(kUnit);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(l.v[27]);
  }
  plat::close_unit(kUnit);
  std::filesystem::remove(path);
  set_rates(state);
}

// Table lines written through formats used in turn, as a table writer that alternates a
// header-like and a data format does: `formats` texts (1, 2 or 8) lie 128 bytes apart, the places
// that a table of sixteen slots keyed by the address gives one slot. Reports the look-ups that
// hash a whole format text and the compilations, per line; each text is hashed once, so both
// fall towards zero as the lines grow.
void BM_FormatsInTurn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  static char texts[8 * 128];
  const std::string_view shapes[2] = {kTable, "(4i6,2i8,2x,a,28es12.4)"};
  std::vector<std::string_view> fmts;
  for (int k = 0; k < n; ++k) {
    // Texts of the same shape are told apart by the blanks before them.
    const std::string t = std::string(static_cast<std::size_t>(k / 2), ' ') + std::string(shapes[k % 2]);
    char* at = texts + 128 * k;
    t.copy(at, t.size());
    fmts.emplace_back(at, t.size());
  }
  plat::forget_compiled_formats();
  const plat::FormatLookups start = plat::format_lookups();
  const auto& data = lines();
  std::string out;
  out.reserve(512);
  std::size_t i = 0;
  for (auto _ : state) {
    plat::FmtWriter w(out, fmts[i % fmts.size()]);
    put_line(w, data[i++ & 1023]);
    w.end();
    benchmark::DoNotOptimize(out.data());
  }
  const plat::FormatLookups end = plat::format_lookups();
  const double lines_written = static_cast<double>(state.iterations());
  state.counters["text_hashes"] = static_cast<double>(end.by_text - start.by_text);
  state.counters["compiles"] = static_cast<double>(end.compiled - start.compiled);
  state.counters["hashes_per_line"] = static_cast<double>(end.by_text - start.by_text) / lines_written;
  set_rates(state);
}

BENCHMARK(BM_TableLinesToFile);
BENCHMARK(BM_CsvLinesToFile);
BENCHMARK(BM_TableLinesToText);
BENCHMARK(BM_TableLinesFromFile);
BENCHMARK(BM_FormatsInTurn)->Arg(1)->Arg(2)->Arg(8);

}  // namespace

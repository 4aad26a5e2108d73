// The main program of every benchmark: Google Benchmark's own, except that each reported figure
// carries the machine's one-minute load average ("load_1m") taken when the figure is reported,
// beside the cores this machine has ("cores"), so that a figure measured on a busy machine is
// seen as such. The console and JSON formats carry them; other formats are left as they are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The one-minute load average from /proc/loadavg; -1 where it cannot be read.
double load_one_minute() {
  double load = -1.0;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1.0;
    std::fclose(f);
  }
  return load;
}

template <class Base>
class WithLoad : public Base {
 public:
  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& report) override {
    std::vector<benchmark::BenchmarkReporter::Run> runs = report;
    const double load = load_one_minute();
    const double cores = static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN));
    for (auto& run : runs) {
      run.counters["load_1m"] = benchmark::Counter(load);
      run.counters["cores"] = benchmark::Counter(cores);
    }
    Base::ReportRuns(runs);
  }
};

// The value of a "--name=value" flag, or `fallback` where it is not given.
std::string flag_value(int argc, char** argv, const char* name, const char* fallback) {
  const std::string prefix = std::string("--") + name + "=";
  std::string value = fallback;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) value = argv[i] + prefix.size();
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before Initialize, which takes the benchmark flags out of argv.
  const std::string display_format = flag_value(argc, argv, "benchmark_format", "console");
  const std::string out_path = flag_value(argc, argv, "benchmark_out", "");
  const std::string out_format = flag_value(argc, argv, "benchmark_out_format", "json");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  WithLoad<benchmark::ConsoleReporter> console;
  WithLoad<benchmark::JSONReporter> json_display;
  benchmark::BenchmarkReporter* display = nullptr;  // the library's default for other formats
  if (display_format == "console") display = &console;
  if (display_format == "json") display = &json_display;

  WithLoad<benchmark::JSONReporter> json_file;
  if (!out_path.empty() && out_format == "json")
    benchmark::RunSpecifiedBenchmarks(display ? display : &console, &json_file);
  else if (display)
    benchmark::RunSpecifiedBenchmarks(display);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

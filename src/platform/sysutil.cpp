// Floating-point mode, clocks and folder creation.
#include "platform/sysutil.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cfenv>
#include <filesystem>
#include <system_error>

#include "platform/fp_mode.h"
#include "platform/stop.h"
#include "platform/units.h"

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace plat {

void set_fp_mode() {
  // Flush subnormal results to zero and read subnormal operands as zero.
  restore_fp_mode(FpMode{current_fp_mode().word | kProgramFpBits});
}

namespace {
constexpr int kNonFiniteFlags = FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO;
}  // namespace

bool fp_nonfinite_raised() { return std::fetestexcept(kNonFiniteFlags) != 0; }

void fp_clear_nonfinite() { std::feclearexcept(kNonFiniteFlags); }

DateTime wall_clock() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  struct tm lt;
  ::localtime_r(&secs, &lt);
  DateTime d;
  d.year = lt.tm_year + 1900;
  d.month = lt.tm_mon + 1;
  d.day = lt.tm_mday;
  d.utc_offset_minutes = static_cast<int>(lt.tm_gmtoff / 60);
  d.hour = lt.tm_hour;
  d.minute = lt.tm_min;
  d.second = lt.tm_sec;
  d.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return d;
}

double cpu_seconds() {
  struct timespec ts;
  if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

bool make_dir(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

namespace {
volatile sig_atomic_t g_interrupt = 0;
// When the signal came (monotonic clock), written by the handler before g_interrupt.
struct timespec g_interrupt_at {};
void (*g_in_day_stop)(int) = nullptr;
double g_interrupt_grace = 2.0;

extern "C" void note_interrupt(int sig) {
  ::clock_gettime(CLOCK_MONOTONIC, &g_interrupt_at);  // async-signal-safe
  std::atomic_signal_fence(std::memory_order_release);
  g_interrupt = sig;
}
}  // namespace

void catch_interrupts() {
  struct sigaction sa {};
  sa.sa_handler = note_interrupt;
  sigemptyset(&sa.sa_mask);
  // Reads and writes go on after the handler; the default action is back for a second signal.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  // A write beyond the file-size limit then returns EFBIG, which the unit layer reports as the
  // failed write it is, naming the file (SIGXFSZ would otherwise end the program unreported).
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int interrupt_signal() { return g_interrupt; }
void clear_interrupt() { g_interrupt = 0; }

void poll_interrupt_in_day_slow() {
  const int sig = g_interrupt;
  if (sig == 0) return;
  std::atomic_signal_fence(std::memory_order_acquire);
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const double age = static_cast<double>(now.tv_sec - g_interrupt_at.tv_sec) +
                     1e-9 * static_cast<double>(now.tv_nsec - g_interrupt_at.tv_nsec);
  if (age < g_interrupt_grace) return;
  if (g_in_day_stop != nullptr) g_in_day_stop(sig);
  stop("The run was interrupted by " + signal_name(sig) + " inside a day", 128 + sig);
}

double interrupt_grace_seconds() { return g_interrupt_grace; }
void set_interrupt_grace_seconds(double seconds) { g_interrupt_grace = seconds; }

void set_in_day_interrupt_stop(void (*stop)(int sig)) { g_in_day_stop = stop; }

namespace {
int g_interrupt_stop_blocked = 0;
}  // namespace

NoInterruptStop::NoInterruptStop() { ++g_interrupt_stop_blocked; }
NoInterruptStop::~NoInterruptStop() { --g_interrupt_stop_blocked; }

// A signal during the set-up is heeded at once, not only once the set-up is over.
void poll_interrupt_outside_days_slow() {
  const int sig = g_interrupt;
  // The day loop's own checks end a day; the stop's own writes and reads pass.
  if (sig == 0 || g_in_day_stop != nullptr || g_interrupt_stop_blocked > 0) return;
  const std::string place = last_record_read_place();
  g_interrupt = 0;  // the stop is under way: its own writes do not start it again
  stop("The run was interrupted by " + signal_name(sig) + " while the inputs were read" +
           (place.empty() ? std::string() : " (at " + place + ")") + "; nothing was simulated",
       128 + sig);
}

std::string signal_name(int sig) {
  if (sig == SIGINT) return "SIGINT";
  if (sig == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(sig);
}

}  // namespace plat

// Unsaturated-zone flow package: the kinematic-wave routing of one column and the routing kept
// from one formulate pass to the next.
#include "karstel/uzf/gwf2uzf1_ZKR.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/uzf/uzf_internal.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

// ---- Kinematic-wave routing of one column ----

namespace {

// std::pow(base, e) for a base of at least 1e-30, looked up in the table of powers already
// formed (bit for bit the same value).
double wave_pow(double base, double e) {
  namespace uzs = uzf_column_state;
  const auto b = std::bit_cast<std::uint64_t>(base), x = std::bit_cast<std::uint64_t>(e);
  const std::uint64_t h = (b ^ (b >> 31) ^ (x * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  constexpr int shift = 64 - std::countr_zero(static_cast<unsigned>(uzs::WAVEPOWSLOTS));
  std::uint64_t* slot = &uzs::WAVEPOWMEMO[3 * static_cast<std::size_t>(h >> shift)];
  if (slot[0] == b && slot[1] == x) return std::bit_cast<double>(slot[2]);
  const double v = std::pow(base, e);
  slot[0] = b;
  slot[1] = x;
  slot[2] = std::bit_cast<std::uint64_t>(v);
  return v;
}

}  // namespace

namespace uzf_internal {

double pow0(double base, double e) { return base < 1.0e-30 ? 0.0 : wave_pow(base, e); }

// Flux tolerance: 1e-9 length per day in the model's time and length units.
double flux_tolerance() {
  double tf = 1.0, lf = 1.0;
  switch (gb::ITIMEUNIT) {
    case 1: tf = 1.0 / 86400.0; break;
    case 2: tf = 1.0 / 1440.0; break;
    case 3: tf = 1.0 / 24.0; break;
    case 5: tf = 365.0; break;
    default: break;
  }
  if (gb::ILENUNIT == 1) lf = 3.2808398544653277;
  if (gb::ILENUNIT == 3) lf = 100.0;
  return 1.0e-9 * tf * lf;
}

}  // namespace uzf_internal

namespace {

// A full wave store stops the run, with one list-directed line on the console and one in the
// listing. The texts are the package's own; where they name the column and row (col > 0) these
// follow the wave count as numbers.
[[noreturn]] void too_many_waves(const char* console_head, const char* console_tail, const char* listed_tail,
                                 int cell, int n, int col, int row) {
  {
    plat::ListWriter w(plat::CONSOLE);
    w << console_head << cell << n;
    if (col > 0) w << col << row;
    w << console_tail;
  }
  if (gb::ILISTUNIT > 0 && plat::unit_is_open(gb::ILISTUNIT)) {
    plat::ListWriter w(gb::ILISTUNIT);
    w << "TOO MANY WAVES IN UNSAT CELL" << cell << n;
    if (col > 0) w << col << row;
    w << listed_tail;
  }
  USTOPMSG(" ");
}

// A trailing wave's depth ratio raised to eps - 1; a base below 1e-30 (or not a number) is
// raised directly, as it rarely repeats.
double depth_ratio_pow(double base, double e) { return base >= 1.0e-30 ? wave_pow(base, e) : std::pow(base, e); }

// What the routing of one call keeps besides the lists: the meeting times, the ratio slots, the
// wave numbers and two position masks (bit k of word k / 64 for position k): the positions whose
// trailing count is not 0 (kept current through the call), and the waves whose meeting time is
// the earliest (formed at every wave event).
struct RouteWork {
  double* ct;                             // 1-based
  uzf_column_state::WaveRatioSlot* slots;  // by wave number
  std::uint64_t* sets;
  std::uint64_t* caught;
  std::uint64_t call;
  double thtr, em1;
  bool plain;  // walk position by position instead of by the masks
  uzf_column_state::WaveRatioKept* kept;  // the column's kept powers, 1-based; null for none
  int places;                             // positions kept
  int* ids;                               // the wave numbers, 0-based like the lists
};

// Forms the slot of trailing wave k: the three water contents (bits), the ratio and its power,
// the power taken from the column's kept entry of the wave's number when that entry holds the
// same ratio (same bits, same exponent: the same value).
inline __attribute__((always_inline)) void form_slot(uzf_column_state::WaveRatioSlot& s, const RouteWork& rw,
                                                     const Waves& w, int k, int lead) {
  s.call = rw.call;
  s.theta = std::bit_cast<std::uint64_t>(w.T(k));
  s.below = std::bit_cast<std::uint64_t>(w.T(k - 1));
  s.leader = std::bit_cast<std::uint64_t>(w.T(lead));
  s.ratio = (0.495 * w.T(k) + 0.505 * w.T(k - 1) - rw.thtr) / (w.T(lead) - rw.thtr);
  const int id = rw.ids[k - 1];
  if (rw.kept != nullptr && id <= rw.places && s.ratio >= 1.0e-30) {
    auto& e = rw.kept[id];
    const auto b = std::bit_cast<std::uint64_t>(s.ratio);
    if (e.base != b) {
      e.base = b;
      e.power = std::pow(s.ratio, rw.em1);
    }
    s.power = e.power;
    return;
  }
  s.power = depth_ratio_pow(s.ratio, rw.em1);
}

// The same, out of line for the routing's single lookups.
__attribute__((noinline)) void form_trail_ratio(uzf_column_state::WaveRatioSlot& s, const RouteWork& rw,
                                                const Waves& w, int k, int lead) {
  form_slot(s, rw, w, k, lead);
}

// The depth ratio of trailing wave k of the set led by wave lead, (0.495 T(k) + 0.505 T(k-1) -
// THTR) / (T(lead) - THTR), and its power eps - 1, from the slot of position k when the slot was
// formed in this call from the same three water contents.
inline __attribute__((always_inline)) const uzf_column_state::WaveRatioSlot& trail_ratio(const RouteWork& rw,
                                                                                        const Waves& w, int k,
                                                                                        int lead) {
  auto& s = rw.slots[rw.ids[k - 1]];
  if (s.call != rw.call || s.theta != std::bit_cast<std::uint64_t>(w.T(k)) ||
      s.below != std::bit_cast<std::uint64_t>(w.T(k - 1)) || s.leader != std::bit_cast<std::uint64_t>(w.T(lead)))
    form_trail_ratio(s, rw, w, k, lead);
  return s;
}

// Puts trailing waves from..last of the set led by wave lead at the depths the leader gives,
// forming the slots that were not formed in this call from their current water contents.
__attribute__((noinline)) void place_trailing(const RouteWork& rw, const Waves& w, int from, int last, int lead) {
  const double lead_depth = w.D(lead);
  const auto lead_theta = std::bit_cast<std::uint64_t>(w.T(lead));
  for (int j = from; j <= last; ++j) {
    auto& s = rw.slots[rw.ids[j - 1]];
    if (s.call != rw.call || s.theta != std::bit_cast<std::uint64_t>(w.T(j)) ||
        s.below != std::bit_cast<std::uint64_t>(w.T(j - 1)) || s.leader != lead_theta)
      form_slot(s, rw, w, j, lead);
    w.D(j) = lead_depth * s.power;
  }
}

// The lowest position at or above k whose bit is set in mask, or a position above every wave
// when none is (mask covers positions 0..64 words - 1).
inline int next_position(const std::uint64_t* mask, int k, int words) {
  int word = k >> 6;
  if (word >= words) return 1 << 30;
  std::uint64_t bits = mask[word] & (~std::uint64_t{0} << (k & 63));
  while (bits == 0) {
    if (++word >= words) return 1 << 30;
    bits = mask[word];
  }
  return (word << 6) + std::countr_zero(bits);
}

inline int mask_words(int n) { return (n >> 6) + 1; }

// The highest position at or below k whose bit is set in mask, 0 when none is.
inline int prev_position(const std::uint64_t* mask, int k) {
  if (k < 0) return 0;
  int word = k >> 6;
  std::uint64_t bits = mask[word] & (~std::uint64_t{0} >> (63 - (k & 63)));
  while (bits == 0) {
    if (--word < 0) return 0;
    bits = mask[word];
  }
  return (word << 6) + 63 - std::countl_zero(bits);
}

inline void clear_position(std::uint64_t* mask, int k) { mask[k >> 6] &= ~(std::uint64_t{1} << (k & 63)); }

// Closes the mask up over position k as Waves::remove closes the lists up: the bits above k move
// down one and the bit of k goes.
inline void close_mask(std::uint64_t* mask, int k, int words) {
  int word = k >> 6;
  const std::uint64_t low = (std::uint64_t{1} << (k & 63)) - 1;
  const std::uint64_t x = mask[word];
  std::uint64_t y = (x & low) | ((x >> 1) & ~low);
  for (; word + 1 < words; ++word) {
    mask[word] = y | mask[word + 1] << 63;
    y = mask[word + 1] >> 1;
  }
  mask[word] = y;
}

// Marks the positions 2..n whose trailing count is not 0; a word's bits are gathered in a
// register.
void mark_sets(const Waves& w, int n, std::uint64_t* mask) {
  const int* it = w.it - 1;  // it[k] = IT(k)
  for (int word = 0, words = mask_words(n); word < words; ++word) {
    const int lo = std::max(2, word << 6), hi = std::min(n, (word << 6) + 63);
    std::uint64_t bits = 0;
    for (int k = lo; k <= hi; ++k) bits |= static_cast<std::uint64_t>(it[k] != 0) << (k & 63);
    mask[word] = bits;
  }
}

// Marks the positions 3..n whose meeting time is at most K (a time that is not a number is not).
// Only the routing by masks uses it; the routing by plain walks (WAVEWALKPLAIN), its reference,
// compares each position's time with K as it walks.
void mark_caught(const double* ct, int n, double K, std::uint64_t* mask) {
  for (int word = 0, words = mask_words(n); word < words; ++word) {
    const int lo = std::max(3, word << 6), hi = std::min(n, (word << 6) + 63);
    std::uint64_t bits = 0;
    int k = lo;
#if defined(__SSE2__)
    // Four positions a time in SSE2 registers: the low halves of the two pairs' lane masks give
    // four bits. What it buys: the mask is formed at every wave event over the whole column;
    // position by position BM_UzfFormulate/1/1 runs about 6 % longer on its own (2.8 % more
    // instructions).
    const __m128d k2 = _mm_set1_pd(K);
    for (; k + 3 <= hi; k += 4) {
      const __m128 lo2 = _mm_castpd_ps(_mm_cmple_pd(_mm_loadu_pd(ct + k), k2));
      const __m128 hi2 = _mm_castpd_ps(_mm_cmple_pd(_mm_loadu_pd(ct + k + 2), k2));
      bits |= static_cast<std::uint64_t>(_mm_movemask_ps(_mm_shuffle_ps(lo2, hi2, _MM_SHUFFLE(2, 0, 2, 0)))) << (k & 63);
    }
    for (; k + 1 <= hi; k += 2)
      bits |= static_cast<std::uint64_t>(_mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(ct + k), k2))) << (k & 63);
#endif
    for (; k <= hi; ++k) bits |= static_cast<std::uint64_t>(ct[k] <= K) << (k & 63);
    mask[word] = bits;
  }
}

void advance_plain(const Waves& w, int n, double tau, const RouteWork& rw);

// Moves every wave on by tau; trailing waves take their depths from their leading wave. One walk
// from the bottom up: the waves below a set (its leader the last) move by their speeds, then the
// set's trailing waves are put at the depths their leader gives (a leader that trails a set below
// has its depth by then), and the walk goes on above the set. The set mask must be current.
void advance(const Waves& w, int n, double tau, const RouteWork& rw) {
  if (rw.plain) {
    advance_plain(w, n, tau, rw);
    return;
  }
  // Local copies of the list pointers and of the call number, which the stores and the forming
  // of a slot then do not make the loops read again (0-based lists, 1-based slots).
  double* const d = w.d;
  const double* const sp = w.s;
  const double* const t = w.t;
  const int* const it = w.it;
  const std::uint64_t* const sets = rw.sets;
  uzf_column_state::WaveRatioSlot* const slots = rw.slots;
  const int* const ids = rw.ids;
  const std::uint64_t call = rw.call;
  int i = 2;  // the lowest wave not yet moved
  const int words = mask_words(n);
  int next = 2;  // the position the walk treats next
  for (int k = next_position(sets, 2, words); k <= n; k = next_position(sets, k + 1, words)) {
    if (k < next) continue;
    // Waves i..k - 1 move by their speeds.
    for (; i < k; ++i) d[i - 1] += tau * sp[i - 1];
    const int m = it[k - 1];
    // The leader's depth and water content and each wave's content stay as they are while the
    // set's depths are written, so they are read once: the content below trailing wave j is
    // that of wave j - 1, the leader's for the first.
    const double lead_depth = d[k - 2];
    const auto lead_theta = std::bit_cast<std::uint64_t>(t[k - 2]);
    std::uint64_t below = lead_theta;
    const int last = std::min(k - 1 + m, n);
    // From the first slot to form on, the rest of the set is treated out of line, so that the
    // loop here keeps nothing across a call.
    for (int j = k; j <= last; ++j) {
      const auto theta = std::bit_cast<std::uint64_t>(t[j - 1]);
      const auto& s = slots[ids[j - 1]];
      if (s.call != call || s.theta != theta || s.below != below || s.leader != lead_theta) {
        place_trailing(rw, w, j, last, k - 1);
        break;
      }
      d[j - 1] = lead_depth * s.power;
      below = theta;
    }
    if (i <= last) i = last + 1;
    next = k + m;
  }
  for (; i <= n; ++i) d[i - 1] += tau * sp[i - 1];
}

// The same move by a walk over every position.
void advance_plain(const Waves& w, int n, double tau, const RouteWork& rw) {
  int i = 2;
  while (i <= n) {
    const int m = w.IT(i);
    if (m != 0) {
      for (int k = i; k <= i - 1 + m && k <= n; ++k)
        w.D(k) = w.D(i - 1) * trail_ratio(rw, w, k, i - 1).power;
      i += m;
    } else {
      w.D(i) += tau * w.S(i);
      ++i;
    }
  }
}

// Time until wave i meets wave i - 1; 1e30 when they do not close in or the time is below 1e-30.
inline __attribute__((always_inline)) double meeting_time(const Waves& w, int i) {
  const double ds = w.S(i - 1) - w.S(i);
  const double ct = std::fabs(ds) > static_cast<double>(1.0e-15f) ? (w.D(i) - w.D(i - 1)) / ds : 1.0e30;
  return ct < 1.0e-30 ? 1.0e30 : ct;
}

// Meeting times ct(2..n) of every wave with the wave below by the plain formula; with paired,
// two at a time where the processor has paired doubles (each lane rounds as the single formula
// does). The formula one wave at a time is the reference, which the routing by plain walks
// (WAVEWALKPLAIN) takes.
void plain_meeting_times(const Waves& w, int n, double* ct, [[maybe_unused]] bool paired) {
  int i = 2;
#if defined(__SSE2__)
  // What the pairs buy: the times are formed at every wave event over the whole column, and one
  // at a time (a branch on each wave's values) BM_UzfFormulate/1/1 and BM_UzfBudget/1/0 run
  // about 30 % longer (2.7 % more instructions; a form without branches is no faster).
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const __m128d small = _mm_set1_pd(static_cast<double>(1.0e-15f));
  const __m128d tiny = _mm_set1_pd(1.0e-30), never = _mm_set1_pd(1.0e30);
  // The list pointers are read once: the stores to ct would otherwise have them read again.
  const double* const D = w.d - 1;  // D[k] = D(k)
  const double* const S = w.s - 1;  // S[k] = S(k)
  for (; paired && i + 1 <= n; i += 2) {
    const __m128d ds = _mm_sub_pd(_mm_loadu_pd(S + i - 1), _mm_loadu_pd(S + i));
    const __m128d dd = _mm_sub_pd(_mm_loadu_pd(D + i), _mm_loadu_pd(D + i - 1));
    const __m128d closing = _mm_cmpgt_pd(_mm_and_pd(magnitude, ds), small);
    const __m128d c = _mm_div_pd(dd, ds);
    // A lane keeps its quotient when the waves close in and the quotient is not below 1e-30
    // (one that is not a number is not below it), else it takes 1e30: one blend for both tests.
    const __m128d keep = _mm_andnot_pd(_mm_cmplt_pd(c, tiny), closing);
    _mm_storeu_pd(&ct[i], _mm_or_pd(_mm_and_pd(keep, c), _mm_andnot_pd(keep, never)));
  }
#endif
  for (; i <= n; ++i) ct[i] = meeting_time(w, i);
}

// The least of R and the meeting times ct(3..n) (a time that is not a number never counts); with
// paired, four at a time where the processor has paired doubles. The walk one time at a time is
// the reference, which the routing by plain walks (WAVEWALKPLAIN) takes.
double earliest_meeting(const double* ct, int n, double R, [[maybe_unused]] bool paired) {
  double K = R;
  int k = 3;
#if defined(__SSE2__)
  // What it buys: the least time is sought at every wave event over the whole column; one time at
  // a time BM_UzfFormulate/1/1 runs 4.4 % more instructions and, with the other paired loops
  // kept here, about a third longer.
  // Lane by lane ct < K ? ct : K; equal values are the same number, so the order of the
  // comparisons does not matter.
  // Two pairs a time into two running minima (neither holds a number that is not one unless R
  // is not one, and then both are not).
  if (paired) {
    __m128d k2 = _mm_set1_pd(R), h2 = k2;
    for (; k + 3 <= n; k += 4) {
      k2 = _mm_min_pd(_mm_loadu_pd(&ct[k]), k2);
      h2 = _mm_min_pd(_mm_loadu_pd(&ct[k + 2]), h2);
    }
    if (k + 1 <= n) {
      k2 = _mm_min_pd(_mm_loadu_pd(&ct[k]), k2);
      k += 2;
    }
    k2 = _mm_min_pd(h2, k2);
    const double lanes[2] = {_mm_cvtsd_f64(k2), _mm_cvtsd_f64(_mm_unpackhi_pd(k2, k2))};
    for (const double x : lanes)
      if (x <= K) K = x;
  }
#endif
  for (; k <= n; ++k)
    if (ct[k] <= K) K = ct[k];
  return K;
}

struct RouteState {
  double time = 0.0, thetab = 0.0, fluxb = 0.0, tol = 0.0;
  int trail = 0, single = 0;
  // The routing is to be kept (see uzf_column_state::WAVEMEMO): cleared when it cannot be, else
  // the least water-table depth that gives no arrival at any event so far.
  bool keeping = false;
  double safe_depth = -std::numeric_limits<double>::infinity();
};

// The kept powers of active column cell (both banks, 1-based positions), emptied when the
// column's exponent eps is not the one they were formed with; null for a cell number below 1.
// The number of positions follows the capacity of the wave lists (NWAVMAX); a change of it
// empties every column.
uzf_column_state::WaveRatioKept* kept_powers(int cell, double eps, int& places) {
  namespace uzs = uzf_column_state;
  places = std::min(uzs::WAVERATIOKEPT, uzs::NWAVMAX + 2);
  if (cell < 1 || places < 1) return nullptr;
  if (uzs::WAVERATIOPLACES != places) {
    uzs::WAVERATIOPLACES = places;
    uzs::WAVERATIOSTORE.clear();
    uzs::WAVERATIOEXP.clear();
  }
  const auto c = static_cast<std::size_t>(cell);
  const std::size_t per = 2 * static_cast<std::size_t>(places);
  if (uzs::WAVERATIOEXP.size() < c) {
    uzs::WAVERATIOEXP.resize(c, 0);
    uzs::WAVERATIOSTORE.resize(c * per);
  }
  auto* kept = uzs::WAVERATIOSTORE.data() + (c - 1) * per;
  const auto x = std::bit_cast<std::uint64_t>(eps);
  if (uzs::WAVERATIOEXP[c - 1] != x) {
    uzs::WAVERATIOEXP[c - 1] = x;
    std::fill(kept, kept + per, uzs::WaveRatioKept{});
  }
  return kept - 1;
}

// The wave numbers of a call routing n waves: each wave's position (the store is grown for a
// larger column).
inline int* wave_ids(int n) {
  namespace uzs = uzf_column_state;
  const auto size = static_cast<std::size_t>(n);
  if (uzs::WAVEIDS.size() < size) uzs::WAVEIDS.resize(size);
  int* const ids = uzs::WAVEIDS.data();
  for (int k = 0; k < n; ++k) ids[k] = k + 1;
  return ids;
}

// Leaves kept power k of the column holding the depth ratio and power of the slot of the wave now
// at position k (2..n), for the slots formed in this call: the next call numbers its waves by
// these places. A slot's power is the power of its ratio whatever the wave it was formed for,
// so any such pair is a sound entry.
void keep_final_ratios(const RouteWork& rw, int n) {
  if (rw.kept == nullptr) return;
  for (int k = 2, top = std::min(n, rw.places); k <= top; ++k) {
    const auto& s = rw.slots[rw.ids[k - 1]];
    if (s.call == rw.call && s.ratio >= 1.0e-30) rw.kept[k] = {std::bit_cast<std::uint64_t>(s.ratio), s.power};
  }
}

void ROUTEWAVES(const Waves& w, int& n, RouteState& rs, double& Q, const Props& p, double qs, double qs_prev,
                double dt) {
  namespace uzs = uzf_column_state;
  if (rs.trail == 0 && qs - qs_prev > rs.tol) {
    w.F(n) = qs < 1.0e-30 ? 0.0 : qs;
    w.T(n) = p.thtr + (p.thts - p.thtr) * std::pow(w.F(n) / p.ks, 1.0 / p.eps);
    const double dT = w.T(n) - w.T(n - 1);
    w.S(n) = dT > rs.tol / 10.0 ? (w.F(n) - w.F(n - 1)) / dT : 0.0;
    w.D(n) = 0.0;
    w.LT(n) = 0;
    w.IT(n) = 0;
  }
  if (n == 0) {
    rs.single = 1;
    return;
  }
  // The set-up sizes the slots for the largest column; lists handed over by other callers may
  // need them grown once.
  const auto slots = static_cast<std::size_t>(n) + 1;
  if (uzs::WAVERATIOS.size() < slots) uzs::WAVERATIOS.resize(slots);
  int* const ids = wave_ids(n);
  // n only falls while the waves are routed: masks for n positions serve every sub-step.
  const auto mwords = static_cast<std::size_t>(mask_words(n));
  if (uzs::WAVEMASKS.size() < 2 * mwords) uzs::WAVEMASKS.resize(2 * mwords);
  const RouteWork rw{uzs::WAVEWORK.data() - 1,   uzs::WAVERATIOS.data(),       uzs::WAVEMASKS.data(),
                     uzs::WAVEMASKS.data() + mwords, ++uzs::WAVEROUTECALLS, p.thtr, p.eps - 1.0,
                     uzs::WAVEWALKPLAIN,           p.kept,
                     p.places,                     ids};
  double* const ct = rw.ct;
  double t = rs.time;
  // The set mask is formed once; every write of a trailing count and every closing up of the
  // lists below keeps it current.
  if (!rw.plain) mark_sets(w, n, rw.sets);
  while (true) {
    // Meeting time of every wave with the wave below, then the trailing sets: their trailing
    // waves take 1e30 (they move with their leader), and the wave above a set meets it along the
    // set's profile. A set leader at position 2 has no time of its own.
    plain_meeting_times(w, n, ct, !rw.plain);
    // Treats the set led by wave i (i < n, LT(i) = 1, IT(i + 1) > 0); returns the position the
    // walk treats next.
    const auto set_times = [&](int i) __attribute__((always_inline)) -> int {
      const int m = w.IT(i + 1);
      if (i == 2) ct[2] = 1.0e30;
      if (i + m < n) {
        const int j = i + m + 1;
        for (int k = i + 1; k < j; ++k) ct[k] = 1.0e30;
        // A wave above the set that leads a set itself keeps its plain time.
        if (w.LT(j) == 1 && w.IT(j + 1) > 0) return j;
        double e = 0.0;
        if (std::fabs(w.T(i) - p.thtr) > static_cast<double>(1.0e-15f)) {
          const auto& r = trail_ratio(rw, w, j - 1, i);
          e = r.ratio < 1.0e-30 ? 0.0 : r.power;
        }
        const double den = w.S(i) * e - w.S(j);
        const double c = den != 0.0 ? (w.D(j) - w.D(i) * e) / den : 1.0e30;
        ct[j] = c < 1.0e-30 ? 1.0e30 : c;
        return j + 1;
      }
      if (w.LT(i + 1) == 1 && w.IT(i + 2) > 0) return i + 1;
      ct[i + 1] = 1.0e30;
      return i + 2;
    };
    if (rw.plain) {
      int i = 2;
      while (i <= n) i = i < n && w.LT(i) == 1 && w.IT(i + 1) > 0 ? set_times(i) : i + 1;
    } else {
      // Only a wave followed by a trailing count can lead a set; the walk reaches such a wave
      // unless a set below it covers it.
      const int words = mask_words(n);
      int next = 2;
      for (int k = next_position(rw.sets, 3, words); k <= n; k = next_position(rw.sets, k + 1, words)) {
        const int i = k - 1;
        if (i >= next && i < n && w.LT(i) == 1 && w.IT(k) > 0) next = set_times(i);
      }
    }
    double v = 1.0e30;
    if (n >= 2 && w.S(2) > 0.0) {
      v = (w.D(1) - w.D(2)) / w.S(2);
      if (v < 0.0) v = 1.0e-12;
    }
    // The earliest meeting above wave 2 within the rest of the step; every wave whose time
    // equals it is caught (ties included).
    const double R = dt - t;
    const double K = earliest_meeting(ct, n, R, !rw.plain);
    if (rs.keeping) {
      // The water-table depth D(1) enters this event only by the arrival test, unless a trailing
      // set follows the wave at the water table (its depths are that wave's).
      if ((v < K && t + v <= dt) || (n >= 2 && w.IT(2) != 0)) {
        rs.keeping = false;
      } else if (n >= 2 && w.S(2) > 0.0) {
        // No wave arrives when the quotient v is at least K (K is at most R). With u the unit
        // roundoff, D(1) >= D(2) + S(2) K (1 + 4u) gives that: the difference and the quotient
        // each lose at most a factor 1 - u. The bound formed here exceeds that value, its own
        // roundings taken into account, by the margin of 1e-12 (u is 1.1e-16). With S(2) <= 0,
        // v is 1e30, above K.
        const double b = w.D(2), reach = w.S(2) * (K * (1.0 + 1.0e-12));
        const double safe = b + reach + 1.0e-12 * (std::fabs(b) + reach);
        if (!(safe <= std::numeric_limits<double>::max())) {
          rs.keeping = false;
        } else if (safe > rs.safe_depth) {
          rs.safe_depth = safe;
        }
      }
    }
    const double f1 = w.F(1);
    int removed = 0;
    double end = dt;
    // Clears position k of the set mask when it holds a wave (top is the highest live position).
    const auto unmark = [&](int k, int top) {
      if (!rw.plain && k <= top) clear_position(rw.sets, k);
    };
    if (v < K && t + v <= dt) {
      // The wave above the water table arrives: it becomes the bottom wave.
      advance(w, n, v, rw);
      const int mstar = w.IT(3);
      rs.thetab = w.T(2);
      rs.fluxb = w.F(2);
      w.remove(2, n, rw.ids);
      if (!rw.plain) close_mask(rw.sets, 2, mask_words(n));
      if (mstar == 1) {
        w.IT(2) = 0;
        unmark(2, n - 1);
        w.LT(2) = 1;
        w.S(2) = p.c_wide(w.T(2));
      } else if (mstar > 1) {
        for (int k = 2; k <= mstar + 1; ++k) {
          w.IT(k) = 0;
          unmark(k, n - 1);
          w.LT(k) = 1;
          w.S(k) = p.released_speed(w, k);
        }
      }
      w.LT(1) = 0;
      w.S(1) = 0.0;
      removed = 1;
      end = t + v;
    } else if (n >= 3 && (K < R || K < static_cast<double>(1.0e-7f))) {
      // Waves meet: the slower wave below each caught wave is absorbed. The meeting times stay
      // by the positions of the sub-step's start while the lists close up.
      advance(w, n, K, rw);
      if (!rw.plain) mark_caught(ct, n, K, rw.caught);
      const int words = mask_words(n);
      int a = 3;
      // Up to the live count: positions above it hold no wave (the store clears them).
      while (a <= n - removed) {
        if (rw.plain) {
          if (!(ct[a] <= K)) {
            a = w.IT(a) > 0 ? a + w.IT(a) : a + 1;
            continue;
          }
        } else {
          // The walk steps over waves that were not caught, a set's trailing waves at once, up
          // to the next caught position; a caught wave it steps over stays.
          const int f = next_position(rw.caught, a, words);
          if (f > n - removed) break;
          // The walk steps one by one between the positions with a trailing count.
          while (a < f) {
            const int k = next_position(rw.sets, a, words);
            if (k >= f) {
              a = f;
              break;
            }
            a = k + (w.IT(k) > 0 ? w.IT(k) : 1);
          }
          if (a != f) continue;
        }
        const double Tb = a == 3 ? rs.thetab : w.T(a - 2);
        const double Fb = a == 3 ? rs.fluxb : w.F(a - 2);
        double dF = 0.0, dT = 0.0;
        const auto respeed = [&] {
          if (std::fabs(w.T(a) - Tb) < 1.0e-9) w.T(a) = Tb - 1.0e-9;
          if (std::fabs(w.F(a) - Fb) < static_cast<double>(1.0e-15f)) w.F(a) = Fb - 1.0e-15;
          dF = w.F(a) - Fb;
          dT = w.T(a) - Tb;
        };
        // Returns 1 when the enclosing set lost its last place to wave a, 0 when it did not, -1
        // when wave a lies in no set.
        const auto decrement = [&]() -> int {
          if (rw.plain) {
            for (int q = a - 1; q >= 1; --q)
              if (w.IT(q) > 0) {
                if (a - q == w.IT(q)) {
                  --w.IT(q);
                  return 1;
                }
                return 0;
              }
            return -1;
          }
          // The nearest position below with a positive trailing count, found by the set mask
          // (position 1 is not in it).
          int q = prev_position(rw.sets, a - 1);
          while (q >= 2 && w.IT(q) <= 0) q = prev_position(rw.sets, q - 1);
          if (q < 2) {
            if (w.IT(1) <= 0) return -1;
            q = 1;
          }
          if (a - q != w.IT(q)) return 0;
          if (--w.IT(q) == 0 && q >= 2) clear_position(rw.sets, q);
          return 1;
        };
        int next = a + 1;
        if (w.LT(a) != 1) {
          decrement();
          respeed();
          w.S(a) = dF / dT;
        } else if (w.IT(a + 1) < 1) {
          w.IT(a + 1) = 0;
          unmark(a + 1, n - removed);
          respeed();
          w.S(a) = dF / dT;
          if (decrement() == 1 && w.T(a) <= w.T(a - 2)) {
            w.LT(a) = 1;
            w.S(a) = p.c_wide(w.T(a));
          } else {
            w.LT(a) = 0;
          }
        } else {
          const int m = w.IT(a + 1);
          if (std::fabs(w.S(a - 1)) > static_cast<double>(1.0e-15f)) {
            for (int k = a + 1; k <= a + m; ++k) {
              w.LT(k) = 1;
              w.IT(k) = 0;
              unmark(k, n - removed);
              w.S(k) = p.released_speed(w, k);
            }
          }
          respeed();
          if (dF < 0.0) {
            w.S(a) = p.c_wide(w.T(a));
            w.LT(a) = 1;
          } else {
            w.LT(a) = 0;
            w.S(a) = dF / dT;
          }
          decrement();
          next = a + 3 + w.IT(a + 2);
        }
        w.remove(a, n - removed, rw.ids);
        if (!rw.plain) close_mask(rw.sets, a, mask_words(n - removed));
        ++removed;
        a = next;
      }
      end = t + K;
    } else {
      advance(w, n, R, rw);
    }
    Q += (end - t) * f1;
    n -= removed;
    if (n == 1) {
      rs.time = end;
      rs.single = 1;
      if (p.for_good || rs.keeping) keep_final_ratios(rw, n);
      return;
    }
    if (dt - end > 1.0e-6) {
      t = end;
      continue;
    }
    rs.time = end;
    if (p.for_good || rs.keeping) keep_final_ratios(rw, n);
    return;
  }
}

// A set of trailing waves behind a drop of the surface flux; n is the new top position.
void TRAILWAVE2(const Waves& w, int& n, int cell, const Props& p, double& qs) {
  namespace uzs = uzf_column_state;
  if (qs < 1.0e-30) qs = 0.0;
  const float epsfac = 1.0f / static_cast<float>(p.eps);
  const double thnew = p.thtr + (p.thts - p.thtr) * std::pow(qs / p.ks, static_cast<double>(epsfac));
  const double thtop = w.T(n - 1);
  if (thtop - thnew <= 1.0e-6) {
    w.LT(n) = 1;
    w.IT(n) = 0;
    w.D(n) = 0.0;
    w.T(n) = thnew;
    w.F(n) = p.K(thtop);
    w.S(n) = p.c(thtop);
    return;
  }
  float sigma = 0.0f;
  for (int k = 1; k <= uzs::NTRAIL; ++k) sigma += static_cast<float>(k);
  const double dth = (thtop - thnew) / static_cast<double>(sigma - 1.0f);
  for (int j = n; j <= n + uzs::NTRAIL - 1; ++j) {
    if (j > uzs::NWAVMAX)
      too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN TRAILWAVE2 UZF - 2",
                     "   PROGRAM TERMINATED IN UZFLOW-2; INCREASE NSETS2", cell, n, 0, 0);
    const int i = j - n;
    w.IT(j) = 0;
    w.LT(j) = 0;
    const double cand = i == 0 ? w.T(j - 1) - 1.0e-6 : w.T(j - 1) - (i + 1) * dth;
    w.T(j) = std::max(p.thtr + 1.0e-6, cand);
    w.F(j) = p.K_at(w.T(j), j);
    w.S(j) = j == n ? p.c(w.T(j)) : 0.0;
    w.D(j) = 0.0;
  }
  w.LT(n) = 1;
  w.IT(n + 1) = uzs::NTRAIL - 1;
  n = n - 1 + uzs::NTRAIL;
  if (n >= uzs::NWAVMAX)
    too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN UZFLOW-4",
                   "   PROGRAM TERMINATED IN UZFLOW-4; INCREASE NSETS2", cell, n, 0, 0);
}

}  // namespace

namespace uzf_internal {

// Water above THTR from land surface down to depth z of a profile of n waves (1-based lists).
double water_above(const Waves& w, int n, double thtr, double z) {
  if (n < 1) return 0.0;
  if (w.D(n) >= z) return (w.T(n) - thtr) * z;
  // Fronts i..n lie above z.
  int i = n;
  while (i > 1 && w.D(i - 1) < z) --i;
  double U = (w.T(n) - thtr) * w.D(n);
  for (int j = i; j <= n - 1; ++j) U += (w.T(j) - thtr) * (w.D(j) - w.D(j + 1));
  // Below the bottom front the bottom wave's content goes on down to z.
  U += (w.T(i == 1 ? 1 : i - 1) - thtr) * (z - w.D(i));
  return U;
}

}  // namespace uzf_internal

namespace {

// The water above THTR that a water table risen to depth d takes from a profile of n waves whose
// depths and water contents lie at D[k s] and T[k s] (k = 0 the water table, up), the water
// table's depth being D1 (whatever D[0] holds).
double water_below(double D1, const double* D, const double* T, std::ptrdiff_t s, int n, double d, double thtr) {
  const auto depth = [&](int k) { return k == 0 ? D1 : D[k * s]; };
  if (n < 2 || depth(1) <= d) return (D1 - d) * (T[0] - thtr);
  int js = 2;
  while (js < n && depth(js) >= d) ++js;
  double E = 0.0;
  for (int k = 1; k <= js - 1; ++k) E += (depth(k - 1) - depth(k)) * (T[(k - 1) * s] - thtr);
  E += (depth(js - 1) - d) * (T[(js - 1) * s] - thtr);
  return E;
}

// The kept routing entry of the column of call c when the call may use kept routings; null else.
uzf_column_state::WaveRouteMemo* memo_of(const UzfColumnStep& c) {
  namespace uzs = uzf_column_state;
  if (!c.reuse || uzs::WAVEROUTEFRESH || c.cell < 1 || static_cast<std::size_t>(c.cell) > uzs::WAVEMEMO.size())
    return nullptr;
  return &uzs::WAVEMEMO[static_cast<std::size_t>(c.cell) - 1];
}

// The column's kept routing (see uzf_column_state::WAVEMEMO) when it was made in this generation
// from the same infiltration rate, step length and start at the water table and the water table
// at depth D1 lies deep enough for no wave to arrive; null else.
const uzf_column_state::WaveRouteMemo* kept_routing(const UzfColumnStep& c, bool inserted, double D1) {
  namespace uzs = uzf_column_state;
  const auto* kept = memo_of(c);
  if (kept == nullptr) return nullptr;
  const auto& m = *kept;
  if (m.generation != uzs::WAVEMEMOGEN || m.inserted != static_cast<int>(inserted) ||
      m.surface_flux != std::bit_cast<std::uint64_t>(c.surface_flux) ||
      m.step != std::bit_cast<std::uint64_t>(c.dt) || !(D1 >= m.safe_depth))
    return nullptr;
  return &m;
}

}  // namespace

namespace uzf_internal {

// The kept final waves of active column cell: five entries a wave (see WAVEMEMOWAVE).
double* kept_final_waves(int cell) { return &uzf_column_state::WAVEMEMOWAVE(1, cell); }

}  // namespace uzf_internal

namespace {

// Puts the kept final waves of column c.cell into the lists, which held n waves (D(1) stays as
// it is: no wave reached it). The entries the routing vacated read 0, as it leaves them.
void take_final_waves(const uzf_column_state::WaveRouteMemo& m, const Waves& w, int& n, const UzfColumnStep& c) {
  const double D1 = w.D(1);
  const double* e = kept_final_waves(c.cell);
  for (int k = 0; k < m.waves; ++k, e += 5) {
    w.d[k] = e[0];
    w.t[k] = e[1];
    w.f[k] = e[2];
    w.s[k] = e[3];
    const auto marks = std::bit_cast<std::uint64_t>(e[4]);
    w.it[k] = static_cast<int>(static_cast<std::uint32_t>(marks));
    w.lt[k] = static_cast<int>(static_cast<std::uint32_t>(marks >> 32));
  }
  for (int k = m.waves, top = std::max(n, m.written); k < top; ++k) {
    w.d[k] = w.t[k] = w.f[k] = w.s[k] = 0.0;
    w.it[k] = w.lt[k] = 0;
  }
  n = m.waves;
  w.D(1) = D1;
}

// Keeps the routing of column c.cell that just ended with n waves and recharge depth Q, having
// written the lists up to position written, when the waves fit.
// The whole entry is written (an entry of the same generation left in place stays sound: it
// describes another routing of the same stored waves).
void keep_routing(const Waves& w, int n, int written, const UzfColumnStep& c, bool inserted, double Q,
                  double safe_depth) {
  namespace uzs = uzf_column_state;
  if (n > uzs::WAVEMEMOPLACES) return;
  double* e = kept_final_waves(c.cell);
  for (int k = 0; k < n; ++k, e += 5) {
    e[0] = w.d[k];
    e[1] = w.t[k];
    e[2] = w.f[k];
    e[3] = w.s[k];
    const std::uint64_t trail = static_cast<std::uint32_t>(w.it[k]), lead = static_cast<std::uint32_t>(w.lt[k]);
    e[4] = std::bit_cast<double>(trail | lead << 32);
  }
  uzs::WaveRouteMemo m;
  m.surface_flux = std::bit_cast<std::uint64_t>(c.surface_flux);
  m.step = std::bit_cast<std::uint64_t>(c.dt);
  m.recharge = Q;
  m.safe_depth = safe_depth;
  m.inserted = static_cast<int>(inserted);
  m.waves = n;
  m.written = written;
  m.generation = uzs::WAVEMEMOGEN;
  *memo_of(c) = m;
}

// The water-table depth D(1) a call of UZFLOW starts its routing from (see there), for stored
// water content theta1 and depth depth1 of the bottom wave, and whether a residual-content wave
// is inserted below it.
double routing_start(const UzfColumnStep& c, double theta1, double depth1, double tol, bool& inserted) {
  inserted = false;
  if (!(c.depth_now - c.depth_before > tol)) return depth1;
  inserted = !(std::fabs(theta1 - c.thtr) <= 1.0e-6);
  return c.depth_now;
}

}  // namespace

namespace uzf_internal {

// The recharge depth of a formulate pass's call of UZFLOW for column c.cell, taken from the
// routing kept by an earlier pass of the step without moving a wave, when it applies and no
// evapotranspiration follows (the call leaves the lists as they were: the pass discards them);
// false when the column is to be routed. tol is the routing's flux tolerance.
bool uzf_kept_recharge(const UzfColumnStep& c, double stored_depth1, double stored_theta1, double tol, double& Q) {
  namespace uzs = uzf_column_state;
  // The cheap refusals first: the first pass of a step keeps nothing yet.
  const auto* entry = memo_of(c);
  if (uzs::IETOPT != 0 || entry == nullptr || entry->generation != uzs::WAVEMEMOGEN) return false;
  bool inserted = false;
  const double D1 = routing_start(c, stored_theta1, stored_depth1, tol, inserted);
  const auto* m = kept_routing(c, inserted, D1);
  if (m == nullptr) return false;
  Q = m->recharge;
  if (c.depth_now - c.depth_before < -tol) {
    // The kept final waves, the water table's depth as it is now (no wave reached it).
    const double* e = kept_final_waves(c.cell);
    Q += water_below(D1, e, e + 1, 5, m->waves, c.depth_now, c.thtr);
  }
  if (Q < 1.0e-30) Q = 0.0;
  ++uzf_column_state::WAVEMEMOHITS;
  return true;
}

}  // namespace uzf_internal

void uzf_forget_routing() { ++uzf_column_state::WAVEMEMOGEN; }

double UZFLOW(const UzfWaveLists& lists, const UzfColumnStep& c, int& n, double& qs_prev, double* et_removed) {
  namespace uzs = uzf_column_state;
  const Waves w{lists};
  if (et_removed != nullptr) *et_removed = 0.0;
  Props p{};
  p.thtr = c.thtr;
  p.thts = c.thts;
  p.ks = c.ks;
  p.eps = c.eps;
  p.epsks32 = c.eps * c.ks;
  p.epsm1 = c.eps - 1.0f;
  p.kept = kept_powers(c.cell, p.eps, p.places);
  p.for_good = c.for_good;
  RouteState rs;
  rs.tol = flux_tolerance();
  double qs = c.surface_flux;
  double Q = 0.0;
  qs_prev = w.F(n);
  const double dd = c.depth_now - c.depth_before;
  bool inserted = false;
  const double D1 = routing_start(c, w.T(1), w.D(1), rs.tol, inserted);
  if (dd > rs.tol) {
    if (!inserted) {
      w.D(1) = c.depth_now;
    } else {
      // A wetter bottom wave is left behind as the water table falls: a residual-content wave
      // marks the new water table.
      if (n + 1 >= uzs::NWAVMAX) too_many_waves("TOO MANY WAVES IN UNSAT CELL ", "  PROGRAM TERMINATED IN UZFLOW-1",
                       " PROGRAM TERMINATED IN UZFLOW-1; INCREASE NSETS2", c.cell, n + 1, c.col, c.row);
      w.shift_up(1, n);
      w.S(2) = w.T(2) > c.thtr ? w.F(2) / (w.T(2) - c.thtr) : 0.0;
      w.D(1) = c.depth_now;
      w.T(1) = c.thtr;
      w.F(1) = 0.0;
      w.S(1) = 0.0;
      w.LT(1) = 0;
      ++n;
    }
  }
  const auto* kept = kept_routing(c, inserted, D1);
  if (kept != nullptr) {
    take_final_waves(*kept, w, n, c);
    Q = kept->recharge;
    ++uzs::WAVEMEMOHITS;
  } else {
    rs.thetab = w.T(1);
    rs.fluxb = w.F(1);
    const double dq = qs - w.F(n);
    bool route = true;
    if (std::fabs(dq) <= rs.tol) {
      if (n == 1) {
        Q = c.dt * w.F(1);
        route = false;
      }
    } else {
      if (n + 1 >= uzs::NWAVMAX) too_many_waves("TOO MANY WAVES IN UNSAT CELL", "   PROGRAM TERMINATED IN UZFLOW-2",
                       "   PROGRAM TERMINATED IN UZFLOW-2; INCREASE NSETS2", c.cell, n + 1, c.col, c.row);
      ++n;
      if (dq < -rs.tol) {
        TRAILWAVE2(w, n, c.cell, p, qs);
        rs.trail = 1;
      }
    }
    if (route) {
      // A routing of a formulate pass is kept for the step's later passes and its budget phase;
      // with a step of 1e29 or more a wave without speed could arrive. Like the budget phase's
      // routing, it leaves the kept powers at the final places.
      rs.keeping = memo_of(c) != nullptr && !c.for_good && c.dt < 1.0e29;
      const int written = n;
      ROUTEWAVES(w, n, rs, Q, p, qs, qs_prev, c.dt);
      if (rs.single != 0) {
        Q += (c.dt - rs.time) * w.F(1);
        rs.time = 0.0;
        rs.single = 0;
      }
      if (rs.keeping) keep_routing(w, n, written, c, inserted, Q, rs.safe_depth);
    }
  }
  if (dd < -rs.tol) {
    // A rising water table takes the water above residual content below its new depth.
    Q += water_below(w.D(1), w.d, w.t, 1, n, c.depth_now, c.thtr);
  }
  if (Q < 1.0e-30) Q = 0.0;
  if (uzs::IETOPT != 0) {
    const double e = ETFROMWAVES(w, n, p, c);
    if (et_removed != nullptr) *et_removed = e;
  }
  return Q;
}

double uzf_water_above(const UzfWaveLists& lists, int n, double thtr, double z) {
  return water_above(Waves{lists}, n, thtr, z);
}

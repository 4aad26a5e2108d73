// Fuzz target of the format interpreter.
//
// Input: bytes 0-3 give up to eight item kinds, one per half byte (int, long long, float, double,
// logical, text, Chr<6>; 15 ends the list); then the format text up to the first line end; the
// rest is the text read through it. A format that plat::check_format rejects is passed over (it
// would stop the run). A valid one reads the items from the text (FmtReader), writes them back
// (FmtWriter to a text) together with values at the edges of their types, and reads that text
// back. A stop (a type that does not fit its edit descriptor) is a normal outcome. The compiled
// formats are dropped after each input so that memory stays bounded, and only formats whose
// numbers (repeat counts, widths) multiply to at most 100000 are run: a format such as
// (999999(999/)) rightly writes a billion records, which is work, not a fault.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz/fuzz_common.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

struct Item {
  int kind = 0;
  int i = 0;
  long long ll = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  plat::Chr<6> c6;
};

void read_items(std::string_view text, const plat::Format& f, Item* items, int n) {
  plat::FmtReader r(text, f);
  for (int k = 0; k < n; ++k) {
    Item& it = items[k];
    switch (it.kind) {
      case 0: r >> it.i; break;
      case 1: r >> it.ll; break;
      case 2: r >> it.f; break;
      case 3: r >> it.d; break;
      case 4: r >> it.b; break;
      case 5: r >> it.s; break;
      default: r >> it.c6; break;
    }
  }
  (void)r.message();
  r.end();
}

void write_items(std::string& out, const plat::Format& f, const Item* items, int n) {
  plat::FmtWriter w(out, f);
  for (int k = 0; k < n; ++k) {
    const Item& it = items[k];
    switch (it.kind) {
      case 0: w << it.i; break;
      case 1: w << it.ll; break;
      case 2: w << it.f; break;
      case 3: w << it.d; break;
      case 4: w << it.b; break;
      case 5: w << it.s; break;
      default: w << it.c6; break;
    }
  }
  w.end();
}

// Values at the edges of each kind, chosen by the item's position.
void edge_values(Item* items, int n, unsigned salt) {
  static const int ints[] = {0, -1, 1, 99999, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  static const double reals[] = {0.0,
                                 -0.0,
                                 1.0,
                                 -123.456,
                                 9.999999e9,
                                 1e-310,
                                 1e300,
                                 -1e38,
                                 std::numeric_limits<double>::infinity(),
                                 std::nan("")};
  for (int k = 0; k < n; ++k) {
    const unsigned j = salt + static_cast<unsigned>(k);
    items[k].i = ints[j % 6];
    items[k].ll = j % 2 ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    items[k].d = reals[j % 10];
    items[k].f = static_cast<float>(reals[(j + 3) % 10]);
    items[k].b = j % 2;
    items[k].s = j % 2 ? "" : "text, with 'quotes' and blanks   ";
    items[k].c6 = "abcdefgh";
  }
}

// The product of every number written in the format: a bound on the records and characters one
// pass over it can produce.
bool small_work(std::string_view fmt) {
  double product = 1;
  double number = 0;
  bool in_number = false;
  for (char c : fmt) {
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      in_number = true;
    } else if (in_number) {
      if (number > 1) product *= number;
      number = 0;
      in_number = false;
    }
  }
  if (in_number && number > 1) product *= number;
  return product <= 1e5;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_console();
  fuzz_support::enter_private_folder("format");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  Item items[8];
  int n = 0;
  for (int k = 0; k < 8; ++k) {
    const int nibble = (data[k / 2] >> (4 * (k % 2))) & 15;
    if (nibble == 15) break;
    items[n++].kind = nibble % 7;
  }
  const std::string_view rest = fuzz_support::as_text(data + 4, size - 4);
  const std::size_t eol = rest.find('\n');
  const std::string_view fmt = rest.substr(0, eol);
  const std::string_view text = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);

  std::string err;
  if (!plat::check_format(fmt, &err) || !small_work(fmt)) return 0;
  try {
    const plat::Format& f = plat::format(fmt);
    try {
      read_items(text, f, items, n);
    } catch (const plat::StopRun&) {
    }
    std::string out;
    try {
      write_items(out, f, items, n);
    } catch (const plat::StopRun&) {
    }
    try {
      read_items(out, f, items, n);
    } catch (const plat::StopRun&) {
    }
    edge_values(items, n, size);
    out.clear();
    try {
      write_items(out, f, items, n);
    } catch (const plat::StopRun&) {
    }
  } catch (const plat::StopRun&) {
    // A format that check_format accepts must compile.
    std::abort();
  }
  plat::close_all_units();
  plat::forget_compiled_formats();
  return 0;
}

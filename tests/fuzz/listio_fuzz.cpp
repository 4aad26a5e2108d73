// Fuzz target of the list-directed reader and writer.
//
// Input: byte 0 chooses the shape of the read (bits 0-1: 1 to 4 statements; bits 2-4: 1 to 8
// items per statement), bytes 1-8 the kind of each item (int, long long, float, double, logical,
// text of any length, Chr<1>, Chr<12>), the rest is the text read. The text is read once as an
// internal read (one statement) and once from a file on a unit (the statements one after the
// other); every set of values read is written back with ListWriter. Integers and logicals written
// back must read back to the same values.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_common.h"
#include "platform/fchar.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

struct Item {
  int kind = 0;
  int i = -7;
  long long ll = -7;
  float f = -7.5f;
  double d = -7.25;
  bool b = true;
  std::string s = "dflt";
  plat::Chr<1> c1 = "x";
  plat::Chr<12> c12 = "default";
};

void read_item(plat::ListReader& r, Item& it) {
  switch (it.kind) {
    case 0: r >> it.i; break;
    case 1: r >> it.ll; break;
    case 2: r >> it.f; break;
    case 3: r >> it.d; break;
    case 4: r >> it.b; break;
    case 5: r >> it.s; break;
    case 6: r >> it.c1; break;
    default: r >> it.c12; break;
  }
}

void write_item(plat::ListWriter& w, const Item& it) {
  switch (it.kind) {
    case 0: w << it.i; break;
    case 1: w << it.ll; break;
    case 2: w << it.f; break;
    case 3: w << it.d; break;
    case 4: w << it.b; break;
    case 5: w << it.s; break;
    case 6: w << it.c1; break;
    default: w << it.c12; break;
  }
}

// Writes the items back and checks that the integers and logicals read back unchanged.
void write_back(const Item* items, int n) {
  std::string out;
  {
    plat::ListWriter w(out);
    for (int k = 0; k < n; ++k) write_item(w, items[k]);
  }
  std::string exact;
  {
    plat::ListWriter w(exact);
    for (int k = 0; k < n; ++k) {
      if (items[k].kind == 0) w << items[k].i;
      if (items[k].kind == 1) w << items[k].ll;
      if (items[k].kind == 4) w << items[k].b;
    }
  }
  plat::ListReader r(exact);
  for (int k = 0; k < n; ++k) {
    if (items[k].kind == 0) {
      int v = 0;
      r >> v;
      if (v != items[k].i) std::abort();
    } else if (items[k].kind == 1) {
      long long v = 0;
      r >> v;
      if (v != items[k].ll) std::abort();
    } else if (items[k].kind == 4) {
      bool v = !items[k].b;
      r >> v;
      if (v != items[k].b) std::abort();
    }
  }
  if (r.iostat() > 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_console();
  fuzz_support::enter_private_folder("listio");
  return 0;
}

// Mutations that put values no input may hold (nan, inf, fractions outside 0..1) in place of
// the numbers of the text, besides libFuzzer's own.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return fuzz_support::mutate_with_bad_numbers(data, size, max_size, seed, 9);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  const int statements = 1 + (data[0] & 3);
  const int per_statement = 1 + ((data[0] >> 2) & 7);
  Item items[8];
  for (int k = 0; k < 8; ++k) items[k].kind = data[1 + k] & 7;
  const std::string text(fuzz_support::as_text(data + 9, size - 9));

  try {
    // Internal read: one statement over the whole text.
    {
      Item got[8];
      for (int k = 0; k < 8; ++k) got[k].kind = items[k].kind;
      plat::ListReader r(text);
      for (int k = 0; k < per_statement; ++k) read_item(r, got[k]);
      (void)r.message();
      r.end();
      write_back(got, per_statement);
    }
    // Read from a file: statements one after the other until the end of the file.
    fuzz_support::write_file("listio.txt", text);
    if (plat::open_unit(plat::INPUT_UNIT, "listio.txt", plat::input_options()) != 0) std::abort();
    for (int st = 0; st < statements; ++st) {
      Item got[8];
      for (int k = 0; k < 8; ++k) got[k].kind = items[(k + st) % 8].kind;
      plat::ListReader r(plat::INPUT_UNIT);
      for (int k = 0; k < per_statement; ++k) read_item(r, got[k]);
      (void)r.message();
      const int ios = r.end();
      write_back(got, per_statement);
      if (ios < 0) break;
    }
    plat::close_unit(plat::INPUT_UNIT);
  } catch (const plat::StopRun&) {
    plat::close_all_units();
  }
  return 0;
}

// Fuzz target of the generic table reader.
//
// Input: byte 0 chooses the read (bit 0: OnBad::stop or OnBad::warn; bit 1: table from 1 instead
// of 0; bit 2: heading read as whole lines; bit 3: a second header; bits 4-5: further lines
// passed over after the header; bit 6: a table placed by id instead of by line), the rest is
// the file read. A stop is a normal outcome; the table read must hold its count of records and
// no real that is not a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_common.h"
#include "input/table_reader.h"
#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

// A record of the usual kind: a name, counts, reals and a flag.
struct REC {
  plat::Chr<16> name = "dflt";
  int n = 7;
  float a = 1.5f;
  double b = 2.5;
  bool flag = false;
  plat::Chr<4> code = "none";
  float c = -1.f;
};

void read_rec(plat::ListReader& r, REC& x) { r >> x.name >> x.n >> x.a >> x.b >> x.flag >> x.code >> x.c; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_console();
  fuzz_support::enter_private_folder("table");
  // Warnings go to a diagnostics file that is never read.
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "/dev/null", plat::output_options());
  return 0;
}

// Mutations that put values no input may hold (nan, inf, fractions outside 0..1) in place of
// the numbers of the text, besides libFuzzer's own.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return fuzz_support::mutate_with_bad_numbers(data, size, max_size, seed, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t how = data[0];
  const dbio::OnBad on_bad = how & 1 ? dbio::OnBad::stop : dbio::OnBad::warn;
  dbio::TableLayout lay;
  lay.lower = how & 2 ? 1 : 0;
  lay.whole_line_heading = how & 4;
  lay.second_header = how & 8;
  lay.lines_after_header = (how >> 4) & 3;
  fuzz_support::write_file("fuzz.tab", fuzz_support::as_text(data + 1, size - 1));

  plat::Array1<REC> t;
  try {
    if (how & 64) {
      const int n = dbio::read_id_table("fuzz.tab", t, on_bad, read_rec, lay);
      if (n < 0 || t.lbound() != 0) std::abort();
    } else {
      const int n = dbio::read_table("fuzz.tab", t, read_rec, lay);
      if (n < 0 || t.lbound() != lay.lower || (n > 0 && t.ubound() != n)) std::abort();
      for (int j = t.lbound(); j <= t.ubound(); ++j) (void)t(j).name.view();
    }
    // A table that was read holds numbers only: a nan or inf stops the read instead.
    for (int j = t.lbound(); j <= t.ubound(); ++j)
      if (!std::isfinite(t(j).a) || !std::isfinite(t(j).b) || !std::isfinite(t(j).c)) std::abort();
  } catch (const plat::StopRun&) {
  }
  if (plat::unit_is_open(plat::INPUT_UNIT)) std::abort();  // the reader closes its file
  return 0;
}

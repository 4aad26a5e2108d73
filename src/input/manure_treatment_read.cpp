#include "input/manure_treatment_read.h"

#include <string>
#include <string_view>

#include "control/input_file_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/manure_allocation_module.h"
#include "input/mgt_db.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "input/treatment_db.h"
#include "management/decision_table_module.h"
#include "platform/listio.h"

using database_counts_module::database_counts;
namespace db = db_module;
namespace ma = manure_allocation_module;

namespace {

// Reads a count on a line of its own. False at the end of the file; a count that does not
// read, is negative or exceeds what the file can hold stops the run naming the file and line.
bool read_file_count(dbio::InputFile& f, int& n, std::string_view what) {
  n = 0;
  plat::ListReader r(f.unit());
  r >> n;
  if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
  dbio::bounded_count(f.place(), n, 0, dbio::values_in_file_at_most(f.path()), what, "the values the file can hold");
  return true;
}

// The first table of the land-use decision tables with the name, 0 when none.
int lum_dtbl_position(const plat::Chr<25>& name) {
  const auto& t = decision_table_module::lum_dtbls;
  return dbio::find_name(t, t.ubound(), name.view());
}

// Reads one manure-allocation object. False at the end of the file before the object's name
// line; a file that ends inside the object's lines stops the run (the daily step serves every
// source and demand the object announces).
bool read_manure_object(dbio::InputFile& f, ma::MANURE_ALLOCATION& m) {
  const long long most = dbio::values_in_file_at_most(f.path());
  if (!f.skip_line()) return false;
  {
    plat::ListReader r(f.unit());
    r >> m.name >> m.mallo_text >> m.src_count >> m.dmd_count;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return false;
  }
  const char* limit = "the values the file can hold";
  dbio::bounded_count(f.place(), m.src_count, 0, most, "source count of " + m.name.str(), limit);
  dbio::bounded_count(f.place(), m.dmd_count, 0, most, "demand count of " + m.name.str(), limit);
  // Sized before anything else is read, so that no count is left announcing lists never sized.
  m.src.allocate(1, m.src_count);
  m.dmd.allocate(1, m.dmd_count);
  for (int k = 1; k <= m.dmd_count; ++k)
    for (auto* a : {&m.dmd(k).withdr_d, &m.dmd(k).withdr_m, &m.dmd(k).withdr_y, &m.dmd(k).withdr_a})
      a->allocate(1, m.src_count, 0.f);
  const std::string block = "manure-allocation object " + m.name.str() + ", which announces " +
                            dbio::count_of(m.src_count, "source") + " and " + dbio::count_of(m.dmd_count, "demand");
  auto cut = [&] { dbio::stop_file_ends_inside(f, block); };
  if (!f.skip_line()) cut();

  plat::Array1<int> given(1, m.src_count, 0);
  for (int i = 1; i <= m.src_count; ++i) {
    int k = 0;
    // Each line is placed by its number: one out of range or given again would leave a source at
    // zero while another takes its place, so it stops naming the line.
    if (dbio::read_entry_number(f, m.src_count, given, k, "source number", dbio::OnBad::stop) == 0) cut();
    auto& s = m.src(k);
    plat::ListReader r(f.unit());
    r >> s.num >> s.src_code >> s.manure_name;
    r.items(s.spare, 4);
    r.items(s.prod_mon, 12);
    // A value that does not read stops the run rather than leaving the rest of the source at zero.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) cut();
    s.manure_pos = dbio::find_name(db::fertdb, database_counts.fertilizer_count, s.manure_name.view());
    // A manure that the fertilizer table lacks stops instead of supplying a manure of
    // no nutrients.
    dbio::require_record_of_cio_database(f.place(), "source " + std::to_string(k) + " of " + m.name.str(),
                                         input_file_module::input_file_names.parameter_db.fertilizer_frt,
                                         database_counts.fertilizer_count, "fertilizer", s.manure_name.view(),
                                         s.manure_pos);
  }

  if (!f.skip_line()) cut();
  given.allocate(1, m.dmd_count, 0);
  const auto& hru = hru_module::hru;
  for (int i = 1; i <= m.dmd_count; ++i) {
    int k = 0;
    // Each line is placed by its number: one out of range or given again would leave a demand at
    // zero while another takes its place, so it stops naming the line.
    if (dbio::read_entry_number(f, m.dmd_count, given, k, "demand number", dbio::OnBad::stop) == 0) cut();
    auto& d = m.dmd(k);
    plat::ListReader r(f.unit());
    r >> d.num >> d.ob_typ >> d.ob_num >> d.dtbl_name >> d.dmd_text;
    // An HRU number that does not read stops the run rather than leaving the demand on no HRU.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) cut();
    // Any other object type left the demand without manure, without a word; it stops.
    dbio::require_choice(f.place(), "demand " + std::to_string(k) + " of " + m.name.str(), "ob_typ", d.ob_typ.view(),
                         {"hru"}, "only an HRU demand receives manure, through its decision table");
    d.dtbl_pos = lum_dtbl_position(d.dtbl_name);
    // Stops where the plain reading leaves the position 0: the HRU would never get its manure.
    const auto& tables = decision_table_module::lum_dtbls;
    dbio::require_named_record(f.place(), "demand " + std::to_string(k) + " (hru)",
                               {input_file_module::input_file_names.decision_table.lum_dtl.view(),
                                tables.allocated() ? tables.ubound() : 0, "decision table"},
                               d.dtbl_name.view(), d.dtbl_pos);
    if (d.dtbl_pos == 0) continue;
    // The demand's HRU records its manure table; an HRU number the run does not have is not used.
    if (d.ob_num >= 1 && d.ob_num <= hru.ubound()) {
      hru_module::hru(d.ob_num).manure_dtbl = d.dtbl_pos;
    } else {
      dbio::warn_line(f, "demand " + std::to_string(k) + " names HRU " + std::to_string(d.ob_num) +
                             ", outside 1 to " + std::to_string(hru.ubound()));
    }
    const auto& t = decision_table_module::lum_dtbls(d.dtbl_pos);
    if (t.num_acts >= 1 && t.acts.in_bounds(1))
      d.op_pos = dbio::find_name(db::chem_app_db, database_counts.chem_app_count, t.acts(1).option.view());
  }
  return true;
}

}  // namespace

// "manure_allo.mnu" (fixed name): a title and the object count, then per object a header, its
// name and counts, a header, its source lines, a header and its demand lines. Source and demand
// lines are placed by their own numbers; the manure, decision-table and operation names are
// resolved to positions (0 when not found).
void read_manure_allo_mnu() {
  ma::manure_allo_count = 0;
  ma::manure_allocation.allocate(0, 0);
  dbio::InputFile f("manure_allo.mnu", dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  if (!read_file_count(f, n, "manure-allocation object count")) return;
  ma::manure_allo_count = n;
  ma::manure_allocation.allocate(0, n);
  // The objects announced are all served each day: a file that ends before one of them stops.
  for (int i = 1; i <= n; ++i)
    if (!read_manure_object(f, ma::manure_allocation(i)))
      dbio::stop_file_ends_inside(f, "its " + dbio::count_of(n, "manure-allocation object") + " (" +
                                         std::to_string(i - 1) + " read)");
}

// "treatment.trt" (fixed name): a title, the record count, two headers, then per record a name
// and the 18 hydrograph values. A missing file or one that ends before its headers leaves the
// empty record 0 alone; records the file does not hold stay empty.
void treatment_trt_read() {
  database_counts.treatment_count = 0;
  db::trt_name.allocate(0, 0);
  db::trt.allocate(0, 0);
  dbio::InputFile f("treatment.trt", dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  if (!read_file_count(f, n, "treatment record count")) return;
  if (!f.skip_line() || !f.skip_line()) return;
  db::trt_name.allocate(0, n);
  db::trt.allocate(0, n);
  database_counts.treatment_count = n;
  for (int i = 1; i <= n; ++i) {
    plat::ListReader r(f.unit());
    r >> db::trt_name(i);
    dbio::read_hydrograph(r, db::trt(i));
    // A value that does not read stops the run naming it, rather than leaving the record empty.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
  }
}

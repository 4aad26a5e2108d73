#include "input/mgt_sched_read.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/named_record.h"
#include "input/ops_db.h"
#include "input/plant_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
namespace db = db_module;

namespace {

// Days before each month in a leap year, and the month lengths of a leap year.
constexpr int kDaysBefore[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day of a 365-day year: 29 February and 1 March are both day 60.
int schedule_day_of_year(int month, int day) {
  if (month == 0) return 0;
  int doy = day + kDaysBefore[month - 1];
  return month > 2 ? doy - 1 : doy;
}

bool has_crops(const plat::Chr<40>& name, int& ncrops) {
  ncrops = (name == "pl_hv_summer1" || name == "pl_hv_winter1") ? 1 : name == "pl_hv_summer2" ? 2 : 0;
  return ncrops > 0;
}


// Links an operation's names to the databases read before the schedules. A name of a record
// that its database does not hold (or a database missing or empty) stops the run at the line:
// the operation would otherwise apply the default record, or nothing, on its date.
void link_operation(db::SCHEDULED_OPERATION& op, int isched, int iop, const dbio::InputFile& f) {
  const auto& c = database_counts;
  const auto& names = input_file_module::input_file_names;
  const auto& code = op.op_code;
  const std::string user = "operation " + std::to_string(iop) + " (" + std::string(code.trim()) + ") of schedule " +
                           db::sched(isched).name.str();
  auto require = [&](std::string_view file, int count, std::string_view what, const auto& name, int index) {
    dbio::require_named_record(f.place(), user, {file, count, what}, name.view(), index);
  };
  const dbio::NamedDatabase chem_app{names.operations.chem_app_ops.view(), c.chem_app_count,
                                     "chemical application"};
  if (code == "plnt") {
    op.option_index = dbio::find_name(db::plant_db, c.plant_db_count, op.option_name.view());
    op.method_index = dbio::find_name(db::transplants, c.transplant_count, op.method_name.view());
    if (op.option_index == 0)
      dbio::diag(plat::NoteEffect::changes_results, " mgt schedule", isched, " op numb", iop, op.option_name,
                 " not found in plants.plt database");
    // Stops after the line where the plain reading runs on: the planting would sow nothing.
    require(names.parameter_db.plants_plt.view(), c.plant_db_count, "plant", op.option_name, op.option_index);
    // A transplant record that "transplant.plt" lacks stops instead of sowing seed.
    require("transplant.plt", c.transplant_count, "transplant", op.method_name, op.method_index);
  } else if (code == "harv" || code == "hvkl") {
    op.option_index = dbio::find_name(db::harvest_db, c.harvest_count, op.method_name.view());
    require(names.operations.harv_ops.view(), c.harvest_count, "harvest operation", op.method_name, op.option_index);
  } else if (code == "till") {
    op.option_index = dbio::find_name(db::tillage_db, c.tillage_count, op.option_name.view());
    require(names.parameter_db.tillage_til.view(), c.tillage_count, "tillage", op.option_name, op.option_index);
  } else if (code == "irrm" || code == "irrp") {
    op.option_index = dbio::find_name(db::irrop_db, c.irr_ops_count, op.option_name.view());
    require(names.operations.irr_ops.view(), c.irr_ops_count, "irrigation operation", op.option_name,
            op.option_index);
  } else if (code == "fert") {
    op.option_index = dbio::find_name(db::fertdb, c.fertilizer_count, op.option_name.view());
    op.method_index = dbio::find_name(db::chem_app_db, c.chem_app_count, op.method_name.view());
    require(names.parameter_db.fertilizer_frt.view(), c.fertilizer_count, "fertilizer", op.option_name,
            op.option_index);
    dbio::require_named_record(f.place(), user, chem_app, op.method_name.view(), op.method_index);
  } else if (code == "pest") {
    op.option_index = dbio::find_name(db::pestdb, c.pesticide_count, op.option_name.view());
    op.method_index = dbio::find_name(db::chem_app_db, c.chem_app_count, op.method_name.view());
    require(names.parameter_db.pesticide_pes.view(), c.pesticide_count, "pesticide", op.option_name,
            op.option_index);
    dbio::require_named_record(f.place(), user, chem_app, op.method_name.view(), op.method_index);
  } else if (code == "graz") {
    op.option_index = dbio::find_name(db::grazeop_db, c.graze_ops_count, op.option_name.view());
    require(names.operations.graze_ops.view(), c.graze_ops_count, "grazing operation", op.option_name,
            op.option_index);
  } else if (code == "burn") {
    op.option_index = dbio::find_name(db::fire_db, c.fire_ops_count, op.option_name.view());
    require(names.operations.fire_ops.view(), c.fire_ops_count, "burn operation", op.option_name, op.option_index);
  } else if (code == "swep") {
    op.option_index = dbio::find_name(db::sweepop_db, c.sweep_ops_count, op.option_name.view());
    require(names.operations.sweep_ops.view(), c.sweep_ops_count, "street sweeping operation", op.option_name,
            op.option_index);
  }
}

// Reads the operation lines of one schedule. An operation that cannot be read, or a date that
// is not a calendar date, stops the run: the schedule would otherwise run on wrong dates.
void mgt_sched_ops_read(db::MANAGEMENT_SCHEDULE& s, int isched, dbio::InputFile& f) {
  int year = 1;
  for (int k = 1; k <= s.op_count; ++k) {
    auto& op = s.ops(k);
    plat::ListReader r(f.unit());
    r >> op.op_code >> op.month >> op.day >> op.heat_unit_frac >> op.option_name >> op.method_name >> op.value;
    // An operation the schedule cannot do without: a value that does not convert, or the end of
    // the file, stops the run naming the file and the line.
    const std::string what = "operation " + std::to_string(k) + " of schedule " + s.name.str();
    dbio::require_statement(f, r, what, false, " (" + what + " in the management schedules)");
    if (op.month < 0 || op.month > 12)
      dbio::stop_line(f, "month " + std::to_string(op.month) + " of operation " + std::to_string(k) +
                             " of schedule " + s.name.str() + " is not 0 to 12");
    if (op.month > 0 && (op.day < 1 || op.day > kMonthDays[op.month - 1]))
      dbio::stop_line(f, "day " + std::to_string(op.day) + " of month " + std::to_string(op.month) +
                             " (operation " + std::to_string(k) + " of schedule " + s.name.str() +
                             ") is not a day of that month");
    // A code the schedule step does not know did nothing on its date; it
    // stops, as does a "cnup" change type that set the curve number to its lower limit and an
    // "irrp" source that served the paddy from outside.
    dbio::require_choice(f.place(), what, "op_code", op.op_code.view(), db::schedule_op_codes);
    if (op.op_code == "cnup")
      dbio::require_choice(f.place(), what + " (cnup)", "the change type", op.option_name.view(), db::change_types);
    if (op.op_code == "irrp")
      dbio::require_choice(f.place(), what + " (irrp)", "the water source", op.method_name.view(),
                           db::pond_irrigation_sources);
    op.day_of_year = schedule_day_of_year(op.month, op.day);
    op.sched_year = year;
    op.line = f.line();
    if (op.op_code == "skip") ++year;
    link_operation(op, isched, k, f);
  }
}

}  // namespace

void read_management_sch() {
  auto& count = database_counts.sched_count;
  count = 0;
  db::sched.allocate(0, 0);
  const auto& name = input_file_module::input_file_names.landuse.management_sch;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_title_header()) return;

  // Counting pass: a schedule line, then its automatic-table and operation lines.
  int n = 0;
  std::vector<dbio::NamedLine> names;  // the land uses name the schedules
  for (;;) {
    plat::Chr<40> sname;
    int nops = 0, nauto = 0;
    plat::ListReader r(f.unit());
    r >> sname >> nops >> nauto;
    if (!dbio::read_ok(r, dbio::OnBad::stop, " (schedule line of the management schedules)")) break;
    ++n;
    long line = f.line();
    names.push_back({sname.str(), line});
    // Summed in 64 bits: two large counts must not wrap round to a small line count.
    const long long lines = static_cast<long long>(nauto > 0 ? nauto : 0) + (nops > 0 ? nops : 0);
    // Blank lines are passed over, as the reading pass's free-format reads pass over them.
    for (long long k = 0; k < lines; ++k) {
      if (!f.skip_item_line()) {
        dbio::stop_at({f.path(), line}, "schedule " + sname.str() + " declares " + std::to_string(nauto) +
                                            " automatic tables and " + std::to_string(nops) +
                                            " operations, but the file ends after " + std::to_string(k) +
                                            " more lines");
      }
    }
  }
  dbio::check_names_unique(f.path(), names, "schedule");

  db::sched.allocate(0, n);
  f.rewind();
  f.skip_title_header();
  for (int i = 1; i <= n; ++i) {
    auto& s = db::sched(i);
    plat::ListReader r(f.unit());
    r >> s.name >> s.op_count >> s.auto_count;
    if (!dbio::read_ok(r, dbio::OnBad::stop, " (schedule line of the management schedules)")) break;
    if (s.auto_count > 0) {
      s.auto_names.allocate(1, s.auto_count);
      s.auto_tables.allocate(1, s.auto_count, 0);
      s.auto_lines.allocate(1, s.auto_count, 0);
      for (int a = 1; a <= s.auto_count; ++a) {
        plat::ListReader ra(f.unit());
        ra >> s.auto_names(a);
        if (!dbio::read_ok(ra, dbio::OnBad::stop)) break;
        s.auto_lines(a) = static_cast<int>(f.line());
        int ncrops = 0;
        if (!has_crops(s.auto_names(a), ncrops)) continue;
        if (s.auto_crops.allocated())
          dbio::warn_line(f, "schedule " + s.name.str() +
                                 " names a second table with crops; its crops replace the earlier ones");
        s.auto_crops.allocate(1, ncrops);
        f.backspace();
        plat::ListReader rc(f.unit());
        rc >> s.auto_names(a);
        for (int c = 1; c <= ncrops; ++c) rc >> s.auto_crops(c);
        dbio::read_ok(rc, dbio::OnBad::stop);
      }
    }
    s.ops.allocate(1, s.op_count);
    mgt_sched_ops_read(s, i, f);
  }
  count = n;
}

// Management schedules of "management.sch": named lists of dated operations with the names of
// the automatic decision tables that run beside them. Indexed 0..count; schedule 0 is empty.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// The operation codes the schedule step carries out, the change types of "cnup" (its option
// name) and the water sources of ponded irrigation "irrp" (its method name).
inline constexpr std::string_view schedule_op_codes[] = {
    "plnt", "mons", "harv", "kill", "hvkl", "till", "irrm", "irpm", "irrp", "fert",
    "pest", "graz", "cnup", "burn", "swep", "dwm",  "weir", "pudl", "skip"};
inline constexpr std::string_view change_types[] = {"absval", "abschg", "pctchg", "relchg"};
inline constexpr std::string_view pond_irrigation_sources[] = {"unlim", "null", "cha", "vkc", "res", "aqu"};

struct SCHEDULED_OPERATION {
  plat::Chr<40> op_code;
  int month = 0;            // 0 when the operation is not scheduled by date
  int day = 0;
  int day_of_year = 0;      // day of a 365-day year from month and day; 0 when month is 0
  int sched_year = 0;       // year of the schedule: 1, then one more after each "skip"
  float heat_unit_frac = 0.f;
  plat::Chr<40> option_name;
  plat::Chr<40> method_name;
  int option_index = 0;     // record found for option_name (or method_name for harvests), else 0
  int plant_slot = 0;       // set when the operation runs
  float value = 0.f;
  int method_index = 0;     // transplant or chemical-application record, else 0
  long line = 0;            // line of "management.sch" that gives the operation
};

struct MANAGEMENT_SCHEDULE {
  plat::Chr<40> name;
  int op_count = 0;
  int auto_count = 0;
  plat::Array1<SCHEDULED_OPERATION> ops;   // 1..op_count
  plat::Array1<plat::Chr<40>> auto_names;  // 1..auto_count
  plat::Array1<plat::Chr<40>> auto_crops;  // 1..1 or 1..2 for the "pl_hv_*" tables
  plat::Array1<int> auto_tables;           // 1..auto_count, filled at HRU set-up
  plat::Array1<int> auto_lines;            // 1..auto_count: line of the file that names each table
};

inline plat::Array1<MANAGEMENT_SCHEDULE, 0> sched;

inline void reset_mgt_sched_db() {
  sched = {};
}

}  // namespace db_module

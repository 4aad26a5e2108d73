// Decision-table files read at set-up.
#pragma once

#include <string_view>

#include "management/decision_table_module.h"

// Reads a file of the common decision-table layout into a table set indexed 0..n (table 0
// empty); `separator`: a line follows every table. Returns the declared number of tables n
// (0 when the file is absent or "null"); tables the file does not hold, and a table whose
// table line the end of the file cuts short, stay empty. A count, object number or constant
// that does not read stops the run naming the file, the line and the field.
int dtbl_file_read(std::string_view name, plat::Array1<decision_table_module::DECISION_TABLE, 0>& set, bool separator);

void read_res_rel_dtl();
void scen_lu_dtl_read();
void read_scen_dtl_upd();

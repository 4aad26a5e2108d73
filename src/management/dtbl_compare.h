// Comparisons of decision-table conditions and the resolution of condition keywords and
// alternative entries into enumerations when a table is read.
#pragma once

#include <string_view>
#include <vector>

#include "management/decision_table_module.h"

// The operator of an alternative entry (trailing blanks ignored); any other text tests nothing.
decision_table_module::DtblOp dtbl_op_of(std::string_view entry);
// True when `value op limit` fails. "=" also fails when either value is not a number; "-", "/"
// and unknown entries never fail.
bool dtbl_op_fails(decision_table_module::DtblOp op, float value, float limit);
bool dtbl_op_fails(decision_table_module::DtblOp op, int value, int limit);

// Clears alt_hit of every alternative of table t that still holds and whose entry for
// condition ic fails against the value and threshold.
void dtbl_alt_compare(decision_table_module::DECISION_TABLE& t, int ic, float value, float limit);
void dtbl_compare_int(decision_table_module::DECISION_TABLE& t, int ic, int value, int limit);

// The condition variable of a keyword (none for an unknown keyword).
decision_table_module::DtblVar dtbl_var_of(std::string_view keyword);
// The condition variables the evaluator knows.
const std::vector<std::string_view>& dtbl_condition_words();

// Resolves the keywords, limits and entries of table t read from `file`. A condition whose
// variable needs an object type, a limit variable or a limit operator it lacks, a division by
// a zero constant, or a "days_act" not linked to an action of the table stops the run naming
// the file and the condition's line.
void dtbl_resolve(decision_table_module::DECISION_TABLE& t, std::string_view file);
// The same for tables 1..n of a set.
void dtbl_resolve_set(plat::Array1<decision_table_module::DECISION_TABLE, 0>& set, int n, std::string_view file);

// Pesticide, heavy-metal and salt-ion ratio sets of the delivery-ratio records ("dr_pest.del",
// "dr_hmet.del", "dr_salt.del").
#pragma once

#include <string_view>

#include "constituents/dr_cs_module.h"

void dr_read_pest();
void dr_read_hmet();
void dr_read_salt();

// Reads a named table of the export-coefficient and delivery-ratio constituent files: a title
// and a header line, then per record its name and n values (which may run over several lines).
// A missing file or "null" leaves the table empty.
void cs_ratio_table_read(std::string_view file, int n, dr_cs_module::DR_RATIO_TABLE& t);

// Export-coefficient objects: their definitions and the loads they release every day.
#pragma once

#include <string_view>

void exco_read();
// Stops when "exco.exc" record `record` names a set (`name`, neither blank nor "null") that its
// set file (`file`, holding `count` sets) lacks, `pos` being the position found (0 for none):
// the record's objects would release nothing of that group without a word.
void require_exco_set(int record, std::string_view name, std::string_view file, int count, int pos);
void read_exco_om_exc();
void read_exco_pest_exc();
void exco_hmet_exc_read();
void exco_salt_exc_read();

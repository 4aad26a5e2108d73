// Delivery-ratio records and their ratio files.
#pragma once

#include <string>

#include "platform/fchar.h"

// Reads "delratio.del" and then the ratio files of every group the run carries.
void delratio_del_read();
// Reads "dr_om.del" and links every delivery-ratio record to its organic-mineral set.
void read_dr_om_del();
// Reads "dr_path.del" and links every delivery-ratio record to its pathogen set.
void read_dr_path_del();
// Stops when delivery-ratio record `record` names a set (`name`, neither blank nor "null") that
// its set file (`file`, holding `count` sets) lacks, `pos` being the position found (0 for none):
// the record's objects would pass none of that group on without a word.
void require_delratio_set(int record, const plat::Chr<16>& name, const std::string& file, int count, int pos);

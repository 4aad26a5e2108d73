// Readers of catchment-unit and region files.
#pragma once

#include <string_view>

#include "input/catunit_db.h"

// A definition file: title, a line with the count m, header, then per record its number,
// name, area, element count n and, when n >= 1, n compact element-list entries (which may run
// over lines). `tab` is sized lower..m, every record starting as `init` (with lower 0, a missing
// file leaves element 0 alone). The lists are expanded; numbers outside 1..max_elem are
// reported and left out. A record with n < 1 lists every number 1..all_count. A count or a
// record value that does not read stops the run naming the file, the line and the field; a
// record cut short by the end of the file (its list reported) ends the reading: it and the
// records after it keep `init`.
template <int LB>
void catunit_def_read(std::string_view name, plat::Array1<db_module::CATUNIT_DEF, LB>& tab, int lower, int max_elem,
                      int all_count, const db_module::CATUNIT_DEF& init = {});
// An element file: title, header, then one element per line placed by the number in its first
// column; the table runs 1..largest number. Returns that largest number. With `obj_type` given
// ("aqu", "res"), an element of any other object type stops the run naming its line. An element
// number given on two lines stops the run, or with `repeat_keeps_later` (the recall, aquifer and
// reservoir element files) the later line replaces the earlier with a counted note.
int catunit_ele_read(std::string_view name, plat::Array1<db_module::CATUNIT_ELEMENT>& tab,
                     std::string_view obj_type = {}, bool repeat_keeps_later = false);

void read_rec_catunit();
// Catchment units and regions of the aquifers and of the reservoirs.
void region_def_read();
void read_res_catunit();
// Channel catchment units, channel regions and their elements ("element.ccu"); every channel
// region gets its objects and areas.
void ch_catunit_def_read();

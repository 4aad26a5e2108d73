// Reader of one connection file (".con"): the objects of one type and their outflow links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/table_reader.h"

// Reads the connection file `con_file` into the objects first_num .. first_num + count - 1,
// all of type `type_keyword`, each with `hyd_count` outflow hydrographs and sub-daily stores
// of `day_count` days. Stops the run with a message naming the file and line when the file
// is missing, holds fewer object lines than the count or a line that cannot be read.
void read_con_file(const std::string& con_file, std::string_view type_keyword, int first_num, int count,
                   int hyd_count, int day_count);

// The inflow constituent records (total, surface, lateral, tile and aquifer inflow) of object
// iob, allocated at the constituent counts and zero.
void inflow_cs_allocate(int iob);

// True when some period of the hydrograph tables is printed: the connection set-up, which runs
// before the record of needs is decided, then sizes the links' period sums (the writers size
// them on first use otherwise); the daily pass follows the record's hyd_link_sums.
bool hyd_link_sums_kept();

// Type code of a type keyword ("hru", "chandeg" ...); 0 for an unknown keyword.
int object_type_code(std::string_view type_keyword);

// The object lines of connection file `file` (after its title and header), checked against
// the `count` objects of type `type_keyword` that "object.cnt" announces. Stops the run when
// the file is missing, lacks its title or header, holds fewer object lines than the count or
// names two objects alike. With `note_lines_beyond`, lines after the counted objects (which are
// not read) are named in "diagnostics.out" and counted among the lines passed over.
std::vector<dbio::TextLine> con_file_object_lines(const std::string& file, std::string_view type_keyword,
                                                  int count, bool note_lines_beyond = false);

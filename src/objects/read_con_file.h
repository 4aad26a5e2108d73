// Reader of one connection file (".con"): the objects of one type and their outflow links.
#pragma once

#include <string>
#include <string_view>

// Reads the connection file `con_file` into the objects first_num .. first_num + count - 1,
// all of type `type_keyword`, each with `hyd_count` outflow hydrographs and sub-daily stores
// of `day_count` days. Stops the run with a message naming the file and line when the file
// is missing, holds fewer object lines than the count or a line that cannot be read.
void read_con_file(const std::string& con_file, std::string_view type_keyword, int first_num, int count,
                   int hyd_count, int day_count);

// Type code of a type keyword ("hru", "chandeg" ...); 0 for an unknown keyword.
int object_type_code(std::string_view type_keyword);

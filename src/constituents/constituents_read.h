// Reader of the constituent lists.
#pragma once

#include <string_view>

#include "input/table_reader.h"

// Fills the constituent catalogue from "constituents.cs" and links the pesticide and pathogen
// names to their database records.
void read_constituents_cs();

// The lists whose constituents are simulated on a database record of their own.
enum class ListWithDatabase { pesticide, pathogen };

// A listed pesticide or pathogen that the run puts into the system (a schedule's application,
// an initial amount) is simulated on its database record: without one (no database in
// "file.cio", a database missing or empty) it would be there and never move or decay. Where
// constituent k of the list has none, stops: "<at>: <user> <verb> pesticide \"<name>\", which
// constituents.cs line <n> lists, but file.cio line <m> names no pesticide database (...)".
void require_listed_record(ListWithDatabase list, int k, dbio::Place at, std::string_view user,
                           std::string_view verb);

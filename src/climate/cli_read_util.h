// Small helpers shared by the climate readers: presence of an input file, the title and
// header lines, the record count of a table.
#pragma once

#include <string>

#include "platform/fchar.h"

namespace plat {
class ListReader;
}

// True when the file name is not "null" and the file exists.
bool cli_input_present(const std::string& name);
// Reads the title and the header line, each as one free-format item. False when the file
// ends before the header.
bool cli_read_title_header(int unit);
// Counts the records from the current position to the end of the file, one item per record;
// blank lines do not count.
int cli_count_records(int unit);
// A value that cannot be converted stops the run with the reader's message (file and line).
void cli_check_read(const plat::ListReader& r);

// The data lines of the free-format input files that the connection set-up reads: a title
// line, a header line (or a given number of leading lines), then one record per non-blank line.
// Each record is parsed on its own, so a short or malformed line is reported with its number
// and never takes values from the next one.
#pragma once

#include <string>
#include <vector>

#include "platform/listio.h"

struct TextLine {
  std::string text;
  long number;  // line number in the file, from 1
};

// Reads `path` on `unit` (opened read-only and closed again): `lead` leading lines are passed
// over and every following non-blank line is returned. Returns -1 when the name is "null" or
// the file does not exist, 0 when it ends before its leading lines, 1 otherwise.
int read_text_lines(const std::string& path, int unit, int lead, std::vector<TextLine>& lines,
                    std::vector<std::string>* leading = nullptr);

// "<file> line <n>: <what>", the stop message for a bad line.
[[noreturn]] void stop_at_line(const std::string& file, long line, const std::string& what);

// After the read of one line: stops at a value that does not convert ("unreadable value") or,
// with `short_line`, at a line that ran out of values before the read did.
void check_line_read(plat::ListReader& r, const std::string& file, long line, const std::string& short_line);

// The entry number in the first column of every line, for files whose entries are stored by
// their number: stops at a number that does not read, lies below `lowest` or comes twice.
// `what` names the number in the messages ("entry number").
std::vector<int> line_numbers(const std::string& file, const std::vector<TextLine>& lines, const std::string& what,
                              int lowest);

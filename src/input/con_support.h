// Small services of the connection set-up shared by its readers: where an object was read
// (for messages) and the weather-station look-up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fchar.h"

// Name of the connection file the objects of a type code were read from.
std::string& con_file_name(int itype);
// "<file> line <n>" of the line an object was read from.
std::string con_where(int iob);
// A word of the connection files and the type code it stands for.
struct NamedType {
  const char* word;
  int itype;
};
// The type code of `word` (trailing blanks ignored) in a table of words; 0 when none matches.
template <std::size_t N>
int type_of_word(const NamedType (&table)[N], std::string_view word) {
  const std::string_view w = plat::rtrim(word);
  for (const auto& t : table) {
    if (w == t.word) return t.itype;
  }
  return 0;
}

// Station number of a weather-station name in the station list. Returns false when the
// station list holds stations but none of that name (wst is then left as it is).
bool station_lookup(const plat::Chr<50>& name, int& wst);

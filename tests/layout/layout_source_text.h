// Source text for the layout tests, which read the program's files as text.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace layout_text {

// The whole text of a file.
inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without its comments and with its string literals emptied, line breaks kept, so
// that a name in a comment or a quoted message does not count and lines keep their numbers.
inline std::string code_only(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      if (i < text.size()) out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (std::size_t k = i; k < stop; ++k)
        if (text[k] == '\n') out += '\n';
      i = stop - 1;
    } else if (text[i] == '"') {
      out += '"';
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      out += '"';
    } else if (text[i] == '\'' && i + 2 < text.size()) {
      // A character literal: '"' must not open a string.
      const std::size_t end = text.find('\'', i + (text[i + 1] == '\\' ? 3 : 2));
      if (end == std::string::npos) {
        out += text[i];
        continue;
      }
      out += "' '";
      i = end;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace layout_text

// Where the model's state lives and how it is reset:
//   - state lives in the record headers (*_module.h, *_db.h, hydrograph.h) as namespace-scope
//     inline variables, each declared with its starting value after "=" or with none;
//   - right after them the header defines one inline reset_<name>() that assigns every variable
//     the very value it is declared with ("{}" for a declaration without one);
//   - reset_all_modules() (src/control/module_reset.cpp) calls every such reset, those of KARSTEL,
//     KV4N and the linkage through reset_karstel_modules();
//   - no function-local static holds state, apart from the format caches of the platform layer
//     and its unit table, which close_all_units empties.
// KARSTEL (src/karstel) keeps its state in its own block headers, each with its reset beside it,
// all called by reset_karstel_modules(); it is not checked here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layout_source_text.h"

namespace fs = std::filesystem;

namespace {

bool has_suffix(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool starts_with(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

bool is_record_header(const fs::path& p) {
  const std::string name = p.filename().string();
  return has_suffix(name, "_module.h") || has_suffix(name, "_db.h") || name == "hydrograph.h";
}

bool has_own_reset(const std::string& rel) { return starts_with(rel, "karstel/"); }

// The line without its // comment (outside string literals) and trailing blanks.
std::string code_of(const std::string& line) {
  std::string out;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (!quoted && line.compare(i, 2, "//") == 0) break;
    out += line[i];
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  return out;
}

// Blanks squeezed out, so that statements compare whatever their spacing.
std::string squeezed(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

struct Variable {
  std::string name;
  std::string value;  // as declared after "=", "{}" when none
  int line;
};

struct Reset {
  std::string name;
  std::string body;  // squeezed, each statement on its own line after a line end
  int count = 0;     // reset functions found
};

// Splits at the commas outside brackets, parentheses, braces and quotes.
std::vector<std::string> top_level_parts(const std::string& s) {
  std::vector<std::string> parts(1);
  int depth = 0;
  bool quoted = false;
  for (char c : s) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '<' || c == '(' || c == '{' || c == '[')) ++depth;
    if (!quoted && (c == '>' || c == ')' || c == '}' || c == ']')) --depth;
    if (!quoted && c == ',' && depth == 0) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  const auto e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The state variables and the reset of a header's text; problems of their form go to `problems`.
void parse_header(const std::string& file, const std::string& text, std::vector<Variable>& vars, Reset& reset,
                  std::string& problems) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines.push_back(code_of(l));
  }
  const std::string head = "inline void reset_", tail = "() {";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts_with(l, head) && has_suffix(l, tail) && l.size() > head.size() + tail.size()) {
      ++reset.count;
      reset.name = l.substr(12, l.size() - 12 - tail.size());
      reset.body = "\n";
      for (++i; i < lines.size() && lines[i] != "}"; ++i) reset.body += squeezed(lines[i]) + "\n";
      continue;
    }
    if (!starts_with(l, "inline ") || starts_with(l, "inline constexpr ") || starts_with(l, "inline const ")) continue;
    const std::size_t first = i;
    std::string stmt = l;
    while (i + 1 < lines.size() && !(has_suffix(stmt, ";") || has_suffix(stmt, "{") || has_suffix(stmt, "}")))
      stmt += " " + trimmed(lines[++i]);
    const std::string where = file + ":" + std::to_string(first + 1) + ": ";
    const std::string head = stmt.substr(0, stmt.find('='));
    if (head.find('(') != std::string::npos) {
      // A function, unless it ends like a declaration: a variable initialised in parentheses.
      if (has_suffix(stmt, ";")) problems += where + "declare the variable with \"=\" and its value\n";
      continue;
    }
    if (head.find('{') != std::string::npos) {
      problems += where + "declare the variable with \"=\" and its value\n";
      continue;
    }
    const std::vector<std::string> parts = top_level_parts(stmt.substr(7, stmt.size() - 8));
    const bool text_type = starts_with(stmt, "inline plat::Chr<");
    for (const std::string& part : parts) {
      const auto eq = part.find('=');
      const std::string lhs = trimmed(part.substr(0, eq));
      const std::string value = eq == std::string::npos ? "{}" : trimmed(part.substr(eq + 1));
      const auto sp = lhs.find_last_of(" *&");
      const std::string name = sp == std::string::npos ? lhs : lhs.substr(sp + 1);
      if (text_type && eq == std::string::npos) {
        // "= {}" would hand the text a null pointer.
        problems += where + name + ": give a text variable its starting text after \"=\"\n";
      }
      vars.push_back({name, value, static_cast<int>(first + 1)});
    }
  }
}

// The problems of one record header against the calls in module_reset.cpp.
std::string check_header(const std::string& file, const std::string& text, const std::string& calls) {
  std::vector<Variable> vars;
  Reset reset;
  std::string problems;
  parse_header(file, text, vars, reset, problems);
  if (vars.empty()) {
    if (reset.count > 0) problems += file + ": " + reset.name + "() resets no variable\n";
    return problems;
  }
  if (reset.count != 1) {
    return problems + file + ": " + std::to_string(reset.count) +
           " functions \"inline void reset_...() {\"; a header with state defines one\n";
  }
  for (const auto& v : vars) {
    const std::string statement = squeezed(v.name + " = " + v.value + ";");
    if (reset.body.find("\n" + statement + "\n") == std::string::npos) {
      problems += file + ":" + std::to_string(v.line) + ": " + reset.name + "() lacks \"" + v.name + " = " + v.value +
                  ";\"\n";
    }
  }
  if (calls.find(reset.name + "();") == std::string::npos) {
    problems += file + ": reset_all_modules() does not call " + reset.name + "()\n";
  }
  return problems;
}

TEST(ModuleState, ResetFormIsChecked) {
  const std::string calls = "  a_module::reset_a_module();\n";
  struct Case {
    const char* what;
    const char* header;
    const char* problem;  // part of the problems reported; "" for none
  };
  const Case cases[] = {
      {"complete",
       "inline int n = 3;  // count\ninline plat::Array1<int> a, b;\n\ninline void reset_a_module() {\n  n = 3;\n"
       "  a = {};\n  b = {};\n}\n",
       ""},
      {"missing variable", "inline int n = 3;\ninline int m;\ninline void reset_a_module() {\n  n = 3;\n}\n",
       "x.h:2: reset_a_module() lacks \"m = {};\""},
      {"other value", "inline int n = 3;\ninline void reset_a_module() {\n  n = 0;\n}\n", "lacks \"n = 3;\""},
      {"no reset", "inline int n = 3;\n", "0 functions"},
      {"not called", "inline int n = 3;\ninline void reset_b_module() {\n  n = 3;\n}\n",
       "does not call reset_b_module()"},
      {"parentheses", "inline plat::Array1<int> a(0, 0);\ninline void reset_a_module() {\n}\n", "x.h:1: declare"},
      {"text without value", "inline plat::Chr<8> t;\ninline void reset_a_module() {\n  t = {};\n}\n",
       "t: give a text variable"},
      {"functions and constants are no state",
       "inline constexpr int K = 2;\ninline const int L = 3;\ninline int twice(int x) { return 2 * x; }\n", ""},
  };
  for (const auto& c : cases) {
    const std::string p = check_header("x.h", c.header, calls);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(p, "") << c.what;
    } else {
      EXPECT_NE(p.find(c.problem), std::string::npos) << c.what << "\n" << p;
    }
  }
}

TEST(ModuleState, EveryRecordHeaderResetsItsState) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  // reset_all_modules() calls the KARSTEL resets through reset_karstel_modules().
  const std::string calls = layout_text::read_text(src / "control" / "module_reset.cpp") +
                            layout_text::read_text(src / "karstel" / "framework" / "karstel_reset.cpp");
  std::string problems;
  int headers = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file() || e.path().extension() != ".h") continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    if (has_own_reset(rel)) continue;
    const std::string text = layout_text::read_text(e.path());
    if (is_record_header(e.path())) {
      ++headers;
      problems += check_header("src/" + rel, text, calls);
    } else {
      // State lives in the record headers only.
      std::vector<Variable> vars;
      Reset reset;
      std::string ignored;
      parse_header(rel, text, vars, reset, ignored);
      for (const auto& v : vars) {
        problems += "src/" + rel + ":" + std::to_string(v.line) + ": " + v.name + " is state outside a record header\n";
      }
    }
  }
  EXPECT_GT(headers, 40);
  EXPECT_EQ(problems, "");
}

// An indented "static" declaration of a variable that is not const: "static int n = 0;",
// "static std::set<std::string> seen;", but not "static const ..." nor a static function.
bool is_local_static(const std::string& code) {
  const std::size_t at = code.find_first_not_of(" \t");
  if (at == 0 || at == std::string::npos || code.compare(at, 7, "static ") != 0) return false;
  std::string rest = code.substr(at + 7);
  rest.erase(0, rest.find_first_not_of(" \t"));
  for (const char* word : {"const ", "constexpr ", "inline "})
    if (starts_with(rest, word)) return false;
  const std::size_t end = rest.find_first_of("(=;{");
  return end != std::string::npos && rest[end] != '(';
}

TEST(ModuleState, LocalStaticsAreRecognised) {
  const std::pair<const char*, bool> cases[] = {
      {"  static int ob = 0;", true},
      {"    static std::set<std::string> reported;", true},
      {"  static float sin_decl = 0.0f, cos_decl = 1.0f;", true},
      {"  static const RealCode t[22] = {};", false},
      {"  static constexpr int n = 3;", false},
      {"static int file_scope = 0;", false},  // file scope: checked as module state elsewhere
      {"  static int helper(int a);", false},
      {"  static_assert(sizeof(int) == 4);", false},
  };
  for (const auto& [code, want] : cases) EXPECT_EQ(is_local_static(code), want) << code;
}

TEST(ModuleState, NoStateInFunctionLocalStatics) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  // The format caches hold parsed formats and scratch space, the unit table the open files.
  const std::set<std::string> allowed = {"platform/format.cpp", "platform/format_compile.cpp",
                                         "platform/format_read.cpp", "platform/units.cpp"};
  std::string problems;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    if (allowed.count(rel) > 0) continue;
    std::ifstream in(e.path());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      if (is_local_static(code_of(line)))
        problems += "src/" + rel + ":" + std::to_string(n) + ": " + trimmed(line) + "\n";
    }
  }
  EXPECT_EQ(problems, "");
}

}  // namespace

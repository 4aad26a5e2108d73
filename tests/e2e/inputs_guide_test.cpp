// The inputs guide (docs/inputs.md) holds to the readers:
// - its table of the classes of "file.cio" gives each line's label as the examples write it and
//   the standard file names in the order the master-file table reads them;
// - every input file it names is a file the program reads (a standard name, a name the sources
//   spell out, or a file of an example), and the places it calls unread are read by no reader;
// - every link by name it lists goes from a field of the file's heading, and where an example
//   holds such a link, misspelling the name there stops the run with a message that names the
//   word and the file (the guide's promise that a name naming nothing stops);
// - every choice of its keyword table is a word the sources compare with (a list read by the
//   place of its words, as the examples write it);
// - its worked edit (a new HRU on a new station) applies to examples/basic line by line and the
//   edited project runs, with the new HRU on its own station and its shares of the basin and of
//   its unit its area over theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::lines_of;
using test_support::read_file;

const fs::path& ig_root() {
  static const fs::path root(PLOV_SOURCE_DIR);
  return root;
}

const std::string& ig_guide() {
  static const std::string guide = read_file(ig_root() / "docs/inputs.md");
  return guide;
}

std::vector<std::string> ig_words(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> w;
  for (std::string t; s >> t;) w.push_back(t);
  return w;
}

std::string ig_folded(const std::string& text) {
  std::string out;
  for (const auto& w : ig_words(text)) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The guide's section under the "## " heading that starts with `title`, up to the next one.
std::string ig_section(const std::string& title) {
  const std::string& g = ig_guide();
  const std::size_t at = g.find("\n## " + title);
  EXPECT_NE(at, std::string::npos) << "docs/inputs.md has no section \"" << title << "\"";
  if (at == std::string::npos) return {};
  const std::size_t end = g.find("\n## ", at + 4);
  return g.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The body rows of the tables of a text, split into trimmed cells (headings and rules left out).
std::vector<std::vector<std::string>> ig_table_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  bool in_table = false;
  for (const auto& line : lines_of(text)) {
    if (line.empty() || line[0] != '|') {
      in_table = false;
      continue;
    }
    std::vector<std::string> cells;
    std::size_t p = 1;
    for (std::size_t bar = line.find('|', p); bar != std::string::npos; bar = line.find('|', p)) {
      const std::string c = line.substr(p, bar - p);
      const std::size_t b = c.find_first_not_of(' '), e = c.find_last_not_of(' ');
      cells.push_back(b == std::string::npos ? std::string() : c.substr(b, e - b + 1));
      p = bar + 1;
    }
    const bool rule = !cells.empty() && cells[0].rfind("---", 0) == 0;
    if (!in_table) {  // the heading row
      in_table = true;
      continue;
    }
    if (!rule) rows.push_back(cells);
  }
  return rows;
}

std::vector<std::string> ig_delimited(const std::string& text, char mark) {
  std::vector<std::string> out;
  for (std::size_t a = text.find(mark); a != std::string::npos; a = text.find(mark, a)) {
    const std::size_t b = text.find(mark, a + 1);
    if (b == std::string::npos) break;
    out.push_back(text.substr(a + 1, b - a - 1));
    a = b + 1;
  }
  return out;
}
std::vector<std::string> ig_quoted(const std::string& text) { return ig_delimited(text, '"'); }
std::vector<std::string> ig_backticked(const std::string& text) { return ig_delimited(text, '`'); }

// A quoted word of the guide that names a file: a name with an extension, or one of the
// constituent inputs without one ("cs_uptake", "salt_irrigation").
bool ig_names_a_file(const std::string& q) {
  static const std::regex file(R"([A-Za-z0-9_-]+\.[A-Za-z0-9_.]+)"), bare(R"((salt|cs)_[a-z_]+)");
  return std::regex_match(q, file) || std::regex_match(q, bare);
}

// The standard names of the master-file table, class by class in "file.cio" order.
template <class Group>
std::vector<std::string> ig_group_names(const Group& g) {
  using input_file_module::FILE_NAME;
  static_assert(sizeof(Group) % sizeof(FILE_NAME) == 0 && alignof(Group) == 1);
  std::vector<std::string> names;
  const auto* slot = reinterpret_cast<const FILE_NAME*>(&g);
  for (std::size_t k = 0; k < sizeof(Group) / sizeof(FILE_NAME); ++k) names.push_back(slot[k].str());
  return names;
}

const std::vector<std::vector<std::string>>& ig_standard_classes() {
  static const std::vector<std::vector<std::string>> classes = [] {
    const input_file_module::INPUT_FILE_NAMES n;
    return std::vector<std::vector<std::string>>{
        ig_group_names(n.sim),          ig_group_names(n.basin),          ig_group_names(n.climate),
        ig_group_names(n.connect),      ig_group_names(n.channel),        ig_group_names(n.reservoir),
        ig_group_names(n.routing_unit), ig_group_names(n.hru),            ig_group_names(n.exco),
        ig_group_names(n.recall),       ig_group_names(n.delratio),       ig_group_names(n.aquifer),
        ig_group_names(n.herd),         ig_group_names(n.water_allocation), ig_group_names(n.link),
        ig_group_names(n.hru_hydrology), ig_group_names(n.structural),    ig_group_names(n.parameter_db),
        ig_group_names(n.operations),   ig_group_names(n.landuse),        ig_group_names(n.calibration),
        ig_group_names(n.initial),      ig_group_names(n.soils),          ig_group_names(n.decision_table),
        ig_group_names(n.regions)};
  }();
  return classes;
}

std::vector<fs::path> ig_source_files() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(ig_root() / "src")) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every string literal of the sources (their texts, which hold the words the readers compare
// with and the fixed file names they open).
const std::set<std::string>& ig_source_literals() {
  static const std::set<std::string> literals = [] {
    std::set<std::string> s;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (const auto& f : ig_source_files()) {
      const std::string text = read_file(f);
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) s.insert((*it)[1]);
    }
    return s;
  }();
  return literals;
}

const std::vector<std::string>& ig_examples() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(ig_root() / "examples"))
      if (e.is_directory()) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    // The default example first: its sites are the ones a user meets first.
    std::stable_partition(v.begin(), v.end(), [](const std::string& n) { return n == "basic"; });
    return v;
  }();
  return names;
}

bool ig_in_an_example(const std::string& file) {
  for (const auto& e : ig_examples())
    if (fs::exists(ig_root() / "examples" / e / file)) return true;
  return false;
}

// The files the worked edit creates by copying.
std::vector<std::pair<std::string, std::string>> ig_worked_copies() {
  const std::string sec = ig_section("A worked edit");
  static const std::regex copy(R"re("([^"]+)" to\s+"([^"]+)")re");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::sregex_iterator it(sec.begin(), sec.end(), copy), end; it != end; ++it) pairs.emplace_back((*it)[1], (*it)[2]);
  return pairs;
}

// A file the program reads: a standard name of "file.cio", a name the sources spell out, a file
// of an example or one the worked edit makes.
bool ig_is_input(const std::string& name) {
  for (const auto& c : ig_standard_classes())
    if (std::find(c.begin(), c.end(), name) != c.end()) return true;
  if (ig_source_literals().count(name) > 0 || ig_in_an_example(name)) return true;
  for (const auto& [from, to] : ig_worked_copies())
    if (to == name) return true;
  return false;
}

TEST(InputsGuide, ClassTableGivesFileCioLabelsAndStandardNamesInOrder) {
  const auto cio = lines_of(read_file(ig_root() / "examples/basic/file.cio"));
  const auto& classes = ig_standard_classes();
  int seen = 0;
  for (const auto& row : ig_table_rows(ig_section("The classes of"))) {
    ASSERT_GE(row.size(), 3u);
    SCOPED_TRACE("line " + row[0]);
    if (row[0].find_first_not_of("0123456789") != std::string::npos) {
      // The folder lines: their labels in order.
      std::vector<std::string> labels;
      for (std::size_t k = cio.size() - 5; k < cio.size(); ++k) labels.push_back(ig_words(cio[k])[0]);
      std::string given;
      for (const auto& l : labels) given += (given.empty() ? "" : ", ") + l;
      EXPECT_EQ(row[1], given);
      continue;
    }
    const int line = std::atoi(row[0].c_str());
    ASSERT_GE(line, 2);
    ASSERT_LE(static_cast<std::size_t>(line - 2), classes.size() - 1);
    const auto& standard = classes[static_cast<std::size_t>(line - 2)];
    const auto words = ig_words(cio[static_cast<std::size_t>(line - 1)]);
    EXPECT_EQ(row[1], words[0]) << "examples/basic/file.cio line " << line;
    // The example writes one name per place of the class.
    EXPECT_EQ(words.size() - 1, standard.size()) << "examples/basic/file.cio line " << line;
    EXPECT_EQ(ig_quoted(row[2]), standard);
    ++seen;
  }
  EXPECT_EQ(seen, static_cast<int>(classes.size()));
}

// A place the guide calls unread: no reader uses its slot (the field named after the standard
// name, "." and "-" written "_") beyond the table itself and its reader, and the presence rule's
// table of the slots marks it as not read.
TEST(InputsGuide, PlacesKeptButNotReadAreReadByNoReader) {
  const std::string sec = ig_section("The classes of");
  const std::size_t at = sec.find("Places kept but not read:");
  ASSERT_NE(at, std::string::npos);
  const std::string para = sec.substr(at, sec.find("\n\n", at) - at);
  // These four are read, or written, under their own names, whatever "file.cio" says.
  const std::set<std::string> own_names = {"time.sim", "object.cnt", "codes.bsn", "karstel.con"};
  int checked = 0;
  for (const auto& name : ig_quoted(para)) {
    if (!ig_names_a_file(name) || own_names.count(name)) continue;
    std::string field = name;
    std::replace(field.begin(), field.end(), '.', '_');
    std::replace(field.begin(), field.end(), '-', '_');
    const std::regex use("\\." + field + "\\b");
    for (const auto& f : ig_source_files()) {
      const std::string rel = f.lexically_relative(ig_root() / "src").generic_string();
      if (rel == "control/input_file_module.h" || rel == "control/file_cio.cpp") continue;
      const std::string text = read_file(f);
      // The presence table lists every place; it must mark this one as read by nobody.
      if (rel == "input/cio_files.cpp") {
        std::smatch m;
        const std::regex row("\\." + field + "\\.ref\\(\\)[^\\n]*");
        ASSERT_TRUE(std::regex_search(text, m, row)) << name << ": src/" << rel << " lists no row for it";
        EXPECT_NE(m.str().find("CioNeed::not_read"), std::string::npos) << name << ": src/" << rel << " does not mark it unread";
        continue;
      }
      EXPECT_FALSE(std::regex_search(text, use)) << name << ": src/" << rel << " reads its place";
    }
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST(InputsGuide, EveryFileItNamesIsAnInput) {
  int files = 0;
  for (const auto& q : ig_quoted(ig_guide())) {
    if (!ig_names_a_file(q)) continue;
    EXPECT_TRUE(ig_is_input(q)) << "docs/inputs.md names \"" << q << "\", which no reader reads and no example holds";
    ++files;
  }
  EXPECT_GT(files, 100);
}

bool ig_is_number(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return !w.empty() && *end == '\0';
}

bool ig_is_null(std::string w) {
  for (auto& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return w == "null";
}

// The record names of a table: the first word of each line after the title and the heading, and
// the words under the heading's "name" (the heading is the first line that holds "name").
std::set<std::string> ig_record_names(const std::string& text) {
  std::set<std::string> names;
  const auto lines = lines_of(text);
  std::size_t name_col = std::string::npos;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto w = ig_words(lines[k]);
    if (w.empty()) continue;
    if (name_col == std::string::npos) {
      const auto it = std::find(w.begin(), w.end(), "name");
      if (it != w.end()) {  // the heading: its words are no records
        name_col = static_cast<std::size_t>(it - w.begin());
        continue;
      }
    } else if (name_col < w.size()) {
      names.insert(w[name_col]);
    }
    names.insert(w[0]);
  }
  return names;
}

// A place where an example's file links by a field: the line and word (from 1) of a name under
// the field's heading word that is a record of one of the targets (or, without targets, a file
// of the folder). A line shorter than the heading whose words do not reach the field holds the
// heading's last words (the operation lines of "management.sch" under their schedule's heading).
struct IgSite {
  std::string example;
  int line = 0, word = 0;
  std::string name;
};

bool ig_find_site(const std::string& example, const std::string& file, const std::string& field,
                  const std::vector<std::string>& targets, IgSite& site) {
  const fs::path dir = ig_root() / "examples" / example;
  if (!fs::exists(dir / file)) return false;
  std::set<std::string> records;
  for (const auto& t : targets)
    if (fs::exists(dir / t)) {
      const auto r = ig_record_names(read_file(dir / t));
      records.insert(r.begin(), r.end());
    }
  if (!targets.empty() && records.empty()) return false;
  const auto lines = lines_of(read_file(dir / file));
  for (std::size_t h = 1; h < lines.size(); ++h) {
    const auto head = ig_words(lines[h]);
    const auto it = std::find(head.begin(), head.end(), field);
    if (it == head.end()) continue;
    const std::size_t c = static_cast<std::size_t>(it - head.begin());
    for (std::size_t d = h + 1; d < lines.size(); ++d) {
      const auto w = ig_words(lines[d]);
      std::size_t k = c;
      if (k >= w.size()) {
        if (w.size() >= head.size() || c < head.size() - w.size()) continue;
        k = c - (head.size() - w.size());
      }
      const std::string& name = w[k];
      if (ig_is_number(name) || ig_is_null(name)) continue;
      const bool linked = targets.empty() ? fs::exists(dir / name) : records.count(name) > 0;
      if (!linked) continue;
      site = {example, static_cast<int>(d + 1), static_cast<int>(k + 1), name};
      return true;
    }
  }
  return false;
}

TEST(InputsGuide, EveryLinkByNameGoesFromAFieldAndStopsWhenItNamesNothing) {
  const auto rows = ig_table_rows(ig_section("Links by name"));
  ASSERT_GT(rows.size(), 40u);
  int runs = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 3u);
    SCOPED_TRACE(row[0] + " " + row[1]);
    const auto sources = ig_quoted(row[0]);
    ASSERT_FALSE(sources.empty());
    for (const auto& s : sources) {
      EXPECT_TRUE(ig_is_input(s)) << s;
    }
    std::vector<std::string> targets;
    for (const auto& q : ig_quoted(row[2]))
      if (ig_names_a_file(q)) targets.push_back(q);
    for (const auto& t : targets) {
      EXPECT_TRUE(ig_is_input(t)) << t;
    }
    const auto fields = ig_backticked(row[1]);
    if (fields.empty()) continue;  // a list without a heading ("constituents.cs")
    const std::string& file = sources[0];
    const std::string& field = fields[0];
    // The field is a heading word of the file in an example.
    bool headed = false;
    for (const auto& e : ig_examples()) {
      const fs::path p = ig_root() / "examples" / e / file;
      if (!fs::exists(p)) continue;
      const auto lines = lines_of(read_file(p));
      for (std::size_t k = 1; k < lines.size() && !headed; ++k) {
        const auto w = ig_words(lines[k]);
        headed = std::find(w.begin(), w.end(), field) != w.end();
      }
    }
    EXPECT_TRUE(headed) << "no example's " << file << " has a heading word \"" << field << "\"";

    IgSite site;
    bool found = false;
    for (const auto& e : ig_examples())
      if ((found = ig_find_site(e, file, field, targets, site))) break;
    if (!found) {
      std::printf("%s %s: no example uses the link\n", file.c_str(), field.c_str());
      continue;
    }
    std::printf("%s %s: held by examples/%s line %d (%s)\n", file.c_str(), field.c_str(), site.example.c_str(),
                site.line, site.name.c_str());
    SCOPED_TRACE("examples/" + site.example + "/" + file + " line " + std::to_string(site.line) + ": " + site.name);
    e2e::ProjectRun run("examples/" + site.example);
    const std::string wrong = "zq" + site.name;
    run.write_file(file, e2e::with_token(run.file(file), site.line, site.word, wrong));
    EXPECT_NE(run.run(), 0) << "a misspelt " << field << " did not stop the run";
    EXPECT_FALSE(run.has_file("success.fin"));
    const std::string& console = run.console();
    EXPECT_NE(console.find(wrong), std::string::npos) << console;
    bool named = console.find(file) != std::string::npos;
    for (const auto& t : targets) named = named || console.find(t) != std::string::npos;
    EXPECT_TRUE(named) << "the stop names neither " << file << " nor the file it links to:\n" << console;
    ++runs;
  }
  // Most links have an example that uses them.
  EXPECT_GE(runs, 35);
}

TEST(InputsGuide, EveryKeywordChoiceIsAWordTheReadersCompareWith) {
  const auto rows = ig_table_rows(ig_section("Keywords and their choices"));
  ASSERT_GT(rows.size(), 25u);
  int choices = 0;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 3u);
    SCOPED_TRACE(row[0] + " " + row[1]);
    for (const auto& f : ig_quoted(row[0])) {
      if (!ig_names_a_file(f)) continue;
      EXPECT_TRUE(ig_is_input(f)) << f;
    }
    const auto given = ig_backticked(row[2]);
    // A list read by the place of its words ("in this order") is held by the examples' list.
    bool listed = false;
    if (row[2].find("in this order") != std::string::npos) {
      for (const auto& f : ig_quoted(row[0]))
        for (const auto& e : ig_examples()) {
          const fs::path p = ig_root() / "examples" / e / f;
          if (!fs::exists(p)) continue;
          for (const auto& line : lines_of(read_file(p))) listed = listed || ig_words(line) == given;
        }
      EXPECT_TRUE(listed) << "no example lists " << row[2];
    }
    for (const auto& c : given) {
      if (!listed) {
        EXPECT_EQ(ig_source_literals().count(c), 1u) << "no reader compares a value with \"" << c << "\"";
      }
      ++choices;
    }
  }
  EXPECT_GT(choices, 200);
}

// ---- the worked edit ----

struct IgBlock {
  std::string file;
  std::vector<std::string> lines;  // "+..." and "-..." lines
};

std::vector<IgBlock> ig_worked_blocks() {
  const std::string sec = ig_section("A worked edit");
  std::vector<IgBlock> blocks;
  std::size_t from = 0;
  for (std::size_t at = sec.find("```diff\n"); at != std::string::npos; at = sec.find("```diff\n", from)) {
    const auto named = ig_quoted(sec.substr(from, at - from));
    EXPECT_FALSE(named.empty()) << "a block of the worked edit follows no file name";
    const std::size_t body = at + 8, end = sec.find("```", body);
    IgBlock b{named.empty() ? std::string() : named.back(), {}};
    for (const auto& l : lines_of(sec.substr(body, end - body))) {
      const std::size_t p = l.find_first_not_of(' ');
      if (p != std::string::npos) b.lines.push_back(l.substr(p));
    }
    blocks.push_back(b);
    from = end + 3;
  }
  return blocks;
}

// Applies a block: a "-" line must stand in the file once (blanks folded) and the "+" line after
// it replaces it, any further "+" lines after that one following it in the file; a "+" line
// alone is added at the end.
void ig_apply(const e2e::ProjectRun& run, const IgBlock& b) {
  SCOPED_TRACE(b.file);
  ASSERT_TRUE(run.has_file(b.file));
  auto lines = lines_of(run.file(b.file));
  for (std::size_t k = 0; k < b.lines.size(); ++k) {
    const std::string& l = b.lines[k];
    ASSERT_TRUE(l[0] == '+' || l[0] == '-') << l;
    if (l[0] == '+') {
      lines.push_back(l.substr(1));
      continue;
    }
    ASSERT_LT(k + 1, b.lines.size());
    ASSERT_EQ(b.lines[k + 1][0], '+') << "a \"-\" line with no \"+\" line after it: " << l;
    int found = 0;
    std::size_t at = lines.size();
    for (std::size_t n = 0; n < lines.size(); ++n)
      if (ig_folded(lines[n]) == ig_folded(l.substr(1))) {
        lines[n] = b.lines[k + 1].substr(1);
        at = n;
        ++found;
      }
    EXPECT_EQ(found, 1) << "examples/basic/" << b.file << " does not hold the line once: " << l;
    ++k;
    for (; k + 1 < b.lines.size() && b.lines[k + 1][0] == '+'; ++k) {
      at = std::min(at + 1, lines.size());
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), b.lines[k + 1].substr(1));
    }
  }
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  run.write_file(b.file, text);
}

// The series values of a measured series file (year, day, value lines) times `factor`; missing
// days (-99) stay missing.
std::string ig_scaled_series(const std::string& text, double factor) {
  std::string out;
  const auto lines = lines_of(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const auto w = ig_words(lines[k]);
    if (k >= 3 && w.size() == 3 && std::atof(w[2].c_str()) >= 0.0) {
      char buf[80];
      std::snprintf(buf, sizeof buf, "%s %s %.2f", w[0].c_str(), w[1].c_str(), std::atof(w[2].c_str()) * factor);
      out += std::string(buf) + "\n";
    } else {
      out += lines[k] + "\n";
    }
  }
  return out;
}

TEST(InputsGuide, TheWorkedEditAddsAnHruOnItsOwnStation) {
  e2e::ProjectRun run("examples/basic");
  const auto copies = ig_worked_copies();
  ASSERT_EQ(copies.size(), 2u);
  for (const auto& [from, to] : copies) {
    ASSERT_TRUE(run.has_file(from)) << from;
    run.write_file(to, run.file(from));
  }
  // The new station's own rain: half as much again as the measured station's.
  run.write_file("sta_east.pcp", ig_scaled_series(run.file("sta_east.pcp"), 1.5));
  const auto blocks = ig_worked_blocks();
  ASSERT_GE(blocks.size(), 10u);
  for (const auto& b : blocks) ig_apply(run, b);
  ASSERT_EQ(run.run(), 0) << run.console();
  // The areas of the HRUs add up to the landscape area: no note about them.
  EXPECT_EQ(run.file("diagnostics.out").find("land objects hold"), std::string::npos);
  // The edit as written draws no warning beyond those of the example itself: each line of the
  // edited run's "diagnostics.out" (the new station's series read as the measured station's,
  // whose copies they are) is a line of the example's own run.
  {
    e2e::ProjectRun base("examples/basic");
    ASSERT_EQ(base.run(), 0) << base.console();
    std::set<std::string> said;
    for (const auto& l : lines_of(base.file("diagnostics.out"))) said.insert(l);
    static const std::regex east("sta_east\\.");
    for (const auto& l : lines_of(run.file("diagnostics.out")))
      EXPECT_EQ(said.count(std::regex_replace(l, east, "sta_measured.")), 1u) << "a warning the edit draws: " << l;
  }

  // Each year the new HRU takes its station's rain, 1.5 times that of the HRUs on the measured
  // station (its two missing days, generated, aside: within 3 %).
  const std::string wb = run.file("hru_wb_yr.txt");
  const std::size_t name = e2e::table_column(wb, "name"), yr = e2e::table_column(wb, "yr"),
                    precip = e2e::table_column(wb, "precip");
  std::map<std::string, double> east, bottom;
  for (const auto& w : e2e::table_rows(wb)) {
    if (w[name] == "hru_east") east[w[yr]] = e2e::table_number(w[precip]);
    if (w[name] == "hru_bottom") bottom[w[yr]] = e2e::table_number(w[precip]);
  }
  ASSERT_EQ(east.size(), 2u) << wb;
  for (const auto& [year, mm] : east) {
    SCOPED_TRACE(year);
    ASSERT_GT(bottom[year], 0.0);
    EXPECT_NEAR(mm / bottom[year], 1.5, 0.045);
  }

  // The shares of "ls_unit.ele": each HRU's area over the basin's 410 ha, and over its unit's
  // area ("ls_unit.def"), to the five decimals written.
  std::map<int, double> area;
  for (const auto& w : e2e::table_rows(run.file("hru.con"), 2)) area[std::atoi(w[0].c_str())] = std::atof(w[3].c_str());
  ASSERT_EQ(area.size(), 5u);
  std::map<int, double> unit_area;
  std::map<int, int> unit_of;
  for (const auto& w : e2e::table_rows(run.file("ls_unit.def"), 3)) {
    const int unit = std::atoi(w[0].c_str());
    unit_area[unit] = std::atof(w[2].c_str());
    // The element list: ids, a negative one closing a range.
    int last = 0;
    for (std::size_t k = 4; k < w.size(); ++k) {
      const int e = std::atoi(w[k].c_str());
      if (e < 0)
        for (int i = last + 1; i <= -e; ++i) unit_of[i] = unit;
      else
        unit_of[last = e] = unit;
    }
  }
  double units = 0.0;
  for (const auto& [u, a] : unit_area) units += a;
  EXPECT_DOUBLE_EQ(units, 410.0);
  for (const auto& w : e2e::table_rows(run.file("ls_unit.ele"), 2)) {
    const int hru = std::atoi(w[3].c_str());
    SCOPED_TRACE("ls_unit.ele element " + w[0]);
    ASSERT_EQ(area.count(hru), 1u);
    ASSERT_EQ(unit_of.count(std::atoi(w[0].c_str())), 1u);
    EXPECT_NEAR(std::atof(w[4].c_str()), area[hru] / 410.0, 0.5e-5);
    EXPECT_NEAR(std::atof(w[5].c_str()), area[hru] / unit_area[unit_of[std::atoi(w[0].c_str())]], 0.5e-5);
  }
}

// Step 7 (the areas the new land drains into) left out: the 40 ha of hru_east then recharge
// aqu_main, of 370 ha, with the 370 ha of the four other HRUs (410 ha in all, 40 ha more), and
// drain into cha_middle, of 310 ha, with the 220 ha of cha_head above it and the 90 ha of
// hru_midslope (350 ha, 40 ha more). cha_lower receives the 310 ha that cha_middle gives and the
// 60 ha of hru_bottom, its own 370 ha: no note. Both notes go to the console and diagnostics.out.
TEST(InputsGuide, TheWorkedEditWithoutItsAreasNamesTheAquiferAndTheChannel) {
  e2e::ProjectRun run("examples/basic");
  for (const auto& [from, to] : ig_worked_copies()) run.write_file(to, run.file(from));
  static const std::set<std::string> areas = {"chandeg.con", "aquifer.con", "aqu_catunit.def"};
  for (const auto& b : ig_worked_blocks())
    if (areas.count(b.file) == 0) ig_apply(run, b);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string notes[] = {
      "aquifer.con line 3: aquifer aqu_main receives the recharge of 410 ha of land (5 sources, by their areas), "
      "more than its own area of 370 ha, by 40 ha; the aquifer spreads that recharge over its own area (give "
      "the area of the land it receives from)",
      "chandeg.con line 4: channel cha_middle receives the water of 350 ha of land (3 sources, the land objects by "
      "their areas, the channels by their drainage areas), more than its own area of 310 ha, by 40 ha; the "
      "channel's per-area values are taken of its own area (give the area of the land it receives from)"};
  for (const auto& n : notes) {
    EXPECT_NE(run.console().find(n), std::string::npos) << run.console();
    EXPECT_NE(run.file("diagnostics.out").find(n), std::string::npos) << run.file("diagnostics.out");
  }
  EXPECT_EQ(run.console().find("cha_lower receives"), std::string::npos) << run.console();
}

}  // namespace

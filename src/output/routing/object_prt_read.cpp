// "object.prt": the per-object print requests. Each request names an object by its type code
// and its number within the type, a kind of values and a file; the reader resolves each
// request's object and kind, and creates and heads its file (and the salt and other-constituent
// twins when those are simulated). A type or kind it does not know leaves an empty file; a file
// name that is a path, or that meets an input or another output of the run, stops the run, so
// that no request writes outside the project folder or over a file the run needs.
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "output/routing/object_prt_files.h"
#include "output/routing/object_prt_module.h"
#include "output/routing/routing_output_files.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

namespace op = object_prt_module;
using op::OBJECT_PRINT_REQUEST;

// The object types a request may name: code, count of the type, first object of the type.
struct TypeEntry {
  const char* code;
  int count;
  int first;
};
std::vector<TypeEntry> object_types() {
  const auto& oc = object_counts_module::object_counts;
  return {{"hru", oc.hru, oc.first_hru},       {"hlt", oc.hru_lte, oc.first_hru_lte},
          {"ru", oc.ru, oc.first_ru},          {"res", oc.res, oc.first_res},
          {"cha", oc.cha, oc.first_cha},       {"exc", oc.exco, oc.first_exco},
          {"dr", oc.dr, oc.first_dr},          {"out", oc.outlet, oc.first_outlet},
          {"vkc", oc.chandeg, oc.first_chandeg}};
}

constexpr const char* KINDS[10] = {"tot", "rhg", "sur", "lat", "til", "sol", "soln", "solpn", "plt", "ch_fp"};

// Files read under fixed names that "file.cio" does not list.
constexpr const char* FIXED_INPUTS[] = {"file.cio",       "codes.bsn",       "object.cnt",    "time.sim",
                                        "transplant.plt", "nutrients.rte",   "salt_res",      "treatment.trt",
                                        "manure_allo.mnu", "pest.com",       "co2_yr.dat",    "karstel.nam",
                                        "karstel_zt.nam"};
// The run's own logs, markers and single output files.
constexpr const char* FIXED_OUTPUTS[] = {"success.fin",   "simulation.out", "files_out.out", "diagnostics.out",
                                         "area_calc.out", "erosion.txt",    "looping.con",   "checker.out",
                                         "hydcon.out",    "hydcon.csv",     "flow_duration_curve.out",
                                         "lu_change_out.txt", "mgt_out.txt", "gwflow.con",   "karstel.con"};

// Every file name of "file.cio" (all its classes hold names of one fixed length) and the inputs
// read under fixed names.
std::set<std::string> input_names() {
  using input_file_module::FILE_NAME;
  using input_file_module::INPUT_FILE_NAMES;
  static_assert(std::is_standard_layout_v<INPUT_FILE_NAMES> && alignof(INPUT_FILE_NAMES) == 1);
  static_assert(offsetof(INPUT_FILE_NAMES, folders) % sizeof(FILE_NAME) == 0);
  std::set<std::string> names;
  const auto* bytes = reinterpret_cast<const char*>(&input_file_module::input_file_names);
  for (std::size_t at = 0; at < offsetof(INPUT_FILE_NAMES, folders); at += sizeof(FILE_NAME)) {
    const std::string name(plat::rtrim(std::string_view(bytes + at, sizeof(FILE_NAME))));
    if (!name.empty() && !input_file_module::is_null_name(FILE_NAME(name))) names.insert(name);
  }
  for (const char* n : FIXED_INPUTS) names.insert(n);
  return names;
}

// A request's file is a plain name of the project folder.
void check_plain_name(dbio::Place at, const std::string& name) {
  if (name.empty()) dbio::stop_at(at, "the output file name is empty");
  if (name.size() > 26) dbio::stop_at(at, "the output file name " + name + " is longer than 26 characters");
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
    dbio::stop_at(at, "the output file name " + name + " is not a plain file name of the project folder");
  if (name == "." || name == ".." || name == "null")
    dbio::stop_at(at, "the output file name " + name + " is not a file name");
}

int kind_of(const std::string& kind) {
  for (int k = 0; k < 10; ++k)
    if (kind == KINDS[k]) return k + 1;
  return 0;
}

// Resolves and checks one request read from line `at`.
void resolve(dbio::Place at, OBJECT_PRINT_REQUEST& r, const std::string& type, const std::string& kind) {
  const TypeEntry* t = nullptr;
  const auto types = object_types();
  for (const auto& e : types)
    if (type == e.code) t = &e;
  r.kind_code = kind_of(kind);
  // An object type or a kind outside the tables is taken silently: the request keeps object
  // number 0 or kind code 0 and its file stays empty.
  if (r.kind_code == 0) {
    if (t) r.object_number = t->first + r.type_number - 1;
    if (t && type == "hru" && r.type_number == 0) r.object_number = 0;
    return;
  }
  if (!t && r.kind_code <= 5) return;
  const int k = r.kind_code;
  // Soil and plant values belong to HRUs, the storage balance to vk channels; for these the
  // number 0 asks for every object of the type.
  const bool soil_plant = k >= 6 && k <= 9;
  if (soil_plant && type != "hru") dbio::stop_at(at, "print kind " + kind + " is written for HRUs (hru) only");
  if (k == 10 && type != "vkc") dbio::stop_at(at, "print kind ch_fp is written for vk channels (vkc) only");
  if (!t) return;  // a soil, plant or storage kind of an unknown type was refused above
  const bool all_allowed = soil_plant || k == 10;
  const int lowest = all_allowed ? 0 : 1;
  if (r.type_number < lowest || r.type_number > t->count) {
    // Channels are of two types: a project without "cha" channels may hold vk channels ("vkc"),
    // and the other way round; the stop says which type the project's channels are.
    std::string hint;
    const std::string other = type == "cha" ? "vkc" : type == "vkc" ? "cha" : "";
    for (const auto& e : types) {
      if (other.empty() || e.code != other || e.count < 1 || r.type_number > e.count) continue;
      hint = "; the project's channels are " + other + " channels (" + std::to_string(e.count) +
             " in object.cnt): write " + other;
    }
    dbio::stop_at(at, "object " + type + " " + std::to_string(r.type_number) + " is outside " +
                          std::to_string(lowest) + " to " + std::to_string(t->count) + " (object.cnt)" + hint);
  }
  r.object_number = r.type_number == 0 ? 0 : t->first + r.type_number - 1;
  if (k <= 5) {
    const auto& so = objects_module::spatial_object;
    const int kept = so.in_bounds(r.object_number) ? so(r.object_number).hyd_count : 0;
    if (k > kept)
      dbio::stop_at(at, "object " + type + " " + std::to_string(r.type_number) + " has no " + kind +
                            " outflow hydrograph");
  }
}

// Creates a request's file on its unit; a name that another output holds, or that cannot be
// created, stops the run naming the request's line.
void create(dbio::Place at, int unit, const std::string& name) {
  if (plat::unit_is_open(unit))
    dbio::stop_at(at, "unit " + std::to_string(unit) + " of " + name + " is held by " + plat::unit_file_name(unit));
  const int err = plat::open_unit(unit, name, plat::output_options());
  if (err != 0)
    dbio::stop_at(at, "the output file " + name + " cannot be created (" + std::string(std::strerror(err)) + ")");
}

}  // namespace

void object_prt_read() {
  const std::string path = input_file_module::input_file_names.sim.object_prt.str();
  op::object_print_requests = plat::Array1<OBJECT_PRINT_REQUEST, 0>(0, 0);
  op::object_print_count = 0;
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(path, plat::INPUT_UNIT, 2, lines) <= 0) return;
  const long long n = static_cast<long long>(lines.size());
  if (n > dbio::max_entries)
    dbio::bounded_count({path, lines.back().number}, n, 0, dbio::max_entries, "number of print requests",
                        "the most requests a table holds");

  auto& req = op::object_print_requests;
  req = plat::Array1<OBJECT_PRINT_REQUEST, 0>(0, static_cast<int>(n));
  const std::set<std::string> inputs = input_names();
  std::set<std::string> taken;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const bool salt = cat.salt_list.num > 0, cs = cat.cs_list.num > 0;
  for (int i = 1; i <= static_cast<int>(n); ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    const dbio::Place at{path, l.number};
    auto& r = req(i);
    int number = 0;
    std::string type, kind, file;
    plat::ListReader rd{std::string_view(l.text)};
    rd >> number >> type >> r.type_number >> kind >> file;
    if (!rd.ok()) {
      dbio::stop_at(at, rd.eof() ? "request number, object type, object number, print kind and file name expected"
                                 : rd.message());
    }
    // An unquoted slash ends a free-format record, so "out/f.txt" reads as "out": a name
    // followed by a slash is a path all the same.
    const std::size_t end = l.text.find(file);
    if (!file.empty() && end != std::string::npos && l.text.compare(end + file.size(), 1, "/") == 0)
      dbio::stop_at(at, "the output file name " + file + "/... is not a plain file name of the project folder");
    // A name that starts with a slash (an absolute path) reads as no name at all: the stop names
    // the path as written.
    if (file.empty() && rd.ended_by_slash()) {
      const std::size_t from = l.text.find('/');
      const std::size_t to = l.text.find_first_of(" \t", from);
      dbio::stop_at(at, "the output file name " + l.text.substr(from, to == std::string::npos ? to : to - from) +
                            " is a path, not a plain file name of the project folder");
    }
    // The type code keeps 3 characters and the kind 6, as their fields hold.
    if (type.size() > 3) type.resize(3);
    if (kind.size() > 6) kind.resize(6);
    // Requests are taken in the order of the file, whatever their first field says.
    r.object_type = type;
    r.print_kind = kind;
    resolve(at, r, type, kind);
    check_plain_name(at, file);
    r.file_name = file;
    std::vector<std::string> names = {file};
    if (salt) {
      r.salt_file_name = "salt_" + file;
      names.push_back(r.salt_file_name.str());
    }
    if (cs) {
      r.cs_file_name = "cs_" + file;
      names.push_back(r.cs_file_name.str());
    }
    for (const auto& name : names) {
      if (inputs.count(name)) dbio::stop_at(at, "the output file " + name + " is an input of the run");
      for (const char* o : FIXED_OUTPUTS)
        if (name == o) dbio::stop_at(at, "the output file " + name + " is another output of the run");
      if (!taken.insert(name).second)
        dbio::stop_at(at, "the output file " + name + " is already written by another request");
    }
  }
  op::object_print_count = static_cast<int>(n);

  for (int i = 1; i <= op::object_print_count; ++i) {
    const auto& r = req(i);
    const dbio::Place at{path, lines[static_cast<std::size_t>(i - 1)].number};
    create(at, r.unit_base + i, r.file_name.str());
    object_prt_files::write_heading(r.unit_base + i, r.kind_code);
    if (salt) {
      create(at, r.salt_unit_base + i, r.salt_file_name.str());
      if (r.kind_code == 1) object_prt_files::write_twin_heading(r.salt_unit_base + i, true);
    }
    if (cs) {
      create(at, r.cs_unit_base + i, r.cs_file_name.str());
      if (r.kind_code == 1) object_prt_files::write_twin_heading(r.cs_unit_base + i, false);
    }
  }
}

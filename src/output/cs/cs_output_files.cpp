// Opens and heads the other-constituent (cs) tables that "print.prt" asks for: the basin, HRU,
// aquifer, channel, reservoir, routing-unit and wetland families, day to average annual. The
// column names are built from the simulated cs list; nothing goes to "files_out.out".
#include "output/cs/cs_output_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "output/cs/cs_output_lines.h"
#include "output/cs/cs_output_module.h"
#include "output/landscape/lsout_frame.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using lsout::HeadingRecord;

// Indexed by period p in the order of cs_lines::Period (0 day, 1 month, 2 year, 3 average annual),
// as are the two arrays below. A change of order has to be made in all three, or titles, file
// names and averaging notes no longer belong together.
constexpr const char* kPeriodWord[4] = {"daily", "monthly", "yearly", "average annual"};
// Joined to the family name for the file name: hru_cs with p = 2 gives hru_cs_yr.txt.
constexpr const char* kPeriodStem[4] = {"day", "mon", "yr", "aa"};
constexpr const char* kAveraged[4] = {"", "(averaged over month)", "(averaged over year)", "(averaged over years)"};

// The text padded with blanks to `width` characters; a longer text keeps every character and
// gets one blank after it, so that neighbouring names never run together.
std::string left(const std::string& text, int width) {
  // The test is strict, so a text of exactly `width` characters also gets the extra blank. With
  // width 15, "surq_seo4" (9 characters) gets 6 blanks, while a 15-character name fills 16 and
  // moves the columns after it by one.
  const auto w = static_cast<std::size_t>(width);
  return text.size() < w ? text + std::string(w - text.size(), ' ') : text + " ";
}
// The mirror of `left`, for the basin columns: the blanks go in front, and a text of `width`
// characters or more still gets one. "latq_seo4" in a width of 13 comes out as 4 blanks and the
// name.
std::string right(const std::string& text, int width) {
  const auto w = static_cast<std::size_t>(width);
  return text.size() < w ? std::string(w - text.size(), ' ') + text : " " + text;
}

// `from` replaced by `to` at its first place in the line.
std::string with_unit(std::string line, const std::string& from, const std::string& to) {
  // Callers pass the unit together with its trailing blanks, so the match falls on the unit
  // column. A line without `from` comes back unchanged and without an error, so a definition typed
  // with other spacing would keep its old unit.
  const auto p = line.find(from);
  if (p != std::string::npos) line.replace(p, from.size(), to);
  return line;
}

// A definition line whose note follows the description column (59 characters in).
std::string averaged(const std::string& line, int p) { return left(line, 59) + kAveraged[p]; }

// The six lead columns of every family but the basin. The last two stand for the object number and
// gis id, which cs_lines::object_line writes in this order.
HeadingRecord date_columns() { return {"  jday", "   mon", "   day", "    yr", "   unit ", " gis_id     "}; }

// Filled by position in the openers, so a new member belongs at the end. `values_word` ends in a
// blank because the constituent names are joined straight to it. `base` is the first unit of the
// family: two units for each of four periods take base to base + 7.
struct FamilyText {
  std::string name;   // file stem, "hru_cs"
  std::string title;  // "HRU constituent fluxes and state variables"
  std::string values_word = "values provided for ";
  std::string csv_note;  // empty: no note line
  bool csv = true;       // the family has csv twins
  int base = 0;
};

// One table: the text heading (title, period title, definitions, column line) or the csv one.
void open_table(const FamilyText& f, int p, const std::vector<std::string>& defs, const HeadingRecord& cols,
                bool text, const std::string& period_title) {
  // For the month (p = 1) the text table is on base + 2 and the csv one on base + 3.
  // cs_lines::object_line finds its units through the same two functions, so both sides must be
  // given the same base.
  const int unit = text ? cs_lines::txt_unit(f.base, p) : cs_lines::csv_unit(f.base, p);
  const std::string file =
      f.name + "_" + kPeriodStem[p] + (text ? ".txt" : ".csv");
  // The unit has to be open before the first heading line goes to it.
  lsout::open_output_file(unit, file);
  plat::write_line(unit, lsout::title_line());
  // The csv heading ends after the title, the optional note and the column names; `defs` and
  // `period_title` play no part in it. A family with a note therefore has one more heading line
  // than a family without.
  if (!text) {
    if (!f.csv_note.empty()) plat::wlist(unit, f.csv_note);
    plat::write_line(unit, lsout::heading_line(cols, lsout::TableForm::csv));
    return;
  }
  plat::wlist(unit);
  plat::wlist(unit, period_title);
  plat::wlist(unit);
  plat::wlist(unit, "Column header units and definitions");
  plat::wlist(unit, f.values_word + cs_lines::constituent_phrase());
  plat::wlist(unit);
  for (const auto& d : defs) plat::wlist(unit, d);
  plat::wlist(unit);
  plat::write_line(unit, lsout::heading_line(cols, lsout::TableForm::txt));
}

using DefsOf = std::vector<std::string> (*)(int p);

// Goes through the periods from day to average annual, each with its own switch in `row`. The
// definitions are formed anew for each period because units and notes depend on p; the columns are
// the same for all four.
void open_family(const FamilyText& f, const basin_module::PRINT_PERIOD_SWITCHES& row, DefsOf defs,
                 const HeadingRecord& cols, const char* title_sep = " - ") {
  // The family and the run must both want csv. With f.csv false, as for the basin, csv_on() is not
  // even asked.
  const bool csv = f.csv && lsout::csv_on();
  for (int p = 0; p < 4; ++p) {
    if (!cs_lines::switch_on(row, p)) continue;
    const std::string period_title = f.title + title_sep + kPeriodWord[p];
    open_table(f, p, defs(p), cols, true, period_title);
    // Reached only past the switch test, so a csv table is opened only beside the text table of
    // the same period.
    if (csv) open_table(f, p, defs(p), cols, false, period_title);
  }
}

// ---- basin ----

const std::vector<std::string> kBasinDefs = {
    "latq:         kg      mass in soil lateral flow            (soil --> stream)",
    "surq:         kg      mass in surface runoff               (soil --> stream)",
    "sedm:         kg      mass in sediment runoff              (soil --> stream)",
    "urbq:         kg      mass in urban runoff                 (soil --> stream)",
    "wetq:         kg      mass in wetland runoff               (wetland --> stream)",
    "tile:         kg      mass in tile drain flow              (soil --> stream)",
    "perc:         kg      mass in deep percolation             (soil --> aquifer)",
    "gwup:         kg      mass from groundwater transfer       (aquifer --> soil)",
    "wtsp:         kg      mass in wetland seepage              (wetland --> soil)",
    "irsw:         kg      mass in surface water irrigation     (channel --> soil)",
    "irgw:         kg      mass in groundwater irrigation       (aquifer --> soil)",
    "irwo:         kg      mass in outside source irrigation    (outside --> soil)",
    "rain:         kg      mass in rainfall                     (outside --> soil)",
    "dryd:         kg      mass in dry deposition               (outside --> soil)",
    "fert:         kg      mass in applied fertilizer           (outside --> soil)",
    "uptk:         kg      mass in plant uptake                 (soil --> outside)",
    // A gain by reaction (new less old mass): the heading gives its sign rather than a direction.
    "rct_sl:       kg      mass added (+) or removed (-) via reaction in the soil",
    "srb_sl:       kg      mass transferred via sorption        (soil --> sorbed mass)",
    "ptso:         kg      mass in watershed point sources      (outside --> channel)",
    "ptout:        kg      mass in outside point sources        (outside --> channel)",
    "dis_sl:       kg      total mass in soil water",
    "sbd_sl:       kg      total sorbed mass in soil profile",
    "gw:           kg      mass in groundwater discharge        (aquifer --> channel)",
    "rchg:         kg      mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg      mass in groundwater seepage          (aquifer --> deep)",
    // A gain by reaction (new less old mass): the heading gives its sign rather than a direction.
    "rct_aq:       kg      mass added (+) or removed (-) via reaction in the aquifer",
    "srb_aq:       kg      mass transferred via sorption        (aquifer --> sorbed mass)",
    "dis_aq:       kg      total mass in groundwater",
    "sbd_aq:       kg      total sorbed mass in aquifer",
};
// The same 29 names in the same order as kBasinDefs, so the definitions read along the columns of
// one constituent. A field added to one list has to be added to the other at the same place.
const char* const kBasinFields[29] = {"latq", "surq", "sedm",   "urbq",   "wetq", "tile", "perc",   "gwup",
                                      "wtsp", "irsw", "irgw",   "irwo",   "rain", "dryd", "fert",   "uptk",
                                      "rct_sl", "srb_sl", "ptso", "ptout", "dis_sl", "sbd_sl", "gw", "rchg",
                                      "seep", "rct_aq", "srb_aq", "dis_aq", "sbd_aq"};

// Positions in kBasinDefs of the stored masses: dis_sl (20), sbd_sl (21), dis_aq (27) and sbd_aq
// (28). A line inserted before any of them shifts these numbers.
bool basin_state(std::size_t i) { return i == 20 || i == 21 || i == 27 || i == 28; }

std::vector<std::string> basin_defs(int p) {
  std::vector<std::string> d;
  for (std::size_t i = 0; i < kBasinDefs.size(); ++i) {
    std::string l = kBasinDefs[i];
    // Both unit strings have eight characters, so the description still starts 22 characters in
    // and the averaging note still lands at 59, where the other lines have their "(soil -->
    // stream)".
    if (p == cs_lines::average_annual) l = with_unit(l, "kg      ", "kg/yr   ");
    if (p != cs_lines::day && basin_state(i)) l = averaged(l, p);
    d.push_back(l);
  }
  return d;
}

void open_basin() {
  // The basin table holds three constituents at most: five simulated ones still give 3 sets of 29
  // columns, 90 in all with the date columns.
  const int n = std::min(cs_lines::cs_count(), 3);
  // The basin is one object, without number or gis id, so it has three date columns of its own in
  // place of date_columns().
  HeadingRecord cols = {"      yr", "      mo", "    jday"};
  // The constituent is the outer loop here, so all 29 fields of the first come before those of the
  // second; the object families go field by field instead. A column takes 13 characters,
  // right-aligned, and 3 blanks: 16 in all for names shorter than 13.
  for (int k = 1; k <= n; ++k)
    for (const char* f : kBasinFields) cols.push_back(right(std::string(f) + "_" + cs_lines::column_suffix(k), 13) + "   ");
  FamilyText f{"basin_cs", "Basin constituent fluxes", "values for ", "", false, plat::CS_BASIN_BASE};
  open_family(f, basin_module::basin_print_codes.basin_cs, basin_defs, cols);
}

// ---- HRUs ----

const std::vector<std::string> kHruDefs = {
    "sl:           kg/ha   total mass in soil profile",
    "surq:         kg/ha   mass in surface runoff               (soil --> stream)",
    "sedm:         kg/ha   mass in sediment runoff              (soil --> stream)",
    "latq:         kg/ha   mass in soil lateral flow            (soil --> stream)",
    "urbq:         kg/ha   mass in urban runoff                 (soil --> stream)",
    "wetq:         kg/ha   mass in wetland runoff               (wetland --> stream)",
    "tile:         kg/ha   mass in tile drainage                (soil --> stream)",
    "perc:         kg/ha   mass in deep percolation             (soil --> aquifer)",
    "gwup:         kg/ha   mass from groundwater transfer       (aquifer --> soil)",
    "wtsp:         kg/ha   mass in wetland seepage              (wetland --> soil)",
    "irsw:         kg/ha   mass in surfac water irrigation      (channel --> soil)",
    "irgw:         kg/ha   mass in groundwater irrigation       (aquifer --> soil)",
    "irwo:         kg/ha   mass in outside source irrigation    (outside --> soil)",
    "rain:         kg/ha   mass in rainfall                     (outside --> soil)",
    "dryd:         kg/ha   mass in dry deposition               (outside --> soil)",
    "fert:         kg/ha   mass in applied fertilizer           (outside --> soil)",
    "uptk:         kg/ha   mass in plant uptake                 (soil --> outside)",
    // A gain by reaction (new less old mass): the heading gives its sign rather than a direction.
    "rctn:         kg/ha   mass added (+) or removed (-) via reaction in the soil",
    "sorb:         kg/ha   mass transferred via sorption        (soil --> sorbed mass)",
    "conc:         g/m3    concentration in soil water",
    "srbd:         kg/ha   mass sorbed in soil profile",
};

// Relies on the order of kHruDefs: positions 0 to 18 run from sl to sorb, and 19 and 20 are conc
// and srbd, which are added apart because they take the averaging note.
std::vector<std::string> hru_defs(int p) {
  std::vector<std::string> d;
  // The new unit text has 11 characters against 8, so at average annual these descriptions start
  // 25 characters in and no longer 22.
  for (std::size_t i = 0; i < 19; ++i)
    d.push_back(p == cs_lines::average_annual ? with_unit(kHruDefs[i], "kg/ha   ", "kg/ha/yr   ") : kHruDefs[i]);
  if (p == cs_lines::day) {
    d.push_back(kHruDefs[19]);
    d.push_back(kHruDefs[20]);
  } else if (p == cs_lines::average_annual) {
    // Typed out with three more blanks after the unit, to line up with the descriptions moved
    // above; the note then starts at 62, which is 59 + 3. The units stay g/m3 and kg/ha because
    // these values are means, not yearly amounts.
    d.push_back(left("conc:         g/m3       concentration in soil water", 62) + kAveraged[p]);
    d.push_back(left("srbd:         kg/ha      mass sorbed in soil profile", 62) + kAveraged[p]);
  } else {
    // Month and year keep the day's unit widths, so the stored lines serve as they are and the
    // note goes to the usual 59.
    d.push_back(averaged(kHruDefs[19], p));
    d.push_back(averaged(kHruDefs[20], p));
  }
  return d;
}

void open_hru() {
  const int n = cs_lines::cs_count();
  HeadingRecord cols = date_columns();
  // The field is the outer loop: with seo4 and seo3 the columns run sl_seo4, sl_seo3, surq_seo4,
  // surq_seo3 and so on.
  for (const char* g : {"sl", "surq", "sedm", "latq", "urbq", "wetq", "tile", "perc", "gwup", "wtsp", "irsw", "irgw",
                        "irwo", "rain", "dryd", "fert", "uptk", "rctn", "sorb", "conc"})
    for (int k = 1; k <= n; ++k) cols.push_back(left(std::string(g) + "_" + cs_lines::column_suffix(k), 15));
  // The sorbed mass comes last and is named the other way round, as in seo4_srbd. Three
  // constituents give 6 + 20 * 3 + 3 = 69 columns.
  for (int k = 1; k <= n; ++k) cols.push_back(left(cs_lines::column_suffix(k) + "_srbd", 15));
  // The csv tables carry no definitions, so the note here is what tells their units.
  FamilyText f{"hru_cs", "HRU constituent fluxes and state variables", "values provided for ",
               "conc = mg/L; other = kg/ha", true, plat::CS_HRU_BASE};
  open_family(f, basin_module::basin_print_codes.hru_cs, hru_defs, cols);
}

// ---- aquifers ----

const std::vector<std::string> kAquFluxDefs = {
    "gw:           kg      mass in groundwater discharge        (aquifer --> stream)",
    "rchg:         kg      mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg      mass in groundwater seepage          (aquifer --> deep)",
    "irr:          kg      mass in groundwater irrigation       (aquifer --> soil)",
    "div:          kg      mass removed (-) or added (+) via diversion",
    "sorb:         kg      mass transferred via sorption        (aquifer --> sorbed mass)",
    // A gain by reaction (new less old mass): the heading gives its sign rather than a direction.
    "rctn:         kg      mass added (+) or removed (-) via reaction in the aquifer",
};
const std::vector<std::string> kAquStateDefs = {
    "mass:         kg      mass stored in groundwater",
    "conc:         g/m3    concentration in groundwater",
    "srbd:         kg      mass sorbed in aquifer",
};

// Flux lines change to kg/yr at average annual and take no note; state lines keep their unit and
// take a note in every period but the day. Two separate lists make this possible without fixed
// positions like those of the basin.
std::vector<std::string> aquifer_defs(int p) {
  std::vector<std::string> d;
  for (const auto& l : kAquFluxDefs) d.push_back(p == cs_lines::average_annual ? with_unit(l, "kg      ", "kg/yr   ") : l);
  for (const auto& l : kAquStateDefs) d.push_back(p == cs_lines::day ? l : averaged(l, p));
  return d;
}

void open_aquifer() {
  const int n = cs_lines::cs_count();
  HeadingRecord cols = date_columns();
  // Ten fields in the order of the definitions, the seven fluxes before the three states, which
  // gives 6 + 10n columns.
  for (const char* g : {"gw", "rchg", "seep", "irr", "div", "sorb", "rctn", "mass", "conc", "srbd"})
    for (int k = 1; k <= n; ++k) {
      // `g` is a C string, so it is wrapped in std::string to compare characters and not pointers.
      // The wider lead goes to the gw column of every constituent: "   gw_seo4" against "
      // rchg_seo4", each filled to 18.
      const std::string lead = std::string(g) == "gw" ? "   " : " ";
      cols.push_back(left(lead + g + "_" + cs_lines::column_suffix(k), 18));
    }
  FamilyText f{"aquifer_cs", "Aquifer constituent fluxes and state variables", "values provided for ",
               "conc = mg/L; other = kg", true, plat::CS_AQUIFER_BASE};
  open_family(f, basin_module::basin_print_codes.aquifer_cs, aquifer_defs, cols);
}

// ---- channels ----

std::vector<std::string> channel_defs(int p) {
  // The average-annual lines are written out whole, with kg/yr on the six fluxes and the notes
  // already in the text. A change to the wording of the list below has to be made here too.
  if (p == cs_lines::average_annual)
    return {"in:          kg/yr    mass eentering channel (upstream + groundwater)",
            "gw:          kg/yr    mass entering from groundwater",
            "out:         kg/yr    mass leaving downstream end of channel",
            "seep:        kg/yr    mass leaving channel via seepage",
            "irr:         kg/yr    mass removed from channel for irrigation",
            "div:         kg/yr    mass removed (-) or added (+) via diversion",
            "mass:        kg       mass stored in channel (averaged over years)",
            "conc:        g/m3     concentration in channel water (averaged over years)"};
  std::vector<std::string> d = {"in:          kg       mass entering channel (upstream + groundwater)",
                                "gw:          kg       mass entering from groundwater",
                                "out:         kg       mass leaving downstream end of channel",
                                "seep:        kg       mass leaving channel via seepage",
                                "irr:         kg       mass removed from channel for irrigation",
                                "div:         kg       mass removed (-) or added (+) via diversion",
                                "mass:        kg       mass stored in channel",
                                "conc:        g/m3     concentration in channel water"};
  // Adds the note to mass (6) and conc (7) for month and year. It follows the text after one blank
  // and not at a fixed column: "mass stored in channel (averaged over year)".
  if (p != cs_lines::day)
    for (std::size_t i = 6; i < 8; ++i) d[i] += std::string(" ") + kAveraged[p];
  return d;
}

void open_channel() {
  const int n = cs_lines::cs_count();
  HeadingRecord cols = date_columns();
  // The constituent leads the name, as in seo4_in, though the columns still run field by field.
  // Three constituents give 6 + 8 * 3 = 30 columns.
  for (const char* g : {"in", "gw", "out", "seep", "irr", "div", "mass", "conc"})
    for (int k = 1; k <= n; ++k) cols.push_back(left(cs_lines::column_suffix(k) + "_" + g, 18));
  FamilyText f{"channel_cs", "Channel constituent fluxes and state variables", "values provided for ", "", true,
               plat::CS_CHANNEL_BASE};
  open_family(f, basin_module::basin_print_codes.channel_cs, channel_defs, cols);
}

// ---- reservoirs and wetlands ----

// Flux definitions (9 for reservoirs, 8 for wetlands) and the three state definitions.
std::vector<std::string> water_body_defs(int p, const std::vector<std::string>& fluxes,
                                         const std::vector<std::string>& states_day,
                                         const std::vector<std::string>& states_period) {
  std::vector<std::string> d;
  // Both unit strings have nine characters here, so the descriptions stay aligned when kg becomes
  // kg/yr.
  for (const auto& l : fluxes) d.push_back(p == cs_lines::average_annual ? with_unit(l, "kg       ", "kg/yr    ") : l);
  // Three entries are read from the list in use, so both state lists must have that many. The note
  // goes one blank after the text, and the day takes its own wording without a note.
  for (std::size_t i = 0; i < 3; ++i)
    d.push_back(p == cs_lines::day ? states_day[i] : states_period[i] + " " + kAveraged[p]);
  return d;
}

std::vector<std::string> reservoir_defs(int p) {
  // Built on the first call and used again for the later periods; water_body_defs puts its changes
  // into copies.
  static const std::vector<std::string> fluxes = {
      "in:          kg       mass entering reservoir with inflow",
      "out:         kg       mass leaving reservoir with outflow",
      "seep:        kg       mass leaving reservoir via seepage",
      "setl:        kg       mass settling to bottom of reservoir",
      "rctn:        kg       mass consumed due to chemical reaction",
      "prod:        kg       mass produced due to chemical reaction",
      "fert:        kg       mass added to reservoir via fertilizer",
      "irr:         kg       mass removed from reservoir for irrigation",
      "div:         kg       mass removed (-) or added (+) via diversion"};
  static const std::vector<std::string> states = {"mass:        kg       mass stored in reservoir",
                                                  "conc:        g/m3     concentration in reservoir water",
                                                  "vol_m3:      m3       volume of water stored in reservoir"};
  // Reservoirs have no separate wording for the day, so one list serves as both.
  return water_body_defs(p, fluxes, states, states);
}

std::vector<std::string> wetland_defs(int p) {
  static const std::vector<std::string> fluxes = {"in:          kg       mass entering wetland with inflow",
                                                  "out:         kg       mass leaving wetland with outflow",
                                                  "seep:        kg       mass leaving wetland via seepage",
                                                  "setl:        kg       mass settling to bottom of wetland",
                                                  "rctn:        kg       mass consumed due to chemical reaction",
                                                  "prod:        kg       mass produced due to chemical reaction",
                                                  "fert:        kg       mass added to wetland via fertilizer",
                                                  "irrg:        kg       mass added via irrigation"};
  // "At beginning of day" holds for the day table only; the longer periods take the plain wording
  // below and an averaging note.
  static const std::vector<std::string> states_day = {
      "mass:        kg       mass stored in wetland at beginning of day",
      "conc:        g/m3     concentration in wetland water at beginning of day",
      "vol_m3:      m3       volume of water stored in wetland at beginning of day"};
  static const std::vector<std::string> states = {"mass:        kg       mass stored in wetland",
                                                  "conc:        g/m3     concentration in wetland water",
                                                  "vol_m3:      m3       volume of water stored in wetland"};
  return water_body_defs(p, fluxes, states_day, states);
}

// One list for both kinds of water body, so that their columns differ in div alone. Three
// constituents give 6 + 11 * 3 + 1 = 40 columns with div and 37 without.
HeadingRecord water_body_columns(bool with_div) {
  const int n = cs_lines::cs_count();
  HeadingRecord cols = date_columns();
  for (const char* g : {"in", "out", "seep", "setl", "rctn", "prod", "fert", "irrg", "div", "mass", "conc"}) {
    // Tested before the inner loop, so div is left out for all constituents at once.
    if (!with_div && std::string(g) == "div") continue;
    for (int k = 1; k <= n; ++k) cols.push_back(left(cs_lines::column_suffix(k) + "_" + g, 15));
  }
  // The volume belongs to the water and not to a constituent, so it is a single column after all
  // the others.
  cols.push_back(left("vol_m3", 15));
  return cols;
}

void open_reservoir() {
  FamilyText f{"reservoir_cs", "Reservoir constituent fluxes and state variables", "values provided for ", "",
               true, plat::CS_RESERVOIR_BASE};
  open_family(f, basin_module::basin_print_codes.reservoir_cs, reservoir_defs, water_body_columns(true));
}

// Wetland tables are kept for the HRU wetlands: they open when an HRU has a wetland, or when
// wetland records exist that a decision table can give an HRU during the run.
bool hru_wetlands_exist() {
  const auto& h = hru_module::hru;
  // HRUs count from 1. The bounds test comes before h(j) is read and ends the scan if the array is
  // shorter than the object count; the first HRU with a wetland settles the answer.
  for (int j = 1; j <= object_counts_module::object_counts.hru && h.in_bounds(j); ++j)
    if (h(j).db.surf_stor > 0) return true;
  return database_counts_module::database_counts.wetland_count > 0;
}

void open_wetland() {
  FamilyText f{"wetland_cs", "Wetland constituent fluxes and state variables", "values provided for ", "", true,
               plat::CS_WETLAND_BASE};
  // Wetlands follow the reservoir row of the print codes: switching off a period of reservoir_cs
  // closes the wetland table of that period too. The number of reservoirs has no say in this.
  open_family(f, basin_module::basin_print_codes.reservoir_cs, wetland_defs, water_body_columns(false));
}

// ---- routing units ----

const char* const kRuPrefixes[16] = {"total", "perc", "surq", "latq", "tile", "sedm", "wtsp", "irsw",
                                     "irgw",  "irwo", "rain", "dryd", "fert", "uptk", "rctn", "sorb"};

std::vector<std::string> ru_defs(int p) {
  static const std::vector<std::string> day = {
      "total:        kg      mass = perc + surq + latq + tile",
      "perc:         kg      mass in deep percolation          (soil --> aquifer)",
      "surq:         kg      mass in surface runoff            (soil --> stream)",
      "latq:         kg      mass in soil lateral flow         (soil --> stream)",
      "tile:         kg      mass in tile drainage             (soil --> stream)",
      "sedm:         kg      mass in sediment runoff           (soil --> stream)",
      "wtsp:         kg      mass in wetland seepage           (wetland --> soil)",
      "irsw:         kg      mass in surfac water irrigation   (channel --> soil)",
      "irgw:         kg      mass in groundwater irrigation    (aquifer --> soil)",
      "irwo:         kg      mass in outside source irrigation (outside --> soil)",
      "rain:         kg      mass in rainfall                  (outside --> soil)",
      "dryd:         kg      mass in dry deposition            (outside --> soil)",
      "fert:         kg      mass in applied fertilizer        (outside --> soil)",
      "uptk:         kg      mass in plant uptake              (soil --> outside)",
      "rctn:         kg      mass transferred via reaction     (soil --> outside)",
      "sorb:         kg      mass transferred via sorption     (soil --> sorbed mass)"};
  // All 16 lines are fluxes, so month and year use the day list unchanged and no averaging note is
  // needed.
  if (p != cs_lines::average_annual) return day;
  std::vector<std::string> d;
  for (const auto& l : day) d.push_back(with_unit(l, "kg      ", "kg/yr   "));
  return d;
}

void open_ru() {
  const int n = cs_lines::cs_count();
  HeadingRecord cols = date_columns();
  // Field by field again: three constituents give 6 + 16 * 3 = 54 columns.
  for (const char* g : kRuPrefixes)
    for (int k = 1; k <= n; ++k) cols.push_back(left(std::string(g) + "_" + cs_lines::column_suffix(k), 15));
  FamilyText f{"rout_unit_cs", "Routing unit constituent fluxes", "values provided for ", "all values in kg", true,
               plat::CS_RU_BASE};
  // The average-annual title keeps its historical spelling.
  const auto& row = basin_module::basin_print_codes.rout_unit_cs;
  // The same steps as open_family, repeated because that function takes the title from kPeriodWord
  // for every period. A change to the switch or csv rule there belongs here as well.
  const bool csv = lsout::csv_on();
  for (int p = 0; p < 4; ++p) {
    if (!cs_lines::switch_on(row, p)) continue;
    const std::string title =
        f.title + " - " + (p == cs_lines::average_annual ? std::string("average annaul") : kPeriodWord[p]);
    open_table(f, p, ru_defs(p), cols, true, title);
    if (csv) open_table(f, p, ru_defs(p), cols, false, title);
  }
}

}  // namespace

// Reads the constituent list, print codes, object counts and HRU wetland data as they stand at the
// call, so all of them must be filled before it. The column names are fixed at this point; a
// constituent added later would have no column.
void open_cs_outputs() {
  // With no constituent simulated, no table is opened, whatever the print codes say.
  if (cs_lines::cs_count() < 1) return;
  const auto& oc = object_counts_module::object_counts;
  // Basin and HRU tables depend on their switches alone; the families below also need at least one
  // object of their kind.
  open_basin();
  open_hru();
  if (oc.aqu > 0) open_aquifer();
  if (oc.chandeg > 0) open_channel();
  if (oc.res > 0) open_reservoir();
  if (oc.ru > 0) open_ru();
  if (hru_wetlands_exist()) open_wetland();
}

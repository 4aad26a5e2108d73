/*
 * Opens the text files that receive the gwflow results and writes their headers: a title, where
 * needed a legend and a column-name line, and for the state files the initial values of the cells.
 * Every file is created through open_output, which stops the run on failure, so the code after it
 * writes to the unit at once. The files of the exchange terms take names, units and titles from
 * one table indexed by Term. The watershed balance files for water, heat and solutes depend on the
 * day, year and average-annual print flags in gw_control. Cell values, solute names and the grid
 * map must be filled before the functions that print them run, and gwflow_write_grid overwrites
 * the shared array grid_real.
 */
#include "gwflow/gwflow_outputs.h"

#include <string>
#include <vector>

#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_stages.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace gwflow_setup {

using namespace gwflow_module;

namespace {

// One row describes the output files of one exchange term: a yearly and a monthly flux file, a
// yearly heat file and a yearly mass file. The open functions below build the file name from the
// term, open the unit and write the title as the first line, so a new term needs a row here and no
// new code.
struct TermFiles {
  // The term completes the file names: "rech" gives gwflow_flux_rech, gwflow_flux_rech_mo,
  // gwflow_heat_rech and gwflow_mass_rech.
  const char* term;
  int yr_unit;
  const char* yr_title;
  int mo_unit;
  const char* mo_title;
  int heat_unit;  // 0: no heat file
  const char* heat_title;
  int mass_unit;  // 0: no mass file
  const char* mass_title;
};

// In the order of enum Term.
const TermFiles kTermFiles[] = {
    {"rech", plat::GWFLOW_FLUX_YR_BASE + 0, "Annual recharge flow (m3/day)", plat::GWFLOW_FLUX_MO_BASE + 0,
     "Monthly recharge flow (m3/day)", plat::GWFLOW_HEAT_BASE + 0, "Annual recharge heat flux (MJ/day)",
     plat::GWFLOW_MASS_RECH_UNIT, "Annual recharge mass (kg/day)"},
    {"gwet", plat::GWFLOW_FLUX_YR_BASE + 1, "Annual groundwater ET rates (m3/day)", plat::GWFLOW_FLUX_MO_BASE + 1,
     "Monthly groundwater ET rates (m3/day)", plat::GWFLOW_HEAT_BASE + 1, "Annual groundwater ET heat flux (MJ/day)",
     0, ""},
    {"gwsw", plat::GWFLOW_FLUX_YR_BASE + 2, "Annual groundwater-channel Exchange flows (m3/day)",
     plat::GWFLOW_FLUX_MO_BASE + 2, "Monthly groundwater-channel Exchange flows (m3/day)",
     plat::GWFLOW_HEAT_BASE + 2, "Annual gw-channel exchange heat flux (MJ/day)", plat::GWFLOW_MASS_GWSW_UNIT,
     "Annual gw-channel exchange mass (kg/day)"},
    {"soil", plat::GWFLOW_FLUX_YR_BASE + 3, "Annual groundwater-->soil transfers (m3/day)",
     plat::GWFLOW_FLUX_MO_BASE + 3, "Monthly groundwater-->soil transfers (m3/day)", plat::GWFLOW_HEAT_BASE + 4,
     "Annual groundwater-->soil heat flux (MJ/day)", plat::GWFLOW_MASS_SOIL_UNIT,
     "Annual groundwater-->soil mass transfer (kg/day)"},
    {"satx", plat::GWFLOW_FLUX_YR_BASE + 4, "Annual saturation excess flows (m3/day)", plat::GWFLOW_FLUX_MO_BASE + 4,
     "Monthly saturation excess flows (m3/day)", plat::GWFLOW_HEAT_BASE + 3,
     "Annual saturation excess flow heat flux (MJ/day)", plat::GWFLOW_MASS_SATX_UNIT,
     "Annual saturation excess flow mass (kg/day)"},
    {"ppag", plat::GWFLOW_FLUX_YR_BASE + 5, "Annual pumping rate (m3/day) (irrigation)", plat::GWFLOW_FLUX_MO_BASE + 5,
     "Monthly pumping rate (m3/day) (irrigation)", plat::GWFLOW_HEAT_BASE + 6,
     "Annual heat flux in pumping (MJ/day) (irrigation)", plat::GWFLOW_MASS_PPAG_UNIT,
     "Annual mass in pumping (kg/day) (irrigation)"},
    {"ppex", plat::GWFLOW_FLUX_YR_BASE + 6, "Annual pumping rate (m3/day) (specified)", plat::GWFLOW_FLUX_MO_BASE + 6,
     "Monthly pumping rate (m3/day) (specified)", plat::GWFLOW_HEAT_BASE + 7,
     "Annual heat flux in pumping (MJ/day) (specified)", plat::GWFLOW_MASS_PPEX_UNIT,
     "Annual mass in pumping (kg/day) (specified)"},
    {"tile", plat::GWFLOW_FLUX_YR_BASE + 7, "Annual tile flows (m3/day)", plat::GWFLOW_FLUX_MO_BASE + 7,
     "Monthly tile flows (m3/day)", plat::GWFLOW_HEAT_BASE + 5, "Annual heat flux in tile flow (MJ/day)",
     plat::GWFLOW_MASS_TILE_UNIT, "Annual mass in tile flow (kg/day)"},
    {"resv", plat::GWFLOW_FLUX_YR_BASE + 8, "Annual groundwater-reservoir exchange (m3/day)",
     plat::GWFLOW_FLUX_MO_BASE + 8, "Monthly groundwater-reservoir exchange (m3/day)", plat::GWFLOW_HEAT_BASE + 8,
     "Annual groundwater-reservoir exchange heat flux (MJ/day)", plat::GWFLOW_MASS_RESV_UNIT,
     "Annual groundwater-reservoir exchange mass (kg/day)"},
    {"wetl", plat::GWFLOW_FLUX_YR_BASE + 9, "Annual groundwater outflow to wetlands (m3/day)",
     plat::GWFLOW_FLUX_MO_BASE + 9, "Monthly groundwater outflow to wetlands (m3/day)", plat::GWFLOW_HEAT_BASE + 9,
     "Annual groundwater-wetland exchange heat flux (MJ/day)", plat::GWFLOW_MASS_WETL_UNIT,
     "Annual groundwater-wetland exchange mass (kg/day)"},
    {"fpln", plat::GWFLOW_FLUX_YR_BASE + 10, "Annual floodplain seepage (m3/day)", plat::GWFLOW_FLUX_MO_BASE + 10,
     "Monthly floodplain seepage (m3/day)", plat::GWFLOW_HEAT_BASE + 10,
     "Annual groundwater-floodplain exchange heat flux (MJ/day)", plat::GWFLOW_MASS_FPLN_UNIT,
     "Annual groundwater-floodplain exchange mass (kg/day)"},
    {"canl", plat::GWFLOW_FLUX_YR_BASE + 11, "Annual groundwater-canal exchange (m3/day)",
     plat::GWFLOW_FLUX_MO_BASE + 11, "Monthly groundwater-canal exchange (m3/day)", plat::GWFLOW_HEAT_BASE + 11,
     "Annual groundwater-canal exchange heat flux (MJ/day)", plat::GWFLOW_MASS_CANL_UNIT,
     "Annual groundwater-canal exchange mass (kg/day)"},
};

// The value of the Term is the row number, with no check, so it must lie between 0 and 11 and the
// table must keep the order of the enum. The flux units follow the row number too, but the heat
// units do not: the soil row is row 3 with heat offset 4, and the satx row is row 4 with heat
// offset 3. Take a unit from the row, never from the position of the term.
const TermFiles& files_of(Term t) { return kTermFiles[static_cast<int>(t)]; }

// Text goes through the list writer, as do the label-and-value lines written with wlist elsewhere,
// so header lines share one layout. An empty text takes the other branch and gives a plain empty
// line.
void line(int unit, std::string_view text) {
  if (text.empty()) {
    plat::write_line(unit, "");
  } else {
    plat::wlist(unit, text);
  }
}

// Writes the texts in the order given, one line each; an empty string in the list is how the
// headers ask for a separating line.
void lines(int unit, std::initializer_list<std::string_view> texts) {
  for (std::string_view t : texts) line(unit, t);
}

// A column name padded with blanks to 13 characters (the width the column-name formats cut or
// widen).
plat::Chr<13> col(std::string_view name) { return plat::Chr<13>(name); }

// A column-name line in a format whose items are the names padded to 13 characters.
void column_line(int unit, std::string_view fmt, std::initializer_list<std::string_view> names) {
  // Each name is first brought to 13 characters, then the format fits it to its field. By the
  // Fortran rule for A fields, a narrower field keeps the leftmost characters and a wider one puts
  // blanks in front: "  year" in A8 becomes "  year" and two blanks, while "vbef" in A16 gets
  // three blanks before its 13 characters. A name for an A8 field must therefore not be longer
  // than 8 characters.
  plat::FmtWriter w(unit, plat::format(fmt));
  for (std::string_view n : names) w << col(n);
}

// After four blanks come year (8), day (8), time step (10) and the stores before and after (16 and
// 19), 65 characters in all; every later column is 13 wide. There is room for 50 of those, and the
// longest daily header here uses 19.
constexpr std::string_view kDayColumns = "(4X,A8,A8,A10,A16,A19,50(A13))";
// Used by the yearly and the average-annual balance files: the first name gets 8 characters and
// the rest 13 each. The water header with its 18 names is thus 8 + 17 * 13 = 229 characters wide.
constexpr std::string_view kYearColumns = "(A8,50(A13))";
// The first field is 20 wide, so its 13-character name is moved right by seven blanks. In the
// total file that field holds the HUC12 heading, in the monthly file the year heading, with month
// and HUC12 in the 13-wide fields after it.
constexpr std::string_view kHuc12Columns = "(A20,50(A13))";

// The watershed area line of the balance files.
void area_line(int unit) {
  // The factor 10000 turns hectares into square metres, so watershed_area is held in hectares: 250
  // ha prints as 2500000 m2.
  plat::wlist(unit, "watershed area (m2):", gw_control.watershed_area * 10000.0f);
}

// Writes the label in 10 characters and each cell number in 12, so that three cells give a line of
// 10 + 3 * 12 = 46 characters. The loop runs over the array's own bounds, whatever its first index
// is, and an array without elements leaves only the label.
void cell_line(int unit, const plat::Array1<int>& cells) {
  plat::FmtWriter w(unit, plat::format("(A10,1000(I12))"));
  w << "cell:";
  for (int k = cells.lbound(); k <= cells.ubound(); ++k) w << cells(k);
}

}  // namespace

// The single place where this code creates a file. Callers get no status back and write to the
// unit straight away, so a failure has to end the run here; the message carries the file name and
// the error number to show which of the many files it was.
void open_output(int unit, std::string_view name) {
  const int st = plat::open_unit(unit, std::string(name), plat::output_options());
  if (st != 0) plat::stop(std::string(name) + ": the output file cannot be created (error " + std::to_string(st) + ")");
}

// Opens first and writes after, since the texts go to the unit that open_output has just
// connected. The name is a view used only during the call, which lets callers pass a string built
// on the spot.
void open_titled(int unit, std::string_view name, std::initializer_list<std::string_view> texts) {
  open_output(unit, name);
  lines(unit, texts);
}

// Opens both flux files of the term, the yearly and the monthly one; the monthly name is the
// yearly name with "_mo" added. There is no test for unit 0 because each row of the table gives
// both units.
void open_flux_files(Term t) {
  const TermFiles& f = files_of(t);
  open_titled(f.yr_unit, std::string("gwflow_flux_") + f.term, {f.yr_title});
  open_titled(f.mo_unit, std::string("gwflow_flux_") + f.term + "_mo", {f.mo_title});
}

// Has no test for unit 0, unlike open_mass_file, because each row of the table gives a heat unit,
// gwet included.
void open_heat_file(Term t) {
  const TermFiles& f = files_of(t);
  open_titled(f.heat_unit, std::string("gwflow_heat_") + f.term, {f.heat_title});
}

void open_mass_file(Term t) {
  const TermFiles& f = files_of(t);
  // Evapotranspiration (gwet) has mass unit 0 and an empty title, so a call for it returns without
  // creating a file. This lets a caller ask for the mass file of any term without knowing which
  // terms carry solutes.
  if (f.mass_unit == 0) return;
  open_titled(f.mass_unit, std::string("gwflow_mass_") + f.term, {f.mass_title});
}

// The caller supplies the cell numbers that label the columns, whereas the temperature and
// concentration files read obs_cell_given themselves. The header is title, cell line and empty
// line, in that order, in all three files.
void open_obs_head_file(const plat::Array1<int>& cells) {
  open_titled(plat::GWFLOW_STATE_OBS_HEAD_UNIT, "gwflow_state_obs_head", {"Daily head (m) values for observation wells"});
  cell_line(plat::GWFLOW_STATE_OBS_HEAD_UNIT, cells);
  line(plat::GWFLOW_STATE_OBS_HEAD_UNIT, "");
}

void open_obs_temp_file() {
  open_titled(plat::GWFLOW_STATE_OBS_TEMP_UNIT, "gwflow_state_obs_temp",
              {"Daily temperature (deg C) values for observation wells"});
  // Observation cells are labelled as the input gives them, as in the head file.
  cell_line(plat::GWFLOW_STATE_OBS_TEMP_UNIT, obs_cell_given);
  line(plat::GWFLOW_STATE_OBS_TEMP_UNIT, "");
}

// The header labels the cells only; it does not say which solute a value belongs to, so that has
// to come from the lines written later or from the run's solute order.
void open_obs_conc_file() {
  open_titled(plat::GWFLOW_STATE_OBS_CONC_UNIT, "gwflow_state_obs_conc",
              {"Daily solute concentration (mg/L) values for observation wells"});
  // Observation cells are labelled as the input gives them, as in the head file.
  cell_line(plat::GWFLOW_STATE_OBS_CONC_UNIT, obs_cell_given);
  line(plat::GWFLOW_STATE_OBS_CONC_UNIT, "");
}

// The two files differ only in the period that a column stands for: a year in the first, a month
// in the second. The second text line of each header tells the reader so, because no column names
// are written.
void open_pumping_files() {
  open_titled(plat::GWFLOW_PUMPING_HRU_YR_UNIT, "gwflow_flux_pumping_hru_yr",
              {"Annual pumped volume (m3) (irrigation) for HRUs", "Columns: each year of the simulation"});
  open_titled(plat::GWFLOW_PUMPING_HRU_MO_UNIT, "gwflow_flux_pumping_hru_mo",
              {"Monthly pumped volume (m3) (irrigation) for HRUs", "Columns: each month of the simulation"});
}

// The column labels are one fixed text, not a formatted column line, and they do not list the
// HRUs; the header refers to the order in gwflow.hru_pump_observe instead.
void open_pump_obs_file() {
  open_titled(plat::GWFLOW_PUMPING_HRU_OBS_UNIT, "gwflow_flux_pumping_hru_obs",
              {"Daily groundwater pumping (m3) for specified HRUs",
               "Columns = HRUs (same order as in gwflow.hru_pump_observe)", "Time(day)    Daily pumping (m3)"});
}

void open_tile_groups_file() {
  open_titled(plat::GWFLOW_TILE_GROUPS_UNIT, "gwflow_tile_cell_groups", {"Total tile flow (m3/sec)"});
}

// The summary file gets a title, but the four grid files go through open_output directly and start
// out empty, so the first thing written to them later is data. Giving them a title here would
// shift every line for a program that reads the grids.
void open_reaction_files() {
  open_titled(plat::GWFLOW_FLUX_REACTION_UNIT, "gwflow_flux_reaction",
              {"Annual denitrifiction and sorption mass (kg/day)"});
  // The yearly grids of the reaction terms, one file each, without a header line.
  open_output(plat::GWFLOW_MASS_RCTI_UNIT, "gwflow_mass_rcti");
  open_output(plat::GWFLOW_MASS_RCTO_UNIT, "gwflow_mass_rcto");
  open_output(plat::GWFLOW_MASS_MINL_UNIT, "gwflow_mass_minl");
  open_output(plat::GWFLOW_MASS_SORB_UNIT, "gwflow_mass_sorb");
}

void open_lateral_file() {
  // The yearly grid of the flow between cells, without a header line.
  open_output(plat::GWFLOW_FLUX_LATL_UNIT, "gwflow_flux_latl");
}

// Opens up to three files, each under its own flag: day, year and average annual. A flag other
// than 1 means that the file is neither created nor given a header, so code that writes the rows
// has to go by the same flags.
void open_water_balance_files() {
  // The start that all three water balance files share: title, watershed area and sign convention.
  // Only the legend and the column names after it differ, so a change of the sign text is made
  // once here.
  auto head = [](int unit, std::string_view title) {
    line(unit, title);
    line(unit, "");
    area_line(unit);
    lines(unit, {"", "Positive value: groundwater added to aquifer", "Negative value: groundwater removed from aquifer",
                 ""});
  };
  const auto& c = gw_control;
  if (c.print_day == 1) {
    const int u = plat::GWFLOW_BALANCE_GW_DAY_UNIT;
    open_output(u, "gwflow_balance_gw_day");
    head(u, "Groundwater watershed-wide fluxes for each day");
    // The legend follows the order of the columns named below it, from ts to ppdf; year and day
    // have no legend line. Whoever adds or moves a term must change both lists, since nothing ties
    // them together but their order.
    lines(u, {"ts:           days time step used for groundwater storage calculations",
              "vbef:         mm   total groundwater volume at the beginning of the day",
              "vaft:         mm   total groundwater volume at the end of the day",
              "rech:         mm   soil water added to groundwater",
              "gwet:         mm   groundwater removed by evapotranspiration",
              "gwsw:         mm   groundwater discharge to streams",
              "swgw:         mm   stream water seepage to groundwater",
              "satx:         mm   saturation excess flow (water table above ground)",
              "soil:         mm   groundwater transferred to HRU soil profile",
              "latl:         mm   groundwater transferred between cells",
              "bndr:         mm   groundwater added/removed at watershed boundary",
              "ppag:         mm   groundwater pumped for irrigation",
              "ppex:         mm   groundwater pumping specified by user",
              "tile:         mm   groundwater removed via tile drains",
              "resv:         mm   groundwater exchanged with reservoirs",
              "wetl:         mm   groundwater outflow to wetlands",
              "canl:         mm   canal seepage to groundwater",
              "fpln:         mm   floodplain exchange",
              "error:        --   water balance error for aquifer",
              "satfr:        --   fraction of cells that have water table at ground",
              "wtdep:        m    average depth to water table for watershed",
              "ppdf:         mm   groundwater demand not satisfied for irrigation", ""});
    column_line(u, kDayColumns,
                {"year", "day", "ts", "vbef", "vaft", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "bndr",
                 "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error", "satfr", "wtdepth", "ppdf"});
  }
  // Writes the yearly and the average-annual file from one legend and one list of column names, so
  // the two have the same columns and only name and title differ. It has no columns for the time
  // step, the balance error, the saturated fraction or the water table depth, which only the daily
  // file has.
  auto period = [&](int unit, std::string_view name, std::string_view title) {
    open_output(unit, name);
    head(unit, title);
    lines(unit, {"dvol:      mm   change in groundwater volume during the year",
                 "rech:      mm   soil water added to groundwater",
                 "gwet:      mm   groundwater removed by evapotranspiration",
                 "gwsw:      mm   groundwater discharge to streams",
                 "swgw:      mm   stream water seepage to groundwater",
                 "satx:      mm   saturation excess flow (water table above ground)",
                 "soil:      mm   groundwater transferred to HRU soil profile",
                 "latl:      mm   groundwater transferred between cells",
                 "bndr:      mm   groundwater added/removed at watershed boundary",
                 "ppag:      mm   groundwater pumped for irrigation",
                 "ppex:      mm   groundwater pumping specified by user",
                 "tile:      mm   groundwater removed via tile drains",
                 "resv:      mm   groundwater exchanged with reservoirs",
                 "wetl:      mm   groundwater outflow to wetlands",
                 "canl:      mm   canal seepage to groundwater",
                 "fpln:      mm   floodplain exchange",
                 "ppdf:      mm   groundwater demand not satisfied for irrigation", ""});
    column_line(unit, kYearColumns,
                {"  year", "dvol", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "bndr", "ppag", "ppex",
                 "tile", "resv", "wetl", "canl", "fpln", "ppdf"});
  };
  if (c.print_yr == 1) {
    period(plat::GWFLOW_BALANCE_GW_YR_UNIT, "gwflow_balance_gw_yr", "Groundwater watershed-wide fluxes for each year");
  }
  if (c.print_aa == 1) {
    period(plat::GWFLOW_BALANCE_GW_AA_UNIT, "gwflow_balance_gw_aa", "Average annual groundwater watershed-wide fluxes");
  }
}

// Built like the water balance files, with the same three flags, but in megajoules instead of
// millimetres, and with a dispersion term (disp) that water does not have.
void open_heat_balance_files() {
  auto head = [](int unit, std::string_view title) {
    line(unit, title);
    line(unit, "");
    area_line(unit);
    lines(unit, {"", "Positive value: heat (million joules) added to aquifer",
                 "Negative value: heat (million joules) removed from aquifer", ""});
  };
  // The legend of the exchange terms is the same in all three heat files, so it is written once
  // and each file puts its own lines before and after it. The array behind an initializer_list set
  // up this way lives as long as the variable, so both the daily block and the period function may
  // use it until this function returns.
  const std::initializer_list<std::string_view> terms = {
      "rech:         MJ   soil water heat added to groundwater",
      "gwet:         MJ   groundwater heat removed by evapotranspiration",
      "gwsw:         MJ   groundwater heat discharge to streams",
      "swgw:         MJ   stream water heat to groundwater",
      "satx:         MJ   saturation excess flow heat to streams",
      "soil:         MJ   groundwater heat transferred to HRU soil profile",
      "latl:         MJ   groundwater heat transferred between cells",
      "disp:         MJ   groundwater heat transported by dispersion",
      "bndr:         MJ   groundwater heat added/removed at watershed boundary",
      "ppag:         MJ   groundwater heat pumped for irrigation",
      "ppex:         MJ   groundwater heat pumping specified by user",
      "tile:         MJ   groundwater heat removed via tile drains",
      "resv:         MJ   groundwater heat exchanged with reservoirs",
      "wetl:         MJ   groundwater heat outflow to wetlands",
      "canl:         MJ   groundwater heat exchanged with canals",
      "fpln:         MJ   groundwater heat exchanged with floodplains"};
  const auto& c = gw_control;
  if (c.print_day == 1) {
    const int u = plat::GWFLOW_BALANCE_HEAT_DAY_UNIT;
    open_output(u, "gwflow_balance_heat_day");
    head(u, "Groundwater watershed-wide heat fluxes for each day");
    lines(u, {"ts:           days time step used for groundwater heat calculations",
              "hbef:         MJ   total groundwater heat at the beginning of the day",
              "haft:         MJ   total groundwater heat at the end of the day"});
    // The daily legend is put together from three pieces: time step and stores first, then the
    // shared terms, then error and mean temperature. That order matches the column names written
    // below, so the pieces cannot be swapped.
    lines(u, terms);
    lines(u, {"error:        --   heat balance error for aquifer", "tavg:         C   average groundwater temperature",
              ""});
    column_line(u, kDayColumns,
                {"year", "day", "ts", "hbef", "haft", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "disp",
                 "bndr", "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error", "tavg"});
  }
  // The line for the heat change is passed in because its wording differs: during the year in one
  // file, across all years in the other. It is written just before the shared terms, as hdel is
  // the first column after the year.
  auto period = [&](int unit, std::string_view name, std::string_view title, std::string_view hdel) {
    open_output(unit, name);
    head(unit, title);
    line(unit, hdel);
    lines(unit, terms);
    line(unit, "");
    column_line(unit, kYearColumns,
                {"year", "hdel", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "disp", "bndr", "ppag", "ppex",
                 "tile", "resv", "wetl", "canl", "fpln"});
  };
  if (c.print_yr == 1) {
    period(plat::GWFLOW_BALANCE_HEAT_YR_UNIT, "gwflow_balance_heat_yr",
           "Groundwater watershed-wide heat fluxes for each year",
           "hdel:         MJ   total groundwater heat change during the year");
  }
  if (c.print_aa == 1) {
    period(plat::GWFLOW_BALANCE_HEAT_AA_UNIT, "gwflow_balance_heat_aa",
           "Groundwater watershed-wide heat fluxes across all years",
           "hdel:         MJ   total groundwater heat change across all years");
  }
}

// Called once for each solute s, counted from 1. Each solute has its own files, with the unit
// found by adding s to the base of the period and the name by adding the solute's name, so solute
// 3 writes its daily balance to the daily base plus 3. The solute names must be known by then, and
// two solutes with the same name would lead to the same file name.
void open_solute_balance_files(int s) {
  const auto& c = gw_control;
  const plat::Chr<16> name = solute_name(s);
  // The name comes as a fixed 16-character text padded with blanks. The file names use this
  // shortened copy so that they do not end in blanks; the "Solute:" line in the header is given
  // the padded name.
  const std::string trimmed(name.trim());
  // Unlike the water and heat headers, this one starts with the solute's name and gives no
  // watershed area, since the loads are masses in kg and not depths over the area.
  auto head = [&](int unit, std::string_view title) {
    plat::wlist(unit, "Solute:", name);
    lines(unit, {title, "", "Positive value: solute mass added to aquifer", "Negative value: solute mass removed from aquifer",
                 ""});
  };
  if (c.print_day == 1) {
    const int u = plat::GWFLOW_SOLUTE_DAY_BASE + s;
    open_output(u, "gwflow_balance_day_" + trimmed);
    head(u, "Groundwater watershed-wide solute loads for each day");
    lines(u, {"ts:        days time step used for groundwater solute calculations",
              "mbef:      kg   total groundwater solute mass at the beginning of the day",
              "maft:      kg   total groundwater solute mass at the end of the day",
              "rech:      kg   solute mass in recharge water",
              "gwsw:      kg   solute mass loaded to streams",
              "swgw:      kg   solute mass loaded from streams",
              "satx:      kg   solute mass loaded to streams by saturation excess flow",
              "soil:      kg   solute mass loaded to HRU soil profiles",
              "advn:      kg   solute mass transported by advection",
              "disp:      kg   solute mass transported by dispersion",
              "rcti:      kg   solute mass produced by kinetic reaction",
              "rcto:      kg   solute mass consumed by kinetic reaction",
              "minl:      kg   solute mass added by mineral dissolution",
              "sorb:      kg   solute mass removed by sorption",
              "ppag:      kg   solute mass removed by groundwater pumping for irrigation",
              "ppex:      kg   solute mass removed by groundwater pumping specified by user",
              "tile:      kg   solute mass removed by tile drains",
              "resv:      kg   solute mass loaded to/from reservoirs",
              "wetl:      kg   solute mass loaded to/from wetlands",
              "canl:      kg   solute mass loaded to groundwater from canal seepage",
              "fpln:      kg   solute mass in floodplain exchange",
              "error:     --   mass balance error for aquifer", ""});
    column_line(u, kDayColumns,
                {"  year", "   day", "ts", "mbef", "maft", "rech", "gwsw", "swgw", "satx", "soil", "advn", "disp", "rcti",
                 "rcto", "minl", "sorb", "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error"});
  }
  // The yearly and average-annual files share this list of column names, while each has its own
  // legend text. The legends must therefore keep this order, from delm to fpln. Compared with
  // water there is no gwet and no bndr column, and advn takes the place of latl.
  const std::initializer_list<std::string_view> names = {"  year", "delm", "rech", "gwsw", "swgw", "satx", "soil",
                                                         "advn",   "disp", "rcti", "rcto", "minl", "sorb", "ppag",
                                                         "ppex",   "tile", "resv", "wetl", "canl", "fpln"};
  if (c.print_yr == 1) {
    const int u = plat::GWFLOW_SOLUTE_YR_BASE + s;
    open_output(u, "gwflow_balance_yr_" + trimmed);
    head(u, "Groundwater watershed-wide solute loads for each year");
    lines(u, {"delm:     kg   change in groundwater solute mass during the year",
              "rech:     kg   solute mass in recharge water",
              "gwsw:     kg   solute mass loaded to streams",
              "swgw:     kg   solute mass loaded from streams",
              "satx:     kg   solute mass loaded to streams by saturation excess flow",
              "soil:     kg   solute mass loaded to HRU soil profiles",
              "advn:     kg   solute mass transported by advection",
              "disp:     kg   solute mass transported by dispersion",
              "rcti:      kg   solute mass produced by kinetic reaction",
              "rcto:      kg   solute mass consumed by kinetic reaction",
              "minl:      kg   solute mass added by mineral dissolution",
              "sorb:     kg   solute mass removed by denitrification",
              "ppag:     kg   solute mass removed by groundwater pumping for irrigation",
              "ppex:     kg   solute mass removed by groundwater pumping specified by user",
              "tile:     kg   solute mass removed by tile drains",
              "resv:     kg   solute mass loaded to/from reservoirs",
              "wetl:     kg   solute mass loaded to/from wetlands",
              "canl:     kg   solute mass loaded to groundwater from canal seepage",
              "fpln:     kg   solute mass in floodplain exchange", ""});
    column_line(u, kYearColumns, names);
  }
  if (c.print_aa == 1) {
    const int u = plat::GWFLOW_SOLUTE_AA_BASE + s;
    open_output(u, "gwflow_balance_aa_" + trimmed);
    head(u, "Average annual groundwater watershed-wide solute loads");
    lines(u, {"delm:      kg   total change in groundwater solute mass across all years",
              "rech:      kg   solute mass in recharge water",
              "gwsw:      kg   solute mass loaded to streams",
              "swgw:      kg   solute mass loaded from streams",
              "satx:      kg   solute mass loaded to streams by saturation excess flow",
              "soil:      kg   solute mass loaded to HRU soil profiles",
              "advn:      kg   solute mass transported by advection",
              "disp:      kg   solute mass transported by dispersion",
              "rcti:      kg   solute mass produced by kinetic reaction",
              "rcto:      kg   solute mass consumed by kinetic reaction",
              "minl:      kg   solute mass added by mineral dissolution",
              "sorb:      kg   solute mass removed via sorption",
              "ppag:      kg   solute mass removed by groundwater pumping for irrigation",
              "ppex:      kg   solute mass removed by groundwater pumping specified by user",
              "tile:      kg   solute mass removed by tile drains",
              "resv:      kg   solute mass loaded to/from reservoirs",
              "wetl:      kg   solute mass loaded to/from wetlands",
              "canl:      kg   solute mass loaded to groundwater from canal seepage",
              "fpln:      kg   solute mass in floodplain exchange", ""});
    column_line(u, kYearColumns, names);
  }
}

// Opens the daily water balance of one cell group. The values are volumes in m3 and not depths,
// and the area, which the caller gives in m2, is printed so that a reader can convert them. No
// print flag is tested here, so the caller decides whether the file is wanted.
void open_group_file(int n, float area) {
  // The group number in two columns; numbers of more digits are written whole.
  std::string number = std::to_string(n);
  // The blank becomes part of the file name: group 7 gives "gwflow_balance_gw_day_group_ 7" with a
  // blank before the digit, group 12 gives "gwflow_balance_gw_day_group_12". A script that looks
  // for these files has to allow for the blank.
  if (number.size() < 2) number = " " + number;
  const int u = plat::GWFLOW_GROUP_BASE + n;
  open_output(u, "gwflow_balance_gw_day_group_" + number);
  line(u, "Groundwater fluxes for each day");
  plat::wlist(u, "Cell Group:", n);
  line(u, "");
  plat::wlist(u, "Cell Group area (m2):", area);
  lines(u, {"", "Positive value: groundwater added to aquifer", "Negative value: groundwater removed from aquifer", "",
            "ts:           days time step used for groundwater storage calculations",
            "vbef:         m3   total groundwater volume at the beginning of the day",
            "vaft:         m3   total groundwater volume at the end of the day",
            "rech:         m3   soil water added to groundwater",
            "gwet:         m3   groundwater removed by evapotranspiration",
            "gwsw:         m3   groundwater discharge to streams",
            "swgw:         m3   stream water seepage to groundwater",
            "satx:         m3   saturation excess flow (water table above ground)",
            "soil:         m3   groundwater transferred to HRU soil profile",
            "latl:         m3   groundwater transferred between cells",
            "bndr:         m3   groundwater added/removed at watershed boundary",
            "ppag:         m3   groundwater pumped for irrigation",
            "ppex:         m3   groundwater pumping specified by user",
            "tile:         m3   groundwater removed via tile drains",
            "resv:         m3   groundwater exchanged with reservoirs",
            "wetl:         m3   groundwater outflow to wetlands",
            "canl:         m3   canal seepage to groundwater",
            "fpln:         m3   floodplain exchange",
            "error:        --   water balance error for aquifer",
            "wtdep:        m    average depth to water table for watershed",
            "ppdf:         m3   groundwater demand not satisfied for irrigation", ""});
  // The same columns as in the watershed's daily file except satfr, the saturated fraction, which
  // the groups do not have. A reader made for one of the two files cannot take the other by column
  // number beyond the error column.
  column_line(u, kDayColumns,
              {"year", "day", "ts", "vbef", "vaft", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "bndr",
               "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error", "wtdepth", "ppdf"});
}

// Opens the total and the monthly file together, with no print flag tested here. The legend lines
// are kept in named views of string literals so that both files use the same wording; literals
// last for the whole run, so the views stay valid.
void open_huc12_files() {
  const std::string_view rech = "rech:          mm   soil water added to groundwater";
  const std::string_view gwet = "gwet:          mm   groundwater removed by evapotranspiration";
  const std::string_view gwsw = "gwsw:          mm   groundwater discharge to streams";
  const std::string_view swgw = "swgw:          mm   stream water seepage to groundwater";
  const std::string_view satex = "satex:         mm   saturation excess flow (water table above ground)";
  const std::string_view gwsoil = "gwsoil:        mm   groundwater transferred to HRU soil profile";
  const std::string_view lateral = "lateral:       mm   groundwater added/removed via lateral flow";
  const std::string_view pump_ag = "pump_ag:       mm   groundwater pumped for irrigation";
  const std::string_view pump_ex = "pump_ex:       mm   groundwater pumping specified by user";
  const std::string_view tile = "tile:          mm   groundwater removed via tile drains";
  const std::string_view res = "res:           mm   groundwater exchanged with reservoirs";
  const std::string_view wet = "wet:           mm   groundwater outflow to wetlands";
  const std::string_view canal = "canal:         mm   canal seepage to groundwater";
  const std::string_view fplain = "fplain:        mm   floodplain exchange";
  const std::string_view pump_def = "pump_def:      mm   groundwater demand not satisfied for irrigation";
  const std::string_view plus = "Positive value: groundwater added to aquifer";
  const std::string_view minus = "Negative value: groundwater removed from aquifer";

  int u = plat::GWFLOW_BALANCE_HUC12_UNIT;
  open_titled(u, "gwflow_balance_huc12",
              {"Total groundwater fluxes for each HUC12", "", plus, minus, "", rech, gwet, gwsw, swgw, satex, gwsoil,
               lateral, pump_ag, pump_ex, tile, res, wet, canal, fplain, pump_def, ""});
  column_line(u, kHuc12Columns,
              {"  HUC12", "rech", "gwet", "gwsw", "swgw", "satex", "gwsoil", "lateral", "pump_ag", "pump_ex", "tile",
               "res", "wet", "canal", "fplain", "pump_def"});
  // The unit variable is used again for the second file; from here on everything goes to the
  // monthly file. Its rows need year and month in front of the HUC12, which is why it has two more
  // columns than the total file.
  u = plat::GWFLOW_BALANCE_HUC12_MON_UNIT;
  open_titled(u, "gwflow_balance_huc12_mon",
              {"Monthly total groundwater fluxes for each HUC12", "", plus, minus, "", rech, gwet, gwsw, swgw, satex,
               gwsoil, lateral, pump_ag, pump_ex, tile, res, wet, pump_def, canal, fplain, ""});
  column_line(u, kHuc12Columns,
              {"year", "month", "  HUC12", "rech", "gwet", "gwsw", "swgw", "satex", "gwsoil", "lateral", "pump_ag",
               "pump_ex", "tile", "res", "wet", "canal", "fplain", "pump_def"});
}

namespace {

// The values of one field of every cell, for a grid block.
template <class F>
plat::Array1<float> cell_values(F&& value) {
  // The index starts at 1 like the cell numbers, so v(c) belongs to cell c. gwflow_write_grid
  // relies on this when it looks up values by the cell numbers in grid_cell.
  plat::Array1<float> v(1, gw_control.ncell, 0.0f);
  for (int c = 1; c <= gw_control.ncell; ++c) v(c) = value(c);
  return v;
}

}  // namespace

// Besides opening the file this writes the heads that the cells hold at the moment of the call. It
// must run after the initial heads are set and before the first step changes them, or the block
// titled as initial would show other values.
void open_head_state_files() {
  const int u = plat::GWFLOW_STATE_HEAD_UNIT;
  open_titled(u, "gwflow_state_head", {"Initial head values (m)"});
  // The first format is for structured grids with three decimals, the second for unstructured ones
  // with four; gwflow_write_grid picks one. The temporary array lives until the call ends, so it
  // can be passed directly.
  gwflow_write_grid(u, cell_values([](int c) { return gw_cell(c).head; }), "F12.3", "F12.4");
  line(u, "");
}

void open_temp_state_files() {
  const int u = plat::GWFLOW_STATE_TEMP_UNIT;
  open_titled(u, "gwflow_state_temp", {"Initial groundwater temperature (deg C)"});
  gwflow_write_grid(u, cell_values([](int c) { return gw_heat(c).temp; }), "F12.3", "F12.4");
  line(u, "");
}

void open_conc_state_files() {
  const int u = plat::GWFLOW_STATE_CONC_UNIT;
  open_titled(u, "gwflow_state_conc", {"Initial concentration values (mg/L)"});
  // Writes one block for each solute, a name line and then its grid, and a single empty line after
  // the last block. Without solutes the file holds only the title and the empty line.
  for (int s = 1; s <= gw_control.n_solutes; ++s) {
    plat::wlist(u, "solute:", solute_name(s));
    gwflow_write_grid(u, cell_values([s](int c) { return gw_solute(s, c).conc; }), "F12.3", "F12.4");
  }
  line(u, "");
}

// Only the title and an empty line are written, with no block of initial values as in the state
// files. The functions for temperature and concentration below work the same way.
void open_head_average_files() {
  open_titled(plat::GWFLOW_STATE_HEAD_MO_UNIT, "gwflow_state_head_mo",
              {"Monthly average groundwater head (m) for each grid cell", ""});
  open_titled(plat::GWFLOW_STATE_HEAD_YR_UNIT, "gwflow_state_head_yr",
              {"Annual average groundwater head (m) for each grid cell", ""});
}

void open_temp_average_files() {
  open_titled(plat::GWFLOW_STATE_TEMP_MO_UNIT, "gwflow_state_temp_mo",
              {"Monthly average groundwater temperature (deg C) for each grid cell", ""});
  open_titled(plat::GWFLOW_STATE_TEMP_YR_UNIT, "gwflow_state_temp_yr",
              {"Annual average groundwater temperature (deg C) for each grid cell", ""});
}

// These titles give g/m3 while the file of initial concentrations says mg/L; the two units are
// equal in number, so 5 mg/L is 5 g/m3 and values from the files compare directly.
void open_conc_average_files() {
  open_titled(plat::GWFLOW_STATE_CONC_MO_UNIT, "gwflow_state_conc_mo",
              {"Monthly average solute concentration (g/m3) for each grid cell", ""});
  open_titled(plat::GWFLOW_STATE_CONC_YR_UNIT, "gwflow_state_conc_yr",
              {"Annual average solute concentration (g/m3) for each grid cell", ""});
}

void open_obs_flow_file() {
  open_titled(plat::GWFLOW_STATE_OBS_FLOW_UNIT, "gwflow_state_obs_flow",
              {"Channels: observed vs. simulated monthly values"});
}

void open_hydsep_file() {
  const int u = plat::GWFLOW_STATE_HYDSEP_UNIT;
  open_titled(u, "gwflow_state_hydsep",
              {"Hydrograph Separation (m3/sec) for each channel", "",
               "chan_surf:     channel flow contributed from surface runoff",
               "chan_lat:      channel flow contributed from soil lateral flow",
               "chan_gwsw:     channel flow contributed from groundwater discharge",
               "chan_swgw:     channel flow seeped from channel to aquifer",
               "chan_satexgw:  channel flow contributed from groundwater saturation excess",
               "chan_satexsw:  channel flow contributed from saturation excess runoff",
               "chan_tile:     channel flow contributed from tile drain flow", ""});
  // The column line is put together by hand because its columns are 16 wide, not the 13 of
  // column_line. Each name is padded to 16 characters and appended, so the ten names give a line
  // of 160 characters.
  std::string columns;
  for (std::string_view name : {"  year", "   day", "channel", "chan_surf", "chan_lat", "chan_gwsw", "chan_swgw",
                                "chan_satexgw", "chan_satexsw", "chan_tile"}) {
    columns += plat::Chr<16>(name).view();
  }
  plat::write_line(u, columns);
}

// Writes one value for each cell in the shape of the model's grid. A structured grid gives nrow
// lines of ncol values, with 0 where there is no cell; an unstructured one gives the cells in
// number order, out_cols to a line. The formats are single Fortran items such as "F12.3", to which
// the repeat count is added here.
void gwflow_write_grid(int unit, const plat::Array1<float>& values, std::string_view structured_fmt,
                       std::string_view unstructured_fmt) {
  const auto& c = gw_control;
  if (structured()) {
    // grid_real is shared and may still hold the last block written. Clearing it first makes the
    // positions without a cell print 0 and not an old value.
    grid_real.fill(0.0f);
    for (int col = 1; col <= c.ncol; ++col) {
      for (int row = 1; row <= c.nrow; ++row) {
        // grid_cell holds the cell number at each row and column, and a number of 0 or less marks
        // a position without a cell. The test must come before the lookup, because values has no
        // element for such a number.
        if (grid_cell(row, col) > 0) grid_real(row, col) = values(grid_cell(row, col));
      }
    }
    // The count of 10000 is only an upper limit that keeps a whole row on one line: with "F12.3"
    // and 50 columns a line is 50 * 12 = 600 characters long.
    const plat::Format& f = plat::format("(10000" + std::string(structured_fmt) + ")");
    for (int row = 1; row <= c.nrow; ++row) {
      // A new writer is made for each row so that each row of the grid becomes a line of its own.
      plat::FmtWriter w(unit, f);
      for (int col = 1; col <= c.ncol; ++col) w << grid_real(row, col);
    }
    return;
  }
  // With no cells the function leaves before a writer exists, so nothing goes to the file.
  if (c.ncell < 1) return;
  // Here the repeat count itself breaks the lines: by the Fortran rule, values left over when the
  // format is used up start a new line with the same format. With out_cols 10 and 25 cells this
  // gives lines of 10, 10 and 5 values. out_cols must be at least 1 for the format to be valid.
  plat::FmtWriter w(unit, plat::format("(" + std::to_string(c.out_cols) + std::string(unstructured_fmt) + ")"));
  for (int cell = 1; cell <= c.ncell; ++cell) w << values(cell);
}

}  // namespace gwflow_setup

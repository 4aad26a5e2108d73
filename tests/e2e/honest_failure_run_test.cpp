// Whole runs of the example projects with one mistake a new user makes: a run that could not use
// an input ends with a non-zero status, a message on the console and in "simulation.out" naming
// the file and the line, and no "success.fin"; a mistake that the reading rules pass over by
// design leaves a line in "diagnostics.out" and the run completes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

struct Mistake {
  const char* what;
  const char* project;
  const char* file;
  // Either a token replaced (line, token, value) or a text replaced (from, to); a text of
  // `prefix` is put in front of the file; a negative `line` keeps only the first -line lines.
  int line, token;
  const char* value;
  const char* from;
  const char* to;
  const char* prefix;
  bool stops;
  const char* message;  // part of the console (stops) or "diagnostics.out" (completes) text
  bool removed = false;  // the file is deleted instead
  const char* suffix = nullptr;  // a text put after the file
};

// file.cio lines: 1 title, 2 simulation, 4 climate, 17 hydrology, 21 land use, 24 soils.
const Mistake mistakes[] = {
    // A fraction of the HRU's area above the whole.
    {"impervious fraction 1.5", "examples/watershed", "urban.urb", 4, 2, "1.5", nullptr, nullptr, nullptr, true,
     "urban.urb line 4: imp_frac 1.500000 is outside its allowed range 0 to 1"},
    {"negative directly connected fraction", "examples/watershed", "urban.urb", 3, 3, "-0.3", nullptr, nullptr,
     nullptr, true, "urban.urb line 3: dcimp_frac -0.3000000 is outside its allowed range 0 to 1"},
    // States that stop being numbers during the run: the day's end names the day, the object and
    // the quantity. An initial head of 2^32 m in one gwflow cell (line 192: row 10 of the initial
    // heads) makes the explicit step unstable.
    {"gwflow initial head 2^32 m", "examples/gwflow", "gwflow.input", 192, 10, "4294967296", nullptr, nullptr,
     nullptr, true,
     "At the end of day 3 of 2015 (1/3/2015) the head (m) of gwflow cell 124 is Infinity, not a finite number; the "
     "run stops"},
    // Databases named in file.cio but missing, while the record of "hru-data.hru" of HRU 1 (its
    // line 3) names a record.
    {"soils file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, "soils.sol", "soil.sol", nullptr, true,
     "file.cio line 24: the soil database \"soil.sol\" is missing, but hru-data.hru line 3 (HRU data record 1, "
     "hru_upland_w) names soil \"silt_loam_3ly\" of it"},
    {"soils file empty", "examples/basic", "soils.sol", -2, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 24: the soil database \"soils.sol\" holds no soil records, but hru-data.hru line 3 (HRU data "
     "record 1, hru_upland_w) names soil \"silt_loam_3ly\" of it"},
    {"land-use file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, "landuse.lum", "land_use.lum", nullptr,
     true,
     "file.cio line 21: the land use database \"land_use.lum\" is missing, but hru-data.hru line 3 (HRU data "
     "record 1, hru_upland_w)"},
    {"topography file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, "topography.hyd", "topografy.hyd",
     nullptr, true, "file.cio line 17: the topography database \"topografy.hyd\" is missing"},
    {"hydrology file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, " hydrology.hyd", " hydrolgy.hyd",
     nullptr, true,
     "file.cio line 17: the hydrology database \"hydrolgy.hyd\" is missing, but hru-data.hru line 3 (HRU data "
     "record 1, hru_upland_w) names hydrology \"hyd_cropland\" of it"},
    // Plants are named by the plantings of the schedules (read first) and the plant communities,
    // weather stations by every object.
    {"plants file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, "plants.plt", "plant.plt", nullptr, true,
     "management.sch line 11: operation 3 (plnt) of schedule corn_rot names plant \"corn\", but the plant database "
     "\"plant.plt\" is missing"},
    {"weather-station file misspelt", "examples/basic", "file.cio", 0, 0, nullptr, "weather-sta.cli", "weather-st.cli",
     nullptr, true,
     "file.cio line 4: the weather station database \"weather-st.cli\" is missing, but hru.con line 3 names weather "
     "station \"sta_measured\" of it"},
    // A soils file of its title and header only.
    {"soils file without soils", "examples/basic", "soils.sol", -2, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 24: the soil database \"soils.sol\" holds no soil records"},
    // Non-finite numbers: in a table of the common layout, in a soil layer, in a connection line.
    {"nan in a table", "examples/basic", "topography.hyd", 3, 2, "nan", nullptr, nullptr, nullptr, true,
     "file \"topography.hyd\", line 3: \"nan\" is not a finite number (field 2)"},
    {"inf in a soil layer", "examples/basic", "soils.sol", 4, 3, "inf", nullptr, nullptr, nullptr, true,
     "file \"soils.sol\", line 4: \"inf\" is not a finite number (field 3)"},
    {"-Infinity as an HRU area", "examples/basic", "hru.con", 3, 4, "-Infinity", nullptr, nullptr, nullptr, true,
     "hru.con line 3:"},
    // A soil line whose depth does not convert stops; a layer value that does not convert is passed
    // over by design and named in diagnostics.out with its field.
    {"letters as a soil depth", "examples/basic", "soils.sol", 3, 4, "abc", nullptr, nullptr, nullptr, true,
     "file \"soils.sol\", line 3: cannot read \"abc\" as a real number (field 4) (soil line of soil silt_loam_3ly)"},
    {"letters in a soil layer", "examples/basic", "soils.sol", 4, 2, "abc", nullptr, nullptr, nullptr, true,
     "file \"soils.sol\", line 4: cannot read \"abc\" as a real number (field 2) (layer 1 of soil silt_loam_3ly)"},
    // Outflow fractions.
    {"negative outflow fraction", "examples/basic", "hru.con", 0, 0, nullptr, "2  vkc  1  tot  1.0  aqu",
     "2  vkc  1  tot  -0.5  aqu", nullptr, true, "hru.con line 3: outflow link 1 has the negative fraction -0.5000"},
    {"outflow fractions above the whole", "examples/basic", "hru.con", 0, 0, nullptr, "2  vkc  1  tot  1.0  aqu  1  rhg  1.0",
     "3  vkc  1  tot  0.7  vkc  2  tot  0.6  aqu  1  rhg  1.0", nullptr, true,
     "hru.con line 3: outflow fractions of hydrograph tot sum to 1.3000, more than the object sends on"},
    // Records that end early or hold too much.
    {"soil layer line one value short", "examples/basic", "soils.sol", 0, 0, nullptr, "0.0  0.0  6.5\n",
     "0.0  0.0\n", nullptr, true,
     "soils.sol line 4: the line of layer 1 of soil silt_loam_3ly holds 13 of its 14 values; ph (value 14) is "
     "missing and would be taken from the next line"},
    {"decimal commas in a soil layer", "examples/basic", "soils.sol", 0, 0, nullptr, "200.0  1.35", "200,0  1,35",
     nullptr, true,
     "soils.sol line 4: the line of layer 1 of soil silt_loam_3ly holds more than its 14 values; a decimal comma "
     "reads as two values"},
    {"decimal comma in aquifer.aqu", "examples/basic", "aquifer.aqu", 0, 0, nullptr, "0.56    10.0", "0,56    10.0",
     nullptr, true,
     "aquifer.aqu line 3: the record of aquifer aqu_main holds more than its 18 values; a decimal comma reads as two "
     "values"},
    {"a slash in an HRU name", "examples/basic", "hru.con", 0, 0, nullptr, "hru_upland_w", "hru/upland_w", nullptr,
     true,
     "hru.con line 3: a \"/\" after NAME ends the record, so its values after it are not read (13 are announced); "
     "a name may not hold a \"/\""},
    {"connection line ending before its links", "examples/basic", "hru.con", 0, 0, nullptr,
     "2  vkc  1  tot  1.0  aqu  1  rhg  1.0", "2  vkc  1  tot  1.0", nullptr, true,
     "hru.con line 3: SRC_TOT is 2 but the line holds 1 complete links"},
    {"link to an unknown object type", "examples/basic", "hru.con", 0, 0, nullptr, "2  vkc  1  tot  1.0  aqu",
     "2  xyz  1  tot  1.0  aqu", nullptr, true,
     "hru.con line 3: hru object hru_upland_w gives the receiver type of outflow link 1 \"xyz\", which is none of "
     "\"hru\", \"hlt\", \"ru\", \"aqu\", \"cha\", \"res\", \"exc\", \"dr\", \"out\" and \"vkc\"; its water would "
     "be lost"},
    {"HRU name given twice", "examples/basic", "hru-data.hru", 4, 2, "hru_upland_w", nullptr, nullptr, nullptr, true,
     "hru-data.hru line 4: HRU data record name \"hru_upland_w\" is given again; line 3 holds it already, and "
     "records are looked up by their names"},
    // A byte-order mark in front of an input is not data: the runs complete.
    {"byte-order mark in file.cio", "examples/basic", "file.cio", 0, 0, nullptr, nullptr, nullptr, "\xEF\xBB\xBF",
     false, ""},
    {"byte-order mark in hru.con", "examples/basic", "hru.con", 0, 0, nullptr, nullptr, nullptr, "\xEF\xBB\xBF", false,
     ""},
    // KARSTEL: a repeated name-file line stops with the name file and its line.
    {"repeated karstel.nam line", "examples/coupled", "karstel.nam", 0, 0, nullptr, "DIS    9  dis.txt",
     "DIS    9  dis.txt\nDIS    9  dis.txt", nullptr, true,
     "KARSTEL stopped at \"karstel.nam\" line 8: CANNOT OPEN dis.txt ON UNIT   9 BECAUSE UNIT IS ALREADY BEING USED "
     "(see \"karstel.lst\")"},
    {"byte-order mark in karstel.nam", "examples/coupled", "karstel.nam", 0, 0, nullptr, nullptr, nullptr,
     "\xEF\xBB\xBF", false, ""},
    {"byte-order mark in dis.txt", "examples/coupled", "dis.txt", 0, 0, nullptr, nullptr, nullptr, "\xEF\xBB\xBF",
     false, ""},
    // Mistakes handled before: a bad date stops, an unreadable schedule operation stops.
    {"letters in time.sim", "examples/basic", "time.sim", 3, 2, "20x3", nullptr, nullptr, nullptr, true,
     "\"time.sim\", line 3: cannot read \"20x3\""},
    {"letters in management.sch", "examples/basic", "management.sch", 4, 3, "ides", nullptr, nullptr, nullptr, true,
     "\"management.sch\", line 4: cannot read \"ides\""},
    // Impossible values stop at set-up with the file, the line, the field, the value and its range.
    {"negative HRU area", "examples/basic", "hru.con", 3, 4, "-20", nullptr, nullptr, nullptr, true,
     "hru.con line 3: AREA -20 is outside its allowed range: 0 or more"},
    {"latitude of an object beyond the pole", "examples/basic", "hru.con", 3, 5, "95", nullptr, nullptr, nullptr, true,
     "hru.con line 3: LAT 95 is outside its allowed range: -90 to 90"},
    {"latitude of a weather generator beyond the pole", "examples/basic", "weather-wgn.cli", 2, 2, "-95", nullptr,
     nullptr, nullptr, true, "weather-wgn.cli line 2: latitude -95 is outside its allowed range: -90 to 90"},
    {"negative channel width", "examples/basic", "hyd-sed-lte.cha", 3, 3, "-3.0", nullptr, nullptr, nullptr, true,
     "hyd-sed-lte.cha line 3: wd -3 is outside its allowed range: 0 or more"},
    {"channel without length", "examples/basic", "hyd-sed-lte.cha", 3, 6, "0", nullptr, nullptr, nullptr, true,
     "hyd-sed-lte.cha line 3: len 0 is outside its allowed range: above 0"},
    {"negative aquifer specific yield", "examples/basic", "aquifer.aqu", 3, 15, "-0.05", nullptr, nullptr, nullptr,
     true, "aquifer.aqu line 3: spec_yld -0.05 is outside its allowed range: 0 or more"},
    {"negative precipitation", "examples/basic", "sta_measured.pcp", 5, 3, "-5", nullptr, nullptr, nullptr, true,
     "sta_measured.pcp line 5: precipitation -5 is outside its allowed range: 0 or more (-99 marks a missing day)"},
    {"negative gwflow conductivity", "examples/gwflow", "gwflow.input", 0, 0, nullptr, "1  5.0\n", "1  -5.0\n",
     nullptr, true, "gwflow.input line 23: hydraulic conductivity of zone 1 is -5.000000; it must not be below 0"},
    {"KARSTEL column width 0", "examples/coupled", "dis.txt", 0, 0, nullptr, "CONSTANT 200.0\nCONSTANT 200.0",
     "CONSTANT 0.0\nCONSTANT 200.0", nullptr, true,
     "DELR(1) 0 is outside its allowed range: above 0 IN FILE \"dis.txt\" (UNIT 9, LINE 5)"},
    {"KARSTEL row width below 0", "examples/coupled", "dis.txt", 0, 0, nullptr, "CONSTANT 200.0\nCONSTANT 200.0",
     "CONSTANT 200.0\nCONSTANT -5.0", nullptr, true,
     "DELC(1) -5 is outside its allowed range: above 0 IN FILE \"dis.txt\" (UNIT 9, LINE 6)"},
    // Databases that file.cio names and an object needs, deleted.
    {"HRU data deleted", "examples/gwflow", "hru-data.hru", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the HRU data database \"hru-data.hru\" is missing, but hru.con line 3 (HRU 1) names HRU data record 1 of it",
     true},
    {"aquifers deleted", "examples/basic", "aquifer.aqu", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the aquifer database \"aquifer.aqu\" is missing, but aquifer.con line 3 (aquifer 1) names aquifer record 1 of it",
     true},
    {"plant communities deleted", "examples/basic", "plant.ini", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the plant community database \"plant.ini\" is missing, but landuse.lum land use", true},
    {"schedules deleted", "examples/basic", "management.sch", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the management schedule database \"management.sch\" is missing, but landuse.lum land use", true},
    {"reservoir hydrology deleted", "examples/watershed", "hydrology.res", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true, "the reservoir hydrology database \"hydrology.res\" is missing, but reservoir.res record", true},
    {"reservoirs deleted", "examples/watershed", "reservoir.res", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the reservoir database \"reservoir.res\" is missing, but reservoir.con line 3 (reservoir 1) names reservoir "
     "record 1 of it",
     true},
    // A record id beyond the records of a database that holds some stops at the connection line.
    {"reservoir.con naming a record beyond reservoir.res", "examples/watershed", "reservoir.con", 3, 8, "2", nullptr,
     nullptr, nullptr, true,
     "reservoir.con line 3 (reservoir 1) names reservoir record 2, which no line of reservoir.res gives (its records "
     "run to 1)"},
    {"channel hydrology-sediment deleted", "examples/basic", "hyd-sed-lte.cha", 0, 0, nullptr, nullptr, nullptr,
     nullptr, true,
     "the channel hydrology-sediment database \"hyd-sed-lte.cha\" is missing, but channel-lte.cha channel", true},
    {"routing-unit definitions deleted", "examples/basic", "rout_unit.def", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true,
     "the routing unit definition database \"rout_unit.def\" is missing, but rout_unit.con line 3 (routing unit 1) "
     "names routing unit definition 1 of it",
     true},
    {"gwflow channel cells deleted", "examples/gwflow", "gwflow.chancells", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true, "codes.bsn: gwflow 1 switches gwflow on, but its channel-cell file \"gwflow.chancells\"", true},
    // Unreadable values that the run would replace by defaults.
    {"letters in a code of codes.bsn", "examples/gwflow", "codes.bsn", 3, 25, "x", nullptr, nullptr, nullptr, true,
     "file \"codes.bsn\", line 3: cannot read \"x\" as an integer (field 25); every code of codes.bsn must be "
     "readable"},
    {"letters in a count of object.cnt", "examples/basic", "object.cnt", 3, 5, "four", nullptr, nullptr, nullptr, true,
     "file \"object.cnt\", line 3: cannot read \"four\" as an integer (field 5)"},
    {"a real in an integer field of a table", "examples/basic", "hydrology.res", 3, 2, "1.5", nullptr, nullptr,
     nullptr, true, "file \"hydrology.res\", line 3: cannot read \"1.5\" as an integer (field 2)"},
    // Measured weather: a day the series passes over is generated and named; a line out of sequence stops.
    // Letters where a number belongs, in files the common tables do not read.
    {"letters in print.prt", "examples/basic", "print.prt", 3, 6, "x7q", nullptr, nullptr, nullptr, true,
     "print.prt\", line 3: cannot read \"x7q\" as an integer (field 6)"},
    {"letters for the salt-ion count", "examples/basic", "constituents.cs", 8, 1, "x7q", nullptr, nullptr, nullptr,
     true, "constituents.cs\", line 8: cannot read \"x7q\" as an integer (field 1)"},
    {"letters in an irrigation salt concentration", "examples/basic", "salt_irrigation", 3, 6, "x7q", nullptr,
     nullptr, nullptr, true, "salt_irrigation line 3: unreadable value (cannot read \"x7q\" as a real number (field 6))"},
    {"letters in a plant's starting leaf area", "examples/basic", "plant.ini", 4, 3, "x7q", nullptr, nullptr, nullptr,
     true, "plant.ini\", line 4: cannot read \"x7q\" as a real number (field 3)"},
    {"letters in parameters.bsn", "examples/basic", "parameters.bsn", 3, 2, "x7q", nullptr, nullptr, nullptr, true,
     "parameters.bsn\", line 3: cannot read \"x7q\" as a real number (field 2)"},
    {"letters for the soil's starting pathogens", "examples/basic", "path_hru.ini", 4, 2, "x7q", nullptr, nullptr,
     nullptr, true, "path_hru.ini\", line 4: cannot read \"x7q\" as a real number (field 2)"},
    {"letters in cal_parms.cal", "examples/basic", "cal_parms.cal", 4, 3, "x7q", nullptr, nullptr, nullptr, true,
     "cal_parms.cal line 4: unreadable parameter definition (cannot read \"x7q\" as a real number (field 3))"},
    {"letters for the count of calibration.cal", "examples/basic", "calibration.cal", 2, 1, "x7q", nullptr, nullptr,
     nullptr, true, "calibration.cal line 2: unreadable number of changes (cannot read \"x7q\""},
    {"letters in wb_parms.sft", "examples/soft_cal", "wb_parms.sft", 5, 4, "x7q", nullptr, nullptr, nullptr, true,
     "wb_parms.sft\", line 5: cannot read \"x7q\" as a real number (field 4)"},
    {"letters in aqu_catunit.def", "examples/watershed", "aqu_catunit.def", 5, 5, "x7q", nullptr, nullptr, nullptr,
     true, "aqu_catunit.def\", line 5: cannot read \"x7q\" as an integer (field 5)"},
    {"letters in lum.dtl", "examples/basic", "lum.dtl", 7, 6, "x7q", nullptr, nullptr, nullptr, true,
     "lum.dtl\", line 7: cannot read \"x7q\" as a real number (field 6)"},
    {"letters in res_rel.dtl", "examples/basic", "res_rel.dtl", 11, 2, "x7q", nullptr, nullptr, nullptr, true,
     "res_rel.dtl\", line 11: cannot read \"x7q\" as an integer (field 2)"},
    {"letters in water_allocation.wro", "examples/basic", "water_allocation.wro", 8, 5, "x7q", nullptr, nullptr,
     nullptr, true, "water_allocation.wro\", line 8: cannot read \"x7q\" as a real number (field 5)"},
    {"letters in manure_allo.mnu", "examples/watershed", "manure_allo.mnu", 6, 8, "x7q", nullptr, nullptr, nullptr,
     true, "manure_allo.mnu\", line 6: cannot read \"x7q\" as a real number (field 8)"},
    {"measured day missing", "examples/watershed", "sta_measured.pcp", 0, 0, nullptr, "2019  100     5.3\n", "",
     nullptr, false, "sta_measured.pcp: day 100 of 2019 is missing from the series; generated"},
    {"measured line dated beyond the series", "examples/basic", "sta_measured.pcp", 10, 1, "2031", nullptr, nullptr,
     nullptr, true,
     "sta_measured.pcp line 10: day 7 of 2031 lies outside the days and years the file declares (2 years from 2023)"},
    {"measured line dated before the line above", "examples/basic", "sta_measured.pcp", 10, 2, "2", nullptr, nullptr,
     nullptr, true, "sta_measured.pcp line 10: day 2 of 2023 does not follow day 6 of 2023 of the line before"},
    // Messages that name what they are about.
    {"routing loop", "examples/basic", "chandeg.con", 0, 0, nullptr, "1  out  1  tot  1.0", "1  vkc  1  tot  1.0",
     nullptr, true, "the loop: chandeg 2 (chandeg.con line 4) -> "
     "chandeg 3 (chandeg.con line 5) -> chandeg 1 (chandeg.con line 3) -> chandeg 2 (chandeg.con line 4)"},
    {"a real beyond single precision", "examples/basic", "topography.hyd", 3, 2, "1e308", nullptr, nullptr, nullptr,
     true, "file \"topography.hyd\", line 3: \"1e308\" is outside the range of a real"},
    {"KARSTEL cell of negative thickness", "examples/coupled", "dis.txt", 0, 0, nullptr, "CONSTANT 10.0",
     "CONSTANT -30.0", nullptr, true,
     "KARSTEL STOPPED IN THE LPF PACKAGE: NEGATIVE CELL THICKNESS AT (LAYER,ROW,COL) 1,1,1: TOP -30, BOTTOM -20 "
     "OF \"dis.txt\" (FILE \"lpf.txt\", DAY 1 OF 2023)"},
    {"KARSTEL without a stress period for the day", "examples/coupled", "dis.txt", 0, 0, nullptr, "731.0 731 1.0 TR",
     "100.0 100 1.0 TR", nullptr, true,
     "KARSTEL has no stress period for this day (day 101 of 2023): the simulation needs stress period 2, but "
     "\"dis.txt\" defines only 1"},
    // Rates, partition coefficients and fractions of the constituent databases whose impossible
    // values once ran on to infinite masses in the tables.
    {"negative boron partition coefficient", "examples/watershed", "cs_reactions", 9, 1, "-0.5", nullptr, nullptr,
     nullptr, true, "cs_reactions line 9: kd_born -0.5 is outside its allowed range: 0 or more"},
    {"negative pathogen die-off", "examples/watershed", "pathogens.pth", 3, 2, "-1e20", nullptr, nullptr, nullptr,
     true, "pathogens.pth line 3: die_soil -1e+20 is outside its allowed range: 0 or more"},
    {"pathogen wash-off above the whole", "examples/watershed", "pathogens.pth", 3, 8, "1.5", nullptr, nullptr,
     nullptr, true, "pathogens.pth line 3: washoff 1.5 is outside its allowed range: 0 to 1"},
    {"negative channel depth", "examples/soft_cal", "hyd-sed-lte.cha", 3, 4, "-1e20", nullptr, nullptr, nullptr,
     true, "hyd-sed-lte.cha line 3: dp -1e+20 is outside its allowed range: 0 or more"},
    {"negative pesticide resuspension velocity", "examples/soft_cal", "pesticide.pes", 3, 10, "-1e20", nullptr,
     nullptr, nullptr, true, "pesticide.pes line 3: resus -1e+20 is outside its allowed range: 0 or more"},
    {"septic effluent phosphorus beyond any water", "examples/watershed", "septic.sep", 3, 9, "1e38", nullptr,
     nullptr, nullptr, true, "septic.sep line 3: minp 1e+38 is outside its allowed range: 0 to 1000000"},
    // A landscape element's share of its unit above the whole is left out of the sums, as a
    // negative one is, instead of weighing them to infinity.
    // The reach evaporation coefficient is read as it stands; at 1e38 every channel dries and its
    // salt stays behind in a vanishing volume of water, whose concentration is not reported.
    {"reach evaporation coefficient 1e38", "examples/coupled", "parameters.bsn", 3, 21, "1e38", nullptr, nullptr,
     nullptr, false, ""},
    {"landscape element share above the whole", "examples/coupled_units", "ls_unit.ele", 5, 6, "1e38", nullptr,
     nullptr, nullptr, false,
     "ls_unit.ele: element 3 (hru_midslope): a fraction is above 1; the element is left out of the basin and "
     "landscape-unit sums"},
    // ---- Weather that is not there, and dates that are not days ----
    {"measured series file deleted", "examples/watershed", "sta_measured.pcp", 0, 0, nullptr, nullptr, nullptr,
     nullptr, true, "pcp.cli line 3: the series file \"sta_measured.pcp\" is missing", true},
    {"measured series file of its heading only", "examples/watershed", "sta_measured.tmp", -2, 0, nullptr, nullptr,
     nullptr, nullptr, true, "sta_measured.tmp line 2: the file ends before its first day (the series file that tmp.cli line 3 "
     "names)"},
    {"measured series ending before the run", "examples/watershed", "sta_measured.pcp", -703, 0, nullptr, nullptr,
     nullptr, nullptr, false,
     "sta_measured.pcp: the run's days outside the series are generated: day 336 of 2019 to day 365 of 2022"},
    {"day 366 of a common year", "examples/basic", "sta_measured.pcp", 0, 0, nullptr, "2023  365      0.0\n",
     "2023  365      0.0\n2023  366      0.0\n", nullptr, true,
     "sta_measured.pcp line 369: day 366 of 2023 lies outside the 365 days of that year"},
    {"time.sim end day 400", "examples/basic", "time.sim", 3, 3, "400", nullptr, nullptr, nullptr, true,
     "time.sim line 3: end day 400 beyond the 366 days of 2024"},
    // ---- Databases that the operations, decision tables and objects name ----
    {"fertilizers deleted", "examples/basic", "fertilizer.frt", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "management.sch line 4: operation 1 (fert) of schedule fert_2yr names fertilizer \"urea\", but the fertilizer "
     "database \"fertilizer.frt\" is missing",
     true},
    {"fertilizer named wrongly", "examples/basic", "management.sch", 4, 5, "uera", nullptr, nullptr, nullptr, true,
     "management.sch line 4: operation 1 (fert) of schedule fert_2yr names fertilizer \"uera\", but the fertilizer "
     "database \"fertilizer.frt\" does not hold it"},
    {"tillage of its heading only", "examples/basic", "tillage.til", -2, 0, nullptr, nullptr, nullptr, nullptr, true,
     "management.sch line 9: operation 1 (till) of schedule corn_rot names tillage \"field_cultivator\", but the "
     "tillage database \"tillage.til\" holds no records"},
    {"irrigation operations deleted", "examples/basic", "irr.ops", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "names irrigation operation \"paddy_flood\", but the irrigation operation database \"irr.ops\" is missing",
     true},
    {"harvest operations deleted", "examples/basic", "harv.ops", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "names harvest operation \"hay_cutting\", but the harvest operation database \"harv.ops\" is missing", true},
    {"chemical applications deleted", "examples/basic", "chem_app.ops", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true, "but the chemical application database \"chem_app.ops\" is missing", true},
    {"pesticides deleted", "examples/basic", "pesticide.pes", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "names pesticide \"atrazine\", but the pesticide database \"pesticide.pes\" is missing", true},
    {"decision table action naming no irrigation operation", "examples/basic", "lum.dtl", 0, 0, nullptr,
     "irr_crop  sprinkler", "irr_crop  sprinkle", nullptr, true,
     "lum.dtl line 12: action 1 (irr_demand) of decision table irr_dry_soil names irrigation operation \"sprinkle\", "
     "but the irrigation operation database \"irr.ops\" does not hold it"},
    {"wetlands deleted", "examples/basic", "wetland.wet", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "the wetland database \"wetland.wet\" is missing, but hru.con line 5 (HRU 3) names wetland \"wet_paddy\" of it",
     true},
    {"constituent list naming a pesticide the database lacks", "examples/basic", "constituents.cs", 3, 1, "sex3",
     nullptr, nullptr, nullptr, true,
     "constituents.cs line 3: the constituent list names pesticide \"sex3\", but the pesticide database "
     "\"pesticide.pes\" does not hold it"},
    {"reservoir record id that does not read", "examples/watershed", "reservoir.res", 3, 1, "abc", nullptr, nullptr,
     nullptr, true, "reservoir.res\", line 3: cannot read \"abc\" as an integer"},
    {"codes.bsn of its heading only", "examples/gwflow", "codes.bsn", -2, 0, nullptr, nullptr, nullptr, nullptr, true,
     "codes.bsn line 3: the file ends before its record of method codes"},
    {"parameters.bsn of its heading only", "examples/basic", "parameters.bsn", -2, 0, nullptr, nullptr, nullptr,
     nullptr, true, "parameters.bsn line 3: the file ends before its record of basin parameters"},
    {"print.prt of its title only", "examples/basic", "print.prt", -1, 0, nullptr, nullptr, nullptr, nullptr, true,
     "print.prt line 3: the file ends before its print period"},
    // ---- Decision tables named by allocation demands; starting sets; plantings ----
    {"land-use decision tables deleted under an irrigation demand", "examples/basic", "lum.dtl", 0, 0, nullptr,
     nullptr, nullptr, nullptr, true,
     "water_allocation.wro line 8: demand 1 (hru) names decision table \"irr_dry_soil\", but the decision table "
     "database \"lum.dtl\" is missing",
     true},
    {"land-use decision tables deleted under a schedule", "examples/watershed", "lum.dtl", 0, 0, nullptr, nullptr,
     nullptr, nullptr, true,
     "management.sch line 18: schedule corn_auto (its automatic tables) names decision table \"plant_harv_corn\", "
     "but the decision table database \"lum.dtl\" is missing",
     true},
    {"manure demand naming a decision table lum.dtl lacks", "examples/watershed", "manure_allo.mnu", 8, 4,
     "manure_sprung", nullptr, nullptr, nullptr, true,
     "manure_allo.mnu line 8: demand 1 (hru) names decision table \"manure_sprung\", but the decision table "
     "database \"lum.dtl\" does not hold it"},
    {"irrigation demand naming a decision table lum.dtl lacks", "examples/basic", "water_allocation.wro", 8, 4,
     "irr_wet_soil", nullptr, nullptr, nullptr, true,
     "water_allocation.wro line 8: demand 1 (hru) names decision table \"irr_wet_soil\", but the decision table "
     "database \"lum.dtl\" does not hold it"},
    {"salt starting sets deleted", "examples/basic", "salt_hru.ini", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "soil_plant.ini_cs line 3: set crop_start names salt set \"soil_salt\", but the salt set database "
     "\"salt_hru.ini\" is missing",
     true},
    {"salt starting sets of their heading only", "examples/basic", "salt_hru.ini", -5, 0, nullptr, nullptr, nullptr,
     nullptr, true,
     "soil_plant.ini_cs line 3: set crop_start names salt set \"soil_salt\", but the salt set database "
     "\"salt_hru.ini\" holds no records"},
    {"salt starting set named wrongly", "examples/basic", "soil_plant.ini_cs", 4, 4, "soil_slat", nullptr, nullptr,
     nullptr, true,
     "soil_plant.ini_cs line 4: set past_start names salt set \"soil_slat\", but the salt set database "
     "\"salt_hru.ini\" does not hold it"},
    {"constituent list deleted", "examples/basic", "constituents.cs", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "soil_plant.ini_cs line 3: set crop_start names pathogen set \"basic_path\", but the constituent list "
     "\"constituents.cs\" is missing",
     true},
    {"planting naming a plant plants.plt lacks", "examples/basic", "management.sch", 11, 5, "maize", nullptr,
     nullptr, nullptr, true,
     "management.sch line 11: operation 3 (plnt) of schedule corn_rot names plant \"maize\", but the plant "
     "database \"plants.plt\" does not hold it"},
    // ---- Names given twice in the databases looked up by name ----
    {"fertilizer name given twice", "examples/basic", "fertilizer.frt", 4, 1, "elem_n", nullptr, nullptr, nullptr,
     true,
     "fertilizer.frt line 4: fertilizer name \"elem_n\" is given again; line 3 holds it already, and records are "
     "looked up by their names"},
    {"land use name given twice", "examples/basic", "landuse.lum", 4, 1, "agrl_lum", nullptr, nullptr, nullptr, true,
     "landuse.lum line 4: land use name \"agrl_lum\" is given again; line 3 holds it already, and records are looked "
     "up by their names"},
    // ---- Weather series named but not listed; defaults the reading rules give; repeated records ----
    {"measured station naming a series pcp.cli lacks", "examples/basic", "weather-sta.cli", 4, 3, "sta_mesured.pcp",
     nullptr, nullptr, nullptr, true,
     "weather-sta.cli line 4: station sta_measured names precipitation series \"sta_mesured.pcp\" (pgage), but the "
     "precipitation list \"pcp.cli\" does not hold it; the station would take generated values on every day"},
    {"precipitation list deleted", "examples/basic", "pcp.cli", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "weather-sta.cli line 4: station sta_measured names precipitation series \"sta_measured.pcp\" (pgage), but "
     "the precipitation list \"pcp.cli\" is missing",
     true},
    {"precipitation list switched off in file.cio", "examples/basic", "file.cio", 4, 5, "null", nullptr, nullptr,
     nullptr, false,
     "weather-sta.cli line 4: station sta_measured names precipitation series \"sta_measured.pcp\" (pgage), but "
     "file.cio line 4 gives \"null\" for the precipitation list: the station takes generated values; name the list "
     "there, or write \"sim\""},
    {"time.sim end day 366 of a common year", "examples/basic", "time.sim", 0, 0, nullptr, "0      2024",
     "366      2023", nullptr, false,
     "time.sim line 3: end day 366 beyond the 365 days of 2023: the run ends on 31 December (day 365)"},
    {"constituent sets of the soils deleted", "examples/basic", "soil_plant.ini_cs", 0, 0, nullptr, nullptr, nullptr,
     nullptr, false, "soil_plant.ini_cs is missing: every HRU takes set 1 of every constituent starting-set file",
     true},
    {"constituent sets of the soils of their heading only", "examples/basic", "soil_plant.ini_cs", -2, 0, nullptr,
     nullptr, nullptr, nullptr, false,
     "soil_plant.ini_cs holds no records: every HRU takes set 1 of every constituent starting-set file"},
    {"constituent starting set named wrongly", "examples/basic", "soil_plant.ini_cs", 4, 6, "cs_soil_bsic", nullptr,
     nullptr, nullptr, true,
     "soil_plant.ini_cs line 4: set past_start names constituent set \"cs_soil_bsic\", but the constituent set "
     "database \"cs_hru.ini\" does not hold it"},
    {"pathogen starting set named wrongly", "examples/basic", "soil_plant.ini_cs", 3, 3, "basic_pth", nullptr,
     nullptr, nullptr, true,
     "soil_plant.ini_cs line 3: set crop_start names pathogen set \"basic_pth\", but the pathogen set database "
     "\"path_hru.ini\" does not hold it"},
    {"soil repeated with the same values", "examples/basic", "soils.sol", 0, 0, nullptr,
     "   1500.0  1.55  0.15   4.0  0.40  28.0  52.0  20.0  5.0  0.13  0.30  0.0  0.0  7.2\n",
     "   1500.0  1.55  0.15   4.0  0.40  28.0  52.0  20.0  5.0  0.13  0.30  0.0  0.0  7.2\n"
     "silt_loam_3ly         3  B         1500.0     0.50       0.01    silt_loam\n"
     "    200.0  1.35  0.20  15.0  1.80  18.0  62.0  20.0  1.0  0.13  0.32  0.0  0.0  6.5\n"
     "    700.0  1.45  0.18   9.0  0.90  24.0  56.0  20.0  2.0  0.13  0.32  0.0  0.0  6.8\n"
     "   1500.0  1.55  0.15   4.0  0.40  28.0  52.0  20.0  5.0  0.13  0.30  0.0  0.0  7.2\n",
     nullptr, false, ""},
    {"fertilizer repeated with the same values under fertilizer.frt_cs", "examples/basic", "fertilizer.frt", 0, 0,
     nullptr, "urea              0.460   0.000   0.000   0.000   1.000   urea\n",
     "urea              0.460   0.000   0.000   0.000   1.000   urea\n"
     "urea              0.460   0.000   0.000   0.000   1.000   urea\n",
     nullptr, true,
     "fertilizer.frt_cs line 5: the lines of this file follow the fertilizer database \"fertilizer.frt\" record by "
     "record, but it gives fertilizer \"urea\" twice (records 3 and 4, fertilizer.frt lines 5 and 6), so the lines "
     "after the repeat would fall "
     "on other fertilizers: give each fertilizer one record"},
    // ---- The HRUs a user adds or misspells, their landscape shares, print.prt and file.cio ----
    // hru-data.hru: line 3 holds record 1 (hru_upland_w), line 4 record 2, line 5 record 3.
    {"land use misspelt in hru-data.hru", "examples/basic", "hru-data.hru", 4, 6, "pastr_lum", nullptr, nullptr,
     nullptr, true,
     "hru-data.hru line 4: HRU data record 2 (hru_upland_e) names land use \"pastr_lum\", but the land use "
     "database \"landuse.lum\" does not hold it"},
    {"soil-plant set misspelt in hru-data.hru", "examples/basic", "hru-data.hru", 5, 7, "paddy_strt", nullptr,
     nullptr, nullptr, true,
     "hru-data.hru line 5: HRU data record 3 (hru_midslope) names soil-plant set \"paddy_strt\", but the "
     "soil-plant set database \"soil_plant.ini\" does not hold it"},
    {"wetland misspelt in hru-data.hru", "examples/basic", "hru-data.hru", 5, 8, "wet_pady", nullptr, nullptr,
     nullptr, true,
     "hru.con line 5: HRU 3 (by its hru-data.hru record 3, hru_midslope) names wetland \"wet_pady\", but the "
     "wetland database \"wetland.wet\" does not hold it"},
    {"field misspelt in hru-data.hru", "examples/basic", "hru-data.hru", 3, 10, "field_smal", nullptr, nullptr,
     nullptr, true,
     "hru-data.hru line 3: HRU data record 1 (hru_upland_w) names field \"field_smal\", but the field database "
     "\"field.fld\" does not hold it"},
    {"HRU naming a record beyond hru-data.hru", "examples/basic", "hru.con", 3, 8, "7", nullptr, nullptr, nullptr,
     true,
     "hru.con line 3 (HRU 1) names HRU data record 7, which no line of hru-data.hru gives (its records run to 4)"},
    {"HRU name given twice in hru.con", "examples/basic", "hru.con", 4, 2, "hru_upland_w", nullptr, nullptr, nullptr,
     true,
     "hru.con line 4: hru object name \"hru_upland_w\" is given again; line 3 holds it already"},
    // A fifth HRU line while object.cnt counts four: named and counted, not read.
    {"HRU line beyond the count of object.cnt", "examples/basic", "hru.con", 0, 0, nullptr, nullptr, nullptr,
     nullptr, false,
     "hru.con line 7: 1 object line(s) from here on lie beyond the 4 hru objects of object.cnt and are not read; "
     "line(s) passed over",
     false, "5  hru_extra  505  10.0  45.11  -93.22  252.0  4  sta_generated  0  0  null  0\n"},
    // Element 4 lists HRU 3 again: HRU 4 is in no basin or unit sum.
    {"HRU that no landscape element lists", "examples/basic", "ls_unit.ele", 6, 4, "3", nullptr, nullptr, nullptr,
     false, "ls_unit.ele: no element lists HRU 4 (hru_bottom); it is left out of the basin and landscape-unit tables"},
    // Basin shares 0.44332 + 0.27027 + 0.24324 + 0.16216 = 1.11899, beyond 4 x 0.000005.
    {"basin shares summing to 1.119", "examples/basic", "ls_unit.ele", 3, 5, "0.44332", nullptr, nullptr, nullptr,
     true,
     "ls_unit.ele: the basin shares of its 4 elements sum to 1.11899; they must sum to 1 within 2e-05 (half a "
     "unit in the last printed digit of each share)"},
    // Unit lowlands (line 5 of ls_unit.def) holds elements 3 and 4: 0.70000 + 0.40000 = 1.1.
    {"unit shares summing to 1.1", "examples/basic", "ls_unit.ele", 5, 6, "0.70000", nullptr, nullptr, nullptr, true,
     "ls_unit.def line 5: the unit shares of the 2 elements of landscape unit lowlands sum to 1.1; they must sum to "
     "1 within 1e-05"},
    // print.prt: line 11 holds row 1 (basin_wb), line 17 row 7 (basin_cha).
    {"print.prt row misspelt", "examples/basic", "print.prt", 17, 1, "basin_chan", nullptr, nullptr, nullptr, true,
     "print.prt line 17: row 7 must be named \"basin_cha\", not \"basin_chan\"; rows are read by their position"},
    {"print.prt four spare rows deleted", "examples/basic", "print.prt", 0, 0, nullptr,
     "spare_row10           n        n        n       n\nspare_row11           n        n        n       n\n"
     "spare_row12           n        n        n       n\nspare_row13           n        n        n       n\n",
     "", nullptr, true,
     "print.prt line 24: row 14 is a spare row, but it is named \"water_allo\", the name of row 18"},
    {"print.prt deleted", "examples/basic", "print.prt", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 2: the print control file \"print.prt\" is missing; a file that file.cio names must be there "
     "(name it \"null\" to run on the defaults)",
     true},
    {"print.prt asked off by null", "examples/basic", "file.cio", 0, 0, nullptr, "print.prt", "null", nullptr, false,
     ""},
    {"parameters.bsn deleted", "examples/basic", "parameters.bsn", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 3: the basin parameters file \"parameters.bsn\" is missing", true},
    // In gwflow a missing codes.bsn would switch the groundwater model off.
    {"codes.bsn deleted", "examples/gwflow", "codes.bsn", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 3: the basin codes file \"codes.bsn\" is missing", true},
    {"time.sim named as the print control", "examples/basic", "file.cio", 0, 0, nullptr, "print.prt", "time.sim",
     nullptr, true,
     "file.cio: \"time.sim\" is named for two roles, the time.sim entry (line 2) and the print.prt entry (line 2); "
     "each role needs a file of its own"},
    // ---- Files that end inside a record or a block, records and series that hold too much ----
    // The last record of a table one value short: plants.plt holds 53 values a record (its header
    // names 53 columns); the last line without its last value.
    {"last plant record one value short", "examples/basic", "plants.plt", 7, 53, "", nullptr, nullptr, nullptr, true,
     "plants.plt line 7: the file ends inside this record: it holds 52 of its 53 values; value 53 is missing"},
    // lum.dtl cut after the conditions heading of its one table (4 conditions, 1 action).
    {"decision table cut after its conditions heading", "examples/basic", "lum.dtl", -6, 0, nullptr, nullptr, nullptr,
     nullptr, true,
     "lum.dtl line 6: the file ends inside decision table irr_dry_soil, which announces 4 conditions and 1 action"},
    // manure_allo.mnu cut after the line of its one object (1 source, 2 demands).
    {"manure allocation cut after its object line", "examples/watershed", "manure_allo.mnu", -4, 0, nullptr, nullptr,
     nullptr, nullptr, true,
     "manure_allo.mnu line 4: the file ends inside manure-allocation object feedlot_manure, which announces 1 "
     "source and 2 demands"},
    // aquifer.aqu holds record 1 only.
    {"aquifer connection naming a record aquifer.aqu lacks", "examples/basic", "aquifer.con", 3, 8, "2", nullptr,
     nullptr, nullptr, true,
     "aquifer.con line 3 (aquifer 1) names aquifer record 2, which no line of aquifer.aqu gives (its records run to "
     "1)"},
    // "12,1" reads as the two values 12 and 1.
    {"decimal comma in a measured series", "examples/basic", "sta_measured.pcp", 5, 3, "12,1", nullptr, nullptr,
     nullptr, true,
     "sta_measured.pcp line 5: the record of day 2 of 2023 holds more than its 3 values; a decimal comma reads as "
     "two values"},
    // Line 15 of sfr.txt is the upstream end of segment 1: conductivity, thickness, top, width.
    {"negative streambed conductivity", "examples/coupled_streams", "sfr.txt", 0, 0, nullptr, "0.001 1.0 23.0 5.0",
     "-2147483648 1.0 23.0 5.0", nullptr, true,
     "KARSTEL INPUT ERROR: NEGATIVE STREAMBED HYDRAULIC CONDUCTIVITY IN FILE \"sfr.txt\" (UNIT 19, LINE 15)"},
    // ---- Words after values, null in any case, dates far beyond a series, messages that name the fault ----
    // A word after a record's values is a note of the user's, as in the databases.
    {"word after a measured series record", "examples/watershed", "sta_measured.pcp", 0, 0, nullptr,
     "2019  100     5.3\n", "2019  100     5.3 gauge\n", nullptr, false, ""},
    {"NULL and Null in file.cio", "examples/basic", "file.cio", 0, 0, nullptr,
     "weather-wgn.cli null            pcp.cli         tmp.cli         null",
     "weather-wgn.cli NULL            pcp.cli         tmp.cli         Null", nullptr, false, ""},
    // Line 9 is day 6 of 2023: a year nine digits long stops at its own line, before the days up
    // to it are looked at.
    {"measured line dated year 1000000000", "examples/basic", "sta_measured.pcp", 9, 1, "1000000000", nullptr,
     nullptr, nullptr, true,
     "sta_measured.pcp line 9: day 6 of 1000000000 lies outside the days and years the file declares (2 years from "
     "2023)"},
    // One iteration and closure criteria no step meets; the budget discrepancy is above the
    // default STOPERROR of 0, so the first step stops.
    {"KARSTEL step that does not converge", "examples/coupled", "pcg.txt", 0, 0, nullptr, "100 50 1\n1.0E-7 1.0E-4",
     "1 1 1\n1.0E-30 1.0E-30", nullptr, true,
     "KARSTEL time step 1 of stress period 1 on day 1 of 2023 (1/1/2023) did not meet the convergence criteria of the "
     "solver settings in \"pcg.txt\"; the run stops (see \"karstel.lst\")"},
    // Blank lines before the title are passed over: the header becomes the title, the first soil
    // line the header, and the first layer line is read as a soil line.
    {"empty title line in soils.sol", "examples/basic", "soils.sol", 0, 0, nullptr,
     "soils.sol: soil profile of the example watershed\n", "\n", nullptr, true,
     "file \"soils.sol\", line 4: cannot read \"1.35\" as an integer (field 2) (soil name and layer count); the "
     "file's first line is blank, and blank lines before the title are passed over: line 2 was taken for the title "
     "and line 3 for the header, and this line for the first record (give line 1 a title)"},
    // object.cnt line 3, field 5: the HRU count.
    {"HRU count -1 in object.cnt", "examples/basic", "object.cnt", 3, 5, "-1", nullptr, nullptr, nullptr, true,
     "object.cnt: the object total of 17 is more than the 13 objects its type counts number; a count below 0 "
     "numbers no objects, and object.cnt gives hru -1"},
    {"decimal comma in an HRU area", "examples/basic", "hru.con", 3, 4, "120,5", nullptr, nullptr, nullptr, true,
     "hru.con line 3: unreadable object data (\"120,5\" (field 4 of the line) reads as two values, as a comma "
     "separates values (write 120.5), and moves every value after it up a field, and so cannot read \"285.0\" as an "
     "integer (field 8))"},
    {"absolute path in object.prt", "examples/basic", "object.prt", 0, 0, nullptr, "tot    cha_lower_tot.txt",
     "tot    /tmp/cha_lower_tot.txt", nullptr, true,
     "object.prt line 4: the output file name /tmp/cha_lower_tot.txt is a path, not a plain file name of the "
     "project folder"},
    {"soil-plant sets of their heading only", "examples/basic", "soil_plant.ini", -2, 0, nullptr, nullptr, nullptr,
     nullptr, false, "crop_start not found (soil_plant.ini)"},
    // Unit 2 names elements 3 to 4 by the two values "3 -4"; elem_tot counts those two values.
    {"landscape unit counting the elements of its range", "examples/basic", "ls_unit.def", 0, 0, nullptr,
     "2   lowlands  150.0  2 ", "2   lowlands  150.0  4 ", nullptr, true,
     "ls_unit.def line 5: landscape unit lowlands gives elem_tot 4, but its line holds 2 element values (3 -4; a "
     "negative value closes a range): elem_tot counts the values written, not the elements a range names (write "
     "2)"},
    // ---- Files shortened by their last value, or cut inside a block whose size they announce ----
    // reservoir.res: id, name and five record names; the last without its nutrient record.
    {"reservoir record without its last name", "examples/basic", "reservoir.res", 0, 0, nullptr,
     "sed_pond  nut_pond", "sed_pond", nullptr, true,
     "reservoir.res line 3: the file ends inside this record: it holds 6 of its 7 values; value 7 is missing"},
    // calibration.cal: the condition of the second change without its target text.
    {"calibration condition without its target", "examples/basic", "calibration.cal", 0, 0, nullptr,
     "landuse  =  0  agrl_lum", "landuse  =  0", nullptr, true,
     "calibration.cal line 6: the condition line holds fewer than its 4 values (var, alt, targ, targc)"},
    // cs_reactions: the line of HRU 4 (number, set, one material fraction) without its fraction.
    {"reaction line of the last aquifer without its fraction", "examples/basic", "cs_reactions", 0, 0, nullptr,
     "material_frac\n1  2  0.0", "material_frac\n1  2", nullptr, true,
     "cs_reactions line 25: the file ends inside this record: it holds 2 of its 3 values; value 3 is missing"},
    // weather-sta.cli: the measured station without its deposition name.
    {"weather station record without its last name", "examples/basic", "weather-sta.cli", 0, 0, nullptr,
     "sta_measured.tmp   sim    sim    sim    null     null", "sta_measured.tmp   sim    sim    sim    null", nullptr,
     true, "weather-sta.cli line 4: the file ends inside this record: it holds 8 of its 9 values; value 9 is missing"},
    // KARSTEL list entries and array-control records: a missing value is no 0.
    {"well entry without its rate", "examples/coupled_streams", "wel.txt", 0, 0, nullptr, "2 8 6 -400.0", "2 8 6",
     nullptr, true, "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE VALUE 4 OF THE"},
    {"constant array without its value", "examples/coupled_streams", "evt.txt", 0, 0, nullptr, "CONSTANT 4.0",
     "CONSTANT", nullptr, true,
     "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE THE CONSTANT OF THE ARRAY-CONTROL RECORD FOR"},
    // wb_parms.sft announces 10 parameter records; the file cut after the third.
    {"soft-calibration bounds cut after 3 of their 10 records", "examples/soft_cal", "wb_parms.sft", -6, 0, nullptr,
     nullptr, nullptr, nullptr, true,
     "wb_parms.sft line 6: the file ends inside the 10 parameter records its count announces (3 given)"},
    // water_balance.sft announces one region of two land uses; the file cut after the region line.
    {"water-balance targets cut after their region line", "examples/soft_cal", "water_balance.sft", -4, 0, nullptr,
     nullptr, nullptr, nullptr, true,
     "water_balance.sft line 4: the file ends inside region basin, which announces 2 land uses (0 given)"},
    // codes.bsn and parameters.bsn: a record that ends early keeps the defaults of its tail, said
    // with the names of the fields that keep them.
    {"codes.bsn without its last code", "examples/coupled", "codes.bsn", 0, 0, nullptr, "0        1\n", "0\n",
     nullptr, false,
     "codes.bsn line 3: the file ends after 25 of the 26 values of its record of method codes; the last field, "
     "karstel_coupling, keeps its default"},
    // In coupled_streams the coupling code decides how the well file is read: the stop that follows
    // names codes.bsn as the file at fault.
    {"codes.bsn without its coupling code, wells read after it", "examples/coupled_streams", "codes.bsn", 0, 0,
     nullptr, "0       0        1\n", "0       0\n", nullptr, true,
     "IN FILE \"wel.txt\" (UNIT 16, LINE 1); the fault may lie in codes.bsn, which is cut short: its karstel code "
     "takes its default 0"},
    {"parameters.bsn without its two integers", "examples/basic", "parameters.bsn", 0, 0, nullptr, " 400.000 2 5",
     " 400.000", nullptr, false,
     "parameters.bsn line 3: the file ends after 42 of the 44 values of its record of basin parameters; the fields "
     "after the last value given, subday_days, rand_cycle_factor, keep their defaults"},
    // The last HRU-cell link of gwflow.hrucell without its overlap area.
    {"gwflow link line without its overlap area", "examples/gwflow", "gwflow.hrucell", 0, 0, nullptr,
     "4  2970625.0  398  30625.0\n", "4  2970625.0  398\n", nullptr, true,
     "gwflow.hrucell line 398: the file ends inside this record: it holds 3 of its 4 values; value 4 is missing"},
    // A hydrograph point of hyd.txt without its label.
    {"hydrograph point without its label", "examples/coupled_streams", "hyd.txt", 0, 0, nullptr, "550 RIVERSIDE",
     "550", nullptr, true,
     "KARSTEL INPUT ERROR: THE LINE ENDS BEFORE FIELD 7 OF THE 7 FIELDS OF THIS LINE IN FILE \"hyd.txt\""},
    // file.cio cut inside its hydrology line (line 17): the names after the cut and the classes
    // after it keep their standard names, which the run says.
    {"file.cio cut inside a class line", "examples/basic", "file.cio", -17, 0, nullptr,
     "hydrology.hyd   topography.hyd  field.fld\n", "hydrology.hyd\n", nullptr, false,
     "file.cio line 17: the file ends inside the line of class 16 (hydrology), after 1 of its 3 file names; the "
     "names after them and the classes after it keep their standard file names"},
    // plant.ini cut after the line of its last community (rice_paddy, one plant).
    {"plant community cut before its plant line", "examples/basic", "plant.ini", -9, 0, nullptr, nullptr, nullptr,
     nullptr, true,
     "plant.ini line 9: the file ends inside plant community rice_paddy, which announces 1 plant (0 given)"},
    // ---- A name that names nothing: every look-up of a record by its name ----
    // hru.con line 3 is HRU 1; in basic, station 1 is the generated one.
    {"weather station misspelt in hru.con", "examples/basic", "hru.con", 3, 9, "sta_mesured", nullptr, nullptr,
     nullptr, true,
     "hru.con line 3: hru object hru_upland_w names weather station \"sta_mesured\", but the weather station "
     "database \"weather-sta.cli\" does not hold it"},
    {"weather station null in hru.con", "examples/basic", "hru.con", 3, 9, "null", nullptr, nullptr, nullptr, false,
     "hru.con line 3: weather station null not found; station 1 is used"},
    // plant.ini line 6 is the one plant of community pasture.
    {"plant misspelt in plant.ini", "examples/basic", "plant.ini", 6, 1, "pasture_gras", nullptr, nullptr, nullptr,
     true,
     "plant.ini line 6: plant 1 of plant community pasture names plant \"pasture_gras\", but the plant database "
     "\"plants.plt\" does not hold it"},
    {"plant community misspelt in landuse.lum", "examples/basic", "landuse.lum", 4, 3, "pastur", nullptr, nullptr,
     nullptr, true,
     "landuse.lum line 4: land use past_lum names plant community \"pastur\", but the plant community database "
     "\"plant.ini\" does not hold it"},
    {"curve number table misspelt in landuse.lum", "examples/basic", "landuse.lum", 3, 5, "rc_strow", nullptr,
     nullptr, nullptr, true,
     "landuse.lum line 3: land use agrl_lum names curve number table \"rc_strow\", but the curve number table "
     "database \"cntable.lum\" does not hold it"},
    {"soil nutrient record misspelt in soil_plant.ini", "examples/basic", "soil_plant.ini", 4, 3, "pastur_nut",
     nullptr, nullptr, nullptr, true,
     "soil_plant.ini line 4: soil-plant set past_start names soil nutrient \"pastur_nut\", but the soil nutrient "
     "database \"nutrients.sol\" does not hold it"},
    {"delivery ratio set misspelt in delratio.del", "examples/basic", "delratio.del", 3, 2, "wetlnd_om", nullptr,
     nullptr, nullptr, true,
     "delratio.del line 3: delivery-ratio record wetland names delivery ratio set \"wetlnd_om\", but the delivery "
     "ratio set database \"dr_om.del\" does not hold it"},
    {"routing-unit element naming a delivery ratio delratio.del lacks", "examples/basic", "rout_unit.ele", 3, 6,
     "wetlnd", nullptr, nullptr, nullptr, true,
     "rout_unit.ele line 3: element north_inlet names delivery ratio \"wetlnd\", but the delivery ratio database "
     "\"delratio.del\" does not hold it"},
    {"chandeg channel naming a record channel-lte.cha lacks", "examples/basic", "chandeg.con", 3, 8, "7", nullptr,
     nullptr, nullptr, true,
     "chandeg.con line 3 (channel cha_head) names channel record 7, which no line of channel-lte.cha gives (its "
     "records run to 3)"},
    {"hydrology-sediment record misspelt in channel-lte.cha", "examples/basic", "channel-lte.cha", 3, 4, "hs_hed",
     nullptr, nullptr, nullptr, true,
     "channel-lte.cha line 3: channel record cha_head names channel hydrology-sediment \"hs_hed\", but the channel "
     "hydrology-sediment database \"hyd-sed-lte.cha\" does not hold it"},
    {"reservoir hydrology misspelt in reservoir.res", "examples/basic", "reservoir.res", 3, 4, "hyd_pnd", nullptr,
     nullptr, nullptr, true,
     "reservoir.res line 3: reservoir record north_pond names reservoir hydrology \"hyd_pnd\", but the reservoir "
     "hydrology database \"hydrology.res\" does not hold it"},
    {"weather generator misspelt in weather-sta.cli", "examples/basic", "weather-sta.cli", 4, 2, "basic_wgm",
     nullptr, nullptr, nullptr, true,
     "weather-sta.cli line 4: station sta_measured names weather generator \"basic_wgm\", but the weather "
     "generator database \"weather-wgn.cli\" does not hold it"},
    // ---- A word that is none of its choices: every keyword with a fixed set of words ----
    // soils.sol line 3 is the soil line of silt_loam_3ly; its third value the hydrologic group.
    {"hydrologic group misspelt in soils.sol", "examples/basic", "soils.sol", 3, 3, "Bx", nullptr, nullptr, nullptr,
     true,
     "soils.sol line 3: soil silt_loam_3ly gives hydgrp \"Bx\", which is none of \"A\", \"B\", \"C\" and \"D\""},
    {"hydrologic group in lower case", "examples/basic", "soils.sol", 3, 3, "b", nullptr, nullptr, nullptr, true,
     "soils.sol line 3: soil silt_loam_3ly gives hydgrp \"b\", which is none of \"A\", \"B\", \"C\" and \"D\" "
     "(letter case counts: write \"B\")"},
    // management.sch line 4 is operation 1 of schedule fert_2yr, line 17 operation 2 of rice_paddy.
    {"operation code misspelt in management.sch", "examples/basic", "management.sch", 4, 1, "fret", nullptr, nullptr,
     nullptr, true,
     "management.sch line 4: operation 1 of schedule fert_2yr gives op_code \"fret\", which is none of \"plnt\", "
     "\"mons\", \"harv\""},
    {"ponded irrigation source misspelt in management.sch", "examples/basic", "management.sch", 17, 6, "unlimt",
     nullptr, nullptr, nullptr, true,
     "management.sch line 17: operation 2 of schedule rice_paddy (irrp) gives the water source \"unlimt\", which is "
     "none of \"unlim\", \"null\", \"cha\", \"vkc\", \"res\" and \"aqu\""},
    {"harvest type misspelt in harv.ops", "examples/basic", "harv.ops", 3, 2, "grian", nullptr, nullptr, nullptr, true,
     "harv.ops line 3: harvest operation grain_harvest gives harv_type \"grian\", which is none of \"biomass\", "
     "\"grain\", \"residue\", \"tree\", \"tuber\", \"peanuts\", \"stripper\" and \"picker\""},
    {"plant class misspelt in plants.plt", "examples/basic", "plants.plt", 3, 2, "warm_anual", nullptr, nullptr,
     nullptr, true,
     "plants.plt line 3: plant corn gives plant_class \"warm_anual\", which is none of \"warm_annual\", "
     "\"cold_annual\", \"perennial\", \"warm_annual_tuber\" and \"cold_annual_tuber\""},
    {"growth trigger misspelt in plants.plt", "examples/basic", "plants.plt", 3, 3, "temp_gr", nullptr, nullptr,
     nullptr, true,
     "plants.plt line 3: plant corn gives growth_trigger \"temp_gr\", which is none of \"temp_gro\" and "
     "\"moisture_gro\""},
    // lum.dtl: line 7 is condition 1 of irr_dry_soil, line 12 its action.
    {"condition variable misspelt in lum.dtl", "examples/basic", "lum.dtl", 7, 1, "soil_watr", nullptr, nullptr,
     nullptr, true,
     "lum.dtl line 7: decision table irr_dry_soil, condition 1 gives var \"soil_watr\", which is none of \"w_stress\""},
    {"soil water base misspelt in lum.dtl", "examples/basic", "lum.dtl", 7, 4, "fcc", nullptr, nullptr, nullptr, true,
     "lum.dtl line 7: decision table irr_dry_soil, condition 1 (soil_water) gives limit_var \"fcc\", which is none "
     "of \"wp\", \"fc\" and \"ul\""},
    {"alternative entry misspelt in lum.dtl", "examples/basic", "lum.dtl", 8, 7, "=>", nullptr, nullptr, nullptr,
     true,
     "lum.dtl line 8: decision table irr_dry_soil, condition 2 gives the entry of alternative 1 \"=>\", which is none "
     "of \"-\", \"<\", \">\", \"<=\", \">=\", \"=\", \"/=\" and \"/\""},
    {"action type misspelt in lum.dtl", "examples/basic", "lum.dtl", 12, 1, "irr_demnd", nullptr, nullptr, nullptr,
     true,
     "lum.dtl line 12: decision table irr_dry_soil, action 1 gives act_type \"irr_demnd\", which is none of "
     "\"manure_demand\", \"irr_demand\""},
    // y/n flags take either letter case, as "null" does.
    {"outcome flag in capitals in lum.dtl", "examples/basic", "lum.dtl", 12, 9, "Y", nullptr, nullptr, nullptr, false,
     ""},
    // Any outcome but "y" leaves the action not carried out: "x" reads as "n", with a counted note.
    {"outcome flag misspelt in lum.dtl", "examples/basic", "lum.dtl", 12, 9, "x", nullptr, nullptr, nullptr, false,
     "lum.dtl line 12: decision table irr_dry_soil, action 1 gives the outcome of alternative 1 \"x\", which is "
     "neither \"y\" nor \"n\", so it selects \"n\": the action is not carried out for it"},
    // res_rel.dtl line 8 is the one action of pond_rel.
    {"release option misspelt in res_rel.dtl", "examples/basic", "res_rel.dtl", 8, 5, "dayz", nullptr, nullptr,
     nullptr, true,
     "res_rel.dtl line 8: decision table pond_rel, action 1 (release) gives option \"dayz\", which is none of "
     "\"rate\", \"rate_pct\""},
    {"release target misspelt in res_rel.dtl", "examples/basic", "res_rel.dtl", 8, 8, "pvl", nullptr, nullptr,
     nullptr, true,
     "res_rel.dtl line 8: decision table pond_rel, action 1 (release), option days gives target_name \"pvl\", which "
     "is none of \"null\", \"pvol\" and \"evol\""},
    {"release action type misspelt in res_rel.dtl", "examples/basic", "res_rel.dtl", 8, 1, "relase", nullptr,
     nullptr, nullptr, true,
     "res_rel.dtl line 8: decision table pond_rel, action 1 gives act_type \"relase\", which is none of "
     "\"release\""},
    // water_allocation.wro line 8 is demand 1 of farm_irr, line 6 its source 1.
    {"demand type misspelt in water_allocation.wro", "examples/basic", "water_allocation.wro", 8, 2, "hur", nullptr,
     nullptr, nullptr, true,
     "water_allocation.wro line 8: demand 1 of farm_irr gives typ \"hur\", which is none of \"hru\", \"muni\" and "
     "\"divert\""},
    {"source type misspelt in water_allocation.wro", "examples/basic", "water_allocation.wro", 6, 2, "aq", nullptr,
     nullptr, nullptr, true,
     "water_allocation.wro line 6: source 1 of farm_irr gives typ \"aq\", which is none of \"cha\", \"res\", "
     "\"aqu\", \"div\" and \"unl\""},
    {"return treatment misspelt in water_allocation.wro", "examples/basic", "water_allocation.wro", 8, 7, "oot",
     nullptr, nullptr, nullptr, true,
     "water_allocation.wro line 8: demand 1 of farm_irr gives treat_typ \"oot\", which is none of \"out\", "
     "\"treat\", \"recall\" and \"null\""},
    // constituents.cs line 11: the other constituents, taken by position.
    {"other constituent misspelt in constituents.cs", "examples/basic", "constituents.cs", 11, 3, "bron", nullptr,
     nullptr, nullptr, true,
     "constituents.cs: other constituent 3 is bron; the other-constituent processes need them in the order seo4 seo3 "
     "boron"},
    // landuse.lum line 3 is agrl_lum: its eighth value the urban runoff method.
    {"urban runoff method misspelt in landuse.lum", "examples/basic", "landuse.lum", 3, 8, "nul", nullptr, nullptr,
     nullptr, true,
     "landuse.lum line 3: land use agrl_lum gives urb_ro \"nul\", which is none of \"buildup_washoff\", "
     "\"qern_reg\" and \"null\""},
    // plant.ini line 4 is the one plant of community corn_field: its second value the growing flag.
    // A growing flag whose first letter is neither "y" nor "n" is "any other letter": not growing.
    {"growing flag misspelt in plant.ini", "examples/basic", "plant.ini", 4, 2, "x", nullptr, nullptr, nullptr,
     false,
     "plant.ini line 4: plant 1 of plant community corn_field gives the growing flag \"x\", which is neither \"y\" "
     "nor \"n\", so it selects a plant that is not growing at the start"},
    // calibration.cal line 4 is the change of cn2, cal_parms.cal line 4 the definition of cn2.
    {"change type misspelt in calibration.cal", "examples/basic", "calibration.cal", 4, 2, "pctchx", nullptr, nullptr,
     nullptr, true,
     "calibration.cal line 4: change 1 (cn2) gives chg_typ \"pctchx\", which is none of \"absval\", \"abschg\", "
     "\"pctchg\" and \"relchg\""},
    {"object kind misspelt in cal_parms.cal", "examples/basic", "cal_parms.cal", 4, 2, "hur", nullptr, nullptr,
     nullptr, true, "cal_parms.cal line 4: parameter cn2 gives obj_typ \"hur\", which is none of \"hru\", \"plt\""},
    // lum.dtl line 12, the action of irr_dry_soil, made a curve-number change of a misspelt type.
    {"curve-number change type misspelt in lum.dtl", "examples/basic", "lum.dtl", 0, 0, nullptr,
     "irr_demand     hru            0  irr_crop  sprinkler", "cn_update      hru            0  irr_crop  pctchx",
     nullptr, true,
     "lum.dtl line 12: decision table irr_dry_soil, action 1 (cn_update) gives option \"pctchx\", which is none of "
     "\"absval\", \"abschg\", \"pctchg\" and \"relchg\""},
    // manure_allo.mnu line 8 is demand 1 of feedlot_manure.
    {"demand type misspelt in manure_allo.mnu", "examples/watershed", "manure_allo.mnu", 8, 2, "hur", nullptr,
     nullptr, nullptr, true,
     "manure_allo.mnu line 8: demand 1 of feedlot_manure gives ob_typ \"hur\", which is none of \"hru\"; only an "
     "HRU demand receives manure, through its decision table"},
    {"grid type misspelt in gwflow.input", "examples/gwflow", "gwflow.input", 3, 1, "structurd", nullptr, nullptr,
     nullptr, true,
     "gwflow.input line 3: the grid gives grid_type \"structurd\", which is none of \"structured\" and "
     "\"unstructured\""},
    // ---- "null" in any case, values after a record, counts of a range, decimal commas ----
    {"NULL and Null in hru-data.hru", "examples/basic", "hru-data.hru", 0, 0, nullptr,
     "past_start  null  null  field_small", "past_start  NULL  Null  field_small", nullptr, false, ""},
    // aquifer.aqu line 3 with one value after its last field: no field takes it.
    {"value after the last field of aquifer.aqu", "examples/basic", "aquifer.aqu", 0, 0, nullptr, "3.0        5.0\n",
     "3.0        5.0  7.5\n", nullptr, false, ""},
    // Unit shallow names aquifers 1 to 3 by the two values "1 -3"; elem_tot 3 counts the elements.
    {"aquifer unit counting the elements of its range", "examples/watershed", "aqu_catunit.def", 4, 4, "3", nullptr,
     nullptr, nullptr, true,
     "aqu_catunit.def line 4: unit shallow gives elem_tot 3, but its line holds 2 element values (1 -3; a negative "
     "value closes a range): elem_tot counts the values written, not the elements a range names (write 2)"},
    // ---- Areas that add up ----
    // HRU 1 at 150.0 ha: 150 + 100 + 90 + 60 = 400 ha against 370.0 ha; the printed digits explain
    // 4 x 0.05 + 0.05 = 0.25 ha.
    {"HRU area changed in hru.con alone", "examples/basic", "hru.con", 3, 4, "150.0", nullptr, nullptr, nullptr,
     false,
     "hru.con: the 4 land objects hold 400 ha, but object.cnt line 3 gives a landscape area of 370 ha: they differ "
     "by 30 ha, more than the 0.25 ha their printed digits explain"},
    // ---- Calibration words, schedule plants, files file.cio names, late series, shares, values ----
    // calibration.cal: line 4 is the change of cn2, line 6 the condition of the change of esco.
    {"calibration parameter misspelt", "examples/basic", "calibration.cal", 4, 1, "cn3", nullptr, nullptr, nullptr,
     true,
     "calibration.cal line 4: change 1 names calibration parameter \"cn3\", but the calibration parameter database "
     "\"cal_parms.cal\" does not hold it"},
    {"calibration parameter misspelt in its definition", "examples/basic", "cal_parms.cal", 4, 1, "cn3", nullptr,
     nullptr, nullptr, true,
     "calibration.cal line 4: change 1 names calibration parameter \"cn2\", but the calibration parameter database "
     "\"cal_parms.cal\" does not hold it"},
    {"calibration condition variable misspelt", "examples/basic", "calibration.cal", 6, 1, "landuze", nullptr, nullptr,
     nullptr, true,
     "calibration.cal line 6: condition 1 of change 2 (esco) gives the variable \"landuze\", which is none of "
     "\"hsg\", \"texture\", \"plant\", \"landuse\", \"region\", \"region_lte\" and \"res_typ\"; the condition "
     "would hold for every object"},
    {"calibration condition land use misspelt", "examples/basic", "calibration.cal", 6, 4, "agrl_lun", nullptr,
     nullptr, nullptr, true,
     "calibration.cal line 6: condition 1 of change 2 (esco) names land use \"agrl_lun\", but the land use database "
     "\"landuse.lum\" does not hold it"},
    // management.sch line 11: the planting of corn_rot, which HRU 1 (community corn_field) follows.
    {"schedule planting a plant its HRUs' community lacks", "examples/basic", "management.sch", 11, 5, "rice",
     nullptr, nullptr, nullptr, true,
     "management.sch line 11: operation 3 (plnt) of schedule corn_rot names plant \"rice\", but plant community "
     "corn_field of HRU 1 (hru_upland_w, land use agrl_lum), which follows the schedule, does not hold it; the plnt "
     "would do nothing (add the plant to the community in plant.ini)"},
    // file.cio lines: 7 reservoirs, 15 water allocation, 19 parameter databases, 22 calibration.
    {"water allocation deleted", "examples/basic", "water_allocation.wro", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true,
     "file.cio line 15: the water allocation file \"water_allocation.wro\" is missing; a file that file.cio names "
     "must be there (name it \"null\" for none)",
     true},
    {"water allocation named null", "examples/basic", "file.cio", 0, 0, nullptr, "water_allocation.wro", "null",
     nullptr, false, ""},
    {"pathogens deleted", "examples/basic", "pathogens.pth", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 19: the pathogen database \"pathogens.pth\" is missing", true},
    {"calibration parameters deleted", "examples/basic", "cal_parms.cal", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true,
     "calibration.cal line 4: change 1 names calibration parameter \"cn2\", but the calibration parameter database "
     "\"cal_parms.cal\" is missing",
     true},
    {"calibration changes deleted", "examples/basic", "calibration.cal", 0, 0, nullptr, nullptr, nullptr, nullptr,
     true, "file.cio line 22: the calibration change file \"calibration.cal\" is missing", true},
    {"curve number tables deleted", "examples/basic", "cntable.lum", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "landuse.lum line 3: land use agrl_lum names curve number table \"rc_strow_g\", but the curve number table "
     "database \"cntable.lum\" is missing",
     true},
    {"reservoir sediment deleted", "examples/basic", "sediment.res", 0, 0, nullptr, nullptr, nullptr, nullptr, true,
     "file.cio line 7: the reservoir sediment database \"sediment.res\" is missing", true},
    // parameters.bsn: the 14th value (psp, 0.400) deleted moves the 30 after it up a field.
    {"parameters.bsn without a value in the middle", "examples/basic", "parameters.bsn", 0, 0, nullptr,
     "175.000 0.400", "175.000", nullptr, false,
     "parameters.bsn line 3: the file ends after 43 of the 44 values of its record of basin parameters; the last "
     "field, rand_cycle_factor, keeps its default; the record holds 43 values, fewer than the 44 its heading (line 2) "
     "names: a value missing in the middle moves every later value into the field before its own"},
    // sta_measured.tmp line 5 is day 2 of 2023.
    {"maximum temperature below the minimum", "examples/basic", "sta_measured.tmp", 0, 0, nullptr,
     "2023    2     -5.0    -13.7", "2023    2     -13.7    -5.0", nullptr, false,
     "sta_measured.tmp line 5: day 2 of 2023 has a maximum temperature of -13.7 below its minimum of -5; the day is "
     "taken as given"},
    // With transport on, its closing output comes first; the stop still names the step and the file.
    {"KARSTEL step that does not converge under transport", "examples/coupled_streams", "pcg.txt", 0, 0, nullptr,
     "100 50 1\n1.0E-5 1.0E-3", "1 1 1\n1.0E-30 1.0E-30", nullptr, true,
     "KARSTEL time step 1 of stress period 1 on day 1 of 2023 (1/1/2023) did not meet the convergence criteria of the "
     "solver settings in \"pcg.txt\"; the run stops (see \"karstel.lst\")"},
    {"object.prt naming a cha channel of a project of vk channels", "examples/basic", "object.prt", 0, 0, nullptr,
     "vkc      3", "cha      3", nullptr, true,
     "object.prt line 4: object cha 3 is outside 1 to 0 (object.cnt); the project's channels are vkc channels (3 in "
     "object.cnt): write vkc"},
    // ---- Names that name nothing, the rest of them; element types of fixed choices ----
    // rout_unit.rtu line 3 is unit 1: its fifth value the topography, its sixth the field.
    {"routing-unit topography misspelt", "examples/basic", "rout_unit.rtu", 3, 5, "topo_gentl", nullptr, nullptr,
     nullptr, true,
     "rout_unit.rtu line 3: routing unit 1 (ru_north) names topography \"topo_gentl\", but the topography database "
     "\"topography.hyd\" does not hold it"},
    {"routing-unit field misspelt", "examples/basic", "rout_unit.rtu", 3, 6, "field_smal", nullptr, nullptr, nullptr,
     true,
     "rout_unit.rtu line 3: routing unit 1 (ru_north) names field \"field_smal\", but the field database "
     "\"field.fld\" does not hold it"},
    // watershed chandeg.con line 4 is cha_east, whose RULE (value 12) is the flow-control table east_bypass.
    {"flow-control rule misspelt in chandeg.con", "examples/watershed", "chandeg.con", 4, 12, "east_bypas", nullptr,
     nullptr, nullptr, true,
     "chandeg.con line 4: chandeg object cha_east names flow-control table \"east_bypas\", but the flow-control "
     "table database \"flo_con.dtl\" does not hold it"},
    {"flow-control rule 0 in chandeg.con", "examples/watershed", "chandeg.con", 4, 12, "0", nullptr, nullptr, nullptr,
     false, ""},
    {"grazing manure misspelt in graze.ops", "examples/watershed", "graze.ops", 3, 2, "beef_manur", nullptr, nullptr,
     nullptr, true,
     "graze.ops line 3: grazing operation cattle_rotational names fertilizer \"beef_manur\", but the fertilizer "
     "database \"fertilizer.frt\" does not hold it"},
    {"source manure misspelt in manure_allo.mnu", "examples/watershed", "manure_allo.mnu", 6, 3, "beef_manur",
     nullptr, nullptr, nullptr, true,
     "manure_allo.mnu line 6: source 1 of feedlot_manure names fertilizer \"beef_manur\", but the fertilizer "
     "database \"fertilizer.frt\" does not hold it"},
    // management.sch line 11: the planting of corn_rot, whose second value names a transplant record.
    {"schedule planting naming a transplant without transplant.plt", "examples/basic", "management.sch", 11, 6,
     "corn_tp", nullptr, nullptr, nullptr, true,
     "management.sch line 11: operation 3 (plnt) of schedule corn_rot names transplant \"corn_tp\", but the "
     "transplant database \"transplant.plt\" is missing"},
    // watershed lum.dtl line 25: the plant action of plant_harv_corn, whose fp names a transplant record.
    {"decision-table planting naming a transplant without transplant.plt", "examples/watershed", "lum.dtl", 25, 8,
     "corn_tp", nullptr, nullptr, nullptr, true,
     "lum.dtl line 25: action 1 (plant) of decision table plant_harv_corn names transplant \"corn_tp\", but the "
     "transplant database \"transplant.plt\" is missing"},
    // chan-surf.lin line 4: the flood plain of channel 3, its one surface object an HRU.
    {"flood-plain object type misspelt in chan-surf.lin", "examples/basic", "chan-surf.lin", 4, 4, "hur", nullptr,
     nullptr, nullptr, true,
     "chan-surf.lin line 4: surface object 1 of channel 3 (lower_plain) gives obtyp \"hur\", which is none of "
     "\"hru\" and \"ru\""},
    {"flood-plain object type longer than a type in chan-surf.lin", "examples/basic", "chan-surf.lin", 4, 4,
     "hru_lte", nullptr, nullptr, nullptr, true,
     "chan-surf.lin line 4: surface object 1 of channel 3 (lower_plain) gives obtyp \"hru_lte\", which is none of "
     "\"hru\" and \"ru\""},
    {"landscape element type misspelt in ls_unit.ele", "examples/basic", "ls_unit.ele", 3, 3, "hrus", nullptr,
     nullptr, nullptr, true,
     "ls_unit.ele line 3: element 1 (hru_upland_w) gives obj_typ \"hrus\", which is none of \"hru\" and \"hlt\""},
    {"aquifer element type misspelt in aqu_catunit.ele", "examples/basic", "aqu_catunit.ele", 3, 3, "aq", nullptr,
     nullptr, nullptr, true, "aqu_catunit.ele line 3: element 1 (aqu_main) gives obj_typ \"aq\", which is none of "
     "\"aqu\""},
};

TEST(HonestFailure, EachMistakeStopsNamingFileAndLineOrIsReported) {
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(std::string(m.what) + " (" + m.project + ", " + m.file + ")");
    e2e::ProjectRun p(m.project);
    std::string text = p.file(m.file);
    if (m.value != nullptr) text = e2e::with_token(text, m.line, m.token, m.value);
    if (m.from != nullptr) {
      const auto at = text.find(m.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, std::string(m.from).size(), m.to);
    }
    if (m.prefix != nullptr) text = m.prefix + text;
    if (m.suffix != nullptr) text += m.suffix;
    if (m.line < 0) {
      const auto lines = test_support::lines_of(text);
      text.clear();
      for (int k = 0; k < -m.line; ++k) text += lines.at(static_cast<std::size_t>(k)) + "\n";
    }
    p.write_file(m.file, text);
    if (m.removed) p.remove_file(m.file);
    std::set<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(p.dir())) inputs.insert(e.path().filename().string());
    const int status = p.run();
    EXPECT_EQ(status != 0, m.stops) << p.console();
    EXPECT_EQ(p.has_file("success.fin"), !m.stops);
    if (m.stops) {
      EXPECT_NE(p.console().find(m.message), std::string::npos) << p.console();
      ASSERT_TRUE(p.has_file("simulation.out"));
      EXPECT_NE(p.file("simulation.out").find(m.message), std::string::npos) << p.file("simulation.out");
    } else {
      if (*m.message != '\0') {
        EXPECT_NE(p.file("diagnostics.out").find(m.message), std::string::npos) << p.file("diagnostics.out");
      }
      for (const e2e::NonFiniteCount& f : e2e::non_finite_numbers(p, inputs))
        EXPECT_EQ(f.count, 0) << f.file << ": the first on " << f.first;
    }
  }
}

// Inputs that are there but empty: the stop names the empty file, not the one read before it.
TEST(HonestFailure, EmptyKarstelInputsStopNamingTheFile) {
  struct Case {
    const char* project;
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"examples/coupled", "karstel.nam", "KARSTEL stopped at \"karstel.nam\", which is empty:"},
      {"examples/coupled_units", "swr.txt",
       "COULD NOT READ FROM UNIT 21: THE FILE IS EMPTY (SWR INPUT ERROR IN FILE \"swr.txt\", LINE 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    e2e::ProjectRun p(c.project);
    p.write_file(c.file, "");
    EXPECT_NE(p.run(), 0) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    EXPECT_NE(p.file("simulation.out").find(c.message), std::string::npos) << p.file("simulation.out");
  }
}

// What the run tells on the console beside the table above: without "file.cio" the standard
// names are used, said in one line; lines that a reader passed over are counted at the end.
TEST(HonestFailure, ConsoleTellsTheStandardNamesAndThePassedOverLines) {
  {
    e2e::ProjectRun p("examples/basic");
    p.remove_file("file.cio");
    p.run();
    EXPECT_EQ(e2e::count_lines_starting(p.console(), " file.cio not found: the standard file names are used"), 1)
        << p.console();
  }
  {
    // Two reservoir-constituent rows that name no reservoir of "reservoir.res" are passed over.
    e2e::ProjectRun p("examples/basic");
    p.write_file("reservoir.res_cs", "title\nheader\nx  a  b  c  d\n9  a  b  c  d\n");
    EXPECT_EQ(p.run(), 0) << p.console();
    EXPECT_NE(p.console().find(" 2 input lines were passed over (see diagnostics.out)"), std::string::npos)
        << p.console();
  }
}

// print.prt switches are read without regard to case: an upper-case "Y" writes its table as "y"
// does. Line 12 of the basic example's print.prt is basin_nb, whose monthly switch is "n".
TEST(HonestFailure, UpperCasePrintSwitchWritesItsTable) {
  e2e::ProjectRun p("examples/basic");
  ASSERT_EQ(test_support::lines_of(p.file("print.prt")).at(11).rfind("basin_nb", 0), 0u);
  p.write_file("print.prt", e2e::with_token(p.file("print.prt"), 12, 3, "Y"));
  ASSERT_EQ(p.run(), 0) << p.console();
  EXPECT_TRUE(p.has_file("basin_nb_mon.txt"));
}

// Inputs that once kept a run going without end or filled its memory until it aborted end at
// once, within a bound of processor time, with a message naming the file and the line.
TEST(HonestFailure, InputsThatHungOrExhaustedTheMemoryStopAtOnce) {
  struct Case {
    const char* what;
    const char* project;
    std::function<void(const e2e::ProjectRun&)> change;
    const char* message;
  };
  const Case cases[] = {
      // A directly connected impervious fraction of 1e20: above about 1.7e10 mm a pass of the soil
      // water routing no longer lowered the water left to route.
      {"directly connected fraction 1e20", "examples/watershed",
       [](const e2e::ProjectRun& p) { p.write_file("urban.urb", e2e::with_token(p.file("urban.urb"), 3, 3, "1e20")); },
       "urban.urb line 3: dcimp_frac 1.000000E+20 is outside its allowed range 0 to 1"},
      // A soils file that is an endless stream without a line end: a device is no input file.
      {"soils file without line ends", "examples/basic",
       [](const e2e::ProjectRun& p) {
         p.remove_file("soils.sol");
         std::filesystem::create_symlink("/dev/zero", p.dir() / "soils.sol");
       },
       "\"soils.sol\" is a character device, not a regular file; inputs are read from regular files only"},
      // Inputs that are not files: a connection file linked to an endless stream of random bytes,
      // a named pipe whose open would wait for a writer for ever, and a folder.
      {"connection file linked to /dev/urandom", "examples/basic",
       [](const e2e::ProjectRun& p) {
         p.remove_file("hru.con");
         std::filesystem::create_symlink("/dev/urandom", p.dir() / "hru.con");
       },
       "\"hru.con\" is a character device, not a regular file"},
      {"soils file that is a named pipe", "examples/basic",
       [](const e2e::ProjectRun& p) {
         p.remove_file("soils.sol");
         ASSERT_EQ(::mkfifo((p.dir() / "soils.sol").c_str(), 0644), 0);
       },
       "\"soils.sol\" is a named pipe, not a regular file"},
      {"aquifer file that is a folder", "examples/basic",
       [](const e2e::ProjectRun& p) {
         p.remove_file("aquifer.aqu");
         std::filesystem::create_directory(p.dir() / "aquifer.aqu");
       },
       "\"aquifer.aqu\" is a folder, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p(c.project);
    c.change(p);
    p.limit_cpu_seconds(60);
    EXPECT_EQ(p.run(), 1) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    EXPECT_NE(p.file("simulation.out").find(c.message), std::string::npos);
  }
}

// A project folder in which "simulation.out" cannot be created (a folder of that name stands
// there) stops before anything is run, saying so in words.
TEST(HonestFailure, RunLogThatCannotBeCreatedIsToldInWords) {
  e2e::ProjectRun p("examples/basic");
  std::filesystem::create_directory(p.dir() / "simulation.out");
  EXPECT_EQ(p.run(), 1);
  EXPECT_FALSE(p.has_file("success.fin"));
  EXPECT_NE(p.console().find("Cannot create \"simulation.out\" in the project folder "), std::string::npos)
      << p.console();
  EXPECT_EQ(p.console().find("unit 9003"), std::string::npos) << p.console();
}

// The days of a daily table (year, day of the year) from its rows "jday mon day yr ...".
std::set<std::pair<int, int>> days_of(const std::string& table) {
  static const std::regex row(R"(^ +([0-9]+) +[0-9]+ +[0-9]+ +([0-9]{4}) )");
  std::set<std::pair<int, int>> days;
  for (const std::string& line : test_support::lines_of(table)) {
    std::smatch m;
    if (std::regex_search(line, m, row)) days.insert({std::stoi(m[2]), std::stoi(m[1])});
  }
  return days;
}

// The day after (year, day of the year).
std::pair<int, int> day_after(std::pair<int, int> d) {
  const int yr = d.first;
  const int length = (yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0)) ? 366 : 365;
  return d.second < length ? std::make_pair(yr, d.second + 1) : std::make_pair(yr + 1, 1);
}

// (year, day of the year) of the text "day <jday> of <yr>" that follows `lead` in `text`.
std::pair<int, int> day_named_after(const std::string& text, const std::string& lead) {
  const auto at = text.find(lead);
  if (at == std::string::npos) return {0, 0};
  std::smatch m;
  const std::string rest = text.substr(at + lead.size());
  if (!std::regex_search(rest, m, std::regex("^day ([0-9]+) of ([0-9]+) "))) return {0, 0};
  return {std::stoi(m[2]), std::stoi(m[1])};
}

// The day the day-end check names is the day whose state stopped being numbers: the stop flushes
// that day's outputs, so the gwflow daily balance ends on the day named, which holds a value that
// is not a number, and the day before it holds numbers only. The date in brackets is that day's.
TEST(HonestFailure, DayEndCheckNamesTheLastDayOfItsDailyTable) {
  e2e::ProjectRun p("examples/gwflow");
  p.write_file("gwflow.input", e2e::with_token(p.file("gwflow.input"), 192, 10, "4294967296"));
  EXPECT_EQ(p.run(), 1);
  EXPECT_FALSE(p.has_file("success.fin"));
  std::smatch m;
  const std::string console = p.console();
  ASSERT_TRUE(std::regex_search(console, m, std::regex(R"(At the end of day ([0-9]+) of ([0-9]+) \(([0-9]+)/([0-9]+)/([0-9]+)\) )")))
      << console;
  const int jday = std::stoi(m[1]), yr = std::stoi(m[2]), mon = std::stoi(m[3]), day = std::stoi(m[4]);
  EXPECT_EQ(std::stoi(m[5]), yr);
  // The month and day of the day of the year.
  const bool leap = yr % 4 == 0 && (yr % 100 != 0 || yr % 400 == 0);
  const int month_days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int before = 0;
  for (int k = 1; k < mon; ++k) before += month_days[k - 1];
  EXPECT_EQ(before + day, jday);
  // Rows "yr jday ..." of the daily balance.
  std::vector<std::pair<std::pair<int, int>, std::string>> rows;
  for (const std::string& line : test_support::lines_of(p.file("gwflow_balance_gw_day"))) {
    std::smatch r;
    if (std::regex_search(line, r, std::regex(R"(^ +([0-9]{4}) +([0-9]+) )")))
      rows.push_back({{std::stoi(r[1]), std::stoi(r[2])}, line});
  }
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.back().first, std::make_pair(yr, jday));
  EXPECT_NE(rows.back().second.find("NaN"), std::string::npos) << rows.back().second;
  const std::string& day_before = rows[rows.size() - 2].second;
  EXPECT_EQ(day_before.find("NaN"), std::string::npos) << day_before;
  EXPECT_EQ(day_before.find("Inf"), std::string::npos) << day_before;
}

namespace {

// Starts plov in `dir` with its console (standard output and error) on the write end of the
// pipe `out`; the caller keeps the read end. Returns the run's process id (negative on failure).
pid_t honest_start_on_pipe(const std::filesystem::path& dir, int out[2]) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[1]);
    char* const argv[] = {const_cast<char*>(PLOV_BINARY), nullptr};
    ::execv(PLOV_BINARY, argv);
    ::_exit(127);
  }
  ::close(out[1]);
  return pid;
}

// Waits until the run is held in a write to its full console pipe (the kernel names the wait of
// the process) with more than `least` bytes waiting in it; false when the run ended first.
bool honest_held_in_write(pid_t pid, int read_end, int least, int& wstatus) {
  const std::string wait_channel = "/proc/" + std::to_string(pid) + "/wchan";
  for (;;) {
    if (::waitpid(pid, &wstatus, WNOHANG) == pid) return false;
    int held = 0;
    if (::ioctl(read_end, FIONREAD, &held) != 0) held = 0;
    if (held > least && test_support::read_file(wait_channel).find("pipe_write") != std::string::npos) return true;
    ::usleep(1000);
  }
}

// Reads the run's console to its end, closes the pipe and waits for the run to end.
std::string honest_console_to_end(pid_t pid, int read_end, int& wstatus) {
  std::string console;
  char buf[4096];
  for (ssize_t n; (n = ::read(read_end, buf, sizeof buf)) != 0;) {
    if (n > 0) console.append(buf, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(read_end);
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return console;
}

}  // namespace

// A run asked to stop (SIGTERM) while its day loop writes its progress: its console is a pipe
// that is not read, so the run waits in a write at the start of a day once the pipe is full; the
// signal comes then and the pipe is emptied, at once or after a hold longer than the grace that
// a day has after the signal. Ten years of the basic example (its console takes about 70 bytes a
// day) fill the 64 KiB pipe within the third year, so the first year's table line is written and
// the last year's is not. Emptied at once, the run ends at the end of that day, and the message
// names it: its line is in the daily water balance table, the next day's is not. Held, the run
// ends inside the day, and names the day before as the last one simulated: its line is in the
// table, the interrupted day's is not.
TEST(HonestFailure, TerminatedRunEndsAtTheDaysEndOrInsideALongDayAndKeepsItsOutputs) {
  struct Case {
    const char* what;
    unsigned hold_ms;      // time the pipe stays full after the signal
    const char* says;      // the message up to the day it names first
    const char* finished;  // the text in front of the last day simulated and written
  };
  const Case cases[] = {
      {"emptied at once", 0, "The run was interrupted by SIGTERM at the end of ",
       "The run was interrupted by SIGTERM at the end of "},
      {"held beyond the grace", 3000, "The run was interrupted by SIGTERM during ",
       "the outputs hold what was simulated up to the end of "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p("examples/basic");
    p.replace("time.sim", "        1       2023         0      2024", "        1       2023         0      2032");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const int capacity = ::fcntl(out[0], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const pid_t pid = honest_start_on_pipe(p.dir(), out);
    ASSERT_GE(pid, 0);
    int wstatus = 0;
    ASSERT_TRUE(honest_held_in_write(pid, out[0], capacity / 2, wstatus))
        << "the run ended before its console filled the pipe";
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    if (c.hold_ms > 0) ::usleep(c.hold_ms * 1000);
    const std::string console = honest_console_to_end(pid, out[0], wstatus);
    ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM);
    EXPECT_FALSE(p.has_file("success.fin"));
    const std::string tail = console.substr(console.size() > 2000 ? console.size() - 2000 : 0);
    EXPECT_NE(console.find(c.says), std::string::npos) << tail;
    EXPECT_EQ(console.find("Execution successfully completed"), std::string::npos);
    const std::string log = p.file("simulation.out");
    EXPECT_NE(log.find(c.says), std::string::npos);
    // The day named as the last one simulated has its line in the daily table, the next has not.
    const std::pair<int, int> last = day_named_after(console, c.finished);
    ASSERT_NE(last.first, 0) << tail;
    const auto days = days_of(p.file("basin_wb_day.txt"));
    EXPECT_TRUE(days.count(last)) << last.first << " day " << last.second;
    EXPECT_FALSE(days.count(day_after(last))) << last.first << " day " << last.second;
    if (c.hold_ms > 0) {
      EXPECT_EQ(day_named_after(console, c.says), day_after(last)) << tail;
    }
    // The yearly table holds the years finished before the stop, flushed: 2023, not 2032.
    const std::string years = p.file("basin_wb_yr.txt");
    EXPECT_NE(years.find("  2023       1       1  basic_example"), std::string::npos) << years;
    EXPECT_EQ(years.find("  2032       1       1  basic_example"), std::string::npos) << years;
  }
}

// A run asked to stop (SIGTERM) while it reads its inputs ends at once, before any day, naming
// what it read last. Its console pipe is filled but for 500 bytes before it starts, so that it
// waits in a console write among the lines of the climate reading (the set-up writes about 700
// bytes before the first day); the signal comes then and the pipe is emptied.
TEST(HonestFailure, TerminatedWhileTheInputsAreReadEndsAtOnce) {
  e2e::ProjectRun p("examples/basic");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const int capacity = ::fcntl(out[0], F_GETPIPE_SZ);
  ASSERT_GT(capacity, 1000);
  const std::string fill(static_cast<std::size_t>(capacity - 500), 'x');
  ASSERT_EQ(::write(out[1], fill.data(), fill.size()), static_cast<ssize_t>(fill.size()));
  const pid_t pid = honest_start_on_pipe(p.dir(), out);
  ASSERT_GE(pid, 0);
  int wstatus = 0;
  ASSERT_TRUE(honest_held_in_write(pid, out[0], 0, wstatus)) << "the run ended before its console filled the pipe";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  std::string console = honest_console_to_end(pid, out[0], wstatus);
  console.erase(0, fill.size());
  ASSERT_TRUE(WIFEXITED(wstatus)) << "ended by signal " << (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0);
  EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGTERM);
  EXPECT_FALSE(p.has_file("success.fin"));
  const std::string says = "The run was interrupted by SIGTERM while the inputs were read (at \"";
  EXPECT_NE(console.find(says), std::string::npos) << console;
  EXPECT_NE(console.find("; nothing was simulated"), std::string::npos) << console;
  EXPECT_NE(p.file("simulation.out").find(says), std::string::npos) << p.file("simulation.out");
  // No input after the one being read was taken in, and no day was begun.
  EXPECT_EQ(console.find("reading from wx station file"), std::string::npos) << console;
  EXPECT_EQ(console.find("Original Simulation"), std::string::npos) << console;
}

// Under a file-size limit (ulimit -f) a write beyond it fails as on a full disk: the run names
// the file, ends with status 1 (not killed by SIGXFSZ) at the end of that day and writes no
// "success.fin". The basic example's daily salt table of the HRUs grows to several MB; the
// console stays below the cap.
TEST(HonestFailure, FileSizeLimitIsAFailedWriteThatNamesTheFile) {
  e2e::ProjectRun p("examples/basic");
  p.limit_file_size(200 * 1024);
  EXPECT_EQ(p.run(), 1) << p.console();
  EXPECT_FALSE(p.has_file("success.fin"));
  EXPECT_NE(p.console().find(" Error writing file \"hru_salt_day.txt\" (unit 5021): File too large"),
            std::string::npos)
      << p.console();
  EXPECT_NE(p.console().find(": the output file \"hru_salt_day.txt\" (File too large) could no longer be written; "
                             "the run stops"),
            std::string::npos)
      << p.console();
  EXPECT_EQ(p.console().find("Execution successfully completed"), std::string::npos);
}

// Messages that give what is wrong where it is: an output that cannot be created gives the
// system's reason, an empty object.cnt is called empty.
TEST(HonestFailure, MessagesGiveTheReasonAndThePlace) {
  struct Case {
    const char* what;
    std::function<void(const e2e::ProjectRun&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"a folder where the yearly basin water balance goes",
       [](const e2e::ProjectRun& p) { std::filesystem::create_directory(p.dir() / "basin_wb_yr.txt"); },
       "output file basin_wb_yr.txt could not be created on unit 2052: Is a directory"},
      {"object.cnt empty", [](const e2e::ProjectRun& p) { p.write_file("object.cnt", ""); },
       "object.cnt is empty: expected a title, a header, then the project name, the landscape and total areas and "
       "the 19 object counts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProjectRun p("examples/basic");
    c.change(p);
    EXPECT_EQ(p.run(), 1) << p.console();
    EXPECT_FALSE(p.has_file("success.fin"));
    EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
    EXPECT_NE(p.file("simulation.out").find(c.message), std::string::npos);
  }
}

// A measured day that its series file passes over is generated, not read as 0 mm. The day's rain
// is prepared on the day before from the wet or dry state of the day before that: days 98 and 99
// of 2019 are made wet (5 mm), and April's chance of a wet day after a wet one is set to 1, so
// the generated day 100 is wet and gets at least the generator's 0.1 mm. The chance after a dry
// day stays below it (0.5): a generator record whose wet-after-wet chance is not above its
// wet-after-dry chance is taken as inconsistent and rebuilt from its wet-day count, which would
// leave the day dry. The day is named in diagnostics.out and the console counts the one day.
TEST(HonestFailure, MeasuredDayMissingFromItsSeriesIsGeneratedNotReadAsZero) {
  e2e::ProjectRun p("examples/watershed");
  p.replace("sta_measured.pcp", "2019   98     0.0\n2019   99     0.0\n2019  100     5.3\n",
            "2019   98     5.0\n2019   99     5.0\n");
  // April: line 7 of the generator file; fields 8 and 9 are the wet-day probabilities after a
  // dry day and after a wet one.
  std::string wgn = e2e::with_token(p.file("weather-wgn.cli"), 7, 8, "0.5");
  p.write_file("weather-wgn.cli", e2e::with_token(wgn, 7, 9, "1.0"));
  p.replace("print.prt", "hru_wb                n        y", "hru_wb                y        y");
  ASSERT_EQ(p.run(), 0) << p.console();
  EXPECT_NE(p.file("diagnostics.out").find("sta_measured.pcp: day 100 of 2019 is missing from the series; generated"),
            std::string::npos);
  EXPECT_NE(p.console().find(" 1 day of measured weather series was generated (see diagnostics.out)"),
            std::string::npos)
      << p.console();
  // HRU 1 (crop_n1) takes the measured station's weather.
  const std::string table = p.file("hru_wb_day.txt");
  const std::size_t precip = e2e::table_column(table, "precip");
  bool seen = false;
  for (const auto& row : e2e::table_rows(table)) {
    if (row.size() <= precip || row[0] != "100" || row[3] != "2019" || row[6] != "crop_n1") continue;
    seen = true;
    EXPECT_GE(e2e::table_number(row[precip]), 0.1) << "the missing day was read as no rain";
  }
  EXPECT_TRUE(seen) << "no line of crop_n1 on day 100 of 2019 in hru_wb_day.txt";
}

// ---- Names kept as given, series that begin after the run, notes counted on the console ----

// A soil name of 30 characters given alike in "hru-data.hru" and "soils.sol" names the same soil:
// the run completes with the tables of the project under its own name.
TEST(HonestFailure, SoilNameOfThirtyCharactersGivenAlikeInBothFilesRuns) {
  e2e::ProjectRun same("examples/basic");
  ASSERT_EQ(same.run(), 0) << same.console();
  e2e::ProjectRun p("examples/basic");
  const std::string name = "silt_loam_three_layers_upland1";
  ASSERT_EQ(name.size(), 30u);
  for (const char* f : {"soils.sol", "hru-data.hru"}) {
    std::string text = p.file(f);
    for (std::size_t at; (at = text.find("silt_loam_3ly")) != std::string::npos;)
      text.replace(at, std::string("silt_loam_3ly").size(), name);
    p.write_file(f, text);
  }
  ASSERT_EQ(p.run(), 0) << p.console();
  for (const char* table : {"basin_wb_yr.txt", "cha_lower_tot.txt"}) {
    SCOPED_TRACE(table);
    const auto a = e2e::table_rows(same.file(table)), b = e2e::table_rows(p.file(table));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.empty());
  }
}

// The basic example's recall series begin on day 1 of 2023. Started a year earlier, the run adds
// nothing from them in 2022 and, in 2023 and 2024, each day's flow of the daily series ps_wwtp
// is its line's, each day of a month of the monthly inlet_north its month's line's, and each day
// of the yearly ps_mill its year's line's; the days each covers are named in diagnostics.out.
TEST(HonestFailure, RecallSeriesBeginningAYearAfterTheRunAppliesOnTheDaysItCovers) {
  e2e::ProjectRun p("examples/basic");
  p.replace("time.sim", "        1       2023         0      2024", "        1       2022         0      2024");
  p.replace("print.prt", "recall                n        y", "recall                y        y");
  ASSERT_EQ(p.run(), 0) << p.console();
  // Series lines "jday mon day yr recall name flo ...": flow by (year, day of year), by (year,
  // month), by year.
  std::map<std::pair<int, int>, double> daily, monthly;
  std::map<int, double> yearly;
  for (const auto& w : e2e::table_rows(p.file("ps_wwtp.dat"))) daily[{std::stoi(w[3]), std::stoi(w[0])}] = std::stod(w[6]);
  for (const auto& w : e2e::table_rows(p.file("inlet_north.dat")))
    monthly[{std::stoi(w[3]), std::stoi(w[1])}] = std::stod(w[6]);
  for (const auto& w : e2e::table_rows(p.file("ps_mill.dat"))) yearly[std::stoi(w[3])] = std::stod(w[6]);
  ASSERT_EQ(daily.size(), 731u);
  ASSERT_EQ(monthly.size(), 24u);
  ASSERT_EQ(yearly.size(), 2u);
  const std::string table = p.file("recall_day.txt");
  const std::size_t flo = e2e::table_column(table, "flo");
  std::map<std::string, int> days_seen;
  for (const auto& w : e2e::table_rows(table)) {
    ASSERT_GT(w.size(), flo);
    const int jday = std::stoi(w[0]), mon = std::stoi(w[1]), yr = std::stoi(w[3]);
    const std::string& name = w[4];
    double want = 0.0;
    if (yr >= 2023) {
      if (name == "ps_wwtp") want = daily.at({yr, jday});
      else if (name == "inlet_north") want = monthly.at({yr, mon});
      else if (name == "ps_mill") want = yearly.at(yr);
    }
    EXPECT_NEAR(e2e::table_number(w[flo]), want, 1.0e-6 * want) << name << " day " << jday << " of " << yr;
    ++days_seen[name];
  }
  for (const char* name : {"ps_wwtp", "inlet_north", "ps_mill"}) EXPECT_EQ(days_seen[name], 365 + 365 + 366) << name;
  const std::string said = p.file("diagnostics.out");
  EXPECT_NE(said.find("ps_wwtp.dat: the series of recall ps_wwtp covers day 1 of 2023 to day 366 of 2024, not every "
                      "day of the run (day 1 of 2022 to the end of 2024); on the days it does not cover the recall "
                      "adds nothing"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("inlet_north.dat: the series of recall inlet_north covers month 1 of 2023 to month 12 of 2024"),
            std::string::npos)
      << said;
}

// Notes on inputs the run takes as given, and that change its results, are counted on the
// console: days whose maximum temperature lies below their minimum; the days of measured
// weather that were generated, each day once however many series it is generated in (the run
// started a year before the series, 2022 of 365 days, holds 365 such days beside the 2 days the
// precipitation series marks missing); landscape shares that no longer fit the HRU areas (HRU 1
// at 150 ha of 400: 0.375, against its share 0.32432).
TEST(HonestFailure, NotesThatChangeResultsAreCountedOnTheConsole) {
  {
    e2e::ProjectRun p("examples/basic");
    p.replace("sta_measured.tmp", "2023    2     -5.0    -13.7", "2023    2     -13.7    -5.0");
    p.replace("sta_measured.tmp", "2023    4     -2.5     -8.5", "2023    4     -8.5     -2.5");
    ASSERT_EQ(p.run(), 0) << p.console();
    EXPECT_NE(p.console().find(" sta_measured.tmp: 2 days have a maximum temperature below the minimum (see "
                               "diagnostics.out)"),
              std::string::npos)
        << p.console();
    EXPECT_EQ(e2e::count_lines_starting(p.file("diagnostics.out"), " sta_measured.tmp line "), 2);
  }
  {
    e2e::ProjectRun p("examples/basic");
    p.replace("time.sim", "        1       2023         0      2024", "        1       2022         0      2024");
    ASSERT_EQ(p.run(), 0) << p.console();
    EXPECT_NE(p.console().find(" 367 days of measured weather series were generated (see diagnostics.out)"),
              std::string::npos)
        << p.console();
  }
  {
    e2e::ProjectRun p("examples/basic");
    p.replace("hru.con", "hru_upland_w  501  120.0", "hru_upland_w  501  150.0");
    p.replace("object.cnt", "370.0      370.0", "400.0      400.0");
    ASSERT_EQ(p.run(), 0) << p.console();
    const std::string note = "ls_unit.ele: the basin shares of 4 elements are not their objects' shares of the "
                             "landscape area of object.cnt: element 1 (hru_upland_w) gives 0.32432 for 150 ha, which "
                             "is 0.375 of 400 ha";
    EXPECT_NE(p.console().find(note), std::string::npos) << p.console();
    EXPECT_NE(p.file("diagnostics.out").find(note), std::string::npos);
    EXPECT_NE(p.console().find("ls_unit.ele: the unit shares of 2 elements are not their objects' shares of the area "
                               "of their landscape unit of ls_unit.def (the areas of its elements): element 1 "
                               "(hru_upland_w) gives 0.54545 for 150 ha, which is 0.6 of 250 ha"),
              std::string::npos)
        << p.console();
  }
}

// Names that name nothing in inputs an example does not hold: each case adds them (a file that
// "file.cio" then names, or one read under its fixed name) and misspells one name; the run stops
// naming the file, the line, the name and the database searched. With the name spelt right the
// run completes.
TEST(HonestFailure, NamesNamingNothingInInputsAddedToAnExampleStop) {
  const std::string scen =
      "scen_lu.dtl: a land-use change\n1\nheader line\ntable heading\nto_past   1  1  1\n"
      "var obj obj_num lim_var lim_op lim_const alt1\nyear_cal  hru  0  null  -  2023.0  =\n"
      "act_typ obj obj_num name option const const2 fp outcome\nlu_change  hru  0  to_past  null  0.0  1.0  ";
  const std::string salt_sets = "salt_aqu.ini\nh1\nh2\nh3\naqu_salt 1 1 1 1 1 1 1 1 0 0 0 0 0\n";
  const std::string aqu_sets = "initial.aqu_cs\nname pest path hmet salt cs\naqu_start null null null ";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // written whole
    const char* wrong;  // the misspelt name, written where the right one stands in the last file
    const char* right;
    const char* message;
  };
  const Case cases[] = {
      {"scenario land use misspelt in scen_lu.dtl",
       {{"scen_lu.dtl", scen + "past_lum  y\n-----------\n"}},
       "past_lun", "past_lum",
       "scen_lu.dtl line 9: action 1 (lu_change) of decision table to_past names land use \"past_lun\", but the "
       "land use database \"landuse.lum\" does not hold it"},
      {"scheduled table misspelt in scen_dtl.upd",
       {{"scen_lu.dtl", scen + "past_lum  y\n-----------\n"},
        {"scen_dtl.upd", "scen_dtl.upd: scheduled tables\n1\nnum typ name\n1  lu_change  to_past\n"}},
       "to_pastr", "to_past",
       "scen_dtl.upd line 4: scheduled table entry 1 names scenario decision table \"to_pastr\", but the scenario "
       "decision table database \"scen_lu.dtl\" does not hold it"},
      {"aquifer salt set misspelt in initial.aqu_cs",
       {{"salt_aqu.ini", salt_sets}, {"initial.aqu_cs", aqu_sets + "aqu_salt null\n"}},
       "aqu_slt", "aqu_salt",
       "initial.aqu_cs line 3: aquifer constituent set aqu_start names aquifer salt set \"aqu_slt\", but the "
       "aquifer salt set database \"salt_aqu.ini\" does not hold it"},
  };
  for (const Case& c : cases) {
    for (const bool misspelt : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (misspelt ? "" : ", spelt right"));
      e2e::ProjectRun p("examples/basic");
      // file.cio line 25, the decision tables: the scenario tables named where the case gives them.
      if (c.files.front().first == "scen_lu.dtl")
        p.replace("file.cio", "res_rel.dtl     null", "res_rel.dtl     scen_lu.dtl");
      p.replace("aquifer.aqu", " aqu_main  null", " aqu_main  aqu_start");
      for (std::size_t k = 0; k < c.files.size(); ++k) {
        std::string text = c.files[k].second;
        if (misspelt && k + 1 == c.files.size())
          text.replace(text.rfind(c.right), std::string(c.right).size(), c.wrong);
        p.write_file(c.files[k].first, text);
      }
      if (!p.has_file("initial.aqu_cs")) p.write_file("initial.aqu_cs", aqu_sets + "null null\n");
      const int status = p.run();
      if (!misspelt) {
        EXPECT_EQ(status, 0) << p.console();
        continue;
      }
      EXPECT_NE(status, 0);
      EXPECT_FALSE(p.has_file("success.fin"));
      EXPECT_NE(p.console().find(c.message), std::string::npos) << p.console();
      EXPECT_NE(p.file("simulation.out").find(c.message), std::string::npos);
    }
  }
  // aquifer.aqu line 3: the aquifer's record names its constituent record of "initial.aqu_cs".
  e2e::ProjectRun p("examples/basic");
  p.write_file("initial.aqu_cs", aqu_sets + "null null\n");
  p.replace("aquifer.aqu", " aqu_main  null", " aqu_main  aqu_strt");
  EXPECT_NE(p.run(), 0);
  EXPECT_NE(p.console().find("aquifer.aqu line 3: aquifer record aqu_main names aquifer constituent set "
                             "\"aqu_strt\", but the aquifer constituent set database \"initial.aqu_cs\" does not "
                             "hold it"),
            std::string::npos)
      << p.console();
}

}  // namespace

// ---- Inputs cut short ----------------------------------------------------------------------
// Inputs of the basic example cut short, each at a line boundary (after half of its lines) and
// inside a line (at half of its bytes): no run may change a table without saying so. A run either
// stops, writes every table as the whole project does, or names the cut file in a new line of
// "diagnostics.out". A representative subset of the full sweep of bench/half_cut_sweep.sh, over
// files of fixed-size records, announced blocks and lists.
namespace {

// The run clock and date of the tables' headings aside.
std::string half_cut_unclocked(const std::string& text) {
  static const std::regex clock("Time  *[0-9]*: *[0-9]*: *[0-9]*");
  static const std::regex date("[0-9]*/[0-9]*/[0-9]{4} Time");
  return std::regex_replace(std::regex_replace(text, clock, "Time T"), date, "D Time");
}

bool half_cut_is_log(const std::string& name) {
  return name == "diagnostics.out" || name == "simulation.out" || name == "success.fin";
}

// The tables a run wrote: files that are not inputs and not the message logs.
std::set<std::string> half_cut_tables(const e2e::ProjectRun& p, const std::set<std::string>& inputs) {
  std::set<std::string> tables;
  for (const auto& e : std::filesystem::directory_iterator(p.dir())) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && !inputs.count(name) && !half_cut_is_log(name)) tables.insert(name);
  }
  return tables;
}

// The file's text cut after half of its lines, or at half of its bytes moved off a line end.
std::string half_cut_text(const std::string& text, bool at_line) {
  if (at_line) {
    const auto lines = test_support::lines_of(text);
    std::string out;
    for (std::size_t k = 0; k < lines.size() / 2; ++k) out += lines[k] + "\n";
    return out;
  }
  std::size_t half = text.size() / 2;
  if (half > 0 && text[half - 1] == '\n') ++half;
  return text.substr(0, half);
}

TEST(HalfCutInputs, NoCutChangesATableWithoutALineOrAStop) {
  const std::string project = "examples/basic";
  e2e::ProjectRun whole(project);
  std::set<std::string> inputs;
  for (const auto& e : std::filesystem::directory_iterator(whole.dir())) inputs.insert(e.path().filename().string());
  ASSERT_EQ(whole.run(), 0) << whole.console();
  const std::set<std::string> tables = half_cut_tables(whole, inputs);
  const std::string whole_diagnostics = whole.file("diagnostics.out");

  // Fixed-size records, blocks whose size the file announces, a list of series and a series.
  const char* files[] = {"plants.plt",      "lum.dtl",       "weather-wgn.cli", "water_allocation.wro",
                         "aquifer.aqu",     "nutrients.res", "pcp.cli",         "calibration.cal",
                         "print.prt",       "ls_unit.def"};
  for (const char* file : files) {
    for (bool at_line : {true, false}) {
      SCOPED_TRACE(std::string(file) + (at_line ? " cut after half its lines" : " cut inside a line"));
      e2e::ProjectRun p(project);
      p.write_file(file, half_cut_text(p.file(file), at_line));
      if (p.run() != 0) {
        EXPECT_FALSE(p.has_file("success.fin"));
        EXPECT_NE(p.console().find(file), std::string::npos) << p.console();
        continue;
      }
      bool changed = half_cut_tables(p, inputs) != tables;
      for (const std::string& t : tables) {
        if (changed) break;
        changed = half_cut_unclocked(p.file(t)) != half_cut_unclocked(whole.file(t));
      }
      if (!changed) continue;
      // A line of "diagnostics.out" that the whole run does not write names the cut file.
      bool named = false;
      for (const std::string& line : test_support::lines_of(p.file("diagnostics.out")))
        if (line.find(file) != std::string::npos && whole_diagnostics.find(line) == std::string::npos) named = true;
      EXPECT_TRUE(named) << "tables changed and no new line of diagnostics.out names " << file << "\n"
                         << p.file("diagnostics.out");
    }
  }
}

}  // namespace

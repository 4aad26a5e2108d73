// Calibration state that the time loop and the main program read.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace calibration_module {

// Label of the current run, printed at the start of every progress line.
inline plat::Chr<25> run_label = " Original Simulation     ";
// Adjustment of the parameter that the current soft-calibration run changes (0 in the first
// run); the average-annual basin water-balance line ends with the label and this value.
inline float cal_adjust_value = 0.0f;
// "y" when any switch of "codes.sft" asks for soft-data calibration.
inline plat::Chr<1> cal_soft = "n";
// Years printed at the end of the last run, kept for the DORVA export.
inline float yrs_prt_saved = 0.0f;
// Landscape units and landscape-unit elements of "ls_unit.def" and "ls_unit.ele".
inline int lsu_count = 0;
inline int lsu_elem_count = 0;

// A unit of a ".def" file: its name, area (ha, as read) and expanded element numbers.
struct UNIT_DEFINITION {
  plat::Chr<16> name = "basin";
  float area = 0.0f;
  int element_count = 0;
  plat::Array1<int> elements;  // 1..element_count, each a number of lsu_elements
};
// An element of "ls_unit.ele": an HRU ("hru") or an "hru_lte" object ("hlt") with its shares
// of the basin and of its landscape unit.
struct LANDSCAPE_ELEMENT {
  plat::Chr<16> name;
  plat::Chr<3> obj_type;
  int obj_number = 0;  // number of the object within its type
  float basin_frac = 0.0f;
  float unit_frac = 0.0f;
  float region_frac = 0.0f;
};
inline plat::Array1<UNIT_DEFINITION, 0> lsu_units;        // 0..lsu_count, 0 the default
inline plat::Array1<LANDSCAPE_ELEMENT> lsu_elements;   // 1..lsu_elem_count, by element id

// The eight switches of "codes.sft" (1 land-use water balance, 2 HRU hydrology, 3 plant growth,
// 4 and 6 channel sediment ...), each "y" or "n".
inline plat::Array1<plat::Chr<1>> cal_codes = plat::Array1<plat::Chr<1>>(1, 8, plat::Chr<1>("n"));

// One parameter change being applied to an object: the parameter name (its first 16
// characters), the change type ("absval", "abschg", "pctchg" or "relchg"), the object number,
// the layer or action index, the change value, the parameter definition's number and its limits.
struct PARAMETER_CHANGE {
  plat::Chr<16> name = "";
  plat::Chr<16> chg_typ = "";
  int n = 0;
  int ly = 0;
  float val = 0.0f;
  int num_db = 0;
  float absmin = 0.0f;
  float absmax = 0.0f;
};

// One line of "cal_parms.cal": a parameter that changes may name, the kind of object holding
// it and the absolute limits no change may cross.
struct CALIBRATION_PARAMETER {
  plat::Chr<25> name = "default";
  plat::Chr<25> ob_typ = "plt";
  float absmin = 0.0f;
  float absmax = 1000000.0f;
  plat::Chr<25> units = "null";
};

// A condition of a change: the object's text named by var must equal targc.
struct CALIBRATION_CONDITIONS {
  plat::Chr<25> var;
  plat::Chr<25> alt;
  float targ = 0.0f;
  plat::Chr<25> targc;
};

// One change of "calibration.cal" with its resolved definition and object list.
struct UPDATE_PARAMETERS {
  plat::Chr<25> name;
  int num_db = 0;  // entry of cal_parms, 0 the default definition
  plat::Chr<16> chg_typ;
  float val = 0.0f;
  int conds = 0;
  int lyr1 = 0, lyr2 = 0;
  int year1 = 0, year2 = 0;
  int day1 = 0, day2 = 0;
  int num_elem = 0;  // length of the compact element list as written, 0 none
  int num_tot = 0;   // objects the change applies to
  plat::Array1<int> num;                      // 1..num_tot
  plat::Array1<CALIBRATION_CONDITIONS> cond;  // 1..conds
};

inline int cal_parms_count = 0;  // definitions read, entry 0 the default
inline plat::Array1<CALIBRATION_PARAMETER, 0> cal_parms = plat::Array1<CALIBRATION_PARAMETER, 0>(0, 0);
inline int cal_upd_count = 0;  // changes read
inline plat::Array1<UPDATE_PARAMETERS, plat::ANY_LBOUND> cal_upd = plat::Array1<UPDATE_PARAMETERS, plat::ANY_LBOUND>(0, 0);
// "y" when a hard-calibration re-run follows the first run (and the initial state is saved).
inline plat::Chr<1> cal_hard = "n";

inline void reset_calibration_module() {
  run_label = " Original Simulation     ";
  cal_adjust_value = 0.0f;
  cal_soft = "n";
  yrs_prt_saved = 0.0f;
  lsu_count = 0;
  lsu_elem_count = 0;
  lsu_units = {};
  lsu_elements = {};
  cal_codes = plat::Array1<plat::Chr<1>>(1, 8, plat::Chr<1>("n"));
  cal_parms_count = 0;
  cal_parms = plat::Array1<CALIBRATION_PARAMETER, 0>(0, 0);
  cal_upd_count = 0;
  cal_upd = plat::Array1<UPDATE_PARAMETERS, plat::ANY_LBOUND>(0, 0);
  cal_hard = "n";
}

}  // namespace calibration_module

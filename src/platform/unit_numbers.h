// The unit numbers of the files the program opens itself, in one table. Readers open their
// file on a shared unit, read it and close it again; writers keep theirs open for the run.
// KARSTEL's own files take the units its name file gives, beside the two below.
#pragma once

namespace plat {

// Inputs
inline constexpr int INPUT_UNIT = 107;       // shared unit of most readers, one file at a time
inline constexpr int SERIES_UNIT = 108;      // a series file read while its list is open on 107; "urban.urb"
inline constexpr int WATER_BODY_UNIT = 105;  // several reservoir, wetland, aquifer and channel files; "tillage.til"
inline constexpr int PLANT_DB_UNIT = 104;    // "plants.plt" and "transplant.plt"
inline constexpr int PLANT_INI_UNIT = 113;   // "plant.ini"
inline constexpr int SEPTIC_UNIT = 171;      // "septic.sep"
inline constexpr int WGN_UNIT = 114;         // "weather-wgn.cli"
inline constexpr int ATMO_UNIT = 127;        // "atmodep.cli"
inline constexpr int LTE_UNIT = 1;           // "hru-lte.hru" and "hyd-sed-lte.cha"
inline constexpr int GWFLOW_WETLAND_UNIT = 1239;  // "gwflow.wetland"
inline constexpr int RES_CONDS_UNIT = 100;   // "res_conds.dat"

// Logs and markers
inline constexpr int FILES_OUT_UNIT = 9000;    // "files_out.out"
inline constexpr int DIAGNOSTICS_UNIT = 9001;  // "diagnostics.out"
inline constexpr int LOOPING_UNIT = 9002;      // "looping.con"
inline constexpr int LOG_UNIT = 9003;          // "simulation.out"
inline constexpr int AREA_CALC_UNIT = 9004;    // "area_calc.out"
inline constexpr int EROSION_UNIT = 888;       // "erosion.txt"
inline constexpr int CO2_OUT_UNIT = 2222;      // "co2.out"
// "success.fin" is written at the very end, once every reader has finished with the shared unit.
inline constexpr int SUCCESS_UNIT = INPUT_UNIT;

// Hydrograph outputs
inline constexpr int HYDCON_UNIT = 7000;  // "hydcon.out"; "hydcon.csv" on the next unit
inline constexpr int HYDIN_BASE = 2560;   // "hydin_*" tables: daily, monthly, yearly, average annual
inline constexpr int HYDOUT_BASE = 2580;  // "hydout_*" tables
inline constexpr int DEPO_BASE = 2700;    // "deposition_*" tables

// gwflow and the groundwater linkage
inline constexpr int GWFLOW_RECORD_UNIT = 1228;  // "gwflow_record"
inline constexpr int CELL_LEACH_UNIT = 28944;    // "qlnk_out_cell_leach"
inline constexpr int QLNK_LOG_UNIT = 30400;      // "qlnk_log"
inline constexpr int QLNK_OBS_IN_UNIT = 30401;   // "karstel.obs"
inline constexpr int QLNK_OBS_OUT_UNIT = 30402;  // "qlnk_out_qk_gwhead_obs"

// KARSTEL
inline constexpr int KARSTEL_NAMEFILE_UNIT = 0;  // the name file, while set-up reads it
inline constexpr int OPENCLOSE_UNIT = 99;        // an array or list file named by OPEN/CLOSE

}  // namespace plat

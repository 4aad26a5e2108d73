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
inline constexpr int CONSTITUENT_ATMO_UNIT = 5050;  // "salt_atmo.cli" and "cs_atmo.cli"
inline constexpr int SALT_ROAD_UNIT = 5051;         // "salt_road"
inline constexpr int SALT_TABLE_UNIT = 5054;        // "salt_uptake" and "salt_urban"
inline constexpr int CS_LIST_UNIT = 106;     // "constituents.cs" and "pest_metabolite.pes"

// Logs and markers
inline constexpr int FILES_OUT_UNIT = 9000;    // "files_out.out"
inline constexpr int CHECKER_UNIT = 4000;      // "checker.out"
inline constexpr int EROSION_OUT_UNIT = 4001;  // "erosion.out"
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
inline constexpr int MGT_OUT_UNIT = 2612;        // "mgt_out.txt"
inline constexpr int LU_CHANGE_OUT_UNIT = 3612;  // "lu_change_out.txt"
// Land-use tables of the landscape calibration regions (no file is opened on them): water
// balance, nutrients, losses, plants on 4412/4413, 4414/4415, 4416/4417, 4418/4419 (text/csv)
// for days, months and years, and on 4420 .. 4427 for the intervals.
inline constexpr int REGION_LU_BASE = 4412;
inline constexpr int REGION_LU_INTERVAL_BASE = 4420;

// Landscape and basin tables. A table family takes eight units from its base: the ".txt"
// files of the day, mon, yr and aa periods on base + 0 .. 3, their ".csv" twins on
// base + 4 .. 7 (TABLE_CSV_OFFSET), unless stated otherwise.
inline constexpr int TABLE_CSV_OFFSET = 4;
inline constexpr int HRU_WB_BASE = 2000;          // "hru_wb_*"
inline constexpr int HRU_NB_BASE = 2020;          // "hru_nb_*"
inline constexpr int HRU_LS_BASE = 2030;          // "hru_ls_*"
inline constexpr int HRU_PW_BASE = 2040;          // "hru_pw_*"
inline constexpr int BASIN_WB_BASE = 2050;        // "basin_wb_*"
inline constexpr int BASIN_NB_BASE = 2060;        // "basin_nb_*"
inline constexpr int BASIN_LS_BASE = 2070;        // "basin_ls_*"
inline constexpr int BASIN_PW_BASE = 2080;        // "basin_pw_*"
inline constexpr int LSUNIT_WB_BASE = 2140;       // "lsunit_wb_*"
inline constexpr int LSUNIT_NB_BASE = 2150;       // "lsunit_nb_*"
inline constexpr int LSUNIT_LS_BASE = 2160;       // "lsunit_ls_*"
inline constexpr int LSUNIT_PW_BASE = 2170;       // "lsunit_pw_*"
inline constexpr int HRU_LTE_WB_BASE = 2300;      // "hru-lte_wb_*"
inline constexpr int HRU_LTE_LS_BASE = 2440;      // "hru-lte_ls_*"
inline constexpr int HRU_LTE_PW_BASE = 2460;      // "hru-lte_pw_*"
// The nitrogen-cycle and nutrient-carbon families interleave: day .txt, day .csv, mon .txt,
// mon .csv, yr .txt, yr .csv, aa .txt, aa .csv on base + 0 .. 7.
inline constexpr int HRU_NCYCLE_BASE = 3333;       // "hru_ncycle_*"
inline constexpr int HRU_NUT_CARB_GL_BASE = 3341;  // "hru_nut_carb_gl_*"
inline constexpr int HRU_SOILCARB_BASE = 4520;     // "hru_soilcarb_*"
inline constexpr int HRU_RESCARB_BASE = 4530;      // "hru_rescarb_*"
inline constexpr int HRU_PLCARB_BASE = 4540;       // "hru_plcarb_*"
inline constexpr int HRU_SCF_BASE = 4550;          // "hru_scf_*"
// Carbon status files: ".txt" on 4560 .. 4562, ".csv" twins three units further on.
inline constexpr int HRU_PLC_STAT_UNIT = 4560;     // "hru_plc_stat.txt"; ".csv" on 4563
inline constexpr int HRU_RESC_STAT_UNIT = 4561;    // "hru_resc_stat.txt"; ".csv" on 4564
inline constexpr int HRU_SOILC_STAT_UNIT = 4562;   // "hru_soilc_stat.txt"; ".csv" on 4565
inline constexpr int CARBON_STAT_CSV_OFFSET = 3;
inline constexpr int BASIN_CARBON_ALL_UNIT = 4566;  // "basin_carbon_all.txt"
// Crop yield
inline constexpr int CROP_YLD_AA_UNIT = 4008;      // "crop_yld_aa.txt"; ".csv" on 4009
inline constexpr int CROP_YLD_AA_CSV_UNIT = 4009;
inline constexpr int CROP_YLD_YR_UNIT = 4010;      // "crop_yld_yr.txt"; ".csv" on 4011
inline constexpr int CROP_YLD_YR_CSV_UNIT = 4011;
inline constexpr int YIELD_OUT_UNIT = 4700;        // "yield.out"
inline constexpr int YIELD_CSV_UNIT = 4701;        // "yield.csv"
// Carbon text files
inline constexpr int HRU_ORGC_UNIT = 2610;         // "hru_orgc.txt"
inline constexpr int HRU_TOTC_UNIT = 2611;         // "hru_totc.txt"
inline constexpr int BASIN_TOTC_UNIT = 2613;       // "basin_totc.txt"
// Basin routing tables (eight units from the base as above) and the calibration files
inline constexpr int FDC_UNIT = 6000;              // "flow_duration_curve.out"
inline constexpr int HRU_OUT_CAL_UNIT = 4999;      // "hru-out.cal"
inline constexpr int HRU_NEW_CAL_UNIT = 5000;      // "hru-new.cal"
inline constexpr int HYDROLOGY_CAL_UNIT = 5001;    // "hydrology-cal.hyd"
inline constexpr int HRU_LTE_CAL_LOG_UNIT = 4304;  // "hru_lte_cal.log", the hru_lte calibration runs
inline constexpr int BASIN_AQU_BASE = 2090;        // "basin_aqu_*"
inline constexpr int BASIN_RES_BASE = 2100;        // "basin_res_*"
inline constexpr int BASIN_CHA_BASE = 2110;        // "basin_cha_*"
inline constexpr int BASIN_VK_CHAMORPH_BASE = 2120;  // "basin_vk_chamorph_*"
inline constexpr int BASIN_PSC_BASE = 4500;        // "basin_psc_*"
inline constexpr int RECALL_BASE = 4600;           // "recall_*"
inline constexpr int BASIN_VK_CHA_BASE = 4900;     // "basin_vk_cha_*"
inline constexpr int RU_BASE = 2600;               // "ru_*"

// gwflow and the groundwater linkage
inline constexpr int GWFLOW_RECORD_UNIT = 1228;  // "gwflow_record"
// gwflow inputs: "gwflow.input", then in turn "gwflow.pumpex", "gwflow.tiles", "gwflow.heat",
// "gwflow.solutes" and "gwflow.wbgroups" on the one unit
inline constexpr int GWFLOW_INPUT_UNIT = 1230;
inline constexpr int GWFLOW_LSUCELL_UNIT = 1229;     // "gwflow.lsucell"
inline constexpr int GWFLOW_HRUCELL_UNIT = 1231;     // "gwflow.hrucell"
inline constexpr int GWFLOW_CELLHRU_UNIT = 1232;     // "gwflow.cellhru"
inline constexpr int GWFLOW_HUC12CELL_UNIT = 1233;   // "gwflow.huc12cell"
inline constexpr int GWFLOW_QERN_UNIT = 1234;        // "qern_annual_head"
inline constexpr int GWFLOW_STREAMOBS_UNIT = 1235;   // "gwflow.streamobs"
inline constexpr int CS_STREAMOBS_UNIT = 8200;       // "cs_streamobs_output"
inline constexpr int GWFLOW_RESCELLS_UNIT = 1236;    // "gwflow.rescells"
inline constexpr int GWFLOW_CANALS_UNIT = 1237;      // "gwflow.canals"
inline constexpr int GWFLOW_PUMP_OBS_UNIT = 1238;    // "gwflow.hru_pump_observe"
inline constexpr int GWFLOW_FLOODPLAIN_UNIT = 1241;  // "gwflow.floodplain"
inline constexpr int GWFLOW_MINERALS_UNIT = 1220;    // "gwflow.solutes.minerals"
inline constexpr int GWFLOW_CHANCELLS_UNIT = 1280;   // "gwflow.chancells"
inline constexpr int GWFLOW_CON_UNIT = 1281;         // "gwflow.con", written
inline constexpr int GWFLOW_OUT_KEY_UNIT = 5100;     // "out.key", HUC12 codes
inline constexpr int GWFLOW_HRU_CON_UNIT = 5101;     // "hru.con", read for the HRUs of each HUC12
// gwflow outputs, each on a unit of its own. Cell-group balance n takes unit
// GWFLOW_GROUP_BASE + n; the daily, yearly and average-annual balances of solute s take
// GWFLOW_SOLUTE_DAY_BASE, _YR_BASE and _AA_BASE + s.
inline constexpr int GWFLOW_STATE_OBS_HEAD_UNIT = 1240;
inline constexpr int GWFLOW_STATE_HEAD_UNIT = 1242;
inline constexpr int GWFLOW_BALANCE_GW_DAY_UNIT = 1243;
inline constexpr int GWFLOW_FLUX_LATL_UNIT = 1253;
inline constexpr int GWFLOW_BALANCE_GW_YR_UNIT = 1256;
inline constexpr int GWFLOW_BALANCE_GW_AA_UNIT = 1257;
inline constexpr int GWFLOW_STATE_HYDSEP_UNIT = 1258;
inline constexpr int GWFLOW_TILE_GROUPS_UNIT = 1259;
inline constexpr int GWFLOW_STATE_CONC_UNIT = 1260;
inline constexpr int GWFLOW_STATE_OBS_QERN_UNIT = 1274;
inline constexpr int GWFLOW_STATE_OBS_FLOW_UNIT = 1275;
inline constexpr int GWFLOW_BALANCE_HUC12_UNIT = 1276;
inline constexpr int GWFLOW_FLUX_PPAG_DEFICIENT_UNIT = 1277;
inline constexpr int GWFLOW_BALANCE_HUC12_MON_UNIT = 1278;
inline constexpr int GWFLOW_FLUX_REACTION_UNIT = 1284;
inline constexpr int GWFLOW_PUMPING_HRU_MO_UNIT = 1285;
inline constexpr int GWFLOW_PUMPING_HRU_YR_UNIT = 1286;
inline constexpr int GWFLOW_PUMPING_HRU_OBS_UNIT = 1287;
inline constexpr int GWFLOW_STATE_HEAD_MO_UNIT = 1288;
inline constexpr int GWFLOW_STATE_HEAD_YR_UNIT = 1289;
inline constexpr int GWFLOW_STATE_CONC_MO_UNIT = 1290;
inline constexpr int GWFLOW_STATE_CONC_YR_UNIT = 1291;
inline constexpr int GWFLOW_MASS_RECH_UNIT = 1292;
inline constexpr int GWFLOW_MASS_GWSW_UNIT = 1293;
inline constexpr int GWFLOW_MASS_SOIL_UNIT = 1294;
inline constexpr int GWFLOW_MASS_SATX_UNIT = 1295;
inline constexpr int GWFLOW_MASS_PPAG_UNIT = 1296;
inline constexpr int GWFLOW_MASS_PPEX_UNIT = 1297;
inline constexpr int GWFLOW_MASS_TILE_UNIT = 1298;
inline constexpr int GWFLOW_MASS_RESV_UNIT = 1299;
inline constexpr int GWFLOW_MASS_FPLN_UNIT = 1300;
inline constexpr int GWFLOW_MASS_CANL_UNIT = 1301;
inline constexpr int GWFLOW_MASS_WETL_UNIT = 1302;
inline constexpr int GWFLOW_MASS_RCTI_UNIT = 1303;
inline constexpr int GWFLOW_MASS_RCTO_UNIT = 1304;
inline constexpr int GWFLOW_MASS_MINL_UNIT = 1305;
inline constexpr int GWFLOW_MASS_SORB_UNIT = 1306;
inline constexpr int GWFLOW_STATE_OBS_CONC_UNIT = 1307;
inline constexpr int GWFLOW_FLUX_YR_BASE = 1310;  // yearly water grids rech .. canl: 1310 .. 1321
inline constexpr int GWFLOW_FLUX_MO_BASE = 1330;  // monthly water grids: 1330 .. 1341
inline constexpr int GWFLOW_BALANCE_HEAT_DAY_UNIT = 1360;
inline constexpr int GWFLOW_BALANCE_HEAT_YR_UNIT = 1361;
inline constexpr int GWFLOW_BALANCE_HEAT_AA_UNIT = 1362;
inline constexpr int GWFLOW_STATE_TEMP_UNIT = 1370;
inline constexpr int GWFLOW_STATE_TEMP_MO_UNIT = 1371;
inline constexpr int GWFLOW_STATE_TEMP_YR_UNIT = 1372;
inline constexpr int GWFLOW_STATE_OBS_TEMP_UNIT = 1373;
inline constexpr int GWFLOW_HEAT_BASE = 1380;  // yearly heat grids: 1380 .. 1391
inline constexpr int GWFLOW_GROUP_BASE = 1400;
inline constexpr int GWFLOW_SOLUTE_DAY_BASE = 7100;
inline constexpr int GWFLOW_SOLUTE_YR_BASE = 7200;
inline constexpr int GWFLOW_SOLUTE_AA_BASE = 7300;
inline constexpr int CELL_LEACH_UNIT = 28944;    // "qlnk_out_cell_leach"
inline constexpr int QLNK_LOG_UNIT = 30400;      // "qlnk_log"
inline constexpr int QLNK_OBS_IN_UNIT = 30401;   // "karstel.obs"
inline constexpr int QLNK_OBS_OUT_UNIT = 30402;  // "qlnk_out_qk_gwhead_obs"
// Linkage outputs. Balance tables take four units from their base (daily, monthly, yearly,
// average annual); grid families take one unit per term from their base, the yearly file the
// monthly unit plus 100.
inline constexpr int QLNK_GW_BALANCE_BASE = 29996;   // "qlnk_out_qk_balance_*"
inline constexpr int QLNK_NO3_BALANCE_BASE = 29980;  // "qlnk_out_zt_balance_*_no3"
inline constexpr int QLNK_P_BALANCE_BASE = 29984;    // "qlnk_out_zt_balance_*_p"
inline constexpr int QLNK_HEAD_MO_UNIT = 30500;      // "qlnk_out_qk_gwhead_mo"
inline constexpr int QLNK_HEAD_YR_UNIT = 30501;      // "qlnk_out_qk_gwhead_yr"
inline constexpr int QLNK_CONC_MO_UNIT = 30502;      // "qlnk_out_zt_conc_mo"
inline constexpr int QLNK_CONC_YR_UNIT = 30503;      // "qlnk_out_zt_conc_yr"
inline constexpr int QLNK_FLUX_MO_BASE = 30600;      // "qlnk_out_qk_*_mo": 30600 .. 30609
inline constexpr int QLNK_LOAD_MO_BASE = 30650;      // "qlnk_out_zt_*_mo": 30650 .. 30656
inline constexpr int QLNK_YEARLY_OFFSET = 100;
inline constexpr int QLNK_HRUCELLS_UNIT = 6004;  // "qlnk.hrucells"
// "qlnk.chancells", "qlnk.canalcells", "qlnk.drngcells" and "qlnk.resvcells" in turn, and the
// written "karstel.con": the units of the gwflow channel links, each closed again once read.
inline constexpr int QLNK_LINK_UNIT = GWFLOW_CHANCELLS_UNIT;  // 1280
inline constexpr int KARSTEL_CON_UNIT = GWFLOW_CON_UNIT;      // 1281

// KARSTEL
inline constexpr int KARSTEL_NAMEFILE_UNIT = 0;  // the name file, while set-up reads it
inline constexpr int OPENCLOSE_UNIT = 99;        // an array or list file named by OPEN/CLOSE
inline constexpr int SWR_LIST_UNIT = 9999;       // a surface-water routing list file named by OPEN/CLOSE
// Multi-node wells, version 1: a redirected input file, the three step-by-step output files and
// the per-site series (site k on MNW1_SITE_BASE + k).
inline constexpr int MNW1_REDIRECT_UNIT = 6900;
inline constexpr int MNW1_WEL1_UNIT = 6901;
inline constexpr int MNW1_BYNODE_UNIT = 6902;
inline constexpr int MNW1_QSUM_UNIT = 6903;
inline constexpr int MNW1_SITE_BASE = 60000;

// Units shared by two files that are never open at the same time, or whose second user looks
// for a free unit from that number on.
// "basin_crop_yld_yr.txt" and "basin_crop_yld_aa.txt" take the units of "out.key" and
// "hru.con", which the gwflow set-up has read by then; opening the tables replaces them.
inline constexpr int BASIN_CROP_YLD_YR_UNIT = GWFLOW_OUT_KEY_UNIT;  // 5100
inline constexpr int BASIN_CROP_YLD_AA_UNIT = GWFLOW_HRU_CON_UNIT;  // 5101
// "hru_cbn_lyr.txt": the surface-water routing list files look for a free unit from this
// number upwards, so they step past it while it is open.
inline constexpr int HRU_CBN_LYR_UNIT = SWR_LIST_UNIT;  // 9999

// KV4N transport model
inline constexpr int KV4N_NAMEFILE_UNIT = 8000;  // "karstel_zt.nam"
inline constexpr int KV4N_BTN_UNIT = 8001;       // package inputs named by the name file, in its order
inline constexpr int KV4N_ADV_UNIT = 8002;
inline constexpr int KV4N_DSP_UNIT = 8003;
inline constexpr int KV4N_SSM_UNIT = 8004;
inline constexpr int KV4N_RCT_UNIT = 8005;
inline constexpr int KV4N_GCG_UNIT = 8006;
inline constexpr int KV4N_LISTING_UNIT = 8010;  // seventh name of the name file
inline constexpr int KV4N_OUTPUT_UNIT = 8020;   // "qlnk_out_zt"
inline constexpr int KV4N_BUDGET_BASE = 8450;   // species s: step budget "fort.<8450 + s>"
inline constexpr int KV4N_CPU_UNIT = 8009;      // "CPU", created and closed at set-up
inline constexpr int KV4N_DISCREPANCY_UNIT = 8499;  // run discrepancy of every species, "fort.8499"
inline constexpr int KV4N_GRID_UNIT = 146001;       // "zt_output_no3grid"
inline constexpr int KV4N_VST_MASS_BASE = 3300;     // species s: saturated and unsaturated mass "fort.<3300 + s>"

// Units of the routing-object and constituent output tables, by family (one block each).
// vk-channel tables
inline constexpr int VK_CHANNEL_BASE = 2500;  // "channel_vk_*"
inline constexpr int VK_SUBDAY_UNIT = 2508;   // "channel_vk_subday.txt"
inline constexpr int VK_MORPH_BASE = 4800;    // "channel_vkmorph_*"

// reservoir, wetland and aquifer tables
inline constexpr int AQUIFER_BASE = 2520;          // "aquifer_*"
inline constexpr int RESERVOIR_BASE = 2540;        // "reservoir_*"
inline constexpr int WETLAND_BASE = 2548;          // "wetland_*"
inline constexpr int WETLAND_BALANCE_UNIT = 2556;  // "wetland_balance_day.txt"

// channel, deposition and hydrograph-link tables
inline constexpr int CHANNEL_BASE = 2480;  // "channel_*" tables of the "cha" channels

// water-allocation, manure, routing-unit, recall, point-source and "object.prt" tables
inline constexpr int WATER_ALLO_BASE = 3110;      // "water_allo_*"
// The manure tables interleave: day .txt, day .csv, mon .txt, mon .csv, ... on base + 0 .. 7.
inline constexpr int MANURE_SOURCE_BASE = 3200;   // "manure_source_*"
inline constexpr int MANURE_DEMAND_BASE = 3210;   // "manure_demand_*"
// The files of the "object.prt" requests: request n writes on base + n, its salt twin on
// OBJECT_PRT_SALT_BASE + n and its other-constituent twin on OBJECT_PRT_CS_BASE + n. The
// ranges lie above every fixed unit and hold as many requests as a table may count.
inline constexpr int OBJECT_PRT_BASE = 2000000;
inline constexpr int OBJECT_PRT_SALT_BASE = 3000000;
inline constexpr int OBJECT_PRT_CS_BASE = 4000000;

// salt tables
// Each per-object family keeps the txt and csv tables of a period side by side: day txt on the
// base, day csv on base + 1, then mon, yr and aa on base + 2 .. 7. The basin has txt tables only,
// on base, base + 2, base + 4 and base + 6.
inline constexpr int BASIN_SALT_BASE = 5080;      // "basin_salt_*"
inline constexpr int HRU_SALT_BASE = 5021;        // "hru_salt_*"
inline constexpr int AQUIFER_SALT_BASE = 5060;    // "aquifer_salt_*"
inline constexpr int CHANNEL_SALT_BASE = 5030;    // "channel_salt_*"
inline constexpr int RESERVOIR_SALT_BASE = 5040;  // "reservoir_salt_*"
inline constexpr int RU_SALT_BASE = 5070;         // "rout_unit_salt_*"
inline constexpr int WETLAND_SALT_BASE = 5090;    // "wetland_salt_*"

// other-constituent tables
// Each family interleaves its text and csv tables: day .txt on base+0 and .csv on base+1, then
// month, year and average annual on base+2..7; the basin family has only the .txt tables.
inline constexpr int CS_BASIN_BASE = 6080;      // "basin_cs_day.txt" .. "basin_cs_aa.txt"
inline constexpr int CS_HRU_BASE = 6021;        // "hru_cs_day.txt" .. "hru_cs_aa.csv"
inline constexpr int CS_CHANNEL_BASE = 6030;    // "channel_cs_day.txt" ..
inline constexpr int CS_RESERVOIR_BASE = 6040;  // "reservoir_cs_day.txt" ..
inline constexpr int CS_AQUIFER_BASE = 6060;    // "aquifer_cs_day.txt" ..
inline constexpr int CS_RU_BASE = 6070;         // "rout_unit_cs_day.txt" ..
inline constexpr int CS_WETLAND_BASE = 6090;    // "wetland_cs_day.txt" ..

// pesticide, pathogen and constituent-hydrograph tables
// Pesticide families: ".txt" day, mon, yr, aa on base + 0 .. 3, ".csv" on base + 4 .. 7.
inline constexpr int HRU_PEST_BASE = 2800;        // "hru_pest_*"
inline constexpr int CHANNEL_PEST_BASE = 2808;    // "channel_pest_*"
inline constexpr int RESERVOIR_PEST_BASE = 2816;  // "reservoir_pest_*"
inline constexpr int BASIN_CH_PEST_BASE = 2832;   // "basin_ch_pest_*"
inline constexpr int BASIN_RES_PEST_BASE = 2848;  // "basin_res_pest_*"
inline constexpr int BASIN_LS_PEST_BASE = 2864;   // "basin_ls_pest_*"
inline constexpr int BASIN_AQU_PEST_BASE = 3000;  // "basin_aqu_pest_*"
inline constexpr int AQUIFER_PEST_BASE = 3008;    // "aquifer_pest_*"
inline constexpr int HRU_PATH_BASE = 2790;        // "hru_path_*"
inline constexpr int PATH_TWIN_BASE = 2780;       // pathogen twin tables, fixed-point lines
// Constituent hydrographs: per direction 16 ".txt" units (group g = pests, paths, metals,
// salts; period p) at base + 4g + p, then their 16 ".csv" twins at base + 16 + 4g + p.
inline constexpr int HYDIN_CONSTITUENT_BASE = 2708;   // "hydin_<group>_*"
inline constexpr int HYDOUT_CONSTITUENT_BASE = 2740;  // "hydout_<group>_*"


}  // namespace plat

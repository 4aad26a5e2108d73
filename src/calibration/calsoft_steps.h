// The steps of the soft-data calibration, each run by the soft-calibration driver.
#pragma once

// Hydrology: water-balance ratios ('a' switch) or the process-by-process passes.
void calsoft_hyd_wb();
void calsoft_hyd_dispatch();
// Hydrology of the hru_lte elements.
void calsoft_hru_lte();
// Plant growth against crop-yield targets, and the calibrated plant parameters it writes.
void calsoft_plant();
void plant_parms_cal_write();
// Sediment step.
void calsoft_hyd_step();
// Channel erodibility against channel-change targets.
void calsoft_chan_erod();

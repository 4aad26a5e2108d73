// Readers of the soft-calibration switches, water-balance targets and bounds, and the
// channel-sediment targets and bounds.
#pragma once

void calsoft_codes_read();
void water_balance_sft_read();
void wb_parms_sft_read();
void ch_sed_budget_sft_read();
void ch_sed_parms_sft_read();

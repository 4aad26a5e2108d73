// The coupled day's conversions between watershed quantities and KARSTEL stresses.
#pragma once

// Turns the day's watershed results into the stresses of the KARSTEL packages.
void qlnk_plov_to_karstel();
// Applies the day's aquifer exchanges to the channels, diversions and reservoirs.
void karstel_to_plov_convert();
// Moves groundwater standing above the HRU soil bottoms into the soils.
void qlnk_gwsoil_transfer();
// Writes the day's recharge, ET demand, river and canal rows, active counts and reservoir stages
// into the KARSTEL packages.
void qlnk_apply_stresses();
// Called by the KARSTEL day right after a stress-period read: on a coupled day the day's package
// writes are applied again, so that the period's input does not replace them; otherwise nothing.
void qlnk_period_start_reapply();
// Writes each channel's claim of the aquifer's next day (vk_channel_module::ch_aqu_claim): the
// largest seepage its river cells and the canal cells it feeds can take below the heads the day
// ends with, as the limit to the water held counts it (conductance x (stage - bottom)). The
// aquifer's day runs ahead of the channels, so the channel's day keeps it back in its store.
void qlnk_channel_claims();

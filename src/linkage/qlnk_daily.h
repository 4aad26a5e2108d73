// The coupled day's conversions between watershed quantities and KARSTEL stresses.
#pragma once

// Turns the day's watershed results into the stresses of the KARSTEL packages.
void qlnk_plov_to_karstel();
// Applies the day's aquifer exchanges to the channels, diversions and reservoirs.
void karstel_to_plov_convert();
// Moves groundwater standing above the HRU soil bottoms into the soils.
void qlnk_gwsoil_transfer();

#include "gwflow/gwflow_daily.h"

void gwflow_simulate() {}

void gwflow_hru_to_cells() {}
void gwflow_gw_et() {}
void gwflow_pumpex_apply() {}
void gwflow_canal_seep() {}

void gwflow_chancell_flux(int /*channel*/) {}
void gwflow_canal_conc(int /*channel*/) {}
void gwflow_tile_to_channel(int /*channel*/) {}
void gwflow_satexcess_to_channel(int /*channel*/) {}
void gwflow_floodplain_exchange(int /*channel*/) {}

void gwflow_gw_to_soil(int /*hru*/) {}
void gwflow_gw_to_wetland(int /*hru*/) {}

// Water for a ponded (paddy) HRU: refilling the pond from the HRU's water source.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Takes the water that refills the current HRU's pond to its upper ponding depth from the source
// its ponded irrigation names (a channel, a reservoir or an aquifer that its routing unit drains
// to, or an unlimited outside source) and records it in the HRU's irrigation record.
void hru_water_supply(const hru_module::HRU_DAY& day);

// The grid files of the linkage outputs: term, package slot, file name and heading of every
// flux and load member, shared by the set-up that heads them and the writer that fills them.
#pragma once

#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_output_module.h"

namespace qlnk_out {

struct GridMember {
  const char* term;            // the term of the file name
  karstel_unit_table::Slot slot;  // package that must be listed for the member to be written
  const char* title;           // title after "Monthly Averaged " or "Yearly Averaged "
  const char* units;
  const char* sign_body;       // "channel" or "reservoir" for the exchange families, else null
};

// Flux members 1..10 (element 0 unused), in the order of their units.
inline constexpr GridMember flux_members[qlnk_module::QLNK_FLUX_GRIDS + 1] = {
    {"", karstel_unit_table::Slot::RCH, "", "", nullptr},
    {"rech", karstel_unit_table::Slot::RCH, "Recharge", "Units: m3/day", nullptr},
    {"soil", karstel_unit_table::Slot::RCH, "GW-->Soil", "Units: m3/day", nullptr},
    {"gwet", karstel_unit_table::Slot::EVT, "GW ET", "Units: m3/day", nullptr},
    {"gwsw", karstel_unit_table::Slot::RIV, "GW-Channel Exchange", "Units: m3/day", "channel"},
    {"wlag", karstel_unit_table::Slot::WEL, "Pumping - Wallo Irrigation", "Units: m3/day", nullptr},
    {"wlwl", karstel_unit_table::Slot::WEL, "Pumping - Well Package", "Units: m3/day", nullptr},
    {"mnw2", karstel_unit_table::Slot::MNW2, "Pumping - MNW2 Package", "Units: m3/day", nullptr},
    {"canl", karstel_unit_table::Slot::RIV, "GW-Canal Exchange", "Units: m3/day", nullptr},
    {"drng", karstel_unit_table::Slot::DRN, "Drainage", "Units: m3/day", nullptr},
    {"resv", karstel_unit_table::Slot::RES, "GW-Reservoir Exchange", "Units: m3/day", "reservoir"},
};

// Load members 1..7 (element 0 unused).
inline constexpr GridMember load_members[qlnk_module::QLNK_LOAD_GRIDS + 1] = {
    {"", karstel_unit_table::Slot::RCH, "", "", nullptr},
    {"rech", karstel_unit_table::Slot::RCH, "Recharge Load", "Units: kg/day", nullptr},
    {"soil", karstel_unit_table::Slot::RCH, "GW-->Soil Load", "Units: kg/day", nullptr},
    {"gwsw", karstel_unit_table::Slot::RIV, "GW-Channel Exchange Load", "Units: kg/day", "channel"},
    {"well", karstel_unit_table::Slot::WEL, "Pumping Load - Well Package", "Units: kg/day", nullptr},
    {"canl", karstel_unit_table::Slot::RIV, "GW-Canal Load", "Units: kg/day", nullptr},
    {"drng", karstel_unit_table::Slot::DRN, "Drainage Load", "Units: kg/day", nullptr},
    {"resv", karstel_unit_table::Slot::RES, "GW-Reservoir Exchange Load", "Units: kg/day", "reservoir"},
};

// True when the package of the slot is in use: listed in the name file or, for the reservoir
// package, supplied by the linkage's reservoir cells (which then leave its slot empty).
inline bool slot_listed(karstel_unit_table::Slot s) {
  if (s == karstel_unit_table::Slot::RES && qlnk_module::qlnk_control.resv_switch == 1) return true;
  return karstel_unit_table::IUNIT.allocated() && karstel_unit_table::unit(s) > 0;
}

}  // namespace qlnk_out

// The package table's keys and the packages this system builds. A package whose phases are
// still empty routines is marked not built: a name file that lists it stops at set-up instead
// of running as though the package were absent. Building a package means filling its routines
// and setting its flag here.
#include "karstel/framework/karstel_packages.h"

#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "platform/format.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

using karstel_unit_table::Slot;

struct PackageSlot {
  Slot slot;
  const char* key;  // file-type key of the name file, four characters
  bool built;
};

// Every slot with a key. The lower-case keys never match a name-file type, which is upper-cased
// before it is looked up; their slots never hold a unit.
constexpr PackageSlot PACKAGES[] = {
    {Slot::BCF6, "BCF6", true},   // block-centred flow
    {Slot::WEL, "WEL ", true},    // wells
    {Slot::DRN, "DRN ", true},    // drains
    {Slot::RIV, "RIV ", true},    // rivers
    {Slot::EVT, "EVT ", true},    // evapotranspiration
    {Slot::GHB, "GHB ", true},    // general-head boundaries
    {Slot::RCH, "RCH ", true},    // recharge
    {Slot::SIP, "SIP ", true},    // SIP solver
    {Slot::DE4, "DE4 ", true},    // DE4 solver
    {Slot::OC, "OC  ", true},     // output control, read by the basic package
    {Slot::PCG, "PCG ", true},    // PCG solver
    {Slot::LMG, "lmg ", false},   // never matches
    {Slot::GWT, "gwt ", false},   // never matches
    {Slot::FHB, "FHB ", true},    // specified flow and head
    {Slot::RES, "RES ", true},    // reservoirs
    {Slot::STR, "STR ", true},    // streams
    {Slot::IBS, "IBS ", true},    // interbed storage
    {Slot::CHD, "CHD ", true},    // time-variant specified head
    {Slot::HFB6, "HFB6", true},   // horizontal flow barriers
    {Slot::LAK, "LAK ", true},    // lakes
    {Slot::LPF, "LPF ", true},    // layer-property flow
    {Slot::DIS, "DIS ", true},    // discretisation, read by the basic package
    {Slot::PVAL, "PVAL", true},   // parameter values, read by the basic package
    {Slot::HOB, "HOB ", true},   // head observations
    {Slot::ZONE, "ZONE", true},   // zone arrays, read by the basic package
    {Slot::MULT, "MULT", true},   // multiplier arrays, read by the basic package
    {Slot::DROB, "DROB", true},  // drain-flow observations
    {Slot::RVOB, "RVOB", true},  // river-flow observations
    {Slot::GBOB, "GBOB", true},  // general-head flow observations
    {Slot::HUF2, "HUF2", true},  // hydrogeologic-unit flow
    {Slot::CHOB, "CHOB", true},  // constant-head flow observations
    {Slot::ETS, "ETS ", true},    // segmented evapotranspiration
    {Slot::DRT, "DRT ", true},    // drain-return
    {Slot::GMG, "GMG ", true},    // GMG solver: its set-up stops the run with its own message
    {Slot::HYD, "HYD ", true},   // hydrograph file
    {Slot::SFR, "SFR ", true},    // streamflow routing
    {Slot::GAGE, "GAGE", true},  // stream and lake gauges
    {Slot::LVDA, "LVDA", true},  // variable-direction anisotropy of HUF
    {Slot::LMT6, "LMT6", true},   // flow link: the file is opened and not read
    {Slot::MNW2, "MNW2", true},  // multi-node wells, version 2
    {Slot::MNWI, "MNWI", true},  // multi-node well information
    {Slot::MNW1, "MNW1", true},  // multi-node wells, version 1
    {Slot::KDEP, "KDEP", true},   // depth decay of conductivity of HUF
    {Slot::SUB, "SUB ", true},    // subsidence
    {Slot::UZF, "UZF ", true},    // unsaturated-zone flow
    {Slot::GWM, "gwm ", false},   // never matches
    {Slot::SWT, "SWT ", true},    // water-table subsidence
    {Slot::CFP, "cfp ", false},   // never matches
    {Slot::PCGN, "PCGN", true},   // no phase reads it
    {Slot::FMP, "FMP ", true},    // no phase reads it
    {Slot::UPW, "UPW ", true},    // upstream-weighting flow
    {Slot::ZKR, "ZKR ", true},    // ZKR Newton solver
    {Slot::SWR, "SWR ", true},    // surface-water routing
};

}  // namespace

void set_package_keys() {
  auto& cunit = karstel_unit_table::CUNIT;
  cunit.allocate(1, karstel_unit_table::NIUNIT);
  for (const PackageSlot& p : PACKAGES) cunit(karstel_unit_table::slot_number(p.slot)) = p.key;
}

bool package_built(karstel_unit_table::Slot slot) {
  for (const PackageSlot& p : PACKAGES)
    if (p.slot == slot) return p.built;
  return false;
}

void stop_on_unbuilt_packages(std::string_view NAMEFILE) {
  std::string keys;
  int count = 0;
  for (const PackageSlot& p : PACKAGES) {
    if (p.built || karstel_unit_table::unit(p.slot) <= 0) continue;
    if (count++ > 0) keys += ", ";
    keys += plat::rtrim(p.key);
  }
  if (count == 0) return;
  const std::string msg = (count == 1 ? "Package " : "Packages ") + keys + " listed in the KARSTEL name file " +
                          std::string(plat::rtrim(NAMEFILE)) + (count == 1 ? " is" : " are") +
                          " not built in this version of KARSTEL";
  const int iout = karstel_grid_block::ILISTUNIT;
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", msg);
  plat::stop(msg);
}

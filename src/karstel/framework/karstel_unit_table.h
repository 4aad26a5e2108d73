// The package table of the KARSTEL grid: 100 slots, each with the four-character file-type key
// of the name file and the unit on which the name file opened that type (0 when not listed).
// A package's phases run only while its slot holds a unit.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace karstel_unit_table {
inline constexpr int NIUNIT = 100;
inline plat::Array1<plat::Chr<4>> CUNIT;  // file-type key of each slot
inline plat::Array1<int> IUNIT;           // unit opened by the name file, 0 when not listed

// The slots by the file-type key they hold. The lower-case keys (lmg, gwt, gwm, cfp) never match
// an upper-cased name-file type, so those slots never hold a unit. STREAM_OBS (36) holds no key: the
// daily driver's stream-observation phase tests it. SWR (64) holds the key "SWR ".
enum class Slot : int {
  BCF6 = 1,
  WEL = 2,
  DRN = 3,
  RIV = 4,
  EVT = 5,
  GHB = 7,
  RCH = 8,
  SIP = 9,
  DE4 = 10,
  OC = 12,
  PCG = 13,
  LMG = 14,
  GWT = 15,
  FHB = 16,
  RES = 17,
  STR = 18,
  IBS = 19,
  CHD = 20,
  HFB6 = 21,
  LAK = 22,
  LPF = 23,
  DIS = 24,
  PVAL = 26,
  HOB = 28,
  ZONE = 31,
  MULT = 32,
  DROB = 33,
  RVOB = 34,
  GBOB = 35,
  STREAM_OBS = 36,
  HUF2 = 37,
  CHOB = 38,
  ETS = 39,
  DRT = 40,
  GMG = 42,
  HYD = 43,
  SFR = 44,
  GAGE = 46,
  LVDA = 47,
  LMT6 = 49,
  MNW2 = 50,
  MNWI = 51,
  MNW1 = 52,
  KDEP = 53,
  SUB = 54,
  UZF = 55,
  GWM = 56,
  SWT = 57,
  CFP = 58,
  PCGN = 59,
  FMP = 61,
  UPW = 62,
  ZKR = 63,
  SWR = 64,
};

// Units the name file opened as formatted data files ("DATA", "DATAGLO"): the only units an input
// may name for a list to read (EXTERNAL) or a report to write.
inline std::vector<int> DATAUNITS;
inline bool is_data_unit(int u) { return std::find(DATAUNITS.begin(), DATAUNITS.end(), u) != DATAUNITS.end(); }

// Files that array and list inputs have read on from their current position (EXTERNAL units):
// the text units, and the binary units with the bytes read from each. A calibration re-run puts
// them back where they stood before the first day.
inline std::vector<int> EXTERNALTEXTREADS;
inline std::map<int, long long> EXTERNALBINARYBYTES;
inline void note_external_text_read(int u) {
  if (std::find(EXTERNALTEXTREADS.begin(), EXTERNALTEXTREADS.end(), u) == EXTERNALTEXTREADS.end())
    EXTERNALTEXTREADS.push_back(u);
}

inline constexpr int slot_number(Slot s) { return static_cast<int>(s); }
// The unit of a slot's file, 0 when the name file does not list it.
inline int unit(Slot s) { return IUNIT(slot_number(s)); }
}  // namespace karstel_unit_table

// Empties the table: no keys, no units.
inline void reset_karstel_unit_table() {
  karstel_unit_table::CUNIT.deallocate();
  karstel_unit_table::IUNIT.deallocate();
  karstel_unit_table::DATAUNITS.clear();
  karstel_unit_table::EXTERNALTEXTREADS.clear();
  karstel_unit_table::EXTERNALBINARYBYTES.clear();
}

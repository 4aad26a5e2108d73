// Flow link to the transport model: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include <string>
#include <string_view>


void LMT_WRITE_UZF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_BCF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_LPF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_UPW(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_UZF_ET(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_HUF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int ILVDA, int IGRID);
void LMT_WRITE_WEL(int IUPW, int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_DRN(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RCH(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_EVT(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_ETS(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RIV(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_GHB(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_STR(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RES(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_FHB(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_MNW1(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_MNW2(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_WRITE_DRT(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID);
void LMT_DEALLOC(int IGRID);
// Reads the link input of the name file's "LMT6" line: the link file's name, unit, header and
// form; opens the link file and writes its header. INUNIT_RESERVED is a unit the link file must
// not take. Without a link input the settings are left as they are.
void LMT_READ(int INUNIT_RESERVED, int IGRID);
// The link file's name by default: the input's name with its extension (in the last path
// component) replaced by ".FTL".
std::string lmt_default_link_name(std::string_view input_name);

// Settings of the flow link.
namespace lmt_link_settings {
inline int IALLSTEADY = 0;  // 1 when every stress period of the run is steady-state
inline int ILINKUNIT = 0;   // unit of the link file, 0 for none
inline int ILINKFMT = 7;    // 0 binary, 1 list-directed; any other code writes no link file
}  // namespace lmt_link_settings

inline void reset_lmt_link_settings() {
  lmt_link_settings::IALLSTEADY = 0;
  lmt_link_settings::ILINKUNIT = 0;
  lmt_link_settings::ILINKFMT = 7;
}

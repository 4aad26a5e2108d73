// Flow link to the transport model: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once


void LMT_WRITE_UZF(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_BCF(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_LPF(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_UPW(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_UZF_ET(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_HUF(int ILMTFMT, int ISSMT3D, int IUMT3D, int KSTP, int KPER, int ILVDA, int IGRID);
void LMT_WRITE_WEL(int IUPW, int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_DRN(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RCH(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_EVT(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_ETS(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RIV(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_GHB(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_STR(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_RES(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_FHB(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_MNW1(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_MNW2(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_WRITE_DRT(int ILMTFMT, int IUMT3D, int KSTP, int KPER, int IGRID);
void LMT_DEALLOC(int IGRID);

// Settings of the flow link: all-steady flag, link-file unit and format code (0 unformatted,
// 1 list-directed, any other code writes no link file).
namespace lmt_link_settings {
inline int ISSMT3D = 0;
inline int IUMT3D = 0;
inline int ILMTFMT = 7;
}  // namespace lmt_link_settings

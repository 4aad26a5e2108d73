// Hydrogeologic-unit flow package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once


void GWF2HUF7AR(int IN, int ILVDA, int IKDEP, int IGRID);
void GWF2HUF7AD(int KPER, int IGRID);
void GWF2HUF7FORM(int KITER, int KSTP, int KPER, int ILVDA, int IGRID);
void GWF2HUF7BUDSTOR(int KSTP, int KPER, int IGRID);
void GWF2HUF7BUDCHD(int KSTP, int KPER, int ILVDA, int IGRID);
void GWF2HUF7BUDFACE(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2, int ILVDA, int IGRID);
void GWF2HUF7OUT(int KSTP, int KPER, int ICNVG, int ISA, int IGRID);
void GWF2HUF7DEALLOC(int IGRID);
void MNW2_PROPS_HUF(int KPER, int IGRID);

// Save units of heads and flows within hydrogeologic units (0: not saved).
namespace huf_unit_properties {
inline int HUFHDSUNIT = 0;
inline int IOHUFFLWS = 0;
}  // namespace huf_unit_properties

inline void reset_huf_unit_properties() {
  huf_unit_properties::HUFHDSUNIT = 0;
  huf_unit_properties::IOHUFFLWS = 0;
}

// Flow link to the transport model: phases not yet implemented in this system; each one does nothing.
#include "karstel/observations/lmt7.h"

void LMT_WRITE_UZF(int, int, int, int, int, int) {}
void LMT_WRITE_BCF(int, int, int, int, int, int) {}
void LMT_WRITE_LPF(int, int, int, int, int, int) {}
void LMT_WRITE_UPW(int, int, int, int, int, int) {}
void LMT_WRITE_UZF_ET(int, int, int, int, int, int) {}
void LMT_WRITE_HUF(int, int, int, int, int, int, int) {}
void LMT_WRITE_WEL(int, int, int, int, int, int) {}
void LMT_WRITE_DRN(int, int, int, int, int) {}
void LMT_WRITE_RCH(int, int, int, int, int) {}
void LMT_WRITE_EVT(int, int, int, int, int) {}
void LMT_WRITE_ETS(int, int, int, int, int) {}
void LMT_WRITE_RIV(int, int, int, int, int) {}
void LMT_WRITE_GHB(int, int, int, int, int) {}
void LMT_WRITE_STR(int, int, int, int, int) {}
void LMT_WRITE_RES(int, int, int, int, int) {}
void LMT_WRITE_FHB(int, int, int, int, int) {}
void LMT_WRITE_MNW1(int, int, int, int, int) {}
void LMT_WRITE_MNW2(int, int, int, int, int) {}
void LMT_WRITE_DRT(int, int, int, int, int) {}
void LMT_DEALLOC(int) {}

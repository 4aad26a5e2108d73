// Lake package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2LAK7AR(int IN, int ISFR, int IGWT, int IUZF, int NSOL, int IGRID);
void GWF2LAK7RP(int IN, int IBCF, int IGWT, int ILPF, int IHUF, int ISFR, int IUZF, int IUPW, int KPER, int NSOL, int IOUTS, int IGRID);
void GWF2LAK7AD(int KPER, int KSTP, int IGWT, int IGRID);
void GWF2LAK7SWITCH(int IFLAG, int IGRID);
void GWF2LAK7FORM(int KITER, int KPER, int KSTP, int ISFR, int IUZF, int IGRID);
void GWF2LAK7BUDGET(int KSTP, int KPER, int IGWT, int IGAGE, int ISFR, int IUZF, int NSOL, int IGRID);
void GWF2LAK7DEALLOC(int ILAK, int IGRID);

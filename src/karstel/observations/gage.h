// Stream and lake gauges: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GAGE_READ(int IN, int ISFR, int ILAK, int IGRID);
void GAGE_WRITE_HEADERS(int IGWT, int ILAK, int IUZF, int NSOL, int IGRID);
void GAGE_DEALLOC(int IGRID);

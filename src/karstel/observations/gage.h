// Stream and lake gauges: phase routines called by the KARSTEL set-up and daily drivers and the
// record writers called by the stream and lake budgets. Each phase receives the grid number last.
#pragma once

#include "platform/farray.h"

// Reads the gauge list from unit IN; turns the package off (IN = 0) when neither streams nor
// lakes are simulated or no gauge is given.
void GAGE_READ(int& IN, int ISFR, int ILAK, int IGRID);
// Locates every gauge and writes the first lines of its file (start of stress period 1).
void GAGE_WRITE_HEADERS(int IGWT, int ILAK, int IUZF, int NSOL, int IGRID);
// One record of every located stream gauge at `time` (end of the step or routing sub-step);
// output type 7 writes only when `budget_flag` is nonzero.
void GAGE_STREAM_RECORD(int IGWT, int IUZF, float time, int budget_flag, int NSOL);
// One record of every lake gauge at the end of the step: groundwater inflow and outflow rates,
// the step's lake-inflow volume and the volume at the start of the step, per lake.
void GAGE_LAKE_RECORD(int IGWT, int IUZF, float time, const plat::Array1<float>& GWIN,
                      const plat::Array1<float>& GWOUT, const plat::Array1<float>& INFLX,
                      const plat::Array1<float>& VOLOLD, int NSOL);
void GAGE_DEALLOC(int IGRID);

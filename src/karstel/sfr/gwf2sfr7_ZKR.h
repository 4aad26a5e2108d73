// Streamflow-routing package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once


void GWF2SFR7AR(int IN, int IBCF, int ILPF, int IHUF, int IGWT, int NSOL, int IOUTS, int IUPW, int IUZF, int IGRID);
void GWF2SFR7RP(int IN, int IGWT, int ILAK, int KPER, int KSTP, int NSOL, int IOUTS, int IBCF, int ILPF, int IHUF, int IUPW, int IUZF, int IGRID);
void GWF2SFR7TABINFLOW(int ILAK);
void GWF2SFR7FORM(int KITER, int KPER, int KSTP, int ILAK, int IUZKR, int IRCH, int IUZF, int IGRID);
void GWF2SFR7BUDGET(int KSTP, int KPER, int IGWT, int ILAK, int IGAGE, int IUZF, int NSOL, int IRCH, int IGRID);
void GWF2SFR7FREE(int IGRID);

// Number of tabular-inflow files of the stream network.
namespace sfr_stream_network {
inline int NTABFIL = 0;
}  // namespace sfr_stream_network

inline void reset_sfr_stream_network() { sfr_stream_network::NTABFIL = 0; }

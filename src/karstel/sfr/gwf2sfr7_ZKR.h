// Streamflow-routing package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid (only grid 1 is used, so
// the module variables below are the grid's data).
#pragma once

#include "platform/farray.h"

void GWF2SFR7AR(int IN, int IBCF, int ILPF, int IHUF, int IGWT, int NSOL, int IOUTS, int IUPW, int IUZF, int IGRID);
void GWF2SFR7RP(int IN, int IGWT, int ILAK, int KPER, int KSTP, int NSOL, int IOUTS, int IBCF, int ILPF, int IHUF, int IUPW, int IUZF, int IGRID);
void GWF2SFR7TABINFLOW(int ILAK);
void GWF2SFR7FORM(int KITER, int KPER, int KSTP, int ILAK, int IUZKR, int IRCH, int IUZF, int IGRID);
void GWF2SFR7BUDGET(int KSTP, int KPER, int IGWT, int ILAK, int IGAGE, int IUZF, int NSOL, int IRCH, int IGRID);
void GWF2SFR7FREE(int IGRID);

// Segment record sets of one period or of parameter instances (input items 4 and 6) and their
// listing; the reach altitude check; the vertical conductivity beneath reaches.
void SGWF2SFR7SEGIN(int NLST, int LSTBEG, int IN, int IGWT, int IUZF, plat::Array1<int>& IDEFCOUNT, int NSS,
                    int ISTEADY_MODE, int KPER, int NSOL);
void SGWF2SFR7SEGLIST(int NLST, int LSTBEG, int IGWT, int KPER, int NSOL, int IOUTS);
// Checks reach IREACH (1..NSTRM); returns 1 when its streambed bottom lies below its cell bottom.
int SGWF2SFR7ALTCHK(int LAYER_FLAG, int IREACH, int ERROR_FLAG, int IOUT);
void SGWF2SFR7REACHVK(int ILPF, int IHUF, int IUPW);
// Refuses links that the routing cannot serve: outflow and diversion segments outside the network,
// a segment that feeds itself or a lower-numbered segment, a diversion from a later segment, a lake
// link without the lake package. Columns 1..NSS are checked; IN names the file in the message.
void SGWF2SFR7LINKCHK(int IN, int ILAK);
// Channel relations: an eight-point section's wetted perimeter, flow and top width at a level (its
// z datum), and its depth above the lowest point for a flow by a secant search; a rating table's
// depth and width for a flow, and flow and width for a depth (log-log between table points).
void SGWF2SFR7XSECFLOW(double level, int iseg, float rough_ch, float rough_bank, double slope, double& wetper, double& flow,
                       double& width);
void SGWF2SFR7SECANT(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, double& wetper,
                     double& depth, int& ITSTR, double& width, int iprint);
void SGWF2SFR7TABDEPTH(double flow, double& depth, double& width, int n, int iseg);
void SGWF2SFR7WARNTAB(double& flow, double depth, double& width, int n, int ireach, int iseg, int kiter, int iprint);
void SGWF2SFR7SAVEPTR(int IGRID);
void SGWF2SFR7SETPTR(int IGRID);
// Activates one SFR parameter (and instance) named on the next line of unit IN for the period and
// copies its segment entries into the segments they define.
void SGWF2SFR7PARMOV(int IN, int IGWT, int NSOL);
// Factor taking an ICALC 1 channel from 0 at depth 0 to 1 at depth 1.0E-5, and its derivative.
double SGWF2SFR7SMOOTH(double x, double& dS);
// Amount DIVERSION (requested on entry) that a diversion of priority IPRIOR takes from AVAILABLE.
void SGWF2SFR7DIVRULE(int IPRIOR, double available, double& diversion);
// Inflow of reach l (segment s, reach r within it) by the network's rules: the outflow of the reach
// above, or for a first reach the segment's source of water. Closes the previous segment and
// serves the diversions taken from it. QIN is the inflow in hand; LAKE_ACTIVE says whether the
// lake package runs.
double sfr_reach_inflow(int l, int s, int r, double QIN, bool LAKE_ACTIVE, bool budget);
// Routes reach l through one routing sub-step of length dt: from the inflow and outflow at its
// start (Qi0, Qo0) and the inflow at its end (Qi1) the outflow at its end Qo1, with the lateral
// inflow q per unit length and the leakage LEAK (cut to the water there is). WIDTH and DEPTH
// return those of the last evaluation, BALANCE the reach's routing balance term.
void ROUTE_CHAN(double Qi0, double Qo0, double Qi1, double& Qo1, float c, double cdpth, double awdth, double fdpth,
                double bwdth, float dt, int icalc, float L, double slope, int iseg, int ireach, int& ITSTR, float q,
                double& leak, double& width, int l, float& balance, double& depth);
// Layer of the cell reach l exchanges water with: the first layer from its own down whose cell is
// not no-flow, or its own layer when there is none.
int sfr_reach_layer(int l);
// The outflows of the lakes into the lake-fed segments without a specified inflow, worked out from
// the lake stages for the run's very first formulate pass (later the lake package keeps them).
void sfr_first_pass_lake_outflows(bool steady, int kiter);
// The Manning coefficient c = CMANN sqrt(S) w / n of an ICALC 1 channel (Q = c d^(5/3)), formed in
// single precision step by step.
float sfr_manning_coefficient(float slope, float width, float rough);
// A lake-fed segment's specified inflow counts as a specified lake outflow above this value; the
// formulation, the budget and the advance share it.
inline bool sfr_lake_outflow_specified(float q) { return q > 1.0e-15f; }

// The stream network: counts, options, segment, reach, table and unsaturated-zone arrays.
namespace sfr_stream_network {
inline int NTABFIL = 0;     // tabular inflow files (TABFILES option), 0 without it
inline int NTABROWMAX = 1;  // largest row count of a tabular inflow file

inline int NSS = 0, NSTRM = 0, NSFRPAR = 0, ISFRCB = 0, ISFROUT = 0, IUNSATZ = 0;
inline int MAXTABROWS = 150, IROUTE = 0, NROUTESTEP = 1, NSEGCOL = 1, ISFROPT = 0;
inline int NTRAILWAVE = 1, NUZCELL = 1, NSFRSETS = 1, NUZREACH = 1, NUZWAVE = 1, NUZPROFILE = 1;
inline int NSEGPER = 0, ISEGLIST = 0, ISFRPRINT = 0, NPARPER = 0;
inline int IFACEOPT = 0;  // 1 when the reach records end with a face number
inline float MANNCONST = 0.0f, DLEAK = 0.0001f, ROUTEWEIGHT = 1.0f, ROUTETOL = 0.0001f;

// Segment arrays: (row, column) with columns 1..NSS the segments, NSS+1..NSEGCOL parameter instances.
inline plat::Array2<float> SEGDATA;   // 1..26
inline plat::Array2<int> SEGFLAGS;    // 1 ICALC, 2 table points, 3 segment of an instance, 4 reaches
inline plat::Array2<int> SEGDIV;      // 1 upstream (diversion) segment or -lake, 2 IPRIOR
inline plat::Array1<int> SEGOUT;      // outflow segment, 0 none, -lake
inline plat::Array2<float> SEGXSECT;  // 1..8 X, 9..16 Z of an eight-point section
inline plat::Array2<float> SEGTABLE;  // flows, depths, widths of a tabulated segment
inline plat::Array2<float> SEGCINFLOW, SEGCRUNOFF, SEGCPRECIP;  // (column, solute)
inline plat::Array1<int> SEGDEFCOUNT;
inline plat::Array1<float> SEGOUTFLOW, LAKEOUTCALC, LAKESETFLOW;
inline plat::Array2<double> LAKETABSTAGE, LAKETABFLOW, LAKETABDQDH;  // (1..200, segment)
inline plat::Array2<int> TABFILEINFO;                               // (1..3, file)
inline plat::Array2<float> TABTIME, TABFLOW;                        // (row, file)

// Reach arrays.
inline plat::Array2<int> REACHCELL;    // 1 layer, 2 row, 3 column, 4 segment, 5 reach, 6 face
inline plat::Array2<float> REACHDATA;  // 1..30
inline plat::Array1<float> REACHUZVK;
inline plat::Array1<double> UZTHSAT, UZTHRES, UZTHINI, UZEPS;

// Unsaturated zone beneath streams: number of waves of each sub-column (starts at 1).
inline plat::Array2<int> UZNWAVE;  // (sub-column, reach)
inline plat::Array1<float> UZBUDGET;  // 1..10
inline plat::Array2<float> UZFREJECT; // (column, row), written by the unsaturated-zone package

// Flows of the segments: outflow after the diversions taken from it, and the diversion taken.
inline plat::Array1<float> SEGQOUT, SEGQDIV;
// Links served by the reach inflow, resolved at every stress period: for segment s the diversions
// taken from it are DIVLIST(DIVSTART(s)..DIVSTART(s+1)-1) in segment order, and the segments
// whose outflow it receives are TRIBLIST(TRIBSTART(s)..TRIBSTART(s+1)-1).
inline plat::Array1<int> DIVSTART, DIVLIST, TRIBSTART, TRIBLIST;
// Reach results kept between passes and steps.
inline plat::Array2<float> RCHSUM;                // (1..5, reach): mean flows, leakage, width, inflow
inline plat::Array1<double> RCHLKAV, RCHUZRHS;    // step-averaged leakage; flow to the water table
inline plat::Array1<double> RCHHEAD0;             // head of the reach's cell at the start of the step
inline plat::Array2<double> RTSTAGE;              // (reach, routing sub-step)
inline plat::Array2<float> RTWIDTH, RTWPER;       // (reach, routing sub-step)
// Water-content profile beneath each reach for the stream gauges: depth of each point below the
// streambed, content averaged over the width cells and that of width cell 1 (point, reach).
inline plat::Array2<float> UZPRDEP, UZPRTHA, UZPRTH1;
// Wave slots of the columns beneath each reach (slot, reach): the working state that every
// formulate pass routes and the state at the start of the step (the "0" twins).
inline plat::Array2<double> UZDEPTH, UZTHETA, UZFLUX, UZSPEED, UZDEPTH0, UZTHETA0, UZFLUX0, UZSPEED0;
inline plat::Array2<int> UZTRAIL, UZSETCNT, UZTRAIL0, UZSETCNT0;
// Per width cell (cell, reach): stored water above residual content (volume), its change in the
// step, infiltration flux of the step and of the previous budget step, wetted perimeter, width
// taking part in the step and volume that reached the water table in the step.
inline plat::Array2<double> UZWSTOR, UZDSTOR, UZINFLUX, UZINFOLD, UZWPER, UZWPACT, UZRECHV;
inline plat::Array1<int> UZLASTCELL;  // last width cell of each reach taking part in the step
// Seepage of each reach into its unsaturated zone at the last budget step (volume/time).
inline plat::Array1<double> UZRCHW;

}  // namespace sfr_stream_network

inline void reset_sfr_stream_network() {
  namespace s = sfr_stream_network;
  s::NTABFIL = 0;
  s::NTABROWMAX = 1;
  s::NSS = s::NSTRM = s::NSFRPAR = s::ISFRCB = s::ISFROUT = s::IUNSATZ = 0;
  s::MAXTABROWS = 150;
  s::IROUTE = 0;
  s::NROUTESTEP = 1;
  s::NSEGCOL = 1;
  s::ISFROPT = 0;
  s::NTRAILWAVE = s::NUZCELL = s::NSFRSETS = s::NUZREACH = s::NUZWAVE = s::NUZPROFILE = 1;
  s::NSEGPER = s::ISEGLIST = s::ISFRPRINT = s::NPARPER = 0;
  s::IFACEOPT = 0;
  s::MANNCONST = 0.0f;
  s::DLEAK = 0.0001f;
  s::ROUTEWEIGHT = 1.0f;
  s::ROUTETOL = 0.0001f;
  s::SEGDATA.deallocate();
  s::SEGFLAGS.deallocate();
  s::SEGDIV.deallocate();
  s::SEGOUT.deallocate();
  s::SEGXSECT.deallocate();
  s::SEGTABLE.deallocate();
  s::SEGCINFLOW.deallocate();
  s::SEGCRUNOFF.deallocate();
  s::SEGCPRECIP.deallocate();
  s::SEGDEFCOUNT.deallocate();
  s::SEGOUTFLOW.deallocate();
  s::LAKEOUTCALC.deallocate();
  s::LAKESETFLOW.deallocate();
  s::LAKETABSTAGE.deallocate();
  s::LAKETABFLOW.deallocate();
  s::LAKETABDQDH.deallocate();
  s::TABFILEINFO.deallocate();
  s::TABTIME.deallocate();
  s::TABFLOW.deallocate();
  s::REACHCELL.deallocate();
  s::REACHDATA.deallocate();
  s::REACHUZVK.deallocate();
  s::UZTHSAT.deallocate();
  s::UZTHRES.deallocate();
  s::UZTHINI.deallocate();
  s::UZEPS.deallocate();
  s::UZNWAVE.deallocate();
  s::UZBUDGET.deallocate();
  s::UZFREJECT.deallocate();
  s::SEGQOUT.deallocate();
  s::SEGQDIV.deallocate();
  s::DIVSTART.deallocate();
  s::DIVLIST.deallocate();
  s::TRIBSTART.deallocate();
  s::TRIBLIST.deallocate();
  s::RCHSUM.deallocate();
  s::UZPRDEP.deallocate();
  s::UZPRTHA.deallocate();
  s::UZPRTH1.deallocate();
  for (auto* a : {&s::UZDEPTH, &s::UZTHETA, &s::UZFLUX, &s::UZSPEED, &s::UZDEPTH0, &s::UZTHETA0, &s::UZFLUX0,
                  &s::UZSPEED0, &s::UZWSTOR, &s::UZDSTOR, &s::UZINFLUX, &s::UZINFOLD, &s::UZWPER, &s::UZWPACT,
                  &s::UZRECHV})
    a->deallocate();
  for (auto* a : {&s::UZTRAIL, &s::UZSETCNT, &s::UZTRAIL0, &s::UZSETCNT0}) a->deallocate();
  s::UZLASTCELL.deallocate();
  s::UZRCHW.deallocate();
  s::RCHLKAV.deallocate();
  s::RCHUZRHS.deallocate();
  s::RCHHEAD0.deallocate();
  s::RTSTAGE.deallocate();
  s::RTWIDTH.deallocate();
  s::RTWPER.deallocate();
}

// Lake package: the lake state of the grid (settings, lake configuration and its lake-aquifer
// interfaces, stage-volume-area tables, stream links, rates, the terms of the stage solution and
// the lake budget), the phase routines called by the KARSTEL set-up and daily drivers, and the
// lookups and the per-interface seepage that the phases share. Each phase receives the grid
// number last; only grid 1 is used, so the variables below are the grid's data.
#pragma once

#include "platform/farray.h"

namespace lak_lake_state {
// Rows of a lake's stage-volume-area table.
inline constexpr int NTABROWS = 151;

inline int NLAKES = 0;      // number of lakes
inline int NLAKDIM = 1;     // NLAKES, at least 1: extent of the stage and volume arrays
inline int LKCBUNIT = 0;    // > 0 cell-by-cell unit, < 0 seepage lines in the listing, 0 neither
inline float THETA = 0.0f;  // time weight of the stage within a step: 0 or 0.5..1
inline int NSSITR = 0;      // largest number of Newton iterations of the stage solution
inline float SSCNCR = 0.0f; // stage closure criterion of the stage solution
inline float LKSURFDEP = 0.0f;  // depth over which a lakebed's conductance ramps up from its bottom
inline int LKTABFLAG = 0;   // 1 when the stage-volume-area tables are read from files
inline int MXLKND = 0;      // capacity of the interface list
inline int NLKIFACE = 0;    // interfaces in the list
inline int NLKSYS = 0;      // connected lake systems
inline int NSYSLAKMX = 0;   // largest lake count of a system
inline int MXLKINSEG = 0;   // largest number of stream segments flowing into one lake
inline int MXLKOUTSEG = 0;  // largest number of stream segments drawing from one lake
inline int LKPRTFLG = 0;    // >= 1 suppresses the detailed lake listing of the budget

// Stages (L) and volumes (L**3); they exist whenever the lake or the stream package is active.
inline plat::Array1<double> STGCUR, STGSTART, STGITER, VOLSTART;
inline plat::Array1<float> LKVOL;

// Lake configuration.
inline plat::Array1<float> STGINIT;
inline plat::Array3<int> LKARR;        // lake number of each cell, 0 for none
inline plat::Array3<float> LKBEDLEAK;  // lakebed leakance given for each cell (1/T)
inline plat::Array2<int> LKIFLIST;     // (1..5, interface): layer, row, column, lake, type 1..4 or 6
inline plat::Array1<float> LKIFLEAK, LKIFCOND;
inline plat::Array1<float> LKAREA, LKBOTTOM;
inline plat::Array2<double> LKTABSTG, LKTABVOL, LKTABAREA;  // (row 1..151, lake)
inline plat::Array1<int> LKTABUNIT;
inline plat::Array1<int> SYSNLAKES;
inline plat::Array2<int> SYSLAKES;    // (system, position), position 1 the centre lake
inline plat::Array2<float> SYSSILL;   // (system, position - 1)
inline plat::Array2<int> LKINSEG, LKOUTSEG;  // (lake, n)
inline plat::Array2<int> LKSEGCOUNT;         // (1 inflowing, 2 outflowing; lake)
inline plat::Array1<double> LKPRECIP, LKEVAP;  // L/T
inline plat::Array1<float> LKRUNOFF, LKWITHDR;  // L**3/T; a negative runoff is a fraction of the rain
inline plat::Array1<float> LKSSMIN, LKSSMAX;
inline plat::Array1<float> LKUZFRNF;  // runoff the unsaturated-zone package hands each lake (L**3/T)

// Terms of the stage solution, rates (L**3/T).
inline plat::Array1<int> LKCONV;
inline plat::Array1<float> LKAVAIL, LKSWIN, LKSWOUT, LKDSWOUT, LKTCOND;
inline plat::Array1<double> LKSEEP, LKSEEPD, LKPRCPVOL, LKPRCPVOLD, LKEVAPVOL, LKEVAPVOLD, LKWDRVOL;
inline plat::Array1<double> LKREMAIN, LKREMAIND, LKSURFAREA, LKUZFSEEP;

// Budget: rates of the step, changes, discrepancies and sums since the start.
inline plat::Array1<float> LKGWIN, LKGWOUT, LKDSTG, LKDSTGCUM, LKDVOL, LKCUMDVOL, LKVOLINIT, LKVOLOLD;
inline plat::Array1<float> LKSTEPERR, LKCUMERR, LKTOTIN, LKTOTOUT;
inline plat::Array1<float> LKCUMPRCP, LKCUMEVAP, LKCUMRNF, LKCUMUZFRNF, LKCUMGWIN, LKCUMGWOUT, LKCUMSWIN;
inline plat::Array1<float> LKCUMSWOUT, LKCUMWDR, LKCUMUZF, LKCUMFLX, LKINTERFLX;
// Connected lakes of the step.
inline plat::Array1<int> LKSETFLAG, LKATSILL, LKSETLIST, LKSETCOUNT;
inline plat::Array2<int> LKSETLAKES;  // (position, set)
inline plat::Array2<int> LKSYSMARK;   // (system, position): 0 free, 1 in the set being built, 2 taken
inline plat::Array1<float> LKSETSILL, LKSTGCORR;
inline int NLKSETS = 0;  // connected sets recorded in the step
inline plat::Array1<int> LKDRYLIST;  // interfaces under dry lakebed sections
inline int SAVED_GRID = 0;           // grid whose state was saved, 0 before set-up
}  // namespace lak_lake_state

inline void reset_lak_lake_state() {
  using namespace lak_lake_state;
  NLAKES = 0;
  NLAKDIM = 1;
  LKCBUNIT = 0;
  THETA = 0.0f;
  NSSITR = 0;
  SSCNCR = 0.0f;
  LKSURFDEP = 0.0f;
  LKTABFLAG = 0;
  MXLKND = 0;
  NLKIFACE = 0;
  NLKSYS = 0;
  NSYSLAKMX = 0;
  MXLKINSEG = 0;
  MXLKOUTSEG = 0;
  LKPRTFLG = 0;
  for (auto* a : {&STGCUR, &STGSTART, &STGITER, &VOLSTART, &LKPRECIP, &LKEVAP, &LKSEEP, &LKSEEPD, &LKPRCPVOL,
                  &LKPRCPVOLD, &LKEVAPVOL, &LKEVAPVOLD, &LKWDRVOL, &LKREMAIN, &LKREMAIND, &LKSURFAREA, &LKUZFSEEP})
    a->deallocate();
  for (auto* a : {&LKVOL, &STGINIT, &LKIFLEAK, &LKIFCOND, &LKAREA, &LKBOTTOM, &LKRUNOFF, &LKWITHDR, &LKSSMIN,
                  &LKSSMAX, &LKUZFRNF, &LKAVAIL, &LKSWIN, &LKSWOUT, &LKDSWOUT, &LKTCOND, &LKGWIN, &LKGWOUT, &LKDSTG,
                  &LKDSTGCUM, &LKDVOL, &LKCUMDVOL, &LKVOLINIT, &LKVOLOLD, &LKSTEPERR, &LKCUMERR, &LKTOTIN, &LKTOTOUT,
                  &LKCUMPRCP, &LKCUMEVAP, &LKCUMRNF, &LKCUMUZFRNF, &LKCUMGWIN, &LKCUMGWOUT, &LKCUMSWIN, &LKCUMSWOUT,
                  &LKCUMWDR, &LKCUMUZF, &LKCUMFLX, &LKINTERFLX, &LKSETSILL, &LKSTGCORR})
    a->deallocate();
  for (auto* a : {&LKTABUNIT, &SYSNLAKES, &LKCONV, &LKSETFLAG, &LKATSILL, &LKSETLIST, &LKSETCOUNT, &LKDRYLIST})
    a->deallocate();
  for (auto* a : {&LKIFLIST, &SYSLAKES, &LKINSEG, &LKOUTSEG, &LKSEGCOUNT, &LKSETLAKES, &LKSYSMARK}) a->deallocate();
  for (auto* a : {&LKTABSTG, &LKTABVOL, &LKTABAREA}) a->deallocate();
  SYSSILL.deallocate();
  LKARR.deallocate();
  LKBEDLEAK.deallocate();
  NLKSETS = 0;
  SAVED_GRID = 0;
}

// Phases.
void GWF2LAK7AR(int IN, int ISFR, int IGWT, int IUZF, int NSOL, int IGRID);
void GWF2LAK7RP(int IN, int IBCF, int IGWT, int ILPF, int IHUF, int ISFR, int IUZF, int IUPW, int KPER, int NSOL,
                int IOUTS, int IGRID);
void GWF2LAK7AD(int KPER, int KSTP, int IGWT, int IGRID);
void GWF2LAK7SWITCH(int IFLAG, int IGRID);
void GWF2LAK7FORM(int KITER, int KPER, int KSTP, int ISFR, int IUZF, int IGRID);
void GWF2LAK7BUDGET(int KSTP, int KPER, int IGWT, int IGAGE, int ISFR, int IUZF, int NSOL, int IGRID);
void GWF2LAK7DEALLOC(int ILAK, int IGRID);
void GWF2LAK7SAVEGRID(int IGRID);
void GWF2LAK7LOADGRID(int IGRID);

// Steps of the stress-period read: the interface list, lake bottoms and grid-built tables of a new
// configuration; the interface conductances of the flow package in use (BCF, LPF or UPW, chosen
// by the units given; HUF and no flow package stop the run); the lake-stream links.
void SGWF2LAK7INTERFACES(int KPER);
void SGWF2LAK7COND(int IBCF, int ILPF, int IHUF, int IUPW);
void GWF2LAK7SFR7RPS(int ISFR);

// Stage-volume-area lookups of lake L (linear between table rows; above the table the volume and
// stage extrapolate with the top area; below it the first row's value) and the lake-outflow
// lookups of stream segment s in the stream package's 200-point tables (0 below the table).
double SGWF2LAK7VOL(double stage, int L);
double SGWF2LAK7AREA(double stage, int L);
double SGWF2LAK7STG(double volume, int L);
double SGWF2LAK7OUTQ(double stage, int s);
double SGWF2LAK7OUTDQ(double stage, int s);
// The lake occupying cell (j, i, k) when its current stage stands above the cell's bottom, else 0
// (also before the lake arrays exist).
int lak_lake_over_cell_bottom(int j, int i, int k);
// The release of a segment with a specified flow Q fed by a lake at level x over the segment's
// streambed top x0: Q (d - d^2/4) for a depth d = x - x0 below 2, Q from 2 on, 0 at or below the
// top; slope receives the derivative with respect to the level.
double SGWF2LAK7RAMP(double x, double x0, double Q, double& slope);

// Seepage of one lake-aquifer interface out of the lake (negative into the lake), time-weighted
// between the stage at the start of the step and the current stage, and the same with the current
// stage raised by delta. K2 is the layer that receives the terms, group 0 vertical or 1, 2 lateral.
// Sweep 1 collects the water seeping into the lake, sweep 2 limits outflow to what remains.
void SGWF2LAK7SEEP(int J, int I, int K2, int group, int& limited, double& cond, double& seep, double& seep_raised,
                   double& seep_uz, double delta, double eps, double& head, double w, int steady, int L, int sweep,
                   double ramp, float area, int IUZF, double bed_bottom, double cell_bottom);

// Unsaturated-zone flow package: the column state of the grid (options, column properties, the
// kinematic-wave lists of every active column, stress-period rates and budget totals), the phase
// routines called by the KARSTEL set-up and daily drivers, and the wave routines they share. Each
// phase receives the grid number last; only grid 1 is used.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/farray.h"

namespace uzf_column_state {
inline int NCELLS2D = 0, NCELLS3D = 0;
inline int INOSURFLEAK = 0, ISPECTHTI = 0, ISPECTHTR = 0;
inline int NUZTOP = 0;      // recharge layer: 1 top, 2 |IUZEXTENT|, 3 highest active cell
inline int IUZFOPT = 0;     // 1 VKSAT as read, 2 VKSAT from the flow package, 0 no wave routing
inline int IRUNOFFOPT = 0;  // > 0 runoff routed by IRUNROUTE
inline int IETOPT = 0;      // > 0 evapotranspiration simulated
inline int NUZACTIVE = 0;   // columns with a wave list of their own
inline int ICBCUNIT1 = 0, ICBCUNIT2 = 0;
inline int NTRAIL = 1, NWAVMAX = 1, NSETS2 = 1;
inline int ICBCUNIT2IN = 0, ICBCUNIT1IN = 0;
inline int NUZGAGEREC = 0, NGAGEDIM = 1;
inline int NUZCOLS = 1, NUZROWS = 1;
inline int ITRANSOUT = 0;
inline float UZRUNTOTAL = 0.0f;
inline float SURFRELIEF = 0.0f;  // land-surface relief, a depth

// Per column and layer; per layer and column number (UZTR*).
inline plat::Array3<double> UZETLAY, UZSTORLAY, UZCELLSUM;
inline plat::Array2<double> UZTRSTOR, UZTRFLUX, UZTRTHETA;
// Per column (cols x rows), or NUZCOLS x NUZROWS for the unsaturated properties.
inline plat::Array2<double> UZHEADOLD, UZSURFFLUXOLD, UZSTORCHG;
inline plat::Array1<double> WFLUX, WSPEED, WTHETA, WDEPTH;  // one column's working copies
// Wave lists: (wave, active column).
inline plat::Array2<double> WAVEFLUX, WAVESPEED, WAVETHETA, WAVEDEPTH;
inline plat::Array2<double> UZSTORAGE, UZRECHVOL;
inline plat::Array1<double> UZRATES, UZVOLCUM;
inline plat::Array2<float> GWETCOL, UZETCOL, UZINFRATE, EXTWC, UZEXTDEPTH, UZPETRATE;
inline plat::Array2<float> THTR, THTI, THTS, EPS;
inline plat::Array2<float> UZREJECTINF, VKSAT, UZEXCESSINF, UZSURFLEAK;
inline plat::Array1<int> IWTRAIL, IWLEAD;
inline plat::Array2<int> IWAVETRAIL, IWAVELEAD;
inline plat::Array2<int> ICELLRC;  // (1, l) row, (2, l) column of column number l
inline plat::Array2<int> NWAVCOL;
inline plat::Array2<int> IUZGAGE;  // (row, column, unit, option) per gage record
inline plat::Array2<int> IUZEXTENT, IRUNROUTE, IUZLAND;
// Wave-list column of each column (cols x rows): the running count, in column-list order, of the
// columns with IUZEXTENT > 0 at the end of set-up; 0 for the others. Fixed for the run, so that a
// column switched off by a later stress period leaves its lists unused.
inline plat::Array2<int> WAVESLOT;
inline plat::Array1<int> IWAVEWRK, IWAVEWORK;
inline plat::Array1<double> WAVEWORK;
inline plat::Array3<float> UZETBUFFER;
// The wave routines' copy of one column's lists, kept while evapotranspiration reshapes them:
// (wave, 1..4) depth, water content, flux, speed; (wave, 1..2) trailing count, lead marker.
inline plat::Array2<double> WAVESAVE;
inline plat::Array2<int> IWAVESAVE;
// Powers the wave routines formed, so that the depth ratios of trailing waves, unchanged from one
// wave event to the next, are not raised again: a direct-mapped table whose slot holds the bits
// of a base, of an exponent and of their power. A slot is a pure function of its key; the empty
// key (base and exponent both bits 0) is never looked up, since a zero base is handled before.
inline constexpr int WAVEPOWSLOTS = 1024;
inline std::array<std::uint64_t, 3 * WAVEPOWSLOTS> WAVEPOWMEMO{};
// The depth ratio of a trailing wave and its power, by the wave's number (WAVEIDS), kept through
// one call of the routing so that a set whose water contents did not change is not divided and
// raised again at every wave event: the slot holds the bits of the three water contents the ratio
// was formed from (the wave's, the one below and the set leader's) and the call that formed it. A
// call number is never reused (64 bits), so a slot of an earlier call, made with other column
// properties, is never taken. The slots grow to the largest column the routing has seen.
struct WaveRatioSlot {
  std::uint64_t call = 0, theta = 0, below = 0, leader = 0;
  double ratio = 0.0, power = 0.0;
};
inline std::vector<WaveRatioSlot> WAVERATIOS;
// The number of the wave at each position (from position 1, 0-based like the lists) while one
// call routes the waves: its position when the call began. A merge moves the numbers with the
// lists, so that a wave keeps its ratio slot and its kept power without their being moved.
inline std::vector<int> WAVEIDS;
inline std::uint64_t WAVEROUTECALLS = 0;
// The powers the routing formed, kept from one call to the next per active column and wave
// position 1..WAVERATIOPLACES (WAVERATIOKEPT, or NWAVMAX + 2 when fewer; for the depth ratios the
// wave's number) in two banks: the depth ratios of trailing waves raised to eps - 1, then
// relative water contents raised to eps (the fluxes of trailing waves). A trailing set keeps its
// water contents over many steps, and every outer iteration routes the same stored lists again.
// An entry holds the bits of a base and its power; WAVERATIOEXP holds the bits of the column's
// eps, and a column whose eps changes starts with empty entries. Base bits 0 are never looked up
// (a base below 1e-30 is raised directly). Sized for the active columns at set-up, grown for
// other callers.
inline constexpr int WAVERATIOKEPT = 64;
inline int WAVERATIOPLACES = 0;
struct WaveRatioKept {
  std::uint64_t base = 0;
  double power = 0.0;
};
inline std::vector<WaveRatioKept, plat::BlockAllocator<WaveRatioKept>> WAVERATIOSTORE;
inline std::vector<std::uint64_t> WAVERATIOEXP;
// Two masks of wave positions, one bit a position, of the routing: the trailing counts (formed
// once a call and kept current as the lists change) and the earliest meeting times (formed at
// every wave event); grown to the largest column seen.
inline std::vector<std::uint64_t> WAVEMASKS;
// Route by walks over every wave position instead of the masks, and with the loops that take
// two or four positions at a time in SSE2 registers taken one position at a time: the reference
// routing, the same results, for checks.
inline bool WAVEWALKPLAIN = false;
// What the formulate passes' routing of each active column gave, kept while the column's stored
// waves and properties stay as they are: every outer iteration of a step, and then its budget
// phase, route the same stored waves again, only the water table moved. The water-table depth
// enters the routing only by the test whether the wave above it arrives, so a routing in which no
// wave arrived is kept with the least water-table depth from which, with room for the rounding,
// none arrives at any of its wave events either. A later pass, or the budget phase, with the
// same infiltration rate, step length and start at the water table, and the water table at least
// that deep, takes the kept recharge depth and final waves instead of routing: the same results
// bit for bit (a formulate pass without evapotranspiration reads the final waves only for a risen
// water table). A routing that ends with more waves than a column keeps, or in which a
// trailing set follows the wave at the water table, is not kept. Anything that changes stored
// waves or column properties outside the package's phase routines calls uzf_forget_routing().
inline constexpr int WAVEMEMOWAVES = 48;  // final waves kept a column (fewer when the lists hold fewer)
struct WaveRouteMemo {
  std::uint64_t generation = 0;              // WAVEMEMOGEN when kept; never 0 then
  std::uint64_t surface_flux = 0, step = 0;  // bits of the infiltration rate and step length
  double recharge = 0.0;                     // depth that crossed the water table
  double safe_depth = 0.0;                   // no arrival with the water table this deep or deeper
  int inserted = 0;                          // a residual-content wave marked a fallen water table
  int waves = 0;                             // final wave count
  int written = 0;                           // positions the routing wrote (those above waves 0)
};
inline std::vector<WaveRouteMemo> WAVEMEMO;  // by active column
// Per active column the final waves (up to WAVEMEMOPLACES), five entries each, one after another:
// the depth, water content, flux and speed, then the bits of the trailing count (low half) and
// the lead marker (high half).
inline plat::Array2<double> WAVEMEMOWAVE;
inline int WAVEMEMOPLACES = 0;
inline std::uint64_t WAVEMEMOGEN = 1;
inline long WAVEMEMOHITS = 0;  // formulate routings taken from the kept ones, for checks
// Route every formulate pass afresh: the same results, for checks.
inline bool WAVEROUTEFRESH = false;
// Package totals of the last budget step, volumes per time: recharge, groundwater ET, surface
// leakage, applied infiltration and the columns' groundwater ET.
inline float UZTOTRECH = 0.0f, UZTOTGWET = 0.0f, UZTOTLEAK = 0.0f, UZTOTAPPLIED = 0.0f, UZTOTGWETCOL = 0.0f;
inline int SAVED_GRID = 0;  // grid whose state was saved, 0 before set-up
}  // namespace uzf_column_state

inline void reset_uzf_column_state() {
  using namespace uzf_column_state;
  NCELLS2D = NCELLS3D = 0;
  INOSURFLEAK = ISPECTHTI = ISPECTHTR = 0;
  NUZTOP = IUZFOPT = IRUNOFFOPT = IETOPT = NUZACTIVE = 0;
  ICBCUNIT1 = ICBCUNIT2 = 0;
  NTRAIL = NWAVMAX = NSETS2 = 1;
  ICBCUNIT2IN = ICBCUNIT1IN = 0;
  NUZGAGEREC = 0;
  NGAGEDIM = 1;
  NUZCOLS = NUZROWS = 1;
  ITRANSOUT = 0;
  UZRUNTOTAL = SURFRELIEF = 0.0f;
  for (auto* a : {&UZETLAY, &UZSTORLAY, &UZCELLSUM}) a->deallocate();
  for (auto* a : {&UZTRSTOR, &UZTRFLUX, &UZTRTHETA, &UZHEADOLD, &UZSURFFLUXOLD, &UZSTORCHG, &WAVEFLUX, &WAVESPEED,
                  &WAVETHETA, &WAVEDEPTH, &UZSTORAGE, &UZRECHVOL})
    a->deallocate();
  for (auto* a : {&WFLUX, &WSPEED, &WTHETA, &WDEPTH, &UZRATES, &UZVOLCUM, &WAVEWORK}) a->deallocate();
  for (auto* a : {&GWETCOL, &UZETCOL, &UZINFRATE, &EXTWC, &UZEXTDEPTH, &UZPETRATE, &THTR, &THTI, &THTS, &EPS,
                  &UZREJECTINF, &VKSAT, &UZEXCESSINF, &UZSURFLEAK})
    a->deallocate();
  for (auto* a : {&IWTRAIL, &IWLEAD, &IWAVEWRK, &IWAVEWORK}) a->deallocate();
  for (auto* a : {&IWAVETRAIL, &IWAVELEAD, &ICELLRC, &NWAVCOL, &IUZGAGE, &IUZEXTENT, &IRUNROUTE, &IUZLAND,
                  &WAVESLOT})
    a->deallocate();
  UZETBUFFER.deallocate();
  WAVESAVE.deallocate();
  IWAVESAVE.deallocate();
  WAVEPOWMEMO.fill(0);
  WAVERATIOS = {};
  WAVEIDS = {};
  WAVEROUTECALLS = 0;
  WAVERATIOSTORE = {};
  WAVERATIOEXP = {};
  WAVERATIOPLACES = 0;
  WAVEMASKS = {};
  WAVEWALKPLAIN = false;
  WAVEMEMO = {};
  WAVEMEMOWAVE.deallocate();
  WAVEMEMOPLACES = 0;
  WAVEMEMOGEN = 1;
  WAVEMEMOHITS = 0;
  WAVEROUTEFRESH = false;
  UZTOTRECH = UZTOTGWET = UZTOTLEAK = UZTOTAPPLIED = UZTOTGWETCOL = 0.0f;
  SAVED_GRID = 0;
}

void GWF2UZF1AR(int& IN, int IBCF, int ILPF, int IHUF, int IUZKR, int IGRID);
void GWF2UZF1RP(int IN, int KPER, int ISFR, int IGRID);
void GWF2UZF1FM(int KPER, int KSTP, int KITER, int IUNITSFR, int IUNITLAK, int IUNITZKR, int IUNITSWR, int IGRID);
void GWF2UZF1BD(int KSTP, int KPER, int ILAK, int ISFR, int IGRID);
void GWF2UZF1DA(int IGRID);
void SGWF2UZF1SAVE(int IGRID);
void SGWF2UZF1PSET(int IGRID);

// Sets the starting wave of every active column at the start of the first stress period (mode 1)
// or of a transient second period after a steady first one (mode 2).
void SGWF2UZF1INITIAL(int mode, int KPER);

// Brooks-Corey water content carrying the flux q down a column: THTR + (THTS - THTR)(q/Ks)^(1/EPS),
// and its inverse, the flux Ks((theta - THTR)/(THTS - THTR))^EPS.
double uzf_theta_of_flux(double q, double thtr, float thts, float vks, float eps);
double uzf_flux_of_theta(double theta, double thtr, float thts, float vks, float eps);

// Sub-steps of a time step DELT in time unit ITMUNI for the wave routing: with evapotranspiration
// one per whole day (at least one), without it the whole step. Returns the count; length receives
// the sub-step length.
int uzf_substeps(float DELT, int ITMUNI, bool et, float& length);

// Brooks-Corey capillary pressure head of water content THETA for the air-entry head HB:
// HB Se^(-1/lambda) with lambda = 2 / (EPS - 3), 0 for a dry (Se <= 1e-15) or oversaturated
// content. And max(0, a b (d - c)). No routine of the package uses them.
double UZCAPHEAD(double THTR, double THETA, float THTS, double HB, float EPS);
double UZPOSFLUX(double a, double b, double c, double d);

// Sets the 32-bit elements 1..N of the array to VALUE; nothing when N <= 0.
void SGWF2UZF1FILL(int N, float VALUE, float* ARRAY);

// One column's wave lists, each holding NWAVMAX + 2 entries from position 1 (the wave at the
// water table) up: front depths below land surface, water contents behind the fronts, fluxes,
// speeds, trailing-wave counts and lead-wave markers. Entries above the live count are 0.
struct UzfWaveLists {
  double* depth;
  double* theta;
  double* flux;
  double* speed;
  int* trail;
  int* lead;
};

// What one call moves: the column and its properties, the infiltration rate entering at land
// surface, the water-table depth below land surface at the end and at the start of the step,
// and the step length.
struct UzfColumnStep {
  int cell = 0, col = 0, row = 0;
  double surface_flux = 0.0;
  double depth_now = 0.0, depth_before = 0.0;
  double thtr = 0.0;
  float thts = 0.0f, ks = 0.0f, eps = 0.0f;
  double dt = 0.0;
  // Evapotranspiration from the waves (when the package simulates it): the demand per unit depth
  // of the root zone (0 for none), the extinction water content (raised to THTR + 1e-5 in place
  // when below THTR) and the extinction depth. With split 1 the water removed is added, layer by
  // layer from first_layer down to the water table (head), to the column's UZETLAY; depths are
  // measured from the elevation land.
  double et_rate = 0.0;
  float* extwc = nullptr;
  float ext_depth = 0.0f;
  int first_layer = 1;
  double head = 0.0, land = 0.0;
  int split = 0;
  // The budget phase moves the stored waves for good: the routing then leaves the column's kept
  // powers holding the depth ratios of the waves' final places, where the next step's routing
  // starts.
  bool for_good = false;
  // The routing may be taken from the column's kept one (cell is its active column); a formulate
  // pass keeps its own for the later passes and the budget phase of the step.
  bool reuse = false;
};

// Moves the column's kinematic waves over one step: adjusts the list to the water-table change,
// starts a wetting front or a set of trailing waves when the surface flux changed, routes,
// merges and retires the waves, and releases the water below a risen water table. n is the live
// wave count (updated); qs_prev receives the top wave's flux on entry. Returns the depth of water
// that crossed the water table (0 when below 1e-30). A column needing more waves than its store
// holds stops the run naming the column.
// When evapotranspiration is simulated the water it took from the waves, as a depth, is returned
// in et_removed (when given).
double UZFLOW(const UzfWaveLists& lists, const UzfColumnStep& c, int& n, double& qs_prev,
              double* et_removed = nullptr);

// Forgets every column's kept routing (see uzf_column_state::WAVEMEMO): the stored waves or the
// column properties changed.
void uzf_forget_routing();

// Water above THTR held in a wave profile of n waves from land surface down to depth z. Below the
// bottom wave's front the bottom wave's content continues, so a depth past a water table that
// moved by less than the routing's tolerance still counts the whole profile.
double uzf_water_above(const UzfWaveLists& lists, int n, double thtr, double z);

// Per-layer terms of one column for the transport link: the flux entering each layer's top
// (UZTRFLUX, NLAY + 1 entries, the last the flux leaving the bottom layer), minus the rate of
// change of each layer's unsaturated water (UZTRSTOR), its mean water content (UZTRTHETA) and
// the water it holds above THTR (UZSTORLAY). The walk runs from the land-surface layer ks down to
// the water table at depth land - head; q0 enters at land surface. A layer without thickness
// passes its inflow on. The layers below the water table keep their values; the flux leaving the
// water-table layer is the entry below it. steady: no storage change, the flux passes unchanged.
// L returns the last layer whose unsaturated part was split (0 when none was).
void UZLAYERSPLIT(const UzfWaveLists& lists, int n, int col, int row, int l, int ks, double land, double head, int& L,
                  double q0, double thtr, bool steady);

// Routes the step's rejected infiltration, surface leakage and excess infiltration of every
// column to the stream segment IRUNROUTE names (its reaches share it by length).
void SGWF2UZF1RUNOFF(int IUNITSFR, int IUNITLAK, int IUNITSWR, int IGRID);

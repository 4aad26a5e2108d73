// Hydrogeologic-unit flow package: the layer properties of the grid are derived, column by
// column, from hydrogeologic units whose tops and thicknesses need not follow the model layers,
// with conductivity that may decay with depth and a horizontal anisotropy whose direction may
// vary from cell to cell. Its unit data, the phase routines called by the KARSTEL set-up and
// daily drivers, and the services other packages and the tests call. Each phase receives the
// grid number last; only grid 1 is used.
#pragma once

#include <string_view>
#include <vector>

#include "karstel/framework/karstel_parameter_block.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace huf_unit_properties {
// Item 1 of the HUF file.
inline int HUFCBUNIT = 0;   // > 0 cell-by-cell unit, < 0 list constant-head rates
inline int NHGU = 0;        // number of hydrogeologic units
inline int NHUFPAR = 0;     // number of HUF parameters
inline int WETITER = 1;     // rewetting in every n-th outer iteration
inline int IHDWET = 0;      // 0 rewetted head from the neighbour, else from the threshold
inline int HUFHDSUNIT = 0;  // > 0 unit of the heads in hydrogeologic units
inline int IOHUFFLWS = 0;   // > 0 unit of the flows in hydrogeologic units
inline float WETFACTOR = 0.0f;
inline int LVDANPAR = 0, KDEPNPAR = 0, KDEPGSFLAG = 0;
inline int NWETD = 0;  // number of wettable layers

// Per unit.
inline plat::Array1<plat::Chr<10>> HGUNAME;
inline plat::Array1<float> UNITHANI;  // > 0 HANI where no HANI parameter applies
inline plat::Array1<float> UNITVANI;  // 0 vertical property is VK; else VANI (> 0 also its default)
inline plat::Array2<int> HGUPRINT;    // (1..5, unit): print codes of HK, HANI, VK, SS, SY
// Values of each unit at the column being evaluated.
inline plat::Array1<float> CELLHK, CELLVK, CELLSS, CELLHANI, CELLKDEP;

// Per layer. After set-up LTHUF holds a convertible layer's ordinal and LAYWT a wettable
// layer's WETDRY slice; both are 0 otherwise.
inline plat::Array1<int> LTHUF, LAYWT;

// Per column.
inline plat::Array2<float> GROUNDSURF;  // reference ground surface of the depth decay
inline plat::Array2<float> HUFSYTOP;    // specific yield just below the top of a convertible column

// Per cell (column, row, layer or slice).
inline plat::Array3<float> HUFHK;    // conductivity along rows (LVDA: transmissivity along the principal axis)
inline plat::Array3<float> HUFHKCC;  // conductivity along columns (LVDA: across the principal axis)
inline plat::Array3<float> HUFVKA;   // vertical resistance from the centre of a cell to the one below
// Effective vertical conductivity of each cell (its units in series) as at set-up; 0 where a
// unit in the cell has none. Read by packages that need a cell's vertical conductivity.
inline plat::Array3<float> HUFVK;
inline plat::Array3<float> HUFSC1;   // confined storage capacity (one element in a steady run)
inline plat::Array3<float> WETDRY;   // wetting threshold per wettable layer (one element without)
inline plat::Array3<float> HGUWORK;  // (column, row, unit): printout, unit heads and unit flows
inline plat::Array3<float> LVDAANGLE;
// Four-index arrays, kept with the last two indices folded into the third: (j, i, n + NHGU*(m-1)),
// (j, i, k + NLAY*(c-1)); use the accessors below.
inline plat::Array3<float> HGUTOPTHK;  // m = 1 top of unit n, m = 2 its thickness
inline plat::Array3<float> LVDATRANS;  // c = 1..3 scaled tensor components
inline plat::Array3<float> LVDACOEF;   // c = 1..5 nine-point stencil coefficients

// Layer geometry of the column being evaluated: tops, bottoms, head-limited tops, the
// elevation below each bottom and the cell status (scratch of the property routine).
inline plat::Array1<float> COLTOP, COLBOT, COLETOP, COLNEXT;
inline plat::Array1<int> COLIB;

// Parameter slots of each HUF type, in slot order, and their clusters in that order with what
// a cell needs of them, built once after the input is read (and again if the store grows).
struct ClusterEntry {
  int cluster = 0;  // cluster number
  int unit = 0;     // hydrogeologic unit (LVDA: layer)
  int zone = 0;     // zone-array number, 0 for all cells
  int mult = 0;     // multiplier-array number, 0 for none
  float value = 0.0f;
};
inline std::vector<int> TYPE_SLOTS[9];
inline std::vector<ClusterEntry> TYPE_CLUSTERS[9];
inline int INDEXED_PARAMETERS = -1;  // parameter count the index was built for
inline int INDEXED_CLUSTERS = -1;

inline int SAVED_GRID = 0;  // grid whose data were saved, 0 before set-up
}  // namespace huf_unit_properties

inline void reset_huf_unit_properties() {
  using namespace huf_unit_properties;
  HUFCBUNIT = NHGU = NHUFPAR = 0;
  WETITER = 1;
  IHDWET = HUFHDSUNIT = IOHUFFLWS = 0;
  WETFACTOR = 0.0f;
  LVDANPAR = KDEPNPAR = KDEPGSFLAG = NWETD = 0;
  HGUNAME.deallocate();
  UNITHANI.deallocate();
  UNITVANI.deallocate();
  HGUPRINT.deallocate();
  CELLHK.deallocate();
  CELLVK.deallocate();
  CELLSS.deallocate();
  CELLHANI.deallocate();
  CELLKDEP.deallocate();
  LTHUF.deallocate();
  LAYWT.deallocate();
  GROUNDSURF.deallocate();
  HUFSYTOP.deallocate();
  HUFHK.deallocate();
  HUFHKCC.deallocate();
  HUFVKA.deallocate();
  HUFVK.deallocate();
  HUFSC1.deallocate();
  WETDRY.deallocate();
  HGUWORK.deallocate();
  LVDAANGLE.deallocate();
  HGUTOPTHK.deallocate();
  LVDATRANS.deallocate();
  LVDACOEF.deallocate();
  COLTOP.deallocate();
  COLBOT.deallocate();
  COLETOP.deallocate();
  COLNEXT.deallocate();
  COLIB.deallocate();
  for (auto& s : TYPE_SLOTS) s.clear();
  for (auto& c : TYPE_CLUSTERS) c.clear();
  INDEXED_PARAMETERS = INDEXED_CLUSTERS = -1;
  SAVED_GRID = 0;
}

// Top (m = 1) and thickness (m = 2) of unit n at column j, row i.
inline float& hgu_top_thk(int j, int i, int n, int m) {
  return huf_unit_properties::HGUTOPTHK(j, i, n + huf_unit_properties::NHGU * (m - 1));
}
// Component c of the LVDA tensor and of the stencil of cell (j, i, k).
float& lvda_trans(int j, int i, int k, int c);
float& lvda_coef(int j, int i, int k, int c);

// ---- Phases ----
void GWF2HUF7AR(int IN, int ILVDA, int IKDEP, int IGRID);
void GWF2HUF7AD(int KPER, int IGRID);
void GWF2HUF7FORM(int KITER, int KSTP, int KPER, int ILVDA, int IGRID);
void GWF2HUF7BUDSTOR(int KSTP, int KPER, int IGRID);
// Rate released from storage by cell (J, I, K) over the step (TLED = 1 / DELT): confined storage
// above the cell top and the specific yield of the units the water table crossed.
float huf_storage_rate(int J, int I, int K, float TLED);
// Flow out of cell (J, I, K) into its neighbour (JN, IN, KN) through side SIDE (1 left, 2 right,
// 3 back, 4 front, 5 upper, 6 lower); the horizontal sides from the anisotropy stencil with LVDA.
float huf_face_flow(int J, int I, int K, int JN, int IN, int KN, int SIDE, int ILVDA);
void GWF2HUF7BUDCHD(int KSTP, int KPER, int ILVDA, int IGRID);
void GWF2HUF7BUDFACE(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2,
                     int ILVDA, int IGRID);
void GWF2HUF7OUT(int KSTP, int KPER, int ICNVG, int ISA, int IGRID);
void GWF2HUF7DEALLOC(int IGRID);
void SGWF2HUF7SAVEPTR(int IGRID);
void SGWF2HUF7SETPTR(int IGRID);
// Properties read by the multi-node well package MNW2 (built with that package).
void MNW2_PROPS_HUF(int KPER, int IGRID);

// ---- Unit-property utilities ----
// Reads one parameter definition and its clusters; returns the slot and the type read.
void UPARAM_ARRAY_READ(int IN, int IOUT, int& IP, plat::Chr<4>& PTYP, int IDUPCHK, int NUNITS, int NTYPLEN = 4);
// Weight of cell (J, I) under cluster IC with zone array NZ and multiplier array NM.
void UHUF_CLUSTER_MULT(float& RMLT, int J, int I, int NZ, int NM, int IC);
// The same weight for cluster IC with its own zone and multiplier arrays: the multiplier (1
// without one) where the cell's zone is among the cluster's zone values or it has no zone array.
inline float huf_cluster_weight(int J, int I, int IC, int nz, int nm) {
  namespace pb = karstel_parameter_block;
  if (nz >= 1) {
    const int zone = pb::ZONEARRAY(J, I, nz), last = pb::PRMCLUSTER(4, IC);
    bool in = false;
    for (int p = 5; p <= last && !in; ++p) in = zone == pb::PRMCLUSTER(p, IC);
    if (!in) return 0.0f;
  }
  return nm < 1 ? 1.0f : pb::MULTARRAY(J, I, nm);
}
inline float huf_cluster_weight(int J, int I, int IC) {
  namespace pb = karstel_parameter_block;
  return huf_cluster_weight(J, I, IC, pb::PRMCLUSTER(3, IC), pb::PRMCLUSTER(2, IC));
}
// The clusters of the parameters of a type given by its position in the type index.
const std::vector<huf_unit_properties::ClusterEntry>& huf_type_clusters(int TYPE);
// Adds the values of the parameters of type PTYP that apply at (J, I) to each unit (IUNIT < 1)
// or to unit IUNIT.
void UHUF7POP(plat::Array1<float>& VALUES, std::string_view PTYP, int I, int J, int IUNIT, int IOUT);
// Adds the LVDA parameters that apply at (J, I) into the layers their clusters name.
void UHUF_LVDA_SUM(plat::Array3<float>& ANGLE, int NCOL, int NROW, int NLAY, int I, int J);
// The share of a unit (top TOPU, thickness THKU) inside the interval TOP..BOT: its thickness (0 when
// small against its elevation), top and bottom.
void UHUF_OVERLAP_THICK(float TOP, float BOT, float TOPU, float THKU, float& THK, float& OTOP, float& OBOT);
// Position of a HUF parameter type in the type index (-1 for another type).
int huf_type_index(std::string_view PTYP);
enum HufType { HUF_HK, HUF_HANI, HUF_VK, HUF_VANI, HUF_SS, HUF_SY, HUF_SYTP, HUF_KDEP, HUF_LVDA };
// UHUF7POP for a type given by its position in the type index.
void huf_pop_type(plat::Array1<float>& VALUES, int TYPE, int I, int J, int IUNIT, int IOUT);
// Parameter slots of type PTYP in slot order (the index is rebuilt when the store has grown).
const std::vector<int>& huf_type_slots(std::string_view PTYP);

// ---- Property routines ----
void SGWF2HUF7CELLPROP(int KITER, int KSTP, int KPER, int LVDAUNIT);
void SGWF2HUF7WETLAYER(int K, int KITER, int KSTP, int KPER);
// Places a unit among the active layers of column (J, I); FLAG in: 1 limit convertible tops by
// the head; out: 1 the unit does not count in the column.
void SGWF2HUF7UNITSPAN(int I, int J, float& TOPU, float& BOTU, int& KT, int& KB, int& FLAG);
// Depth-decay factor: mean of 10**(-LAMBDA * depth) over the piece TOPP..BOTP.
float huf_multkdep(float GS, float TOPP, float BOTP, float LAMBDA);
void SGWF2HUF7KDEPMEAN(int I, int J, float TOPU, float BOTU, int KT, int KB, int NU, float LAMBDA);
void SGWF2HUF7VKA(int I, int J, float TOPU, float BOTU, int NU, float LAMBDA);
void SGWF2HUF7HCOND(int K, int KITER, int KSTP, int KPER);
// Specific-yield storage of cell (J, I, K) for a head moving from HO to HN: adds to the
// coefficient C and the constant D (MODE 1: D holds the release rate itself).
void SGWF2HUF7SYSTOR(int MODE, int J, int I, int K, float TOP, float BOT, double HN, float HO, float TLED, float& C,
                     float& D, float AREA);
void SGWF2HUF7SYSTOR2(int MODE, int J, int I, int K, float TOP, float BOT, double HN, float HO, float TLED, float& C,
                      float& D, float AREA);
// Effective vertical conductivity of every cell of layer KLAYER into EFFVK (column, row).
void SGWF2HUF7LAYERVK(plat::Array2<float>& EFFVK, int KLAYER);
// Fills HUFVK for the current heads.
void huf_cell_vertical_conductivity();

// ---- Variable-direction anisotropy ----
void SGWF2HUF7LVDAHK();
void SGWF2HUF7LVDATENSOR();
void SGWF2HUF7LVDACOEF();
// Corner weights of cell (J, I, K): the two half-face heads of the corner as weights of the
// four centre heads, in the order of the corner's table.
void SGWF2HUF7LVDASE(int I, int J, int K, float DIV, double W[8], float& T1, float& T2, float& T3);
void SGWF2HUF7LVDASW(int I, int J, int K, float DIV, double W[8]);
void SGWF2HUF7LVDANW(int I, int J, int K, float DIV, double W[8]);
void SGWF2HUF7LVDANE(int I, int J, int K, float DIV, double W[8]);
void SGWF2HUF7LVDAFM();
// Flows through the four horizontal faces of cell (J, I, K): in from the left and the back,
// out to the right and the front.
void SGWF2HUF7LVDAFLOW(int I, int J, int K, double& QL, double& QR, double& QB, double& QF);

// ---- Output in hydrogeologic units ----
void SGWF2HUF7UNITHEADS();
void indexx(int N, int J, int I, std::vector<int>& ORD);

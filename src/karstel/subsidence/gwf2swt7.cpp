// Subsidence package for water-table aquifers: interbed storage by stresses. Each system of
// interbeds lies in one layer; its storage follows the effective stress at the layer bottom,
// elastic (recompression) up to the preconsolidation stress and inelastic (virgin compression)
// beyond it. Stresses are heights of water. The output phase is in gwf2swt7_output.cpp.
#include "karstel/subsidence/gwf2swt7.h"

#include <algorithm>
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sw = swt_interbed_data;

constexpr const char* kPackage = "SWT";
// The base-10 logarithm of e. It turns an index given per tenfold change of stress into a slope
// per unit of stress, since d(log10 s) = 0.4342942 ds / s.
constexpr float kLog10e = 0.4342942f;

[[noreturn]] void stop(int IN) { interbed_stop(kPackage, IN); }

void read_ints(int IN, int IOUT, int* values, int n) {
  std::string line;
  // The n values are taken from the single line returned here; lloc moves along it from word to
  // word, so they cannot be spread over several lines.
  UREADCOMMENTS(IN, IOUT, line);
  int lloc = 1, istart = 0, istop = 0;
  float r = 0.0f;
  for (int w = 0; w < n; ++w) UPARSEWORD(line, lloc, istart, istop, 2, values[w], r, IOUT, IN);
}

// Effective stress at the centre of layer K of cell (j, i): the stress at the bottom less the
// buoyant weight of the sediment between the bottom and the centre.
float centre_stress(float eff, int j, int i, int K) {
  // Stresses are heights of water, so water weighs 1 per unit height and the sediment's buoyant
  // weight is SGSAT - 1. A bottom stress of 20 with SGSAT = 2 and the centre 5 above the bottom
  // gives 20 - 1 * 5 = 15.
  return eff - (sw::SGSAT(j, i) - 1.0f) * (sw::ZCNTR(j, i, K) - gb::BOTELEV(j, i, K));
}

// A storage factor needs a positive centre effective stress and a positive 1 + void ratio: the
// cell is named and the run stops otherwise.
void check_storage_cell(float sc, float onee, int m, int j, int i, int K) {
  if (sc > 0.0f && onee > 0.0f) return;
  const int IOUT = gb::ILISTUNIT;
  // When both values fail, the stress is the one reported.
  if (sc <= 0.0f) {
    plat::wfmt(IOUT, "(1X,/,1X,A,I4,A,3I5)", "SUB-WT SYSTEM", m,
               ": EFFECTIVE STRESS AT THE LAYER CENTRE IS 0 OR LESS AT (ROW,COL,LAY):", i, j, K);
  } else {
    plat::wfmt(IOUT, "(1X,/,1X,A,I4,A,3I5)", "SUB-WT SYSTEM", m, ": 1 + VOID RATIO IS 0 OR LESS AT (ROW,COL,LAY):", i,
               j, K);
  }
  plat::write_line(IOUT, "   ABORTING...");
  // INUNIT is the package's input unit while set-up runs and 0 afterwards, so the same check
  // serves set-up, formulate and budget.
  stop(sw::INUNIT);
}

void print_layer(ArrayView<const float> a, const char* text, int K, int code) {
  interbed_print(a, text, 1, 1, K, code);
}

// Preconsolidation stress, start-of-step stress, storage products, references and the prints of
// the derived arrays, from stresses of the current heads: at set-up after a transient first period,
// at the start of period 2 after a steady one.
void derive_initial(const char* when) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, IOUT = gb::ILISTUNIT;
  // The order matters: the effective stress is taken from the geostatic stress, and the centre
  // stress further down needs the centre elevations.
  SGWF2SWT7CENTERELEV();
  SGWF2SWT7GEOSTRESS();
  SGWF2SWT7EFFSTRESS();
  for (int K = 1; K <= NLAY; ++K)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (sw::IPCSOFF != 0) sw::PCSTRS(j, i, K) = 0.0f;
        if (gb::IBOUND(j, i, K) <= 0) continue;
        if (sw::IPCSOFF != 0) {
          // With offsets, the preconsolidation stress is measured from the current stress: 30 with
          // an offset of 5 gives 35.
          sw::PCSTRS(j, i, K) = sw::EFFSTR(j, i, K) + sw::PCSOFFS(j, i, K);
        } else if (sw::EFFSTR(j, i, K) > sw::PCSTRS(j, i, K)) {
          // A preconsolidation stress that was read cannot lie below the stress the bed already
          // carries: 25 read where the current stress is 30 becomes 30.
          sw::PCSTRS(j, i, K) = sw::EFFSTR(j, i, K);
        }
        // The first step with storage starts from this stress; the budget phase moves it on after
        // that.
        sw::EFFOLD(j, i, K) = sw::EFFSTR(j, i, K);
      }
  for (int m = 1; m <= sw::NSWTSYS; ++m) {
    const int K = sw::LAYSYS(m);
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        const float sc = centre_stress(sw::EFFSTR(j, i, K), j, i, K);
        check_storage_cell(sc, sw::VOIDR(j, i, m) + 1.0f, m, j, i, K);
        // Scales the input so that both kinds fit the later division by (1 + void ratio) * centre
        // stress. For specific storage that divisor is multiplied in here and cancels at the
        // starting state: 0.00001 with cell area 100, void ratio 1 and centre stress 50 gives
        // 0.00001 * 100 * 2 * 50 = 0.1. For an index the factor is the area times log10(e).
        const float f = sw::ISSTOCI != 0 ? ((gb::DELC(i) * gb::DELR(j)) * (sw::VOIDR(j, i, m) + 1.0f)) * sc
                                         : (gb::DELC(i) * kLog10e) * gb::DELR(j);
        // The product replaces the input value in place, so this routine must run once per set-up;
        // a second run would apply the factor twice.
        sw::CRTERM(j, i, m) = sw::CRTERM(j, i, m) * f;
        sw::CCTERM(j, i, m) = sw::CCTERM(j, i, m) * f;
      }
  }
  for (int K = 1; K <= NLAY; ++K)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // Keeps the starting stresses as a reference. EFFSTR, PCSTRS and GEOSTR are changed again
        // by the budget phase, these copies are not.
        sw::EFFINIT(j, i, K) = sw::EFFSTR(j, i, K);
        sw::PCSINIT(j, i, K) = sw::PCSTRS(j, i, K);
        sw::GEOINIT(j, i, K) = sw::GEOSTR(j, i, K);
      }
  sw::INITDONE = 1;

  struct Item {
    int flag, code;
    plat::Array3<float>* a;
    const char* caption;
  };
  // Pairs the print flag and print code of a derived array with the array itself; a flag of 0 or
  // less skips it.
  const Item items[4] = {{sw::IPZCPR, sw::IPZCFM, &sw::ZCNTR, "CENTER ELEVATION"},
                         {sw::IPGSPR, sw::IPGSFM, &sw::GEOSTR, "GEOSTATIC STRESS"},
                         {sw::IPESPR, sw::IPESFM, &sw::EFFSTR, "EFFECTIVE STRESS"},
                         {sw::IPPCPR, sw::IPPCFM, &sw::PCSTRS, "PRECONSOL STRESS"}};
  for (const Item& it : items) {
    if (it.flag <= 0) continue;
    for (int K = 1; K <= NLAY; ++K) {
      plat::write_line(IOUT, "");
      plat::wfmt(IOUT, "(A,A)", " The following is a calculated (or recalculated) ", when);
      print_layer(layer_view(*it.a, K), it.caption, K, it.code);
    }
  }
  if (sw::IPEQPR <= 0) return;
  // The storage properties that the products stand for; 0 where the cell is not active or the
  // divisor is 0.
  for (int m = 1; m <= sw::NSWTSYS; ++m) {
    const int K = sw::LAYSYS(m);
    for (int pass = 0; pass < 2; ++pass) {
      const plat::Array3<float>& prod = pass == 0 ? sw::CRTERM : sw::CCTERM;
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          float d = 0.0f;
          if (gb::IBOUND(j, i, K) > 0) {
            // Divides by the factor of the other kind of input, so the print shows the property
            // that was not given: an index if specific storage was read, and the reverse. The
            // product 0.1 with area 100 gives an index of 0.1 / (100 * 0.4342942), about 0.0023.
            d = sw::ISSTOCI != 0 ? (gb::DELC(i) * kLog10e) * gb::DELR(j)
                                 : ((gb::DELC(i) * gb::DELR(j)) * centre_stress(sw::EFFSTR(j, i, K), j, i, K)) *
                                       (sw::VOIDR(j, i, m) + 1.0f);
          }
          // Slice 1 of BUFF is scratch here, whatever layer the system lies in; its earlier
          // contents are lost.
          gb::BUFF(j, i, 1) = d != 0.0f ? prod(j, i, m) / d : 0.0f;
        }
      plat::wfmt(IOUT, "(A,I4,A)", " The following array is for system", m, " of compressible interbeds:");
      const char* caption = sw::ISSTOCI != 0 ? (pass == 0 ? "   EQUIVALENT Cr" : "   EQUIVALENT Cc")
                                             : (pass == 0 ? " EQUIVALENT Sske" : " EQUIVALENT Sskv");
      print_layer(layer_view(gb::BUFF, 1), caption, K, sw::IPEQFM);
    }
  }
}

}  // namespace

// One set of data exists, so nothing is copied; the grid number is recorded as its owner.
void SGWF2SWT7SAVEPTRS(int IGRID) { sw::GRID = IGRID; }

void SGWF2SWT7SETPTRS(int IGRID) {
  // The phases that work on the data call this first, so a call for another grid stops before it
  // can touch them. Numbers below 1 are refused even if they equal GRID.
  if (sw::GRID != IGRID || IGRID < 1) {
    plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,'GRID',I4,' HAS NO SUB-WT DATA')", IGRID);
    stop(0);
  }
}

// The centre is that of the saturated part when the water table lies inside the layer, otherwise
// that of the full layer. With bottom 0 and top 10, a head of 6 gives 3, while heads of 12 or -1
// give 5.
void SGWF2SWT7CENTERELEV() {
  // Cells of one layer lie next to each other in memory with the column running fastest, so a
  // pointer to (1,1,K) can walk the layer with a single index.
  const int npl = gb::NCOL * gb::NROW;
  for (int K = 1; K <= gb::NLAY; ++K) {
    const int* ib = &gb::IBOUND(1, 1, K);
    const double* hn = &gb::HNEW(1, 1, K);
    // The bottom of layer K - 1 serves as the top of layer K. This relies on set-up refusing
    // models with confining beds between layers.
    const float* top = &gb::BOTELEV(1, 1, K - 1);
    const float* bot = &gb::BOTELEV(1, 1, K);
    float* zc = &sw::ZCNTR(1, 1, K);
    for (int c = 0; c < npl; ++c) {
      const float h = static_cast<float>(hn[c]);
      zc[c] = (ib[c] != 0 && h < top[c] && h > bot[c]) ? (bot[c] + h) * 0.5f : (bot[c] + top[c]) * 0.5f;
    }
  }
}

// Surface K builds on surface K - 1 of the same cell; the layers are taken one slice at a time.
void SGWF2SWT7GEOSTRESS() {
  const int npl = gb::NCOL * gb::NROW;
  const float* sgm = sw::SGMOIST.data();
  const float* sgs = sw::SGSAT.data();
  for (int K = 1; K <= gb::NLAY; ++K) {
    const int* ib = &gb::IBOUND(1, 1, K);
    const double* hn = &gb::HNEW(1, 1, K);
    const float* top = &gb::BOTELEV(1, 1, K - 1);
    const float* bot = &gb::BOTELEV(1, 1, K);
    // For the top layer this is surface 0, the load above the model that set-up reads; this
    // routine does not change it.
    const float* above = &sw::GEOSTR(1, 1, K - 1);
    float* geo = &sw::GEOSTR(1, 1, K);
    for (int c = 0; c < npl; ++c) {
      const float h = static_cast<float>(hn[c]);
      // An inactive cell, or one with its head at or below the bottom, weighs as moist sediment
      // throughout. With top 10, bottom 0, moist gravity 1.7 and a load of 20 above, it gets 10 *
      // 1.7 + 20 = 37.
      if (ib[c] == 0 || bot[c] >= h) {
        geo[c] = (top[c] - bot[c]) * sgm[c] + above[c];
      } else if (h >= top[c]) {
        geo[c] = (top[c] - bot[c]) * sgs[c] + above[c];
      } else {
        // Moist above the water table and saturated below it. With the same layer, saturated
        // gravity 2 and a head of 6, the stress is 4 * 1.7 + 20 + 6 * 2 = 38.8.
        geo[c] = ((top[c] - h) * sgm[c] + above[c]) + (h - bot[c]) * sgs[c];
      }
    }
  }
}

// Needs GEOSTR for the current heads, so SGWF2SWT7GEOSTRESS must run first.
void SGWF2SWT7EFFSTRESS() {
  for (int K = 1; K <= gb::NLAY; ++K)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) == 0) {
          sw::EFFSTR(j, i, K) = 0.0f;
          continue;
        }
        const float h = static_cast<float>(gb::HNEW(j, i, K));
        // Geostatic stress less the pore pressure h - bottom: 38.8 with head 6 and bottom 0 gives
        // 32.8. A head below the bottom counts as negative pressure and raises the result above
        // the geostatic stress.
        sw::EFFSTR(j, i, K) = (sw::GEOSTR(j, i, K) - h) + gb::BOTELEV(j, i, K);
        // A negative stress ends the run, in whatever active or fixed-head cell it occurs. Exactly
        // 0 passes here, but check_storage_cell refuses it at the centre of a layer that holds a
        // system.
        if (sw::EFFSTR(j, i, K) < 0.0f) {
          plat::wfmt(gb::ILISTUNIT, "(A,3I5)", " NEGATIVE EFFECTIVE STRESS VALUE AT (ROW,COL,LAY):", i, j, K);
          plat::write_line(gb::ILISTUNIT, "   ABORTING...");
          stop(sw::INUNIT);
        }
      }
}

// Reads the input in file order: options, system layers, print codes, the load and specific
// gravities, the arrays of the systems, the preconsolidation arrays, then output control. The
// items have no keywords, so moving a read shifts the meaning of what follows it.
void GWF2SWT7SETUP(int IN, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, NPER = gb::NPER;
  reset_swt_interbed_data();
  // Set early because the stress and storage checks called from here take the input unit for their
  // stop from INUNIT, not from an argument.
  sw::INUNIT = IN;
  sw::IOCFMT.allocate(1, 13, 0);
  sw::IOCUNIT.allocate(1, 13, 0);
  sw::IOCREC.allocate(1, 26, 0);
  plat::wfmt(IOUT, "(A,A,A,I3)", "SWT -- SUBSIDENCE FOR WATER-TABLE PACKAGE, VERSION 1,", " 05/26/06",
             " INPUT READ FROM UNIT", IN);
  // Counts the time steps of the whole run; the output flags get one column for each of them.
  int nstpt = 0;
  for (int p = 1; p <= NPER; ++p) {
    nstpt += gb::NTSTEPS(p);
    if (p > 1 && gb::ISTEADY(p) != 0) {
      plat::wfmt(IOUT, "(1X,A,A)", "SUBSIDENCE CANNOT BE USED IN SIMULATIONS",
                 " IN WHICH STRESS PERIODS OTHER THAN THE ");
      plat::wfmt(IOUT, "(1X,A)", " FIRST ARE STEADY-STATE. SIMULATION ABORTED.");
      stop(IN);
    }
  }
  if (gb::NCONFBED > 0) {
    plat::write_line(IOUT, " STOPPING -- QUASI-3D confining beds cannot ");
    plat::write_line(IOUT, "be used with SWT");
    stop(IN);
  }
  // Has at least one element, since element 1 is set below whatever the number of periods.
  sw::ISTPOFF.allocate(1, NPER > 0 ? NPER : 1, 0);
  int v1[7];
  read_ints(IN, IOUT, v1, 7);
  sw::ISWTCBU = v1[0];
  sw::NSWTOCR = v1[1];
  sw::NSWTSYS = v1[2];
  interbed_check_system_count(IN, sw::NSWTSYS, "SYSTEMS OF INTERBEDS");
  sw::ITHKVAR = v1[3];
  sw::IVOIDVAR = v1[4];
  sw::IPCSOFF = v1[5];
  sw::ISSTOCI = v1[6];
  if (sw::ISWTCBU > 0) plat::wfmt(IOUT, "(1X,A,I3)", "CELL-BY-CELL FLOW TERMS WILL BE SAVED ON UNIT", sw::ISWTCBU);
  if (sw::NSWTOCR > 0)
    plat::wfmt(IOUT, "(1X,I4,A,A)", sw::NSWTOCR, " OUTPUT CONTROL RECORDS FOR SUB-WT PACKAGE WILL", " BE READ.");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,I3)", "      NUMBER OF SYSTEMS OF INTERBEDS FOR WT SUBSIDENCE:", sw::NSWTSYS);
  plat::wfmt(IOUT, "(1X,A,A)", "THICKNESS OF INTERBEDS FOR SUB-WT PACKAGE WILL ",
             sw::ITHKVAR > 0 ? "BE TREATED AS A FUNCTION OF SATURATED THICKNESS." : "BE TREATED AS A CONSTANT.");
  plat::wfmt(IOUT, "(1X,A,A)", "VOID RATIO FOR SUB-WT PACKAGE WILL BE ",
             sw::IVOIDVAR > 0 ? "TREATED AS A VARIABLE." : "TREATED AS A CONSTANT.");
  if (sw::IPCSOFF != 0) {
    plat::wfmt(IOUT, "(1X,A,A)", "ARRAYS OF OFFSET VALUES WILL BE READ AND ADDED", " TO INITIAL");
    plat::wfmt(IOUT, "(A,A)", " EFFECTIVE STRESS TO GET INITIAL ", "PRECONSOLIDATION STRESS.");
  } else {
    plat::wfmt(IOUT, "(1X,A)", "ARRAYS OF PRECONSOLIDATION STRESS WILL BE READ.");
  }
  if (sw::ISSTOCI != 0) {
    plat::wfmt(IOUT, "(1X,A,A)", "RECOMPRESSION AND COMPRESSION INDICIES", " WILL BE COMPUTED FROM");
    plat::wfmt(IOUT, "(A,A)", " INITIAL SPECIFIC ", "STORAGE, VOID RATIO, AND EFFECTIVE STRESS.");
  } else {
    plat::wfmt(IOUT, "(1X,A,A)", "RECOMPRESSION AND COMPRESSION INDICES", " WILL BE READ");
    plat::write_line(IOUT, " DIRECTLY INTO ARRAYS.");
  }
  if (sw::NSWTSYS <= 0) {
    plat::wfmt(IOUT, "(1X,A,A)", "NO LAYERS WITH INTERBED STORAGE ", "WERE SPECIFIED IN INPUT.");
    plat::wfmt(IOUT, "(1X,A)", "SIMULATION ABORTED.");
    stop(IN);
  }
  // From here on the unit is the one this call returns; the budget phase saves its terms when the
  // unit is above 0.
  sw::ISWTCBU = interbed_binary_unit(sw::ISWTCBU, kPackage, "CELL-BY-CELL");
  const int NSYS = sw::NSWTSYS;
  sw::LAYSYS.allocate(1, NSYS, 0);
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,I3,A,A)", " MODEL LAYER ASSIGNMENTS FOR EACH OF", NSYS, " SUB-WT", " SYSTEMS OF INTERBEDS:");
  {
    std::string line;
    UREADCOMMENTS(IN, IOUT, line);
    plat::ListReader rd{std::string_view(line)};
    rd.items(sw::LAYSYS.data(), NSYS);
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,A,I4,A)", "ERROR READING THE LAYERS OF THE SUB-WT SYSTEMS: FEWER THAN", NSYS,
                 " LAYER NUMBERS");
      stop(IN);
    }
  }
  {
    plat::FmtWriter w(IOUT, "(1X,25I4)");
    w.items(sw::LAYSYS.data(), NSYS);
  }
  for (int n = 1; n <= NSYS; ++n) {
    // The layer numbers index the model's arrays from the next loops on, so they must be checked
    // before that.
    if (sw::LAYSYS(n) >= 1 && sw::LAYSYS(n) <= NLAY) continue;
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(A,A)", " IMPROPER LAYER ASSIGNMENT FOR SUB-WT SYSTEM OF ", "INTERBEDS.");
    plat::write_line(IOUT, " ABORTING...");
    stop(IN);
  }
  for (int k = 1; k <= NLAY; ++k) {
    if (gb::LAYCONFBED(k) == 0) continue;
    plat::wfmt(IOUT, "(A,A)", " SUB-WT CANNOT BE USED IN CONJUNCTION WITH QUASI-3D ", "CONFINING UNITS.");
    plat::write_line(IOUT, " ABORTING...");
    stop(IN);
  }
  for (int n = 1; n <= NSYS; ++n) {
    const int L = sw::LAYSYS(n);
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (gb::IBOUND(j, i, L) <= 0) continue;
        // A positive thickness is needed because the saturated fraction divides by top minus
        // bottom. Cells that are inactive or have a fixed head are passed over.
        if (gb::BOTELEV(j, i, L - 1) - gb::BOTELEV(j, i, L) > 0.0f) continue;
        plat::write_line(IOUT, " STOPPING-- zero or negative layer thickness ");
        plat::wfmt(IOUT, "(A,3I5)", " found at (row, column, layer):", i, j, L);
        plat::wlist(IOUT, " Check layer elevation arrays in DIS input.");
        stop(IN);
      }
  }
  const int ntot = nstpt > 0 ? nstpt : 1;
  allocate_for_file(IN, "SUB-WT ARRAYS", [&] {
    for (plat::Array3<float>* a : {&sw::THKSYS, &sw::CRTERM, &sw::CCTERM, &sw::COMPSYS, &sw::VOIDR})
      a->allocate(1, NCOL, 1, NROW, 1, NSYS, 0.0f);
    for (plat::Array3<float>* a : {&sw::PCSTRS, &sw::PCSINIT, &sw::EFFSTR, &sw::EFFINIT, &sw::EFFOLD, &sw::ZCNTR})
      a->allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    if (sw::IPCSOFF != 0) {
      sw::PCSOFFS.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    } else {
      // Without offsets the array is never indexed by cell, so a single element is enough.
      sw::PCSOFFS.allocate(1, 1, 1, 1, 1, 1, 0.0f);
    }
    // Layers start at 0 here: surface 0 holds the load above the top layer, from which the stress
    // is summed downward.
    sw::GEOSTR.allocate(1, NCOL, 1, NROW, 0, NLAY, 0.0f);
    sw::GEOINIT.allocate(1, NCOL, 1, NROW, 0, NLAY, 0.0f);
    sw::SGMOIST.allocate(1, NCOL, 1, NROW, 0.0f);
    sw::SGSAT.allocate(1, NCOL, 1, NROW, 0.0f);
    // The 26 rows are a print and a save flag for each of the 13 output items; the columns are the
    // time steps of the run.
    sw::SWOCFL.allocate(1, 26, 1, ntot, 0);
    sw::LHASIB.allocate(1, NLAY, 0);
  });

  int v3[10];
  read_ints(IN, IOUT, v3, 10);
  sw::IPZCPR = v3[0];
  sw::IPZCFM = v3[1];
  sw::IPGSPR = v3[2];
  sw::IPGSFM = v3[3];
  sw::IPESPR = v3[4];
  sw::IPESFM = v3[5];
  sw::IPPCPR = v3[6];
  sw::IPPCFM = v3[7];
  sw::IPEQPR = v3[8];
  sw::IPEQFM = v3[9];
  UREAD2DREAL(layer_view(sw::GEOSTR, 0), "        GEOSTATIC STRESS", NROW, NCOL, 1, IN, IOUT);
  UREAD2DREAL(ArrayView<float>(sw::SGMOIST.data(), NCOL * NROW), "  MOIST SPECIFIC GRAVITY", NROW, NCOL, 1, IN, IOUT);
  UREAD2DREAL(ArrayView<float>(sw::SGSAT.data(), NCOL * NROW), "   SAT. SPECIFIC GRAVITY", NROW, NCOL, 1, IN, IOUT);
  for (int n = 1; n <= NSYS; ++n) {
    const int L = sw::LAYSYS(n);
    UREAD2DREAL(layer_view(sw::THKSYS, n), " SILT AND CLAY THICKNESS", NROW, NCOL, L, IN, IOUT);
    // CRTERM and CCTERM hold the plain input, a specific storage or an index, until derive_initial
    // turns them into products.
    UREAD2DREAL(layer_view(sw::CRTERM, n), sw::ISSTOCI != 0 ? "ELASTIC SPECIFIC STORAGE" : "     RECOMPRESSION INDEX",
                NROW, NCOL, L, IN, IOUT);
    UREAD2DREAL(layer_view(sw::CCTERM, n), sw::ISSTOCI != 0 ? "INELAS. SPECIFIC STORAGE" : "       COMPRESSION INDEX",
                NROW, NCOL, L, IN, IOUT);
    UREAD2DREAL(layer_view(sw::VOIDR, n), "              VOID RATIO", NROW, NCOL, L, IN, IOUT);
    UREAD2DREAL(layer_view(sw::COMPSYS, n), "     STARTING COMPACTION", NROW, NCOL, L, IN, IOUT);
  }
  // IPCSOFF picks the array that is filled: offsets go to PCSOFFS, and PCSTRS is then worked out
  // from them by derive_initial.
  for (int k = 1; k <= NLAY; ++k)
    UREAD2DREAL(layer_view(sw::IPCSOFF != 0 ? sw::PCSOFFS : sw::PCSTRS, k), "     PRECONSOL.   STRESS", NROW, NCOL, k,
                IN, IOUT);

  // After a steady first period the beds start from the heads which that period yields, so the
  // derivation waits for the start of period 2. Otherwise the heads present now are the starting
  // ones.
  if (gb::ISTEADY(1) != 0) {
    plat::write_line(IOUT, " Calculated arrays for SUBWT will be printed after initial steady-state stress period.");
  } else {
    derive_initial("SUB-WT array at the start of the simulation:");
  }

  sw::SWOCFL.fill(0);
  sw::ISTPOFF(1) = 0;
  // Steps that precede each period: periods of 10, 5 and 20 steps give 0, 10 and 15, so step 3 of
  // period 2 is step 13 of the run.
  for (int p = 2; p <= NPER; ++p) sw::ISTPOFF(p) = sw::ISTPOFF(p - 1) + gb::NTSTEPS(p - 1);
  if (sw::NSWTOCR > 0) {
    int v13[26];
    read_ints(IN, IOUT, v13, 26);
    for (int q = 1; q <= 13; ++q) {
      // The line holds pairs of print format and save unit: item 2 takes v13[2] and v13[3].
      sw::IOCFMT(q) = v13[2 * q - 2];
      sw::IOCUNIT(q) = v13[2 * q - 1];
    }
    static const char* const labels[26] = {
        "             SUBSIDENCE PRINT FORMAT IS NUMBER", "                 UNIT FOR SAVING SUBSIDENCE IS",
        "    COMPACTION BY LAYER PRINT FORMAT IS NUMBER", "        UNIT FOR SAVING COMPACTION BY LAYER IS",
        "   COMPACTION BY SYSTEM PRINT FORMAT IS NUMBER", "       UNIT FOR SAVING COMPACTION BY SYSTEM IS",
        "  VERTICAL DISPLACEMENT PRINT FORMAT IS NUMBER", "      UNIT FOR SAVING VERTICAL DISPLACEMENT IS",
        "PRECONSOLIDATION STRESS PRINT FORMAT IS NUMBER", "    UNIT FOR SAVING PRECONSOLIDATION STRESS IS",
        "CHANGE IN PRECON STRESS PRINT FORMAT IS NUMBER", " UNIT FOR SAVING CHANGE IN PRECONSOL STRESS IS",
        "       GEOSTATIC STRESS PRINT FORMAT IS NUMBER", "           UNIT FOR SAVING GEOSTATIC STRESS IS",
        "CHNGE IN GEOSTATIC STRS PRINT FORMAT IS NUMBER", " UNIT FOR SAVING CHANGE IN GEOSTATIC STRESS IS",
        "       EFFECTIVE STRESS PRINT FORMAT IS NUMBER", "           UNIT FOR SAVING EFFECTIVE STRESS IS",
        "  CHANGE IN EFF. STRESS PRINT FORMAT IS NUMBER", " UNIT FOR SAVING CHANGE IN EFFECTIVE STRESS IS",
        "             VOID RATIO PRINT FORMAT IS NUMBER", "                 UNIT FOR SAVING VOID RATIO IS",
        "              THICKNESS PRINT FORMAT IS NUMBER", "                  UNIT FOR SAVING THICKNESS IS",
        "       CENTER ELEVATION PRINT FORMAT IS NUMBER", "           UNIT FOR SAVING CENTER ELEVATION IS"};
    plat::write_line(IOUT, "");
    for (int q = 0; q < 26; ++q) plat::wfmt(IOUT, "(A,I4)", labels[q], v13[q]);
    for (int r = 1; r <= sw::NSWTOCR; ++r) {
      int v14[30];
      read_ints(IN, IOUT, v14, 30);
      // The first four numbers go to interbed_apply_oc on their own; the 26 flags start at v14[4].
      // Records are applied in the order read.
      for (int m = 1; m <= 26; ++m) sw::IOCREC(m) = v14[3 + m];
      interbed_apply_oc(sw::SWOCFL, 26, v14[0], v14[1], v14[2], v14[3], sw::IOCREC.data(), sw::ISTPOFF);
    }
  }
  // The input has been read, so a stop in a later phase no longer names this unit.
  sw::INUNIT = 0;
  // Comes last, so the grid is recorded once its data are complete.
  SGWF2SWT7SAVEPTRS(IGRID);
}

void GWF2SWT7PERIODSTART(int KPER, int IGRID) {
  SGWF2SWT7SETPTRS(IGRID);
  // Acts just once, at the start of period 2 after a steady first period, when HNEW holds the
  // steady heads. In the other case set-up has already derived the arrays, and repeating it would
  // scale the products twice.
  if (KPER != 2 || gb::ISTEADY(1) == 0) return;
  derive_initial("SUB-WT array after the initial steady-state stress period:");
}

namespace {

// Storage coefficients of system m in cell (j, i) of layer K for the step: elastic SE and
// inelastic SV, per unit of effective stress, times tled (1 / DELT in formulate, 1 in the budget).
void storage_coefficients(int m, int j, int i, int K, float tled, float& SE, float& SV) {
  // Same formulas as the cell loop of GWF2SWT7FORMULATE. A change to one must be made in the
  // other, or the budget will no longer match the equations that were solved.
  const float top = gb::BOTELEV(j, i, K - 1), bot = gb::BOTELEV(j, i, K);
  float F = 1.0f;
  if (sw::ITHKVAR > 0) {
    const float h = static_cast<float>(gb::HNEW(j, i, K));
    // Saturated share of the layer: top 10, bottom 0 and head 6 give 0.6. A head below the bottom
    // is clamped to 0, which leaves the cell without storage.
    F = (std::min(top, h) - bot) / (top - bot);
    F = std::clamp(F, 0.0f, 1.0f);
  }
  // Uses the stress from the start of the step, not the current one, so the coefficients do not
  // follow the changing effective stress within the step.
  const float SC = centre_stress(sw::EFFOLD(j, i, K), j, i, K);
  const float onee = 1.0f + sw::VOIDR(j, i, m);
  check_storage_cell(SC, onee, m, j, i, K);
  // Interbeds 4 thick, fully saturated, with 1 + void ratio = 2 and centre stress 50 give C = 4 /
  // (2 * 50) = 0.04. A product of 0.1 then gives SE = 0.004, which equals specific storage 0.00001
  // * area 100 * thickness 4.
  const float C = sw::THKSYS(j, i, m) * tled * F / (onee * SC);
  SE = sw::CRTERM(j, i, m) * C;
  SV = sw::CCTERM(j, i, m) * C;
}

}  // namespace

// Adds the storage of the interbeds to the flow equations, system by system, so several systems in
// one layer add up in the same cell. A steady-state period has no storage and leaves the equations
// as they are.
void GWF2SWT7FORMULATE(int KPER, int IGRID) {
  SGWF2SWT7SETPTRS(IGRID);
  if (gb::ISTEADY(KPER) == 1) return;
  const float TLED = 1.0f / gb::DELT;
  // Centres and geostatic stress follow the latest heads at each call. EFFSTR is not refreshed
  // here; the loop works out the current effective stress itself.
  SGWF2SWT7CENTERELEV();
  SGWF2SWT7GEOSTRESS();
  const int npl = gb::NCOL * gb::NROW;
  const float* sgs = sw::SGSAT.data();
  for (int m = 1; m <= sw::NSWTSYS; ++m) {
    const int K = sw::LAYSYS(m);
    const int* ib = &gb::IBOUND(1, 1, K);
    const double* hn = &gb::HNEW(1, 1, K);
    double* hcof = &gb::HCOEF(1, 1, K);
    double* rhs = &gb::RHSIDE(1, 1, K);
    const float* top = &gb::BOTELEV(1, 1, K - 1);
    const float* bot = &gb::BOTELEV(1, 1, K);
    const float* zc = &sw::ZCNTR(1, 1, K);
    const float* geo = &sw::GEOSTR(1, 1, K);
    const float* effold = &sw::EFFOLD(1, 1, K);
    const float* pcs = &sw::PCSTRS(1, 1, K);
    const float* thk = &sw::THKSYS(1, 1, m);
    const float* voidr = &sw::VOIDR(1, 1, m);
    const float* cr = &sw::CRTERM(1, 1, m);
    const float* cc = &sw::CCTERM(1, 1, m);
    for (int c = 0; c < npl; ++c) {
      if (ib[c] <= 0) continue;
      // Saturated fraction of the layer when the thickness follows it, within 0..1.
      float F = 1.0f;
      if (sw::ITHKVAR > 0) {
        F = (std::min(top[c], static_cast<float>(hn[c])) - bot[c]) / (top[c] - bot[c]);
        F = std::clamp(F, 0.0f, 1.0f);
      }
      // Start-of-step effective stress carried up to the layer centre through saturated sediment.
      const float SC = effold[c] - (zc[c] - bot[c]) * (sgs[c] - 1.0f);
      const float onee = 1.0f + voidr[c];
      // The test is repeated here so that the call is made just for a failing cell. The flat index
      // gives back the position: with 10 columns, c = 12 is column 3 of row 2.
      if (SC <= 0.0f || onee <= 0.0f) check_storage_cell(SC, onee, m, c % gb::NCOL + 1, c / gb::NCOL + 1, K);
      const float C = thk[c] * TLED * F / (onee * SC);
      const float SE = cr[c] * C, SV = cc[c] * C;
      const double b = bot[c];
      // Effective stress at the layer bottom for the latest head, kept in double precision because
      // HNEW is.
      const double E = (static_cast<double>(geo[c]) - hn[c]) + b;
      // Inelastic storage applies once the stress has passed the preconsolidation stress; at
      // equality the bed is still elastic. The choice is made anew at each call, so a cell can
      // switch between iterations.
      const float S = static_cast<double>(pcs[c]) < E ? SV : SE;
      // The water released is SE * (pcs - effold) + S * (E - pcs), with E = geo - h + b. The part
      // with the unknown head h goes to HCOEF as -S, and the rest goes to the right-hand side with
      // its sign reversed. In the elastic case S equals SE and the preconsolidation term drops
      // out.
      const double v = static_cast<double>(effold[c]) * SE - (static_cast<double>(geo[c]) + b) * S +
                       static_cast<double>(pcs[c]) * (S - SE);
      rhs[c] = rhs[c] + static_cast<double>(static_cast<float>(v));
      hcof[c] = hcof[c] - static_cast<double>(S);
    }
  }
}

// Runs on the heads of the finished step. The first part needs the start-of-step EFFOLD and
// PCSTRS; the last part replaces them for the next step, so the two cannot be swapped.
void GWF2SWT7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2SWT7SETPTRS(IGRID);
  const bool transient = gb::ISTEADY(KPER) != 1;
  const bool IBD = gb::ICBCFL != 0 && sw::ISWTCBU > 0;
  float STOIN = 0.0f, STOUT = 0.0f;
  float TLED = 0.0f;
  // Also cleared for a steady period when terms are to be saved, so that zeros are written and not
  // leftovers.
  if (transient || IBD) gb::BUFF.fill(0.0f);
  if (transient) {
    TLED = 1.0f / gb::DELT;
    for (int m = 1; m <= sw::NSWTSYS; ++m) {
      const int K = sw::LAYSYS(m);
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          if (gb::IBOUND(j, i, K) <= 0) continue;
          float SE = 0.0f, SV = 0.0f;
          // A factor of 1 in place of 1 / DELT makes the results volumes for the step; they are
          // multiplied by TLED where rates are needed.
          storage_coefficients(m, j, i, K, 1.0f, SE, SV);
          // GEOSTR still holds what the last formulate call computed, so the storage is taken with
          // the geostatic stress of the equations that were solved; it is recomputed after this
          // loop.
          const double E = (static_cast<double>(sw::GEOSTR(j, i, K)) - gb::HNEW(j, i, K)) +
                           static_cast<double>(gb::BOTELEV(j, i, K));
          const float S = static_cast<double>(sw::PCSTRS(j, i, K)) < E ? SV : SE;
          // Elastic up to the preconsolidation stress and inelastic beyond it. A stress rising
          // from 30 to 35 past a preconsolidation stress of 32, with SE = 0.1 and SV = 1, releases
          // 0.1 * 2 + 1 * 3 = 3.2.
          const float STRG = static_cast<float>(-static_cast<double>(sw::PCSTRS(j, i, K)) * (S - SE) -
                                                static_cast<double>(sw::EFFOLD(j, i, K)) * SE + E * S);
          // Volume over cell area is the change in bed thickness: 3.2 over 100 is 0.032 of
          // compaction. A negative value is expansion and lowers the accumulated compaction.
          const float DB = STRG / (gb::DELC(i) * gb::DELR(j));
          sw::COMPSYS(j, i, m) = sw::COMPSYS(j, i, m) + DB;
          if (sw::IVOIDVAR > 0) {
            const float thk = sw::THKSYS(j, i, m);
            // Strain of the bed, negative for compaction: thickness 4 with DB = 0.032 gives
            // -0.008. A bed of no thickness gets 0, which avoids the division.
            const float R = thk > 0.0f ? DB / (-thk) : 0.0f;
            const float newthk = thk * (1.0f + R);
            // A bed cannot lose its whole thickness. The run stops before the values are stored,
            // since 1 + void ratio would fall to 0 or less as well.
            if (thk > 0.0f && newthk <= 0.0f) {
              plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,A,I4,A,3I5,/,1X,A)", "SUB-WT SYSTEM", m,
                         ": COMPACTION OF THE STEP LEAVES NO INTERBED THICKNESS AT (ROW,COL,LAY):", i, j, K,
                         "   ABORTING...");
              stop(0);
            }
            // Keeps the height of solids, thickness / (1 + void ratio), unchanged. Thickness 4 and
            // void ratio 1 become 3.968 and 0.984, and 3.968 / 1.984 is still 2. The void ratio
            // must be updated with the same R as the thickness.
            sw::VOIDR(j, i, m) = R + sw::VOIDR(j, i, m) * (1.0f + R);
            sw::THKSYS(j, i, m) = newthk;
          }
          // Adds up the systems that lie in the same layer, as a rate.
          if (IBD) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + STRG * TLED;
          // Water released by compaction enters the aquifer and counts as inflow; water taken up
          // again by expanding beds counts as outflow, stored as a positive number.
          if (STRG < 0.0f) {
            STOUT = STOUT - STRG;
          } else {
            STOIN = STOIN + STRG;
          }
        }
    }
  }
  const plat::Chr<16> text("INTERBED STORAGE");
  if (IBD) UBUDSV(KSTP, KPER, text, sw::ISWTCBU, array_view(gb::BUFF), gb::NCOL, gb::NROW, gb::NLAY, gb::ILISTUNIT);
  // The entry is made for steady periods too; TLED and both volumes are then still 0.
  interbed_budget_entry(text, STOIN * TLED, STOUT * TLED, STOIN, STOUT);
  // Brings centres, geostatic and effective stress to the final heads of the step, in the order in
  // which they depend on each other.
  SGWF2SWT7CENTERELEV();
  SGWF2SWT7GEOSTRESS();
  SGWF2SWT7EFFSTRESS();
  for (int K = 1; K <= gb::NLAY; ++K)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        // The preconsolidation stress can rise here but not fall: 32 becomes 35 when the step ends
        // at 35, and a later step ending at 33 leaves it at 35. Stress up to 35 is then elastic.
        if (sw::EFFSTR(j, i, K) > sw::PCSTRS(j, i, K)) sw::PCSTRS(j, i, K) = sw::EFFSTR(j, i, K);
        sw::EFFOLD(j, i, K) = sw::EFFSTR(j, i, K);
      }
}

void GWF2SWT7DEALLOC(int IGRID) {
  // A call for a grid that does not own the data is ignored, unlike in the other phases, where it
  // stops the run.
  if (sw::GRID != IGRID) return;
  reset_swt_interbed_data();
}

// Head observations: observed heads at points inside cells, at times given from the start of a
// stress period, compared with heads interpolated from the cell and up to three neighbours; and
// the helpers every observation package shares: the placement of an observation time on the
// time steps, and the observation file.
#include "karstel/observations/obs2bas7.h"

#include <cmath>
#include <memory>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "karstel/observations/obs_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using obs_module::hob;

namespace {

// All head-observation data sit in the single object hob, so each public phase routine below calls
// this first and a grid number other than 1 ends the run.
void check_grid(int IGRID) {
  if (IGRID == 1) return;
  USTOPMSG("HOB PACKAGE: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

// One free-format record of unit IN: a missing or unreadable value stops the run naming the
// file and line.
template <class... T>
void read_record(int IN, const char* what, T&... v) {
  // The fold reads the values from left to right, and the status is examined once, after end():
  // negative means the file ran out, positive means a value could not be read. The text in "what"
  // goes straight into the message, so it should name the fields expected.
  plat::ListReader rd(IN);
  (static_cast<void>(rd >> v), ...);
  rd.end();
  if (rd.iostat() < 0) stop_input_value(IN, std::string("END OF FILE WHILE READING ") + what);
  if (rd.iostat() > 0) stop_input_value(IN, std::string("CANNOT READ ") + what + ": " + rd.message());
}

// Offsets are fractions of a cell's width, so this limit scales with the cell: in a cell 200 wide,
// an offset of less than 0.2 length units counts as lying on the centre line.
constexpr float NEAR_ZERO = 0.001f;

}  // namespace

// Turns a reference period and an offset into NUMTS, the number of steps completed before the one
// holding the observation, and TOFF, the fraction of that step already elapsed (0 to 1). With one
// transient period of length 100, two steps and multiplier 1.5, the steps are 40 and 60 long; an
// offset of 70 gives NUMTS 1 and TOFF (70 - 40) / 60 = 0.5. OBS2BAS7SE then mixes the heads at the
// ends of steps 1 and 2.
void UOBSTI(const plat::Chr<12>& ID, int IOUT, const plat::Array1<int>& ISSFLG, int ITRSS, int NPER,
            const plat::Array1<int>& NSTP, int IREFSP, int& NUMTS, const plat::Array1<float>& PERLEN, float& TOFF,
            float TOFFSET, float TOMULT, const plat::Array1<float>& TSMULT, int INUM, float& OBSTIME) {
  // IREFSP indexes PERLEN and NSTP below, so it has to be checked first. A reference period of 0
  // in the head input also ends here.
  if (IREFSP < 1 || IREFSP > NPER) {
    plat::wfmt(IOUT,
               "(/,' REFERENCE STRESS PERIOD (IREFSP) WAS SPECIFIED AS ',I5,', BUT IT MUST BE',/,"
               "' BETWEEN 1 AND NPER (OF THE DISCRETIZATION INPUT FILE)',/,' -- STOP EXECUTION (UOBSTI)')",
               IREFSP);
    USTOPMSG(" ");
  }
  if (TOFFSET < 0.0f) {
    plat::wfmt(IOUT, "(/,' TOFFSET IS NEGATIVE FOR OBSERVATION \"',A,'\" -- STOP EXECUTION (UOBSTI)')", ID.trim());
    USTOPMSG(" ");
  }
  // From here on t and E are both measured from the start of the reference period; OBSTIME alone
  // is measured from the start of the simulation.
  const float t = TOFFSET * TOMULT;
  OBSTIME = 0.0f;
  // C counts the steps that lie wholly before the current position, starting with those of the
  // periods ahead of IREFSP.
  int C = 0;
  for (int k = 1; k <= IREFSP - 1; ++k) {
    OBSTIME = OBSTIME + PERLEN(k);
    C += NSTP(k);
  }
  OBSTIME = OBSTIME + t;
  float E = 0.0f;
  for (int k = IREFSP; k <= NPER; ++k) {
    const int n = NSTP(k);
    // Whole periods that end before t are skipped without walking their steps. The comparison is
    // strict, so a time exactly on a period's end stays in that period's last step.
    if (E + PERLEN(k) < t) {
      C += n;
      E = E + PERLEN(k);
      continue;
    }
    float D;
    // The general formula below divides by 1 - TSMULT^n, which is zero for a multiplier of 1, so
    // equal steps are handled apart.
    if (TSMULT(k) == 1.0f) {
      D = PERLEN(k) / static_cast<float>(n);
    } else {
      // First term of a geometric series whose n terms add up to PERLEN. For length 100, n = 2 and
      // multiplier 1.5: 100 * (1 - 1.5) / (1 - 2.25) = 40, and the next step is 60.
      double pw = 1.0;
      for (int m = 1; m <= n; ++m) pw *= static_cast<double>(TSMULT(k));
      D = PERLEN(k) * (1.0f - TSMULT(k)) / (1.0f - static_cast<float>(pw));
    }
    for (int i = 1; i <= n; ++i) {
      const float F = E + D;
      // A time equal to the end of a step belongs to that step, with TOFF 1, and not to the next
      // one with TOFF 0.
      if (t <= F) {
        NUMTS = C;
        // A steady-state step has no course in time to interpolate along, so the observation takes
        // the head at the step's end, even in the first step of the simulation.
        if (ISSFLG(k) != 0 || ITRSS == 0) {
          if (t < F)
            plat::wfmt(IOUT, "(1X,A,A)", "Observation within a steady-state time step has",
                       " been moved to the end of the time step.");
          TOFF = 1.0f;
          return;
        }
        // A transient step of no length cannot place the observation inside it.
        if (!(D > 0.0f)) {
          plat::wfmt(IOUT,
                     "(/,' TIME STEP ',I5,' OF STRESS PERIOD ',I5,' HAS NO LENGTH: OBSERVATION \"',A,"
                     "'\" CANNOT BE PLACED IN IT -- STOP EXECUTION (UOBSTI)')",
                     i, k, ID.trim());
          USTOPMSG(" ");
        }
        // The step has a positive length here, so the division is defined, and E < t <= F keeps
        // the fraction between 0 and 1.
        TOFF = (t - E) / D;
        // The remaining tests concern the simulation's very first step, which has no earlier step
        // end to interpolate from.
        if (C != 0) return;
        // INUM 1 is for observation types that may not fall inside the first step. Head
        // observations pass 0 and go on to the test below.
        if (INUM == 1) {
          plat::wfmt(IOUT, "(1X,A,A,/,1X,A)", "The observation is in the first time step of the",
                     " simulation, but the observation type does not allow this.",
                     "The observation is being moved to the end of the time step.");
          TOFF = 1.0f;
          return;
        }
        if (t == 0.0f) {
          plat::wfmt(IOUT, "(1X,A,A)", "An observation cannot be placed at the very",
                     " beginning of the simulation if the first period is transient.");
          USTOPMSG(" ");
        }
        return;
      }
      C += 1;
      E = F;
      D = D * TSMULT(k);
    }
  }
  // Summing the step lengths in single precision can leave E slightly short of t for an
  // observation at the end of the run. A gap under one millionth of the last period's length
  // counts as the end of the last step; C has passed that step by now, hence C - 1.
  if (t - E < 1.0e-6f * PERLEN(NPER)) {
    NUMTS = C - 1;
    TOFF = 1.0f;
    return;
  }
  NUMTS = C;
  plat::wfmt(IOUT,
             "(/,' TIME SPECIFIED FOR OBSERVATION \"',A,'\" IS AFTER END OF SIMULATION',/,"
             "' -- STOP EXECUTION (UOBSTI)')",
             ID.view());
  USTOPMSG(" ");
}

// SIM, OBS, NAMES and REACHED are plain arrays indexed from 0 with NOBS entries each. A null
// REACHED means that every observation has a simulated value, and a unit of 0 or less writes
// nothing.
void UOBSWRITE(int IU, int NOBS, const float* SIM, const float* OBS, const plat::Chr<12>* NAMES, int IHEAD,
               const bool* REACHED) {
  if (IU <= 0) return;
  if (IHEAD != 0)
    plat::wfmt(IU, "(A)", "\"SIMULATED EQUIVALENT\"   \"OBSERVED VALUE\"    \"OBSERVATION NAME\"");
  for (int n = 0; n < NOBS; ++n) {
    if (REACHED != nullptr && !REACHED[n]) {
      // The text fills the same 19 characters as the number in the other branch, so the columns
      // stay aligned.
      plat::wfmt(IU, "(1X,A19,1PE20.11,2X,A)", "NOT REACHED", OBS[n], NAMES[n].view());
    } else {
      plat::wfmt(IU, "(1X,1PE19.11,1PE20.11,2X,A)", SIM[n], OBS[n], NAMES[n].view());
    }
  }
}

// Gives the weights of the cell (W[0]), its neighbour in the next column (W[1]), its neighbour in
// the next row (W[2]) and the diagonal one (W[3]). IDIR and JDIR are the steps of -1, 0 or 1 that
// lead to those neighbours; when one is 0, two weights refer to the same cell and have to be
// added. In each case the four weights sum to 1.
void OBS2BAS7WEIGHTS(int I, int J, float& ROFF, float& COFF, const plat::Array1<float>& DELR,
                     const plat::Array1<float>& DELC, int NCOL, int NROW, const std::function<bool(int, int)>& AVAILABLE,
                     float (&W)[4], int& IDIR, int& JDIR) {
  // A negative ROFF points to row I - 1 and a negative COFF to column J - 1.
  const int s = ROFF < 0.0f ? -1 : 1;
  const int t = COFF < 0.0f ? -1 : 1;
  const int I2 = I + s, J2 = J + t;
  const bool row_in = I2 >= 1 && I2 <= NROW, col_in = J2 >= 1 && J2 <= NCOL;
  // The bounds test comes first in each of these three, so AVAILABLE is never asked about a cell
  // outside the grid.
  const bool rowN = row_in && AVAILABLE(I2, J);
  const bool colN = col_in && AVAILABLE(I, J2);
  const bool diag = row_in && col_in && AVAILABLE(I2, J2);
  // Beyond the grid's edge there is nothing to interpolate towards, so the offset is dropped. ROFF
  // and COFF are references, so the caller's stored offset changes too and later calls start from
  // 0.
  if (!row_in) ROFF = 0.0f;
  if (!col_in) COFF = 0.0f;
  const float a = std::fabs(ROFF), b = std::fabs(COFF);
  // No usable direction remains: the point is at the centre, or the neighbours it leans towards
  // are unavailable. Both steps are 0, so the four quarters all fall on the cell itself and give
  // its own head.
  if ((a < NEAR_ZERO && b < NEAR_ZERO) || (a < NEAR_ZERO && !colN) || (b < NEAR_ZERO && !rowN) || (!rowN && !colN)) {
    W[0] = W[1] = W[2] = W[3] = 0.25f;
    IDIR = 0;
    JDIR = 0;
    return;
  }
  float DR = 0.0f, dr = 0.0f, DC = 0.0f, dc = 0.0f, f = 0.0f;
  // DR is the distance between the two row centres and dr the distance of the point from its own
  // centre; DC and dc are the same across columns. They stay 0 for a negligible offset, so the
  // branches below may divide by them only where that offset counts.
  if (a >= NEAR_ZERO) {
    DR = (DELC(I) + DELC(I2)) * 0.5f;
    dr = DELC(I) * a;
  }
  if (b >= NEAR_ZERO) {
    DC = (DELR(J) + DELR(J2)) * 0.5f;
    dc = DELR(J) * b;
  }
  if (a >= NEAR_ZERO && b >= NEAR_ZERO) f = 1.0f / (DR * DC);
  IDIR = s;
  JDIR = t;
  // The test above has already returned unless b counts and the column neighbour is available, so
  // DC is not zero here.
  if (a < NEAR_ZERO || (!rowN && !diag)) {
    // Along the row only.
    IDIR = 0;
    // With IDIR 0, W[0] and W[2] both refer to the cell, and W[1] and W[3] both to its column
    // neighbour, hence the halves. For two columns 100 wide and COFF 0.25, dc / DC is 0.25: w is
    // 0.375 and v 0.125, so the cell gets 0.75 and the neighbour 0.25.
    const float w = (1.0f - dc / DC) * 0.5f, v = dc * 0.5f / DC;
    W[0] = w;
    W[1] = v;
    W[2] = w;
    W[3] = v;
    return;
  }
  // The diagonal cell is available here, since its absence was handled above. A plane through the
  // cell, the column neighbour and the diagonal one replaces the four-cell form; W[1] turns
  // negative when dr / DR exceeds dc / DC.
  if (b >= NEAR_ZERO && colN && !rowN) {
    W[0] = (DC - dc) * DR * f;
    W[1] = (DR * dc - DC * dr) * f;
    W[2] = 0.0f;
    W[3] = f * DC * dr;
  } else if (b >= NEAR_ZERO && colN && rowN && diag) {
    W[0] = (DR - dr) * (DC - dc) * f;
    W[1] = (DR - dr) * dc * f;
    W[2] = (DC - dc) * dr * f;
    W[3] = dr * dc * f;
  } else if (b >= NEAR_ZERO && colN && rowN) {
    W[0] = ((DR - dr) * DC - DR * dc) * f;
    W[1] = DR * dc * f;
    W[2] = DC * dr * f;
    W[3] = 0.0f;
  } else if (b >= NEAR_ZERO && !colN && diag) {
    W[0] = (DR - dr) * DC * f;
    W[1] = 0.0f;
    W[2] = (DC * dr - DR * dc) * f;
    W[3] = f * DR * dc;
  } else {
    // Along the column only.
    JDIR = 0;
    const float w = (1.0f - dr / DR) * 0.5f, v = dr * 0.5f / DR;
    W[0] = w;
    W[1] = w;
    W[2] = v;
    W[3] = v;
  }
}

namespace {

// Weights of observation n at set-up (neighbours inside the grid) or at a step (neighbours inside
// the grid and not inactive in layer k).
void compute_weights(int n, int k) {
  float w[4];
  int idir = 0, jdir = 0;
  const int i = hob.NDER(2, n), j = hob.NDER(3, n);
  // A layer of 0 accepts any neighbour, since activity is not looked at during set-up. IBOUND and
  // HNEW are indexed column, row, layer, while NDER holds the row before the column.
  auto avail = [k](int r, int c) { return k < 1 || gb::IBOUND(c, r, k) != 0; };
  // ROFF and COFF are handed over by reference, so an offset that points out of the grid is
  // cleared in hob itself.
  OBS2BAS7WEIGHTS(i, j, hob.ROFF(n), hob.COFF(n), gb::DELR, gb::DELC, gb::NCOL, gb::NROW, avail, w, idir, jdir);
  for (int q = 0; q < 4; ++q) hob.RINT(q + 1, n) = w[q];
  hob.IOFF(n) = idir;
  hob.JOFF(n) = jdir;
}

// Layer j of observation n (multilayer column m when its layer is negative); 0 past the last.
int layer_of(int n, int m, int j) {
  const int lay = hob.NDER(1, n);
  if (lay >= 0) return j == 1 ? lay : 0;
  // read_multilayer zeroes a column of MLAY before filling it, so unused entries read as 0 and end
  // the callers' loops.
  return j <= hob.MAXM ? hob.MLAY(j, m) : 0;
}

void echo_observation(int IOUT, int n, int irefsp, float toffset, float observed) {
  plat::wfmt(IOUT, "(1X,I5,1X,A12,2X,I4,2X,G11.4,1X,G11.4)", n, hob.OBSNAM(n).view(), irefsp, toffset, observed);
}

void place_in_time(int IOUT, int n, int irefsp, float toffset, float tomult) {
  // The step count goes to NDER(4), which OBS2BAS7SE compares with the step counter.
  UOBSTI(hob.OBSNAM(n), IOUT, gb::ISTEADY, gb::ITRANSIENT, gb::NPER, gb::NTSTEPS, irefsp, hob.NDER(4, n), gb::PERLEN,
         hob.TOFF(n), toffset, tomult, gb::TSMULT, 0, hob.OTIME(n));
}

// Reads the layer-proportion pairs of multilayer column m, echoes them and checks them for
// observation n; returns false when an error was found.
bool read_multilayer(int IN, int IOUT, int n, int m, int nlayers) {
  // nlayers must not exceed MAXM, the number of rows in MLAY and PR; the caller checks this before
  // the call.
  for (int q = 1; q <= hob.MAXM; ++q) hob.MLAY(q, m) = 0;
  {
    plat::ListReader rd(IN);
    for (int q = 1; q <= nlayers; ++q) rd >> hob.MLAY(q, m) >> hob.PR(q, m);
    rd.end();
    if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING THE LAYERS AND PROPORTIONS");
    if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE LAYERS AND PROPORTIONS: " + rd.message());
  }
  // Five pairs to a line, each followed by three blanks.
  std::string echo = "     MULTIPLE LAYERS AND PROPORTIONS :";
  for (int q = 1; q <= nlayers; ++q) {
    echo += plat::sfmt("(I5,',',F5.2)", hob.MLAY(q, m), hob.PR(q, m)) + "   ";
    if (q % 5 == 0 || q == nlayers) {
      plat::wfmt(IOUT, "(A)", echo);
      echo.clear();
    }
  }
  bool ok = true;
  float sum = 0.0f;
  for (int q = 1; q <= nlayers; ++q) {
    // Proportions may miss 1 by up to 0.02 to allow for rounded input: three layers at 0.33 sum to
    // 0.99 and pass, while a sum of 0.97 is refused.
    sum = sum + hob.PR(q, m);
    const int k = hob.MLAY(q, m);
    if (k < 1 || k > gb::NLAY) {
      plat::wfmt(IOUT, "(' FOR OBS ',I5,' LAYER INVALID -- STOP EXECUTION',' (OBS2BAS7AR)',/)", n);
      ok = false;
    }
  }
  if (std::fabs(1.0f - sum) > 0.02f) {
    plat::wfmt(IOUT, "(/,' FOR OBS',I5,' MULTILAYER PROPORTIONS DO NOT SUM ','TO 1.0 -- STOP EXECUTION (OBS2BAS7AR)',/)",
               n);
    ok = false;
  }
  return ok;
}

void stop_exceeds_mobs(int IOUT) {
  plat::wfmt(IOUT, "(/,' NUMBER OF MULTILAYER OBSERVATIONS EXCEEDS MOBS -- ','STOP EXECUTION (OBS2BAS7AR)',/)");
  USTOPMSG(" ");
}

}  // namespace

// Reads the whole head-observation input and fills hob. Input that would overrun a table stops at
// once; bad cells, layers and proportions are noted and stop the run after the listing, so that
// one run reports them together.
void OBS2BAS7AR(int IUHOB, int IGRID) {
  check_grid(IGRID);
  // These resets come before the test of IUHOB, so a run without head observations also starts
  // with a fresh counter and an empty hob.
  obs_module::OBS_STEP_COUNTER = 0;
  obs_module::counter_created = true;
  hob = {};
  obs_module::hob_active = false;
  if (IUHOB <= 0) return;
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT, "(/,' OBS2BAS7 -- HEAD OBSERVATIONS, ','VERSION 2.0, 2/28/2006',/,' INPUT READ FROM UNIT ',I4)",
             IUHOB);
  std::string line;
  UREADCOMMENTS(IUHOB, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // icol carries the position along the line from call to call, so the order of these calls is the
  // order of the fields. n and r take the result that a call does not need.
  UPARSEWORD(line, icol, istart, istop, 2, hob.NH, r, IOUT, IUHOB);
  UPARSEWORD(line, icol, istart, istop, 2, hob.MOBS, r, IOUT, IUHOB);
  UPARSEWORD(line, icol, istart, istop, 2, hob.MAXM, r, IOUT, IUHOB);
  UPARSEWORD(line, icol, istart, istop, 2, hob.IUHOBSV, r, IOUT, IUHOB);
  UPARSEWORD(line, icol, istart, istop, 3, n, hob.HOBDRY, IOUT, IUHOB);
  if (hob.MAXM == 1) {
    plat::wfmt(IOUT, "(/,' MAXM CAN NOT EQUAL 1 -- STOP EXECUTION')");
    USTOPMSG(" ");
  }
  plat::wfmt(IOUT,
             "(/,' NUMBER OF HEADS....................................:',I5,/,"
             "'   NUMBER OF MULTILAYER HEADS.......................:',I5,/,"
             "'   MAXIMUM NUMBER OF LAYERS FOR MULTILAYER HEADS....:',I5)",
             hob.NH, hob.MOBS, hob.MAXM);
  if (hob.NH < 1) {
    plat::wfmt(IOUT, "(1X,A)", " NH LESS THAN OR EQUAL TO 0");
    USTOPMSG(" ");
  }
  // Each observation needs at least one record of the rest of the file.
  check_count_fits_file(IUHOB, hob.NH, 1, "NH");
  if (hob.MOBS > hob.NH) stop_input_value(IUHOB, "MOBS " + std::to_string(hob.MOBS) + " EXCEEDS NH");
  if (hob.IUHOBSV > 0 && !(karstel_unit_table::is_data_unit(hob.IUHOBSV) && plat::unit_is_open(hob.IUHOBSV)))
    stop_input_value(IUHOB, "SAVE UNIT " + std::to_string(hob.IUHOBSV) + " IS NOT A DATA FILE OF THE NAME FILE");
  if (hob.IUHOBSV <= 0) {
    plat::wfmt(IOUT, "(1X,'HEAD OBSERVATIONS WILL NOT BE SAVED IN A FILE')");
  } else {
    plat::wfmt(IOUT, "(1X,'HEAD OBSERVATIONS WILL BE SAVED ON UNIT............:',I5)", hob.IUHOBSV);
  }
  plat::wfmt(IOUT, "(1X,'SIMULATED EQUIVALENT HEAD AT DRY CELLS WILL BE:',1PG15.6)", hob.HOBDRY);
  const int NH = hob.NH;
  // Without multilayer observations MLAY and PR shrink to a single unused entry. MAXM is tested
  // against each negative layer later, so that entry is never written as a layer list.
  const int mcols = (hob.MOBS < 1 || hob.MAXM < 2) ? 1 : hob.MOBS;
  const int mrows = (hob.MOBS < 1 || hob.MAXM < 2) ? 1 : hob.MAXM;
  allocate_for_file(IUHOB, "THE HEAD-OBSERVATION TABLES", [&] {
    // The rows of NDER are: 1 layer, or minus the number of layers; 2 row; 3 column; 4 steps
    // completed before the observation's step; 5 the observation a head change refers to, 0 for
    // none.
    hob.NDER.allocate(1, 5, 1, NH, 0);
    hob.MLAY.allocate(1, mrows, 1, mcols, 0);
    hob.PR.allocate(1, mrows, 1, mcols, 0.0f);
    hob.IOFF.allocate(1, NH, 0);
    hob.JOFF.allocate(1, NH, 0);
    // 1 while the observation is in use, -1 once it has been omitted; nothing sets it back during
    // a run.
    hob.IHOBWET.allocate(1, NH, 1);
    hob.H.allocate(1, NH, 0.0f);
    hob.HOBS.allocate(1, NH, 0.0f);
    hob.TOFF.allocate(1, NH, 0.0f);
    hob.ROFF.allocate(1, NH, 0.0f);
    hob.COFF.allocate(1, NH, 0.0f);
    hob.OTIME.allocate(1, NH, -1.0f);
    hob.RINT.allocate(1, 4, 1, NH, 0.0f);
    hob.OBSNAM.allocate(1, NH);
  });
  float tomult = 0.0f;
  read_record(IUHOB, "THE TIME-OFFSET MULTIPLIER", tomult);
  plat::wfmt(IOUT,
             "(/,' OBSERVED HEAD DATA -- TIME OFFSETS ARE',' MULTIPLIED BY: ',G12.5,//,20X,'REFER.',/,"
             "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',/,2X,'OBS#    NAME',6X,'PERIOD',3X,'OFFSET    OBSERVATION')",
             tomult);
  bool error = false;
  // Number of the last multilayer column used. OBS2BAS7SE does not store this number but counts
  // again in observation order, so each observation with a negative layer must take exactly one
  // column here.
  int m = 0;
  for (int nobs = 1; nobs <= NH; ++nobs) {
    int lay = 0, row = 0, col = 0, irefsp = 0;
    float toffset = 0.0f;
    read_record(IUHOB, "A HEAD-OBSERVATION RECORD (NAME, LAYER, ROW, COLUMN, IREFSP, TOFFSET, ROFF, COFF, HOBS)",
                hob.OBSNAM(nobs), lay, row, col, irefsp, toffset, hob.ROFF(nobs), hob.COFF(nobs), hob.HOBS(nobs));
    hob.NDER(1, nobs) = lay;
    hob.NDER(2, nobs) = row;
    hob.NDER(3, nobs) = col;
    echo_observation(IOUT, nobs, irefsp, toffset, hob.HOBS(nobs));
    // A negative IREFSP announces a series whose own records carry the times, so nothing is placed
    // yet. A value of 0 is passed on and refused by UOBSTI.
    if (irefsp >= 0) place_in_time(IOUT, nobs, irefsp, toffset, tomult);
    const bool cell_ok = col >= 1 && col <= gb::NCOL && row >= 1 && row <= gb::NROW;
    if (!cell_ok) {
      plat::wfmt(IOUT, "(' FOR OBS',I5,' ROW OR COLUMN NUMBER INVALID -- ','STOP EXECUTION (OBS2BAS7HRP)',/)", nobs);
      error = true;
    }
    if (lay >= 0) {
      if (lay < 1 || lay > gb::NLAY) {
        plat::wfmt(IOUT, "(' FOR OBS ',I5,' LAYER INVALID -- STOP EXECUTION',' (OBS2BAS7AR)',/)", nobs);
        error = true;
      }
    } else {
      m += 1;
      // This stop and the next cannot wait for the end of the input, because reading on would
      // write outside MLAY and PR.
      if (m > hob.MOBS) stop_exceeds_mobs(IOUT);
      if (-lay > hob.MAXM) {
        plat::wfmt(IOUT,
                   "(/,1X,'ERROR: VALUE ENTERED FOR MAXM IN HOB FILE IS',' SMALLER THAN THE MAXIMUM NUMBER',/,"
                   "' OF LAYERS',' IN A MULTILAYER HEAD OBSERVATION, WHICH IS ',I3,' -- INCREASE MAXM.')",
                   -lay);
        USTOPMSG(" ");
      }
      if (!read_multilayer(IUHOB, IOUT, nobs, m, -lay)) error = true;
    }
    // Weights only for a cell inside the grid: a cell outside it is reported above.
    if (cell_ok) compute_weights(nobs, 0);
    if (irefsp >= 0) continue;
    // A series of -IREFSP observations at this place.
    const int nseries = -irefsp;
    int itt = 0;
    read_record(IUHOB, "ITT", itt);
    plat::wfmt(IOUT, "(2X,'TRANSIENT DATA AT THIS LOCATION, ITT =',I4)", itt);
    if (itt != 1 && itt != 2) {
      plat::wfmt(IOUT, "(' FOR OBS',I5,' ITT MUST = 1 OR 2 -- STOP EXECUTION (OBS2BAS7HRP)',/)", nobs);
      USTOPMSG(" ");
    }
    // The first series record overwrites the name and observed head of the record just read, at
    // the same index. With IREFSP -3 at observation 5, the series fills 5, 6 and 7, and the outer
    // loop goes on with 8.
    const int first = nobs;
    for (int i = 1; i <= nseries; ++i) {
      int irefsp_i = 0;
      float toffset_i = 0.0f;
      read_record(IUHOB, "A SERIES RECORD (NAME, IREFSP, TOFFSET, HOBS)", hob.OBSNAM(nobs), irefsp_i, toffset_i,
                  hob.HOBS(nobs));
      // For ITT 2, later values become changes from the first head, which stays absolute: heads of
      // 10.0 and 9.5 are stored as 10.0 and -0.5. OBS2BAS7SE subtracts the simulated head of the
      // same reference through NDER(5).
      if (itt == 2 && i > 1) {
        hob.HOBS(nobs) = hob.HOBS(nobs) - hob.HOBS(first);
        hob.NDER(5, nobs) = first;
      }
      echo_observation(IOUT, nobs, irefsp_i, toffset_i, hob.HOBS(nobs));
      place_in_time(IOUT, nobs, irefsp_i, toffset_i, tomult);
      if (i == nseries) {
        plat::wfmt(IOUT, "(1X)");
        break;
      }
      // Checked before the index moves, because the tables hold NH entries.
      if (nobs + 1 > NH) {
        plat::wfmt(IOUT, "(1X,/,1X,'ABORTING BECAUSE THERE ARE MORE HEAD',' OBSERVATIONS THAN SPECIFIED BY NH')");
        USTOPMSG(" ");
      }
      nobs += 1;
      // All entries of a series share one place, so cell, offsets and weights are copied from the
      // previous entry. The offsets copied are those already cleared at the grid's edge.
      for (int q = 1; q <= 3; ++q) hob.NDER(q, nobs) = hob.NDER(q, nobs - 1);
      hob.ROFF(nobs) = hob.ROFF(nobs - 1);
      hob.COFF(nobs) = hob.COFF(nobs - 1);
      hob.IOFF(nobs) = hob.IOFF(nobs - 1);
      hob.JOFF(nobs) = hob.JOFF(nobs - 1);
      for (int q = 1; q <= 4; ++q) hob.RINT(q, nobs) = hob.RINT(q, nobs - 1);
      if (hob.NDER(1, nobs) < 0) {
        // Each copy gets its own layer column, although the contents are equal, to keep the count
        // in step with OBS2BAS7SE.
        m += 1;
        if (m > hob.MOBS) stop_exceeds_mobs(IOUT);
        for (int q = 1; q <= hob.MAXM; ++q) {
          hob.MLAY(q, m) = hob.MLAY(q, m - 1);
          hob.PR(q, m) = hob.PR(q, m - 1);
        }
      }
    }
  }
  plat::wfmt(IOUT,
             "(/,53X,'HEAD CHANGE',/,54X,'REFERENCE',/,8X,'OBSERVATION',19X,'ROW',5X,'COL    OBSERVATION',/,"
             "2X,'OBS#',5X,'NAME',7X,'LAY  ROW  COL  OFFSET  OFFSET',3X,'(IF > 0)')");
  for (int q = 1; q <= NH; ++q)
    plat::wfmt(IOUT, "(1X,I5,2X,A12,2X,I3,2(1X,I4),2(2X,F6.3),3X,I6)", q, hob.OBSNAM(q).view(), hob.NDER(1, q),
               hob.NDER(2, q), hob.NDER(3, q), hob.ROFF(q), hob.COFF(q), hob.NDER(5, q));
  if (error) {
    plat::wfmt(IOUT, "(/,1X,'ERROR: SEARCH ABOVE FOR ERROR MESSAGE(S)',/,1X,'STOP EXECUTION -- (OBS2BAS7AR)')");
    USTOPMSG(" ");
  }
  // Set last, so the later phases do nothing unless the input was read completely.
  obs_module::hob_active = true;
}

// Must run once per time step, after that step's heads are known, because the counter it advances
// is what NDER(4) is matched against.
void OBS2BAS7SE(int IUHOB, int IGRID) {
  check_grid(IGRID);
  obs_module::OBS_STEP_COUNTER += 1;
  if (IUHOB <= 0 || !obs_module::hob_active) return;
  const int IOUT = gb::ILISTUNIT;
  const int C = obs_module::OBS_STEP_COUNTER;
  const int NH = hob.NH;
  // First pass: omit observations whose cell is inactive, and repair the weights of those that
  // lean on an inactive neighbour.
  int m = 0;
  for (int n = 1; n <= NH; ++n) {
    const bool multi = hob.NDER(1, n) < 0;
    // Counted before any skip, so that m stays on this observation's column even when earlier ones
    // are passed over.
    if (multi) m += 1;
    const int S = hob.NDER(4, n);
    // Two step ends matter to an observation: S, the last before its time, and S + 1, the end of
    // the step that holds it.
    if (hob.IHOBWET(n) != 1 || (C != S && C != S + 1)) continue;
    const int i = hob.NDER(2, n), j = hob.NDER(3, n);
    const int L = multi ? -hob.NDER(1, n) : 1;
    for (int jl = 1; jl <= L; ++jl) {
      const int k = layer_of(n, m, jl);
      if (k == 0) break;
      if (gb::IBOUND(j, i, k) == 0) {
        plat::wfmt(IOUT, "(/,' HEAD OBS#',I5,', ID ',A,' IS DRY -- OMIT',' (OBS2BAS7SE)')", n, hob.OBSNAM(n).view());
        hob.IHOBWET(n) = -1;
        break;
      }
      const int jn = j + hob.JOFF(n), in = i + hob.IOFF(n);
      // A neighbour with zero weight may be inactive without harm. The steps are read anew for
      // each layer, since a repair at the first layer can change them.
      const bool bad = (hob.RINT(2, n) != 0.0f && gb::IBOUND(jn, i, k) == 0) ||
                       (hob.RINT(3, n) != 0.0f && gb::IBOUND(j, in, k) == 0) ||
                       (hob.RINT(4, n) != 0.0f && gb::IBOUND(jn, in, k) == 0);
      if (!bad) continue;
      // One set of weights serves all layers and was fitted to the first. Refitting it to a deeper
      // layer could break the layers before it, so the observation is omitted instead.
      if (jl > 1) {
        plat::wfmt(IOUT,
                   "(/,' HEAD OBS#',I5,', ID ',A,' OMITTED BECAUSE IBOUND=0 FOR CELL(S) IN MODEL LAYER',I10,/,"
                   "' REQUIRED FOR MULTILAYER INTERPOLATION (OBS2BAS7SE)')",
                   n, hob.OBSNAM(n).view(), k);
        hob.IHOBWET(n) = -1;
        break;
      }
      plat::wfmt(IOUT,
                 "(/,' INTERPOLATION FOR HEAD OBS#',I5,', ID ',A,' CHANGED',' BECAUSE AT LEAST ONE',/,"
                 "' NEIGHBORING CELL REQUIRED FOR INTERPOLATION IS DRY',' OR INACTIVE (OBS2BAS7SE)')",
                 n, hob.OBSNAM(n).view());
      // The new weights remain in hob for later steps; they are worked out again only if a
      // neighbour they use goes inactive.
      compute_weights(n, layer_of(n, m, 1));
    }
  }
  // Second pass: the interpolated heads.
  m = 0;
  for (int n = 1; n <= NH; ++n) {
    const bool multi = hob.NDER(1, n) < 0;
    if (multi) m += 1;
    const int S = hob.NDER(4, n);
    if (hob.IHOBWET(n) != 1 || (C != S && C != S + 1)) continue;
    const int i = hob.NDER(2, n), j = hob.NDER(3, n);
    const int jn = j + hob.JOFF(n), in = i + hob.IOFF(n);
    const int L = multi ? -hob.NDER(1, n) : 1;
    double s = 0.0;
    for (int jl = 1; jl <= L; ++jl) {
      const int k = layer_of(n, m, jl);
      if (k == 0) break;
      const double p = multi ? static_cast<double>(hob.PR(jl, m)) : 1.0;
      // Heads are summed over the four cells and, for a multilayer observation, over the layers by
      // proportion. The sum is held in double precision until it is stored.
      s += p * (static_cast<double>(hob.RINT(1, n)) * gb::HNEW(j, i, k) +
                static_cast<double>(hob.RINT(2, n)) * gb::HNEW(jn, i, k) +
                static_cast<double>(hob.RINT(3, n)) * gb::HNEW(j, in, k) +
                static_cast<double>(hob.RINT(4, n)) * gb::HNEW(jn, in, k));
    }
    // H first serves as a store for the head at the start of the observation's step; the final
    // value follows at the next call.
    if (C == S) {
      hob.H(n) = static_cast<float>(s);
      continue;
    }
    // With S = 0 no earlier head was stored, so the head at the end of step 1 is taken as it is
    // and TOFF is not applied.
    if (C == 1) {
      hob.H(n) = static_cast<float>(s);
    } else {
      const double v = hob.H(n);
      // With a stored head of 10, a new head of 12 and TOFF 0.5 the result is 11; TOFF 1 gives the
      // new head.
      hob.H(n) = static_cast<float>(v + static_cast<double>(hob.TOFF(n)) * (s - v));
    }
    const int r = hob.NDER(5, n);
    if (r > 0) {
      // The reference comes earlier in the list, so within the same step its head is already
      // final. A reference placed in a later step would not be final yet. Without a usable
      // reference there is no change to report, so this observation is omitted as well.
      if (hob.IHOBWET(r) == -1) {
        hob.IHOBWET(n) = -1;
      } else {
        hob.H(n) = hob.H(n) - hob.H(r);
      }
    }
  }
}

void OBS2BAS7OUTPUT(int IUHOB, int IGRID) {
  check_grid(IGRID);
  if (IUHOB <= 0 || !obs_module::hob_active) return;
  const int IOUT = gb::ILISTUNIT;
  const int NH = hob.NH;
  const int C = obs_module::OBS_STEP_COUNTER;
  plat::wfmt(IOUT,
             "(1X,/,1X,'HEAD AND DRAWDOWN OBSERVATIONS',/,1X,'OBSERVATION       OBSERVED           SIMULATED',/,"
             "1X,'  NAME              VALUE              VALUE','             DIFFERENCE',/,1X,47('-'),21('-'))");
  std::unique_ptr<bool[]> reached(new bool[static_cast<std::size_t>(NH)]);
  double Q = 0.0;
  for (int n = 1; n <= NH; ++n) {
    // An observation whose time the run never reached has no equivalent.
    reached[static_cast<std::size_t>(n - 1)] = true;
    // The final head is set at step S + 1, so a run that ended earlier may leave a half-finished
    // value in H. Such an observation is kept out of the sum and marked for UOBSWRITE, which then
    // prints text in place of H.
    if (hob.IHOBWET(n) == 1 && C < hob.NDER(4, n) + 1) {
      reached[static_cast<std::size_t>(n - 1)] = false;
      plat::wfmt(IOUT, "(1X,A,1P,G20.11,A)", hob.OBSNAM(n).view(), hob.HOBS(n), "   NOT REACHED BY THE RUN");
      continue;
    }
    if (hob.IHOBWET(n) == -1) {
      // HOBDRY replaces H, so the observation file shows it too; the observation adds nothing to
      // the sum of squares.
      hob.H(n) = hob.HOBDRY;
      plat::wfmt(IOUT, "(1X,A,1P,3G20.11)", hob.OBSNAM(n).view(), hob.HOBS(n), hob.HOBDRY);
      continue;
    }
    const float d = hob.HOBS(n) - hob.H(n);
    Q += static_cast<double>(d * d);
    plat::wfmt(IOUT, "(1X,A,1P,3G20.11)", hob.OBSNAM(n).view(), hob.HOBS(n), hob.H(n), d);
  }
  plat::wfmt(IOUT, "(1X,/,1X,'SUM OF SQUARED DIFFERENCE:',1PE15.5)", Q);
  // UOBSWRITE returns at once when no save unit was given, so no test is needed here.
  UOBSWRITE(hob.IUHOBSV, NH, hob.H.data(), hob.HOBS.data(), hob.OBSNAM.data(), 1, reached.get());
}

void OBS2BAS7DEALLOC(int IUHOB, int IGRID) {
  check_grid(IGRID);
  // The counter is reset even without head observations, matching the set-up, which creates it in
  // either case.
  obs_module::OBS_STEP_COUNTER = 0;
  obs_module::counter_created = false;
  if (IUHOB <= 0) return;
  hob = {};
  obs_module::hob_active = false;
}

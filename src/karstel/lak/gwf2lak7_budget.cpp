// Lake budget of a converged time step: the final lakebed seepage of every interface (budget
// term, cell-by-cell records), each lake's water balance giving its new volume and stage, the
// levelling of lakes connected over sills, dry-lake reports, the per-lake budget summaries and
// the lake stages written into the heads of the lake cells.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/observations/gage.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

namespace {

// Tolerance shared by the time-weight check, the seepage routine, the test for a wet lake and the
// divisor of the step discrepancy.
constexpr double EPS = 1.0e-9;
const plat::Chr<16> TERM("   LAKE  SEEPAGE");

float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
// The top of a layer is the elevation entry just before its bottom in BOTELEV, so it is found from
// the bottom's index and not from the layer number minus one.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }

// Integer division pairs the types: 1 and 2 give lateral group 1, 3 and 4 give lateral group 2,
// and 6 gives 3, which is folded to 0 for a vertical interface.
int group_of(int type) {
  const int g = (type + 1) / 2;
  return g == 3 ? 0 : g;
}

// Returns a rate in both cases. A negative entry is a share of the rain on the configured lake
// area LKAREA, not on the current surface area: -0.2 with rain 0.01 and area 1000 gives 2.
double runoff(int L) {
  return lk::LKRUNOFF(L) >= 0.0f ? static_cast<double>(lk::LKRUNOFF(L))
                                 : -lk::LKRUNOFF(L) * lk::LKPRECIP(L) * lk::LKAREA(L);
}

// Lakes connected over sills end the step at one level: water moves from the lakes standing
// above the set's level to those below it, and a sublake whose level would fall below its sill
// is held at the sill.
void connected_lakes(int KSTP, bool steady, bool detail) {
  const int IOUT = gb::ILISTUNIT;
  const int NSYS = lk::NLKSYS;
  auto vol = [](int k, double h) { return SGWF2LAK7VOL(h, k); };
  auto& M = lk::LKSYSMARK;
  M.fill(0);
  lk::NLKSETS = 0;
  float T = 0.0f;
  // Each system in turn is the root of a possible set. The set is grown through sills that are
  // under water, a common level is estimated, lakes that would drop below their sills are held
  // there, and the rest are spread again until no further lake is held.
  for (int s = 1; s <= NSYS; ++s) {
    lk::LKSETSILL.fill(0.0f);
    lk::LKATSILL.fill(0);
    lk::LKSETFLAG.fill(0);
    // Marks left from the set of an earlier root become 2 here, so the check below skips a system
    // whose centre lake was already levelled with another root.
    for (int t = s; t <= NSYS; ++t)
      for (int p = 1; p <= lk::SYSNLAKES(t); ++p)
        if (M(t, p) == 1) M(t, p) = 2;
    // The centre lake already belongs to a set built from an earlier system, and levelling it
    // again would move its water twice.
    if (M(s, 1) >= 2) continue;
    auto take_sublakes = [&](int t, int c) {
      for (int p = 2; p <= lk::SYSNLAKES(t); ++p) {
        const int k = lk::SYSLAKES(t, p);
        // A lake number below 1 ends the system's list early.
        if (k < 1) break;
        const float sill = lk::SYSSILL(t, p - 1);
        // A sill connects two lakes as soon as the water on either side stands above it. With a
        // sill at 11 and stages 12 and 9 the lakes are connected; with stages 10 and 9 they stay
        // apart.
        if (sill < lk::STGCUR(c) || sill < lk::STGCUR(k)) {
          M(t, p) = 1;
          lk::LKSETFLAG(k) = 1;
          lk::LKSETSILL(k) = sill;
        }
      }
    };
    M(s, 1) = 1;
    const int c = lk::SYSLAKES(s, 1);
    lk::LKSETFLAG(c) = 1;
    // The root's centre lake has no sill of its own, so it gets a level far below any ordinary
    // stage and the test for a further round does not react to it.
    lk::LKSETSILL(c) = -99999.0f;
    take_sublakes(s, c);
    for (int t = s + 1; t <= NSYS; ++t) {
      if (M(t, 1) == 2) continue;
      const int ct = lk::SYSLAKES(t, 1);
      bool joined = false;
      // A later system joins when its centre lake is a connected sublake of a lower-numbered
      // system. Going through the systems in rising order lets chains grow, since a system that
      // has just joined can bring in ones numbered after it.
      for (int u = 1; u < t && !joined; ++u)
        for (int p = 2; p <= lk::SYSNLAKES(u); ++p)
          if (lk::SYSLAKES(u, p) == ct && M(u, p) == 1) {
            joined = true;
            break;
          }
      if (!joined) continue;
      // The centre's sill is not set here: it was recorded when the lake was taken as a sublake of
      // the system that brought it in, and it still applies to this lake.
      M(t, 1) = 1;
      lk::LKSETFLAG(ct) = 1;
      take_sublakes(t, ct);
    }
    int n = 0;
    float A = 0.0f;
    for (int k = 1; k <= lk::NLAKES; ++k) {
      if (lk::LKSETFLAG(k) != 1) continue;
      ++n;
      A = static_cast<float>(A + lk::LKSURFAREA(k));
      lk::LKSETLIST(n) = k;
      lk::LKSETLAKES(n, lk::NLKSETS + 1) = k;
    }
    // The count and lake list are written to the slot after the last accepted set. NLKSETS rises
    // only once the set passes the next check, so a rejected set is not counted and its slot is
    // used again.
    lk::LKSETCOUNT(lk::NLKSETS + 1) = n;
    // A set of one lake has nothing to level, and a set without surface area cannot be levelled.
    if (n <= 1 || !(A > 0.0f)) continue;
    ++lk::NLKSETS;
    if (detail)
      plat::wfmt(IOUT,
                 "(/,1X,80('-'),/,1X,'TIME STEP ',I3,5X,'NUMBER OF CONNECTED LAKES IS',I3,5X,'TOTAL AREA = ',D16.9,/)",
                 KSTP, n, static_cast<double>(A));
    // Each lake's correction is the volume the other lakes hold above its own stage, divided by
    // the total area. Two straight-sided lakes of area 100 and 300 at stages 12 and 10 get
    // 300*(10-12)/400 = -1.5 and 100*(12-10)/400 = 0.5, so both end at 10.5.
    for (int i = 1; i <= n; ++i) {
      const int a = lk::LKSETLIST(i);
      float sum = 0.0f;
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        const int b = lk::LKSETLIST(j);
        sum = static_cast<float>(sum + (vol(b, lk::STGCUR(b)) - vol(b, lk::STGCUR(a))));
      }
      lk::LKSTGCORR(a) = sum / A;
    }
    // A round that goes on has held at least one more lake, and a held lake is passed over
    // afterwards, so the number of rounds is bounded by the number of lakes in the set.
    for (;;) {
      bool held = false;
      // Fixes lake k at level v at once: stage, volume and interlake flux are final after this.
      // The correction keeps v - h, from which the respreading and the printed table recover the
      // drop and the earlier stage. The lake's area leaves A because it takes no further share of
      // the water.
      auto hold = [&](int k, float v, float h) {
        lk::LKATSILL(k) = 1;
        lk::LKSETFLAG(k) = 2;
        lk::LKSTGCORR(k) = v - h;
        lk::LKINTERFLX(k) = static_cast<float>(vol(k, v) - vol(k, h));
        lk::STGCUR(k) = v;
        lk::LKVOL(k) += lk::LKINTERFLX(k);
        A = static_cast<float>(A - lk::LKSURFAREA(k));
        held = true;
      };
      for (int p = 2; p <= lk::SYSNLAKES(s); ++p) {
        const int k = lk::SYSLAKES(s, p);
        if (k < 1) break;
        if (lk::LKATSILL(k) == 1 || lk::LKSETFLAG(k) == 0) continue;
        const float h = static_cast<float>(lk::STGCUR(k)), v = lk::LKSETSILL(k);
        // The lake must start at or above its sill and be about to fall below it. At stage 12 with
        // sill 11 and correction -1.5 it would reach 10.5, so it is held at 11 with a correction
        // of -1.
        if (v <= h && h + lk::LKSTGCORR(k) < v) {
          hold(k, v, h);
          plat::wfmt(IOUT, "(1X,'READJUST STAGE OF LAKE ',I3,' TO LAKE ',I3,' SILL ELEVATION BY ',F5.2,' TO ',F7.2)", k,
                     k, lk::LKSTGCORR(k), lk::STGCUR(k));
        }
      }
      // Systems joined to the root come after the root's own sublakes, so a centre lake held in
      // the pass above already carries flag 2 when its sublakes are examined here.
      for (int t = s + 1; t <= NSYS; ++t) {
        const int ct = lk::SYSLAKES(t, 1);
        if (lk::LKSETFLAG(ct) == 0) continue;
        for (int p = 2; p <= lk::SYSNLAKES(t); ++p) {
          const int k = lk::SYSLAKES(t, p);
          if (k < 1) break;
          if (lk::LKATSILL(k) == 1 || lk::LKSETFLAG(k) == 0) continue;
          const float h = static_cast<float>(lk::STGCUR(k));
          float v = lk::LKSETSILL(k);
          if (!(v <= h)) continue;
          int owner = k;
          // A sublake is linked to the rest of the set through its centre lake. When that centre
          // is held at a higher sill, the centre's sill sets the limit: own sill 10 and centre
          // held at 11 give a limit of 11.
          if (v < lk::LKSETSILL(ct) && lk::LKSETFLAG(ct) == 2) {
            v = lk::LKSETSILL(ct);
            owner = ct;
          }
          if (h + lk::LKSTGCORR(k) < v) {
            hold(k, v, h);
            if (detail)
              plat::wfmt(IOUT,
                         "(1X,'READJUST STAGE OF LAKE ',I3,' TO LAKE ',I3,' SILL ELEVATION BY ',F5.2,' TO ',F7.2)", k,
                         owner, lk::LKSTGCORR(k), lk::STGCUR(k));
          }
        }
      }
      // No lake was newly held, so the current corrections stand for the lakes that are still
      // free.
      if (!held) break;
      bool again = false;
      // Free lakes now share the remaining area. A held lake contributes its drop times its
      // surface area: in the example with areas 100 and 300, holding the first at 11 releases
      // 1*100, and the second rises by 100/300 = 0.33 in place of 0.5.
      for (int i = 1; i <= n; ++i) {
        const int a = lk::LKSETLIST(i);
        if (lk::LKSETFLAG(a) == 0 || lk::LKATSILL(a) == 1) continue;
        float sum = 0.0f;
        for (int j = 1; j <= n; ++j) {
          const int b = lk::LKSETLIST(j);
          if (j == i || lk::LKSETFLAG(b) == 0) continue;
          if (lk::LKATSILL(b) == 0)
            sum = static_cast<float>(sum + (vol(b, lk::STGCUR(b)) - vol(b, lk::STGCUR(a))));
          else
            sum = static_cast<float>(sum - lk::LKSTGCORR(b) * lk::LKSURFAREA(b));
        }
        // Every lake of the set held at its sill leaves nothing to spread.
        lk::LKSTGCORR(a) = A > 0.0f ? sum / A : 0.0f;
        // A smaller rise or larger fall after the respreading can take another lake below its
        // sill, which calls for one more round.
        if (lk::STGCUR(a) + lk::LKSTGCORR(a) < lk::LKSETSILL(a)) again = true;
      }
      if (!again) break;
    }
    if (detail)
      UWRITEFMT(IOUT,
                "(/,/,11X,'SURFACE',7X,'SILL',3X,'WATER BUDGET',2X,'STAGE',2X,'CORRECTED',3X,'LAKE VOLUME',/,2X,"
                "'LAKE',7X,'AREA',6X,'ELEVATION',3X,'STAGE',3X,'CORRECTION',2X,'STAGE',5X,'CORRECTION')");
    // T is reset for each levelled set, so after the loop over systems it holds the volume of the
    // last one.
    T = 0.0f;
    for (int i = 1; i <= n; ++i) {
      const int a = lk::LKSETLIST(i);
      const double h = lk::STGCUR(a);
      double budget_stage;
      // A held lake was already moved to its sill, so its stage before levelling is recovered by
      // taking the correction off again.
      if (lk::LKATSILL(a) == 1) {
        budget_stage = h - lk::LKSTGCORR(a);
      } else {
        // The flux needs the volumes at the old and the new stage, so it is worked out before the
        // stage is changed. It is a volume for the whole step, not a rate, and is negative for a
        // lake that gives water away.
        lk::LKINTERFLX(a) = static_cast<float>(vol(a, h + lk::LKSTGCORR(a)) - vol(a, h));
        lk::STGCUR(a) = h + lk::LKSTGCORR(a);
        lk::LKVOL(a) += lk::LKINTERFLX(a);
        UWRITEFMT(IOUT, "(1X,80('-'),/)");
        budget_stage = h;
      }
      T += lk::LKVOL(a);
      if (detail)
        plat::wfmt(IOUT, "(1X,I3,1X,G15.5,4F10.2,G15.5)", a, lk::LKSURFAREA(a), lk::LKSETSILL(a), budget_stage,
                   lk::LKSTGCORR(a), lk::STGCUR(a), lk::LKINTERFLX(a));
    }
    // The caller worked out these stage changes before the levelling, so they are renewed from the
    // levelled stages.
    if (!steady)
      for (int i = 1; i <= n; ++i) {
        const int a = lk::LKSETLIST(i);
        lk::LKDSTG(a) = static_cast<float>(lk::STGCUR(a) - static_cast<float>(lk::STGSTART(a)));
        lk::LKDSTGCUM(a) = static_cast<float>(lk::STGCUR(a) - lk::STGINIT(a));
      }
  }
  // Gains and losses between lakes should cancel, so F is the residual of the exchange. Lakes
  // outside the sets add nothing because the caller zeroed their flux.
  float F = 0.0f;
  for (int k = 1; k <= lk::NLAKES; ++k) F += lk::LKINTERFLX(k);
  if (detail && F > T / 1.0e6f)
    plat::wfmt(IOUT, "(/,10X,'WARNING -- SUM OF INTERLAKE FLUXES ',F10.0,' EXCEEDS10**6 OF THE TOTAL VOLUME',/)", F);
}

// Per-lake step and cumulative budgets with their percent discrepancies, printed on request.
void summaries(int KSTP, int KPER, int IUZF, bool steady, bool detail) {
  const int IOUT = gb::ILISTUNIT, N = lk::NLAKES;
  const float DELT = gb::DELT;
  const bool uzf = IUZF > 0;
  if (detail) {
    plat::wfmt(IOUT,
               "(/,1X,'PERIOD ',I5,5X,'TIME STEP ',I5,5X,'TIME STEP LENGTH ',1P,E11.4,/,1X,'PERIOD TIME ',E11.4,5X,"
               "'TOTAL SIMULATION TIME ',E11.4)",
               KPER, KSTP, DELT, gb::PERTIME, gb::TOTIM);
    UWRITEFMT(IOUT,
              "(/,/,17X,'HYDROLOGIC BUDGET SUMMARIES FOR SIMULATED LAKES',/,5X,'(ALL FLUID FLUXES ARE VOLUMES ADDED "
              "TO THE LAKE DURING',' PRESENT TIME STEP)',/,5X,'------------------------------------------------------',"
              "'----------------------------------')");
    if (uzf)
      UWRITEFMT(IOUT, "(' LAKE',4X,'STAGE',9X,'VOLUME',5X,'VOL. CHANGE',6X,'PRECIP',5X,'EVAPORATION',3X,"
                      "' SPECIFIED RUNOFF',5X,'COMPUTED RUNOFF',4X,'TOTAL RUNOFF')");
    else
      UWRITEFMT(IOUT, "(1X,'LAKE',4X,'STAGE',9X,'VOLUME',5X,'VOL. CHANGE',6X,'PRECIP',5X,'EVAPORATION',8X,'RUNOFF')");
  }
  // The stored terms are rates. These helpers turn them into volumes of the step, the unit of both
  // the printed tables and the running sums.
  auto P = [&](int L) { return static_cast<float>(lk::LKPRCPVOL(L) * DELT); };
  auto E = [&](int L) { return static_cast<float>(lk::LKEVAPVOL(L) * DELT); };
  auto Z = [&](int L) { return static_cast<float>(lk::LKUZFSEEP(L) * DELT); };
  auto Rv = [&](int L) { return static_cast<double>(DELT) * runoff(L); };
  auto Uv = [&](int L) { return uzf ? lk::LKUZFRNF(L) * DELT : 0.0f; };
  // The running sums are added to on every call, whether or not the tables are printed, so this
  // routine must run exactly once per time step.
  for (int L = 1; L <= N; ++L) {
    lk::LKCUMPRCP(L) += P(L);
    lk::LKCUMEVAP(L) += E(L);
    lk::LKCUMRNF(L) = static_cast<float>(lk::LKCUMRNF(L) + Rv(L));
    lk::LKCUMUZF(L) += Z(L);
    if (uzf) lk::LKCUMUZFRNF(L) += Uv(L);
    // A steady step has no storage change. It also moves the reference volume to the present one,
    // so the cumulative change of later transient steps counts from the last steady state.
    if (steady) {
      lk::LKDVOL(L) = 0.0f;
      lk::LKVOLINIT(L) = lk::LKVOL(L);
    } else {
      lk::LKDVOL(L) = lk::LKVOL(L) - lk::LKVOLOLD(L);
    }
    if (!detail) continue;
    const double stage = lk::STGCUR(L);
    const double rv = Rv(L);
    const float uv = Uv(L);
    if (!uzf && !steady)
      plat::wfmt(IOUT, "(1X,I3,6(1X,1P,E13.6))", L, stage, lk::LKVOL(L), lk::LKDVOL(L), P(L), E(L), rv);
    else if (!uzf)
      plat::wfmt(IOUT, "(1X,I3,2(1X,1P,E13.6),'     N/A (SS) ',3(1X,1P,E13.6))", L, stage, lk::LKVOL(L), P(L), E(L), rv);
    else if (!steady)
      plat::wfmt(IOUT, "(I4,5(1X,1P,E13.6),2X,1P,E13.6,9X,1P,E13.6,5X,1P,E13.6)", L, stage, lk::LKVOL(L), lk::LKDVOL(L),
                 P(L), E(L), rv, uv, rv + uv);
    else
      plat::wfmt(IOUT, "(1X,I3,2(1X,1P,E13.6),'     N/A (SS) ',2(1X,1P,E13.6),2X,1P,E13.6,9X,1P,E13.6,5X,1P,E13.6)", L,
                 stage, lk::LKVOL(L), P(L), E(L), rv, uv, rv + uv);
  }
  if (detail) {
    if (uzf)
      UWRITEFMT(IOUT, "(/,12X,'GROUND WATER',12X,'SURFACE WATER',8X,'WATER',10X,'UZF INFIL.',/,1X,'LAKE',4X,'INFLOW',5X,"
                      "'OUTFLOW',6X,'INFLOW',5X,'OUTFLOW',7X,'USE',8X,'FROM LAKE')");
    else
      UWRITEFMT(IOUT, "(/,12X,'GROUND WATER',12X,'SURFACE WATER',8X,'WATER',/,1X,'LAKE',4X,'INFLOW',5X,'OUTFLOW',6X,"
                      "'INFLOW',5X,'OUTFLOW',7X,'USE')");
  }
  for (int L = 1; L <= N; ++L) {
    const float GI = lk::LKGWIN(L) * DELT, GO = lk::LKGWOUT(L) * DELT, SI = lk::LKSWIN(L) * DELT,
                SO = lk::LKSWOUT(L) * DELT;
    const float W = static_cast<float>(DELT * lk::LKWDRVOL(L));
    lk::LKCUMGWIN(L) += GI;
    lk::LKCUMGWOUT(L) += GO;
    lk::LKCUMSWIN(L) += SI;
    lk::LKCUMSWOUT(L) += SO;
    const float I = static_cast<float>(P(L) + Rv(L) + Uv(L) + GI + SI);
    const float O = E(L) + Z(L) + W + GO + SO;
    lk::LKTOTIN(L) = I;
    lk::LKTOTOUT(L) = O;
    // The larger of inflow and outflow scales the error. When outflow is zero and inflow does not
    // exceed it, the volume change takes over, so a lake that only exchanges water with its
    // neighbours still has a divisor.
    float d = I > O ? I : O;
    if (!(I > O) && O == 0.0f) d = std::fabs(lk::LKDVOL(L));
    // Interlake flux is already a volume, so it enters without the step length. Inflow 110,
    // outflow 100, interlake flux -2 and volume change 8 balance to 0; a volume change of 7 leaves
    // 1*100/110 = 0.91 percent. A divisor within EPS of zero reports no error.
    lk::LKSTEPERR(L) = std::fabs(d) <= EPS ? 0.0f : ((I - O - lk::LKDVOL(L)) + lk::LKINTERFLX(L)) * 100.0f / d;
    if (!detail) continue;
    if (uzf)
      plat::wfmt(IOUT, "(1X,I3,1P,5E12.4,5X,E12.4)", L, GI, GO, SI, SO, W, Z(L));
    else
      plat::wfmt(IOUT, "(1X,I3,1P,5E12.4)", L, GI, GO, SI, SO, W);
  }
  if (detail)
    UWRITEFMT(IOUT, "(/,6X,'CONNECTED LAKE',3X,'TIME-STEP',9X,'STAGE-CHANGE',10X,'PERCENT',/,1X,'LAKE',4X,'INFLUX',6X,"
                    "'SURFACE AREA',3X,'TIME STEP',2X,'CUMULATIVE',4X,'DISCREPANCY')");
  for (int L = 1; L <= N; ++L) {
    lk::LKCUMWDR(L) += static_cast<float>(DELT * lk::LKWDRVOL(L));
    lk::LKCUMFLX(L) += lk::LKINTERFLX(L);
    lk::LKCUMDVOL(L) = steady ? 0.0f : lk::LKVOL(L) - lk::LKVOLINIT(L);
    const float CI = lk::LKCUMPRCP(L) + lk::LKCUMRNF(L) + lk::LKCUMGWIN(L) + lk::LKCUMSWIN(L) + lk::LKCUMUZFRNF(L);
    const float CO = lk::LKCUMEVAP(L) + lk::LKCUMWDR(L) + lk::LKCUMGWOUT(L) + lk::LKCUMSWOUT(L) + lk::LKCUMUZF(L);
    // From here on the two totals hold sums since the start of the run, replacing the step values
    // stored by the loop above.
    lk::LKTOTIN(L) = CI;
    lk::LKTOTOUT(L) = CO;
    float d = CI > CO ? CI : CO;
    if (!(CI > CO) && CO == 0.0f) d = std::fabs(lk::LKCUMDVOL(L));
    lk::LKCUMERR(L) = d == 0.0f ? 0.0f : ((CI - CO - lk::LKCUMDVOL(L)) + lk::LKCUMFLX(L)) * 100.0f / d;
    if (!detail) continue;
    if (steady)
      plat::wfmt(IOUT, "(1X,I3,1P,E13.4,2X,E13.4,'     N/A (SS) ','  N/A (SS) ',3X,0P,F9.3)", L, lk::LKINTERFLX(L),
                 lk::LKSURFAREA(L), lk::LKSTEPERR(L));
    else
      plat::wfmt(IOUT, "(1X,I3,1P,E13.4,2X,2E13.4,E12.4,3X,0P,F9.3)", L, lk::LKINTERFLX(L), lk::LKSURFAREA(L),
                 lk::LKDSTG(L), lk::LKDSTGCUM(L), lk::LKSTEPERR(L));
  }
  // What follows is printing only. All running sums and discrepancies are already up to date, so
  // leaving here does not affect later steps.
  if (!detail) return;
  UWRITEFMT(IOUT, "(1X,80('-'),/)");
  UWRITEFMT(IOUT, "(/,/,12X,'CUMULATIVE HYDROLOGIC BUDGET SUMMARIES FOR SIMULATED LAKES',/,5X,'(ALL FLUID FLUXES ARE "
                  "SUMS OF VOLUMES ADDED TO THE',' LAKE SINCE INITIAL TIME)',/,5X,'-------------------------------------"
                  "-----------------','---------------------')");
  if (uzf)
    UWRITEFMT(IOUT, "(1X,'LAKE',7X,'PRECIP',7X,'EVAP',5X,'SPECIFIED RUNOFF',3X,'COMPUTED RUNOFF',3X,'TOTAL RUNOFF')");
  else
    UWRITEFMT(IOUT, "(1X,'LAKE',7X,'PRECIP',7X,'EVAP',7X,'RUNOFF')");
  for (int L = 1; L <= N; ++L) {
    if (uzf)
      plat::wfmt(IOUT, "(1X,I3,3X,1P,2E12.4,3(5X,E12.4))", L, lk::LKCUMPRCP(L), lk::LKCUMEVAP(L), lk::LKCUMRNF(L),
                 lk::LKCUMUZFRNF(L), lk::LKCUMRNF(L) + lk::LKCUMUZFRNF(L));
    else
      plat::wfmt(IOUT, "(1X,I3,3X,1P,3E12.4)", L, lk::LKCUMPRCP(L), lk::LKCUMEVAP(L), lk::LKCUMRNF(L));
  }
  if (uzf)
    UWRITEFMT(IOUT, "(/,12X,'GROUND WATER',12X,'SURFACE WATER',7X,'UZF INFIL.',/,1X,'LAKE',4X,'INFLOW',5X,'OUTFLOW',6X,"
                    "'INFLOW',5X,'OUTFLOW',5X,'FROM LAKE')");
  else
    UWRITEFMT(IOUT,
              "(/,12X,'GROUND WATER',12X,'SURFACE WATER',/,1X,'LAKE',4X,'INFLOW',5X,'OUTFLOW',6X,'INFLOW',5X,'OUTFLOW')");
  for (int L = 1; L <= N; ++L) {
    if (uzf)
      plat::wfmt(IOUT, "(1X,I3,1P,4E12.4,2X,E12.4)", L, lk::LKCUMGWIN(L), lk::LKCUMGWOUT(L), lk::LKCUMSWIN(L),
                 lk::LKCUMSWOUT(L), lk::LKCUMUZF(L));
    else
      plat::wfmt(IOUT, "(1X,I3,1P,4E12.4)", L, lk::LKCUMGWIN(L), lk::LKCUMGWOUT(L), lk::LKCUMSWIN(L),
                 lk::LKCUMSWOUT(L));
  }
  UWRITEFMT(IOUT, "(/,9X,'WATER',4X,'CONNECTED LAKE',3X,'CHANGE',7X,'PERCENT',/,1X,'LAKE',5X,'USE',9X,'INFLUX',7X,"
                  "'IN VOL.',4X,'DISCREPANCY')");
  for (int L = 1; L <= N; ++L) {
    if (steady)
      plat::wfmt(IOUT, "(1X,I3,1P,2E13.4,'    N/A (SS)   ',0P,F9.3)", L, lk::LKCUMWDR(L), lk::LKCUMFLX(L),
                 lk::LKCUMERR(L));
    else
      plat::wfmt(IOUT, "(1X,I3,1P,3E13.4,2X,0P,F9.3)", L, lk::LKCUMWDR(L), lk::LKCUMFLX(L), lk::LKCUMDVOL(L),
                 lk::LKCUMERR(L));
  }
  UWRITEFMT(IOUT, "(1X,80('-'),/)");
  if (lk::NLKSETS > 0) {
    if (lk::NLKSETS == 1)
      plat::wfmt(IOUT, "(/,1X,I3,' CONNECTED LAKE SET',/)", 1);
    else
      plat::wfmt(IOUT, "(/,1X,I3,' CONNECTED LAKE SETS',/)", lk::NLKSETS);
    for (int s = 1; s <= lk::NLKSETS; ++s) {
      plat::FmtWriter w(IOUT, "(1X,I3,' LAKES:  ',25I3)");
      w << lk::LKSETCOUNT(s);
      for (int p = 1; p <= lk::LKSETCOUNT(s); ++p) w << lk::LKSETLAKES(p, s);
    }
  }
}

}  // namespace

// Works in a fixed order: seepage of all interfaces, rain, withdrawal and evaporation, each lake's
// new volume and stage, levelling, dry-lake handling, summaries and gages, and last the heads of
// the lake cells. Later parts read the stages and rates left by earlier ones. LKSWOUT is used as
// it stands on entry, while LKSWIN is gathered again here.
void GWF2LAK7BUDGET(int KSTP, int KPER, int IGWT, int IGAGE, int ISFR, int IUZF, int NSOL, int IGRID) {
  GWF2LAK7LOADGRID(IGRID);
  const int IOUT = gb::ILISTUNIT, NLAY = gb::NLAY, NLAKES = lk::NLAKES;
  const bool steady = gb::ISTEADY(KPER) != 0;
  const double D = lk::LKSURFDEP;
  const double DELT = gb::DELT;
  const bool detail = lk::LKPRTFLG <= 0 && gb::ICBCFL > 0;
  lk::LKDRYLIST.fill(0);
  // As used below, 0 writes no cell-by-cell data, 1 writes the whole BUFF array, and 2 writes one
  // list record per interface with its type as an extra value.
  const int m = lk::LKCBUNIT > 0 ? gb::ICBCFL : 0;
  // The list header announces NLKIFACE records, so the second pass must write exactly one for each
  // interface, including those without flow.
  if (m == 2) {
    const plat::Chr<16> aux[1] = {plat::Chr<16>("IFACE")};
    UBDSV4(KSTP, KPER, TERM, 1, ArrayView<const plat::Chr<16>>(aux, 1), lk::LKCBUNIT, gb::NCOL, gb::NROW, NLAY,
           lk::NLKIFACE, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  }
  // Both sums take the aquifer's side: water leaving a lake counts as inflow to the groundwater
  // budget.
  double ratin = 0.0, ratout = 0.0;
  if (lk::NLKIFACE > 0) {
    gb::BUFF.fill(0.0f);
    for (int L = 1; L <= NLAKES; ++L) {
      lk::LKINTERFLX(L) = 0.0f;
      lk::LKSWIN(L) = 0.0f;
    }
    if (ISFR > 0)
      for (int L = 1; L <= NLAKES; ++L)
        for (int n = 1; n <= lk::MXLKINSEG; ++n) {
          const int s = lk::LKINSEG(L, n);
          if (s > 0) lk::LKSWIN(L) += sfr_stream_network::SEGOUTFLOW(s);
        }
    double w = steady ? 1.0 : lk::THETA;
    // A time weight below one half is treated as 0: THETA 0.3 becomes 0, while 0.5 stays, with EPS
    // absorbing rounding.
    if (w - 0.5 < -EPS) w = 0.0;
    for (int L = 1; L <= NLAKES; ++L) {
      lk::LKTCOND(L) = 0.0f;
      lk::LKPRCPVOL(L) = lk::LKEVAPVOL(L) = lk::LKSEEP(L) = lk::LKUZFSEEP(L) = lk::LKSURFAREA(L) = 0.0;
      lk::LKVOL(L) = lk::LKGWIN(L) = lk::LKGWOUT(L) = 0.0f;
      // The withdrawal starts each step from the requested rate, because a short supply may cut
      // the stored value further down.
      lk::LKWDRVOL(L) = lk::LKWITHDR(L);
      const double U = IUZF > 0 ? static_cast<double>(lk::LKUZFRNF(L)) : 0.0;
      // Supply as a rate: the stored volume spread over the step, plus runoff and stream inflow.
      // Rain is added later, when the final surface area is known. A steady step has no storage to
      // empty, so a large constant replaces the sum.
      float A = static_cast<float>(SGWF2LAK7VOL(lk::STGSTART(L), L) / DELT + runoff(L) + U + lk::LKSWIN(L));
      if (steady) A = 1.0e10f;
      lk::LKAVAIL(L) = A;
      lk::LKREMAIN(L) = A;
    }
    if (lk::LKCBUNIT < 0 && gb::ICBCFL != 0) UWRITEFMT(IOUT, "(//)");
    // The limit on outflow depends on what seeps in through all of a lake's interfaces, so the
    // first pass visits them all before the second computes the rates that are booked.
    for (int pass = 1; pass <= 2; ++pass) {
      for (int n = 1; n <= lk::NLKIFACE; ++n) {
        const int K = lk::LKIFLIST(1, n), R = lk::LKIFLIST(2, n), C = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
        const int type = lk::LKIFLIST(5, n), g = group_of(type);
        // With both stages equal, the time weighting has no effect on a steady step.
        if (steady) lk::STGSTART(L) = lk::STGCUR(L);
        const float Ac = gb::DELR(C) * gb::DELC(R);
        const double Bc = bottom_of(C, R, K);
        // The lakebed bottom is the bottom of the layer above the interface's cell; in the top
        // layer there is none, so the cell's own bottom serves.
        double Bl = K == 1 ? Bc : static_cast<double>(bottom_of(C, R, K - 1));
        if (K == NLAY && lk::LKIFCOND(n) == 0.0f) Bl = Bc;
        // The same receiving cell as in the formulation: the first active cell at or below a
        // vertical interface, the interface's own cell beside the lake.
        int K2 = K;
        // With an interface in layer 2, layers 2 and 3 inactive and layer 4 active, K2 becomes 4.
        // If no layer is active, K2 stays at the lowest one and the IBOUND test below sets the
        // conductance to zero.
        if (g == 0) {
          K2 = NLAY;
          for (int k = K; k <= NLAY; ++k)
            if (gb::IBOUND(C, R, k) > 0) {
              K2 = k;
              break;
            }
        }
        double Cd = lk::LKIFCOND(n);
        if (gb::IBOUND(C, R, K2) < 1) Cd = 0.0;
        double q = 0.0, qd = 0.0, u = 0.0;
        if (Cd > 0.0) {
          int limited = 0;
          // Head and conductance are passed by reference, so local copies go in and the stored
          // arrays keep their values. The stage increment is 0.0 because the budget needs no
          // derivative, and the raised seepage is left unread.
          double H = gb::HNEW(C, R, K2);
          SGWF2LAK7SEEP(C, R, K2, g, limited, Cd, q, qd, u, 0.0, EPS, H, w, steady ? 1 : 0, L, pass, D, Ac, IUZF, Bl,
                        Bc);
          if (pass != 2) continue;
          lk::LKSEEP(L) -= q;
          lk::LKUZFSEEP(L) += u;
          const float qs = static_cast<float>(q);
          if (lk::LKCBUNIT < 0 && gb::ICBCFL != 0)
            plat::wfmt(IOUT, "(1X,A,'   PERIOD',I3,'   STEP',I3,'   NODE',I4,'   LAYER',I3,'   ROW',I4,'   COL',I4,"
                             "'   RATE',G15.7)",
                       TERM, KPER, KSTP, n, K, R, C, qs);
          // Several interfaces can feed the same receiving cell, so the rates are added up.
          gb::BUFF(C, R, K2) += qs;
          if (q > 0.0) {
            ratin += q;
            lk::LKGWOUT(L) = static_cast<float>(lk::LKGWOUT(L) + q);
          } else if (q < 0.0) {
            ratout -= q;
            lk::LKGWIN(L) = static_cast<float>(lk::LKGWIN(L) - q);
          }
          if (m == 2) {
            const float aux = static_cast<float>(type);
            UBUDLISTAUX(lk::LKCBUNIT, gb::NCOL, gb::NROW, C, R, K2, qs, ArrayView<const float>(&aux, 1), 1, 1, 1);
          }
        } else if (pass == 2 && m == 2) {
          const float aux = static_cast<float>(type);
          UBUDLISTAUX(lk::LKCBUNIT, gb::NCOL, gb::NROW, C, R, K2, 0.0f, ArrayView<const float>(&aux, 1), 1, 1, 1);
        }
      }
    }
    for (int L = 1; L <= NLAKES; ++L) {
      lk::LKSURFAREA(L) = SGWF2LAK7AREA(lk::STGCUR(L), L);
      lk::LKEVAPVOL(L) = lk::LKEVAP(L) * lk::LKSURFAREA(L);
      lk::LKPRCPVOL(L) = lk::LKPRECIP(L) * lk::LKSURFAREA(L);
      lk::LKAVAIL(L) = static_cast<float>(lk::LKAVAIL(L) + lk::LKPRCPVOL(L));
      // Withdrawal is served before evaporation, and each is cut to what is left. With 50
      // available, withdrawal 30 and evaporation 40, the withdrawal is met in full and evaporation
      // falls to 20. A shortfall of up to 1.0e-4 is accepted without a cut.
      if (lk::LKWDRVOL(L) - lk::LKAVAIL(L) <= static_cast<double>(1.0e-4f)) {
        lk::LKAVAIL(L) = static_cast<float>(lk::LKAVAIL(L) - lk::LKWDRVOL(L));
      } else {
        lk::LKWDRVOL(L) = lk::LKAVAIL(L);
        lk::LKAVAIL(L) = 0.0f;
      }
      if (lk::LKEVAPVOL(L) - lk::LKAVAIL(L) <= static_cast<double>(1.0e-4f)) {
        lk::LKAVAIL(L) = static_cast<float>(lk::LKAVAIL(L) - lk::LKEVAPVOL(L));
      } else {
        lk::LKEVAPVOL(L) = lk::LKAVAIL(L);
        lk::LKAVAIL(L) = 0.0f;
      }
    }
    for (int L = 1; L <= NLAKES; ++L) {
      const float W = static_cast<float>(lk::LKWDRVOL(L));
      const double U = IUZF > 0 ? static_cast<double>(lk::LKUZFRNF(L)) : 0.0;
      if (!steady) {
        // Lake water handed to the unsaturated zone below leaves the lake as well.
        double V = DELT * (lk::LKPRCPVOL(L) - W - lk::LKEVAPVOL(L) + lk::LKSWIN(L) - lk::LKSWOUT(L) + lk::LKGWIN(L) -
                           lk::LKGWOUT(L) - lk::LKUZFSEEP(L) + runoff(L) + U) +
                   lk::VOLSTART(L);
        // A lake cannot hold less than nothing, so a deficit is dropped here and shows up in the
        // budget discrepancy.
        V = std::max(V, 0.0);
        lk::LKVOL(L) = static_cast<float>(V);
        lk::STGCUR(L) = SGWF2LAK7STG(V, L);
      } else {
        // In a steady step the stage comes from the solution, and the volume follows from it
        // instead of from a balance.
        lk::LKVOL(L) = static_cast<float>(std::max(SGWF2LAK7VOL(lk::STGCUR(L), L), 0.0));
      }
      lk::LKSURFAREA(L) = SGWF2LAK7AREA(lk::STGCUR(L), L);
      if (lk::STGCUR(L) - lk::LKBOTTOM(L) >= EPS) {
        if (lk::LKVOL(L) <= 0.0f) plat::wfmt(IOUT, "(1X,'..........LAKE',I3,' JUST GONE DRY..........')", L);
        if (steady) {
          lk::LKDSTG(L) = lk::LKDSTGCUM(L) = 0.0f;
          // A steady first period sets the reference for cumulative stage change to its computed
          // stage instead of the input one.
          if (KPER == 1) lk::STGINIT(L) = static_cast<float>(lk::STGCUR(L));
        } else {
          lk::LKDSTG(L) = static_cast<float>(lk::STGCUR(L) - static_cast<float>(lk::STGSTART(L)));
          lk::LKDSTGCUM(L) = static_cast<float>(lk::STGCUR(L) - lk::STGINIT(L));
        }
      } else {
        plat::wfmt(IOUT, "(1X,'..........LAKE',I3,' IS DRY..........')", L);
      }
    }
    // Levelling needs every lake's own balance finished, and must come before the dry checks and
    // summaries, which read the levelled stages and volumes.
    if (lk::NLKSYS > 0) connected_lakes(KSTP, steady, detail);
    int ndry = 0;
    for (int n = 1; n <= lk::NLKIFACE; ++n) {
      if (group_of(lk::LKIFLIST(5, n)) != 0) continue;
      const int K = lk::LKIFLIST(1, n), R = lk::LKIFLIST(2, n), C = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
      // The lakebed lies on top of an active or fixed-head cell under the lake, at the bottom of
      // an inactive one.
      const float e = gb::IBOUND(C, R, K) == 0 ? bottom_of(C, R, K) : top_of(C, R, K);
      // A stage exactly at the lakebed counts as dry. The list is filled from position 1, and ndry
      // is its length.
      if (lk::STGCUR(L) <= e) lk::LKDRYLIST(++ndry) = n;
    }
    if (detail) {
      if (ndry == 0) {
        plat::wfmt(IOUT, "(//,1X,I5,2X,'LAKE CELLS ARE DRY.')", 0);
      } else {
        plat::wfmt(IOUT,
                   "(/,5X,'SECTIONS OF THE LAKE BOTTOM HAVE BECOME DRY.  THE DRYSECTIONS',/,5X,'LIE ABOVE THE FOLLOWING',"
                   "I3,' AQUIFER CELLS (LAYER,ROW,COLUMN):')",
                   ndry);
        for (int first = 1; first <= ndry; first += 5) {
          plat::FmtWriter wr(IOUT, "(5X,5('(',I3,',',I3,',',I3,')',2X))");
          for (int p = first; p <= std::min(ndry, first + 4); ++p) {
            const int n = lk::LKDRYLIST(p);
            wr << lk::LKIFLIST(1, n) << lk::LKIFLIST(2, n) << lk::LKIFLIST(3, n);
          }
        }
      }
    }
    // Stages at or below the lake bottom are set to the bottom with no volume. This follows the
    // dry-section list, which compares the computed stages.
    for (int L = 1; L <= NLAKES; ++L)
      if (lk::STGCUR(L) <= lk::LKBOTTOM(L)) {
        lk::STGCUR(L) = lk::LKBOTTOM(L);
        lk::LKVOL(L) = 0.0f;
      }
    // The limits only trigger a warning here; the stage itself is left as computed.
    if (steady)
      for (int L = 1; L <= NLAKES; ++L) {
        const double h = lk::STGCUR(L);
        if (h < lk::LKSSMIN(L))
          plat::wfmt(IOUT, "(/,1X,'WARNING-- COMPUTED STAGE OF ',F10.2,' IS LESS THAN SPECIFIED MINIMUM ',F10.2,' FOR LAKE ',I5)",
                     h, lk::LKSSMIN(L), L);
        else if (h > lk::LKSSMAX(L))
          plat::wfmt(IOUT,
                     "(/,1X,'WARNING-- COMPUTED STAGE OF ',F10.2,' IS GREATER THAN SPECIFIED MAXIMUM ',F10.2,' FOR LAKE ',I5)",
                     h, lk::LKSSMAX(L), L);
      }
    summaries(KSTP, KPER, IUZF, steady, detail);
    if (IGWT <= 0 && IGAGE > 0)
      GAGE_LAKE_RECORD(IGWT, IUZF, gb::TOTIM, lk::LKGWIN, lk::LKGWOUT, lk::LKINTERFLX, lk::LKVOLOLD, NSOL);
    if (m == 1)
      UBUDSV(KSTP, KPER, TERM, lk::LKCBUNIT, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, NLAY, IOUT);
  }
  // This stands outside the interface check, so a grid without interfaces still enters the term,
  // with zero rates.
  karstel_budget_table::enter_budget_term(TERM, static_cast<float>(ratin), static_cast<float>(ratout));
  for (int n = 1; n <= lk::NLKIFACE; ++n) {
    if (group_of(lk::LKIFLIST(5, n)) != 0) continue;
    const int K = lk::LKIFLIST(1, n), R = lk::LKIFLIST(2, n), C = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
    const double h = lk::STGCUR(L);
    const int ib = gb::IBOUND(C, R, K);
    // Columns whose interface cell has a fixed head are passed over, and their heads stay as they
    // are.
    if (ib < 0) continue;
    // The lowest lake cell is the interface's own cell when that is inactive, otherwise the one
    // above it. For an active cell in layer 1 this gives 0, and nothing is written.
    const int top = ib == 0 ? K : K - 1;
    if (top >= 1 && bottom_of(C, R, top) < h) gb::HNEW(C, R, top) = h;
    // Lake cells higher up get the stage only where it stands above their bottom. With an active
    // interface cell in layer 3, stage 12 and bottoms 15 and 5 for layers 1 and 2, layer 2
    // receives 12 and layer 1 receives HNOFLO.
    for (int j = 1; j < top; ++j) gb::HNEW(C, R, j) = h <= bottom_of(C, R, j) ? gb::HNOFLO : h;
  }
}

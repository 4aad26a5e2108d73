// Streamflow-routing package, stress-period side: the period's segment records or parameter
// instances, their checks and classification, the reach values derived from segment data, the
// start-of-period reach heads, the lake-outflow tables, the tabular inflow series and their
// average over each time step.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/result_note.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_unsat.h"
#include "karstel/sfr/sfr_input.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"
#include "platform/value_range.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace pb = karstel_parameter_block;

void blank_lines(int IOUT, int n) {
  for (int i = 0; i < n; ++i) plat::write_line(IOUT, "");
}

// Diversion segments whose downstream streambed top is given as a depth below the land surface
// (row 13), the upstream top (row 8) being an elevation: the reaches of every diversion get their
// streambed top, bottom, stage and slope from the land surface of their cells.
// Row 13 serves two readings here: the downstream elevation of a diversion numbered just before
// another segment (from the land surface of that segment's first reach), and the depth below
// land that the reach tops are laid from. The tops and slopes are laid from the depths as read
// (taken before the first reading replaces them), and the step runs once for each set of new
// segment data, since a second pass would turn the elevations back into depths.
void land_relative_elevations(int IOUT) {
  const int nstrm = sn::NSTRM, nss = sn::NSS;
  // Layer index 0 of BOTELEV is the top surface of the grid, so this is the land elevation of the
  // reach's cell. REACHCELL keeps layer, row and column in items 1 to 3, while BOTELEV wants the
  // column first, hence the order 3, 2.
  auto land = [](int c) { return static_cast<double>(gb::BOTELEV(sn::REACHCELL(3, c), sn::REACHCELL(2, c), 0)); };
  auto seg = [](int c) { return sn::REACHCELL(4, c); };
  auto first_of_segment = [](int c) { return sn::REACHCELL(5, c) == 1; };
  auto len = [](int c) { return static_cast<double>(sn::REACHDATA(1, c)); };
  auto top = [](int c) { return static_cast<double>(sn::REACHDATA(3, c)); };
  // One slot more than the segment count lets segment numbers, which start at 1, index the vector
  // directly. The copy has to be complete before the next loop, which overwrites row 13.
  std::vector<double> depth(static_cast<std::size_t>(std::max(nss, 0)) + 1, 0.0);
  for (int s = 1; s <= nss; ++s) depth[static_cast<std::size_t>(s)] = sn::SEGDATA(13, s);
  auto depth_of = [&](int s) { return depth[static_cast<std::size_t>(s)]; };

  // Downstream elevation of a diversion that the next segment follows.
  for (int c = 2; c <= nstrm; ++c) {
    const int s = seg(c);
    // The test fires at the first reach of segment s and looks back at segment s - 1. With land at
    // 100 and a depth of 5 in row 13, the stored value becomes the elevation 95.
    if (first_of_segment(c) && s > 1 && sn::SEGDIV(1, s - 1) > 0)
      sn::SEGDATA(13, s - 1) = static_cast<float>(land(c) - static_cast<double>(sn::SEGDATA(13, s - 1)));
  }

  for (int D = 1; D <= nss; ++D) {
    // Only a positive source marks a diversion from another segment; zero means no diversion and a
    // negative number names a lake, so both are passed over.
    const int source = sn::SEGDIV(1, D);
    if (source <= 0) continue;
    // Each diversion lays out the reaches of every diversion taken from its source segment, as
    // one run of cumulative length, with its own length, streambed thickness and channel code.
    // Where diversions share a source, the last of them stands, not the first: every later
    // diversion lays the shared reaches out again, and its pass is what remains.
    auto selected = [&](int c) { return sn::SEGDIV(1, seg(c)) == source; };
    const double L = sn::SEGDATA(1, D);
    const double t_up = sn::SEGDATA(7, D), t_down = sn::SEGDATA(12, D);
    const int icalc = sn::SEGFLAGS(1, D);
    double along = 0.0;
    for (int c = 1; c <= nstrm; ++c) {
      if (!selected(c)) continue;
      // x is the distance from the start of the run to the middle of the reach. It runs on across
      // segments that share the source: two reaches of 100 have their middles at 50 and 150, even
      // if they belong to different segments.
      const double l = len(c), x = along + l / 2.0;
      along += l;
      const int s = seg(c);
      // For a first reach, a is how far the upstream elevation lies below land, so the top starts
      // from that elevation at x = 0. With land 100, row 8 at 97, a depth of 5 and L = 1000, a is
      // 3, and at x = 50 the top is 97 - 0.002 * 50 = 96.9.
      const double a = first_of_segment(c) ? land(c) - static_cast<double>(sn::SEGDATA(8, s)) : 0.0;
      const double t = (land(c) - a) + ((a - depth_of(s)) / L) * x;
      sn::REACHDATA(3, c) = static_cast<float>(t);
      const double T = t_up - x * (t_up - t_down) / L;
      // A thickness below 1.0e-15 forms the bottom as its reset value 1.0, as in the reach values.
      sn::REACHDATA(4, c) = static_cast<float>(t - (T < 1.0e-15 ? 1.0 : T));
      // With ICALC 0 the stage is the top plus the specified depth in row 7. That depth comes from
      // reach_values, which must therefore have run before this function.
      sn::REACHDATA(15, c) = static_cast<float>(icalc == 0 ? t + static_cast<double>(sn::REACHDATA(7, c)) : t);
    }
    // Both neighbours of a reach are read below, so the loop leaves out the first and last reach
    // of the network. Tops of all selected reaches must already be laid, which is why slopes need
    // a loop of their own.
    for (int c = 2; c <= nstrm - 1; ++c) {
      if (!selected(c)) continue;
      const int s = seg(c);
      // The divisor is the distance between the middles of the two neighbours. With three reaches
      // of 100 and neighbour tops of 96.9 and 96.5, the slope is 0.4 / 200 = 0.002.
      double slope = (top(c - 1) - top(c + 1)) / ((len(c - 1) + len(c + 1)) / 2.0 + len(c));
      // A first reach has no upstream neighbour in its own segment, so the drop is taken from the
      // segment's upstream end to the middle of the next reach.
      if (first_of_segment(c)) slope = (static_cast<double>(sn::SEGDATA(8, s)) - top(c + 1)) / (len(c + 1) / 2.0 + len(c));
      if (sn::REACHCELL(5, c + 1) < sn::REACHCELL(5, c))
        slope = (top(c - 1) - (land(c) - depth_of(s))) / (len(c - 1) / 2.0 + len(c));
      // The limit is tested on the single-precision value that will be stored. A slope of 5.0e-08
      // becomes 1.0e-06 while 2.0e-07 is kept; the floor matters because the Manning relations
      // take the square root of the slope, which a negative value would turn into a NaN.
      float stored = static_cast<float>(slope);
      if (stored < 1.0e-07f) {
        stored = 1.0e-06f;
        plat::wfmt(IOUT, "(1X,'SLOPE FOR SEGMENT AND REACH ',2(1X,I5),'IS LESS THAN 1.0E-07: SETTING SLOPE TO ','1.0E-06 ')",
                   s, sn::REACHCELL(5, c));
      }
      sn::REACHDATA(2, c) = stored;
    }
  }
  blank_lines(IOUT, 3);
}

// Segment checks of a period with new data: definition counts, elevations and priorities.
void check_segments(int KPER, int IOUT) {
  for (int s = 1; s <= sn::NSS; ++s) {
    if (sn::ISFROPT == 0) {
      // A count of zero is reported only in the first period and the run goes on; in later periods
      // it passes without a message. A count above one stops the run in every period checked.
      if (sn::SEGDEFCOUNT(s) < 1 && KPER == 1)
        plat::wfmt(IOUT, "(/,5X,'*** WARNING ***  INPUT DATA FOR SEGMENT',I7,' WERE NOT DEFINED')", s);
      if (sn::SEGDEFCOUNT(s) > 1) {
        plat::wfmt(IOUT, "(/,5X,'*** ERROR ***  DATA FOR SEGMENT',I6,' WERE DEFINED',I3,' TIMES (INSTEAD OF ONCE)')", s,
                   sn::SEGDEFCOUNT(s));
        USTOPMSG(" ");
      }
    }
    // For ISFROPT 1 to 3 the streambed is given reach by reach, and reach_values derives the
    // upstream elevation of the segment from its first reach, so the segment elevations are not
    // compared here.
    if (sn::ISFROPT < 1 || sn::ISFROPT > 3) {
      if (sn::SEGDATA(8, s) <= sn::SEGDATA(13, s)) {
        plat::wfmt(IOUT, "(/,1X,'*** WARNING *** UPSTREAM ELEVATION IS ','EQUAL TO OR LOWER THAN DOWNSTREAM ELEVATION FOR ',"
                         "'SEGMENT No. ',I6)",
                   s);
        const int icalc = sn::SEGFLAGS(1, s);
        // The two Manning options need a positive slope, so they stop the run. Under the other
        // options the same elevations give the warning alone.
        if (icalc == 1 || icalc == 2) {
          plat::wfmt(IOUT, "(/,1X,'*** ERROR ***  ','SLOPE IS ZERO OR NEGATIVE FOR SEGMENT No.',I5,"
                           "'   SLOPE MUST BE POSITIVE WHEN ICALC IS',I3)",
                     s, icalc);
          USTOPMSG(" ");
        }
      }
    }
    // Manning's equation divides by its constant: a channel relation by Manning needs it positive.
    if ((sn::SEGFLAGS(1, s) == 1 || sn::SEGFLAGS(1, s) == 2) && !(sn::MANNCONST > 0.0f)) {
      // The negated comparison also stops on a NaN constant, which a plain test for zero or less
      // would let through.
      plat::wfmt(IOUT, "(/,1X,'*** ERROR ***  CONSTANT FOR MANNINGS EQUATION MUST BE GREATER THAN ZERO WHEN ICALC IS',I3,"
                       "' FOR SEGMENT No.',I6)",
                 sn::SEGFLAGS(1, s), s);
      USTOPMSG(" ");
    }
    // This is a reference into SEGDIV, so the resets below change the stored priority. The values
    // 0 and -1 to -3 pass through unchanged.
    int& iprior = sn::SEGDIV(2, s);
    if (iprior > 0) {
      plat::wfmt(IOUT, "(/,1X,'*** WARNING *** IPRIOR > 0 FOR NSEG =',I7,/,10X,'THIS OPTION NOT YET AVAILABLE; CODE WILL ',"
                       "'ASSUME IPRIOR = 0',/)",
                 s);
      iprior = 0;
    } else if (iprior < -3) {
      plat::wfmt(IOUT, "(/,1X,'*** WARNING *** IPRIOR < -3 FOR NSEG =',I7,/,10X,'THIS VALUE IS OUT OF RANGE; CODE WILL ',"
                       "'ASSUME IPRIOR = 0',/)",
                 s);
      iprior = 0;
    } else if (iprior == -2 && (sn::SEGDATA(2, s) < 0.0f || sn::SEGDATA(2, s) > 1.0f)) {
      // Under priority -2 the flow in row 2 is a fraction of the source's flow. A value of 0.25 is
      // kept, while 1.2 or -0.1 is set to zero and the segment then diverts nothing.
      plat::wfmt(IOUT, "(/,1X,'*** WARNING *** IPRIOR = -2 FOR NSEG =',I7,' & FLOW VALUE IS OUT OF RANGE (.0 - 1.);',/,10X,"
                       "'ASSUME NO DIVERSION OF FLOW',/)",
                 s);
      sn::SEGDATA(2, s) = 0.0f;
    }
  }
}

// Class of every segment by its source of inflow, the count listing, and the pools of the
// diversions taken from each segment and of the segments feeding each segment.
void classify_segments(int IOUT) {
  const int nss = sn::NSS;
  int nhead = 0, ndiv = 0, ntrib = 0;
  // The bound of at least 1 keeps the arrays valid when there are no segments.
  plat::Array1<int> nfed(1, std::max(nss, 1), 0), ndivof(1, std::max(nss, 1), 0);
  // First of two passes: count how many segments feed each segment and how many divert from it.
  // Links outside 1 to NSS, such as the negative numbers of lakes, are not counted, and the fill
  // pass applies the same tests so that both passes agree.
  for (int n = 1; n <= nss; ++n) {
    if (sn::SEGOUT(n) >= 1 && sn::SEGOUT(n) <= nss) ++nfed(sn::SEGOUT(n));
    if (sn::SEGDIV(1, n) >= 1 && sn::SEGDIV(1, n) <= nss) ++ndivof(sn::SEGDIV(1, n));
  }
  for (int s = 1; s <= nss; ++s) {
    // 5 is a headwater, 6 a diversion and 7 a segment fed by tributaries. The diversion test comes
    // first, so a segment that is a diversion and also receives tributaries counts as 6; a
    // lake-fed segment, with its negative source, is 6 as well.
    int cls = 5;
    if (sn::SEGDIV(1, s) != 0) cls = 6;
    else if (nfed(s) > 0) cls = 7;
    sn::SEGFLAGS(3, s) = cls;
    (cls == 5 ? nhead : cls == 6 ? ndiv : ntrib) += 1;
  }
  // Running sums turn the counts into start positions in the shared lists. If segments 1 and 2
  // flow into 3 and segment 4 diverts from 3, TRIBSTART becomes 1, 1, 1, 3, 3 and DIVSTART becomes
  // 1, 1, 1, 2, 2.
  int pd = 1, pt = 1;
  for (int s = 1; s <= nss; ++s) {
    sn::DIVSTART(s) = pd;
    pd += ndivof(s);
    sn::TRIBSTART(s) = pt;
    pt += nfed(s);
  }
  // The extra entry closes the last segment, so the members of segment s are those from start(s)
  // to start(s + 1) - 1 with no special case, and an empty segment has equal starts.
  sn::DIVSTART(nss + 1) = pd;
  sn::TRIBSTART(nss + 1) = pt;
  // The counts are no longer needed and serve from here as fill offsets, so they must begin again
  // at zero.
  for (int s = 1; s <= nss; ++s) ndivof(s) = nfed(s) = 0;
  for (int n = 1; n <= nss; ++n) {
    const int up = sn::SEGDIV(1, n), out = sn::SEGOUT(n);
    // Since n rises through the loop, the members of each segment stand in ascending segment
    // number. In the example above, segment 3 gets 1 and 2 in TRIBLIST and 4 in DIVLIST.
    if (up >= 1 && up <= nss) sn::DIVLIST(sn::DIVSTART(up) + ndivof(up)++) = n;
    if (out >= 1 && out <= nss) sn::TRIBLIST(sn::TRIBSTART(out) + nfed(out)++) = n;
  }
  blank_lines(IOUT, 3);
  plat::wfmt(IOUT, "(1X,'CLASSIFICATION & COUNT OF STREAM SEGMENTS ','BASED ON SOURCE OF INFLOW:',/,' ',/,16X,"
                   "'HEADWATER     DIVERSION     RECEIVES TRIBUTARY FLOW',/,16X,'---------     ---------    ',"
                   "' -----------------------',/,16X,I6,I15,I16,/,' ')",
             nhead, ndiv, ntrib);
}

// Reach values interpolated along each segment: runoff shares, widths, depths, stages, the
// precipitation and evapotranspiration volumes and, when the streambed is given per segment, its
// elevations, slope, thickness, conductivity and conductance.
void reach_values(int IOUT) {
  // With these options the streambed properties come from segment end values and are interpolated;
  // otherwise the values already held for each reach are kept.
  const bool interp = sn::ISFROPT == 0 || sn::ISFROPT == 4 || sn::ISFROPT == 5;
  int l = 0, kerr = 0;
  for (int s = 1; s <= sn::NSS; ++s) {
    const float seglen = sn::SEGDATA(1, s);
    const int icalc = sn::SEGFLAGS(1, s);
    // These are changes per unit length, positive when the value falls downstream, which is why
    // they are subtracted below. With elevations of 100 and 98 over a length of 1000, ge is 0.002
    // and is also the slope of every reach in the segment.
    float gw = 0.0f, gd = 0.0f, gk = 0.0f, gt = 0.0f, ge = 0.0f;
    if (icalc == 0 || icalc == 1) gw = (sn::SEGDATA(9, s) - sn::SEGDATA(14, s)) / seglen;
    if (icalc == 0) gd = (sn::SEGDATA(10, s) - sn::SEGDATA(15, s)) / seglen;
    if (interp) {
      gk = (sn::SEGDATA(6, s) - sn::SEGDATA(11, s)) / seglen;
      gt = (sn::SEGDATA(7, s) - sn::SEGDATA(12, s)) / seglen;
      ge = (sn::SEGDATA(8, s) - sn::SEGDATA(13, s)) / seglen;
    }
    float done = 0.0f;
    for (int r = 1; r <= sn::SEGFLAGS(4, s); ++r) {
      // The reach index runs on across segments, so reaches must be stored in segment order and
      // SEGFLAGS(4, s) must match their number, or the values land on the reaches of another
      // segment.
      ++l;
      const float len = sn::REACHDATA(1, l);
      // Values are taken at the middle of the reach. A first reach of 200 in the example above has
      // x = 100 and a top of 100 - 100 * 0.002 = 99.8.
      const float x = done + 0.5f * len;
      // The segment's runoff is shared out by length: a reach of 200 in a segment of 1000 gets one
      // fifth.
      sn::REACHDATA(12, l) = len / seglen * sn::SEGDATA(3, s);
      float hk = 0.0f;
      if (interp) {
        hk = sn::SEGDATA(6, s) - x * gk;
        const float thk = sn::SEGDATA(7, s) - x * gt;
        const float top = sn::SEGDATA(8, s) - x * ge;
        sn::REACHDATA(2, l) = ge;
        sn::REACHDATA(3, l) = top;
        // The bottom takes the thickness as it is reset below (1.0 for one below 1.0e-15), not
        // the raw value: a bottom above the top would drive the leakage without bound.
        sn::REACHDATA(4, l) = top - sfr_bed_thickness(thk);
        const int k = sn::REACHCELL(1, l);
        if (SGWF2SFR7ALTCHK(gb::LAYTRANHD(k), l, kerr, IOUT) > 0) kerr = 1;
        sn::REACHDATA(6, l) = hk;
        // The thickness is stored as interpolated, so that the check below can report the original
        // value before resetting it.
        sn::REACHDATA(8, l) = thk;
      } else if (r == 1) {
        // With the bed given by reach, the segment's upstream elevation is carried back half a
        // reach from the first middle: 99.8 + 100 * 0.002 = 100. The lake-outflow functions use it
        // as the outlet elevation.
        sn::SEGDATA(8, s) = sn::REACHDATA(3, l) + 0.5f * len * sn::REACHDATA(2, l);
      }
      if (sn::REACHDATA(8, l) < 1.0e-15f) {
        plat::wfmt(IOUT, "(1X,'*** WARNING *** STREAMBED THICKNESS','FOR SEGMENT ',I10,' REACH ',I10,' IS ',F10.4,"
                         "' WHICH IS ZERO OR LESS. ',/,1X,'VALUE MUST BE GREATER THAN ZERO-- IT HAS BEEN ','RESET TO 1.0')",
                   s, l, sn::REACHDATA(8, l));
        // The reset changes the leakage the run computes: it is counted on the console.
        dbio::note_result_change("karstel.lst: the streambed thickness of segment " + std::to_string(s) + " reach " +
                                 std::to_string(l) + " is " + plat::value_text(sn::REACHDATA(8, l)) +
                                 ", zero or less; it is reset to 1.0");
        sn::REACHDATA(8, l) = 1.0f;
      }
      // The thickness is read again after the possible reset, so the conductances below never
      // divide by a value under 1.0e-15.
      const float thk = sn::REACHDATA(8, l), top = sn::REACHDATA(3, l);
      switch (icalc) {
        case 0:
        case 1: {
          const float w = sn::SEGDATA(9, s) - x * gw;
          sn::REACHDATA(5, l) = w;
          // Only ICALC 0 has a specified depth; for ICALC 1 the depth is set to 1.0 and the stage
          // starts at the streambed top.
          sn::REACHDATA(7, l) = icalc == 0 ? sn::SEGDATA(10, s) - x * gd : 1.0f;
          sn::REACHDATA(13, l) = sn::SEGDATA(4, s) * len * w;
          sn::REACHDATA(14, l) = sn::SEGDATA(5, s) * len * w;
          sn::REACHDATA(15, l) = icalc == 0 ? top + sn::REACHDATA(7, l) : top;
          // Conductance is length times conductivity times width over thickness: 200 * 0.5 * 10 /
          // 2 = 500. It is written only for an interpolated bed, because hk stays zero here
          // otherwise.
          if (interp) sn::REACHDATA(16, l) = len * hk * w / thk;
          break;
        }
        case 2:
        case 3:
        case 4:
          // No width is interpolated for these options, so it is set to 1.0, and the two volumes
          // and the conductance are held per unit of width.
          sn::REACHDATA(5, l) = 1.0f;
          sn::REACHDATA(7, l) = 1.0f;
          sn::REACHDATA(13, l) = sn::SEGDATA(4, s) * len;
          sn::REACHDATA(14, l) = sn::SEGDATA(5, s) * len;
          sn::REACHDATA(15, l) = top;
          if (interp) sn::REACHDATA(16, l) = 1.0f * len * hk / thk;
          break;
        default:
          USTOPMSG("icalc problem, < 0 or > 4");
      }
      done += len;
    }
  }
}

// Checks of the channel descriptions: eight-point sections, roughness and rating tables.
void channel_checks(int IOUT) {
  for (int s = 1; s <= sn::NSS; ++s) {
    if (sn::SEGFLAGS(1, s) != 2) continue;
    if (std::fabs(sn::SEGXSECT(1, s)) > 1.0e-07f) {
      plat::wfmt(IOUT, "(1X,/,1X,'*** ERROR *** EIGHT POINT CROSS ','SECTION FOR STREAM SEGMENT',I7,"
                       "' DOES NOT BEGIN WITH ZERO FOR FIRST VALUE --','PROGRAM STOPPING')",
                 s);
      USTOPMSG(" ");
    }
    // Rows 1 to 8 of the section hold the distances and rows 9 to 16 the heights of the same
    // points, hence the offset of 8.
    for (int p = 1; p <= 8; ++p) {
      if (sn::SEGXSECT(p, s) < 0.0f) {
        plat::wfmt(IOUT, "(1X,'*** ERROR *** STREAM SEGMENT',I7,' HAS A NEGATIVE X DISTANCE FOR POINT',I6,' INPUT VALUE IS',"
                         "F11.3,/,1X,'ALL VALUES MUST BE POSITIVE WITH ','FIRST X VALUE STARTING AT EXTREME LEFT ',"
                         "'EDGE OF SECTION LOOKING DOWNSTREAM PROGRAM STOPPING')",
                   s, p, sn::SEGXSECT(p, s));
        USTOPMSG(" ");
      }
      if (sn::SEGXSECT(p + 8, s) < 0.0f) {
        plat::wfmt(IOUT, "(1X,'*** ERROR *** STREAM SEGMENT',I7,' HAS A NEGATIVE Z DISTANCE FOR POINT',I6,' INPUT VALUE IS',"
                         "F11.3,/,1X,'ALL VALUES MUST BE POSITIVE RELATIVE ','TO STREAMBED ELEVATION ')",
                   s, p + 8, sn::SEGXSECT(p + 8, s));
        USTOPMSG(" ");
      }
    }
  }
  for (int s = 1; s <= sn::NSS; ++s) {
    const int icalc = sn::SEGFLAGS(1, s);
    if (icalc == 1 && sn::SEGDATA(16, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,'*** ERROR *** ROUGHNESS COEFFICIENT WHEN ','ICALC = 1 IS LESS THAN OR EQUAL TO ZERO',//,"
                       "1X,'VALUE IS',1PE11.3,//,1X,'PROGRAM STOPPING')",
                 sn::SEGDATA(16, s));
      USTOPMSG(" ");
    }
    if (icalc == 2 && sn::SEGDATA(16, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,'*** ERROR *** ROUGHNESS COEFFICIENT FOR ','CHANNEL WHEN ICALC =2 IS LESS THAN OR EQUAL TO ZERO',"
                       "//,1X,'VALUE IS',1PE11.3,//,1X,'PROGRAM STOPPING')",
                 sn::SEGDATA(16, s));
      USTOPMSG(" ");
    }
    if (icalc == 2 && sn::SEGDATA(17, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,'*** ERROR *** ROUGHNESS COEFFICIENT FOR BANK ','WHEN ICALC =2 IS LESS THAN OR EQUAL TO ZERO',"
                       "//,1X,'VALUE IS',1PE11.3,//,1X,'PROGRAM STOPPING')",
                 sn::SEGDATA(17, s));
      USTOPMSG(" ");
    }
    if (icalc != 4) continue;
    // The rating table is one column of 3n rows: flows in 1 to n, depths in n + 1 to 2n, widths in
    // 2n + 1 to 3n. With n = 3, the first depth is row 4 and the first width row 7.
    const int n = sn::SEGFLAGS(2, s);
    if (sn::SEGTABLE(1, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,/,1X,'*** WARNING *** FIRST FLOW VALUE IN ','TABLE OF FLOW VERSUS DEPTH AND WIDTH IS ',"
                       "'LESS THAN OR EQUAL TO ZERO FOR SEGMENT NUMBER',I7,/,1X,'VALUE SHOULD BE GREATER THAN ZERO-- IT HAS BEEN RESET ',"
                       "'TO 0.1 BUT MAY CAUSE INSTABILITY')",
                 s);
      sn::SEGTABLE(1, s) = 0.1f;
    }
    if (sn::SEGTABLE(n + 1, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,/,1X,'*** WARNING *** FIRST DEPTH VALUE IN TABLE ','OF FLOW VERSUS DEPTH AND WIDTH IS LESS THAN ',"
                       "'OR EQUAL TO ZERO FOR SEGMENT NUMBER',I7,/,1X,'VALUE SHOULD BE GREATER THAN ZERO-- ',"
                       "'IT HAS BEEN RESET TO 0.01 BUT MAY CAUSE INSTABILITY')",
                 s);
      sn::SEGTABLE(n + 1, s) = 0.01f;
    }
    if (sn::SEGTABLE(2 * n + 1, s) <= 0.0f) {
      plat::wfmt(IOUT, "(1X,/,1X,'*** WARNING *** FIRST WIDTH VALUE IN TABLE OF ','FLOW VERSUS DEPTH AND WIDTH IS LESS THAN OR EQUAL',"
                       "' TO ZERO FOR SEGMENT NUMBER',I7,/,1X,'VALUE SHOULD BE GREATER THAN ZERO-- IT HAS BEEN ',"
                       "'RESET TO 1.0 BUT MAY CAUSE INSTABILITY')",
                 s);
      sn::SEGTABLE(2 * n + 1, s) = 1.0f;
    }
    // This runs after the first values are reset, so it compares against the replaced ones: a
    // first flow of 0 becomes 0.1, and a second flow of 0.05 then stops the run.
    for (int k = 2; k <= n; ++k) {
      if (sn::SEGTABLE(k, s) <= sn::SEGTABLE(k - 1, s)) {
        plat::wfmt(IOUT, "(1X,/,1X,'*** ERROR *** SEGMENT NUMBER',I7,'HAS SPECIFIED FLOW VALUE OF',1PE11.2,' IN LOCATION',I6,"
                         "' THAT IS LESS THAN OR EQUAL TO PRECEDING VALUE',/,1X,'FLOW VALUES MUST BE GREATER THAN PRECEDING VALUE',"
                         "' IN TABLE-- PROGRAM STOPPING')",
                   s, sn::SEGTABLE(k, s), k);
        USTOPMSG(" ");
      }
      if (sn::SEGTABLE(n + k, s) <= sn::SEGTABLE(n + k - 1, s)) {
        plat::wfmt(IOUT, "(1X,/,1X,'*** ERROR *** SEGMENT NUMBER',I7,'HAS SPECIFIED DEPTH VALUE OF',1PE11.2,' IN LOCATION',I6,"
                         "' THAT IS LESS THAN OR EQUAL TO PRECEDING VALUE',/,1X,'DEPTH VALUES MUST BE GREATER THAN PRECEDING VALUE',"
                         "' IN TABLE-- PROGRAM STOPPING')",
                   s, sn::SEGTABLE(n + k, s), k);
        USTOPMSG(" ");
      }
      // Widths may stay equal from point to point, as in a channel with vertical sides, and a
      // falling width is reported without stopping.
      if (sn::SEGTABLE(2 * n + k, s) < sn::SEGTABLE(2 * n + k - 1, s))
        plat::wfmt(IOUT, "(1X,/,1X,'*** WARNING *** SEGMENT NUMBER',I7,' HAS SPECIFIED WIDTH VALUE OF',1PE11.2,' IN LOCATION',I6,"
                         "' THAT IS LESS THAN PRECEDING VALUE',/,1X,'FOR MOST CHANNELS, WIDTH NORMALLY INCREASES WITH FLOW')",
                   s, sn::SEGTABLE(2 * n + k, s), k);
    }
  }
}

// Outflow and its derivative against stage of every lake-fed segment at 200 stages from its
// upstream streambed top, 0.05 apart.
void lake_outflow_tables() {
  // The step is 0.01 rounded to single precision and then widened, so it differs slightly from the
  // double 0.01. Writing the double constant would change the derivatives in their last digits.
  const double step = static_cast<double>(0.01f);
  for (int c = 1; c <= sn::NSTRM; ++c) {
    const int s = sn::REACHCELL(4, c);
    // A negative source is a lake. The table belongs to the segment, so one pass at its first
    // reach is enough.
    if (sn::REACHCELL(5, c) != 1 || sn::SEGDIV(1, s) >= 0) continue;
    const int icalc = sn::SEGFLAGS(1, s), n = sn::SEGFLAGS(2, s);
    const float rough = sn::SEGDATA(16, s), bank = sn::SEGDATA(17, s);
    const double slope = sn::REACHDATA(2, c);
    const double z0 = sn::SEGDATA(8, s);
    sn::LAKETABSTAGE(1, s) = z0;
    for (int k = 2; k <= 200; ++k) sn::LAKETABSTAGE(k, s) = sn::LAKETABSTAGE(k - 1, s) + 0.05;
    for (int k = 1; k <= 200; ++k) {
      // Derivatives use d1, one step above the tabulated depth, so they stay defined at the first
      // row, where d is zero and a division by the depth or a negative power of it would fail.
      const double d = sn::LAKETABSTAGE(k, s) - z0, d1 = d + step;
      double q = 0.0, q1 = 0.0, p = 0.0, w = 0.0;
      switch (icalc) {
        case 1: {
          // The product is narrowed to single precision before it enters the double calculation;
          // keeping it in double would alter the tabulated flows slightly.
          const double c1 = static_cast<float>(sn::MANNCONST / rough * sn::SEGDATA(9, s));
          auto flow = [&](double x) { return std::pow(x, 5.0 / 3.0) * c1 * std::sqrt(slope); };
          // The flow varies with depth to the power 5/3, so its derivative is 5/3 of the flow
          // divided by the depth, here exact and not a difference.
          sn::LAKETABDQDH(k, s) = (5.0 / 3.0) * flow(d1) / d1;
          sn::LAKETABFLOW(k, s) = flow(d);
          break;
        }
        case 2:
          SGWF2SFR7XSECFLOW(d, s, rough, bank, slope, p, q, w);
          SGWF2SFR7XSECFLOW(d1, s, rough, bank, slope, p, q1, w);
          // The section and the rating table have no closed derivative here, so it is a forward
          // difference between the depths d and d1.
          sn::LAKETABDQDH(k, s) = (q1 - q) / step;
          sn::LAKETABFLOW(k, s) = q;
          break;
        case 3: {
          const double cd = sn::SEGDATA(9, s), fd = sn::SEGDATA(10, s);
          // The relation is depth = cd * Q^fd, solved for Q. With cd = 0.5 and fd = 0.5, a depth
          // of 1 gives 2^2 = 4; the derivative is that of the same power law.
          sn::LAKETABDQDH(k, s) = std::pow(d1 / cd, 1.0 / fd - 1.0) / (fd * cd);
          sn::LAKETABFLOW(k, s) = std::pow(d / cd, 1.0 / fd);
          break;
        }
        case 4:
          SGWF2SFR7WARNTAB(q, d, w, n, 1, s, 1, 0);
          SGWF2SFR7WARNTAB(q1, d1, w, n, 1, s, 1, 0);
          sn::LAKETABDQDH(k, s) = (q1 - q) / step;
          sn::LAKETABFLOW(k, s) = q;
          break;
        default:
          break;
      }
    }
  }
}

// The tabular inflow series, read once in the first stress period. Each entry names a segment of
// the network, a row count within the room set up for it and a unit that the name file opened
// for the series; its times must ascend.
void read_tabular_files(int IN, int IOUT) {
  for (int i = 1; i <= sn::NTABFIL; ++i) {
    int seg = 0, nrow = 0, unit = 0;
    {
      plat::ListReader rd(IN);
      rd >> seg >> nrow >> unit;
      sfr_check_read(rd, IN, IOUT, "TABULAR INFLOW FILE RECORD");
    }
    // The number is checked before use because it indexes TABTIME and TABFLOW, which hold the
    // series by segment and not by entry.
    if (seg < 1 || seg > sn::NSS)
      sfr_stop(IN, IOUT, {plat::sfmt("(1X,'TABULAR INFLOW SEGMENT',I8,' IS NOT A SEGMENT OF THE NETWORK')", seg)},
               "TABULAR INFLOW SEGMENT OUT OF RANGE");
    if (nrow < 1 || nrow > sn::NTABROWMAX)
      sfr_stop(IN, IOUT,
               {plat::sfmt("(1X,'TABULAR INFLOW FILE FOR SEGMENT',I8,' HAS',I8,' ROWS; 1 TO',I8,' ARE ALLOWED')", seg, nrow,
                           sn::NTABROWMAX)},
               "TABULAR INFLOW ROW COUNT OUT OF RANGE");
    if (unit <= 0 || unit == IN || unit == IOUT || !plat::unit_is_open(unit))
      sfr_stop(IN, IOUT,
               {plat::sfmt("(1X,'TABULAR INFLOW UNIT',I8,' FOR SEGMENT',I8,' IS NOT A FILE OPENED BY THE NAME FILE')", unit,
                           seg)},
               "TABULAR INFLOW UNIT NOT OPEN");
    sn::TABFILEINFO(1, i) = seg;
    sn::TABFILEINFO(2, i) = nrow;
    sn::TABFILEINFO(3, i) = unit;
    plat::wfmt(IOUT, "(1X,'TABULAR INFLOWS WERE READ FOR SEGMENT ',I6,/,1X,'FROM FILE UNIT NUMBER ',I6,/,' ',/,10X,'TIMES',20X,"
                     "'INFLOWS')",
               seg, unit);
    for (int j = 1; j <= nrow; ++j) {
      float t = 0.0f, q = 0.0f;
      {
        plat::ListReader rd(unit);
        rd >> t >> q;
        sfr_check_read(rd, unit, IOUT, "TABULAR INFLOW ROW");
      }
      // Equal times are refused as well as falling ones, and so is a NaN. The row before has been
      // stored by then, so the comparison needs no extra variable.
      if (j > 1 && !(t > sn::TABTIME(j - 1, seg)))
        sfr_stop(unit, IOUT, {plat::sfmt("(1X,'TIMES OF THE TABULAR INFLOWS FOR SEGMENT',I8,' MUST ASCEND')", seg)},
                 "TABULAR INFLOW TIMES NOT ASCENDING");
      if (q < 0.0f) {
        q = 0.0f;
        plat::wfmt(IOUT, "(1X,'A NEGATIVE VALUE FOR FLOW WAS SPECIFIED IN A ','SFR TABULAR INFLOW FILE. VALUE WILL BE RESET TO ZERO')");
      }
      sn::TABTIME(j, seg) = t;
      sn::TABFLOW(j, seg) = q;
      plat::wfmt(IOUT, "(5X,F20.10,1X,F20.10)", t, q);
    }
  }
}

}  // namespace

// Takes the package through the start of a stress period: read the period item, settle whether old
// data stand, load segment records and then parameters, check and derive, and last refresh what
// depends on heads and lakes. Each stage relies on arrays filled by the one before, so the order
// matters.
void GWF2SFR7RP(int IN, int IGWT, int ILAK, int KPER, int, int NSOL, int IOUTS, int, int, int, int, int IUZF, int IGRID) {
  SGWF2SFR7SETPTR(IGRID);
  const int IOUT = gb::ILISTUNIT;
  const bool first = KPER == 1;

  // The period item.
  if (!first || sn::NSFRPAR > 0) {
    // In the first period without parameters this item is not read here, and the counts already in
    // hand apply.
    plat::ListReader rd(IN);
    rd >> sn::NSEGPER >> sn::ISEGLIST >> sn::ISFRPRINT;
    if (sn::NSFRPAR != 0) rd >> sn::NPARPER;
    else sn::NPARPER = 0;
    sfr_check_read(rd, IN, IOUT, "ITEM 5 OF A STRESS PERIOD");
  }
  if (sn::NSEGPER > sn::NSS) {
    plat::wfmt(IOUT, "(/,1X,'CANNOT SPECIFY MORE THAN NSS STREAM SEGMENTS')");
    USTOPMSG(" ");
  }
  bool new_data = true;
  // A negative count asks to keep the last period's data, which cannot work in the first period.
  if (sn::NSEGPER < 0) {
    if (first) {
      plat::wfmt(IOUT, "(//,1X,' ***  STREAM SEGMENTS MUST BE DEFINED FOR ','FIRST STRESS PERIOD; CODE STOPPING ***')");
      USTOPMSG(" ");
    }
    if (sn::NSFRPAR == 0) {
      // This return also passes over the common end below. With IUNSATZ nonzero the data are
      // equally reused, but the end still runs.
      if (sn::IUNSATZ == 0) {
        plat::wfmt(IOUT, "(/,1X,'REUSING STREAM SEGMENT DATA FROM LAST STRESS PERIOD')");
        return;
      }
      new_data = false;
    } else {
      plat::wfmt(IOUT, "(/,1X,'REUSING STREAM SEGMENT DATA FROM LAST STRESS PERIOD')");
      // Segments defined by the parameters that were active get their counts cleared, because the
      // parameters read below count them again; without this, a repeated parameter would look like
      // a double definition. The activity flags are still needed here, so this comes before the
      // deactivation.
      for (int ip = 1; ip <= pb::MXPAR; ++ip) {
        if (!(pb::PRMTYPE(ip) == plat::Chr<4>("SFR")) || pb::PRMACTIVE(ip) <= 0) continue;
        for (int c = pb::PRMLOC(1, ip); c <= pb::PRMLOC(2, ip); ++c) {
          const int s = sn::SEGFLAGS(3, c);
          if (s >= 1 && s <= sn::NSS) sn::SEGDEFCOUNT(s) = 0;
        }
      }
    }
  } else if (!first) {
    for (int s = 1; s <= sn::NSS; ++s) sn::SEGDEFCOUNT(s) = 0;
  }

  if (new_data) {
    // Put together, the three cases read records in every later period, but in the first period
    // only when ISFROPT is zero or less and parameters exist.
    if (sn::NSEGPER > 0 && ((sn::ISFROPT > 0 && !first) || (sn::ISFROPT <= 0 && sn::NSFRPAR == 0 && !first) ||
                            (sn::ISFROPT <= 0 && sn::NSFRPAR > 0)))
      SGWF2SFR7SEGIN(sn::NSEGPER, 1, IN, IGWT, IUZF, sn::SEGDEFCOUNT, sn::NSS, 1, KPER, NSOL);
    if (sn::NSFRPAR != 0) {
      // SGWF2SFR7PARMOV stops on a parameter that is already active, so last period's activations
      // have to be cleared before the new ones are read.
      UPARTYPDEACT("SFR");
      for (int n = 1; n <= sn::NPARPER; ++n) SGWF2SFR7PARMOV(IN, IGWT, NSOL);
    }
    // The set-up reads all NSS segment records of the first period whatever its item 5 says, so
    // without parameters they are checked and give the reaches their values even when that item
    // announces none (the reaches would otherwise keep no width, depth or conductance).
    const bool first_records_read = first && sn::NSFRPAR == 0;
    if (sn::NSEGPER >= 1 || sn::NSFRPAR != 0 || first_records_read) {
      // Links of the period's data, before anything is routed over them.
      SGWF2SFR7LINKCHK(IN, ILAK);
      check_segments(KPER, IOUT);
      classify_segments(IOUT);
      if (sn::ISEGLIST < 1) SGWF2SFR7SEGLIST(sn::NSS, 1, IGWT, KPER, NSOL, IOUTS);
      reach_values(IOUT);
      channel_checks(IOUT);
      blank_lines(IOUT, 3);
      // This comes last because reach_values writes the same slope, top, bottom and stage rows and
      // would overwrite the result.
      if (std::abs(sn::ISEGLIST) == 2) land_relative_elevations(IOUT);
    }
  }

  // Common end: start-of-period reach heads, lake-outflow tables, tabular inflow series.
  for (int l = 1; l <= sn::NSTRM; ++l)
    sn::RCHHEAD0(l) = gb::HNEW(sn::REACHCELL(3, l), sn::REACHCELL(2, l), sn::REACHCELL(1, l));
  sfr_uz_startup(KPER);
  // The tables use the reach slopes and upstream elevations, so they are built after those have
  // their final values for the period.
  if (ILAK > 0) lake_outflow_tables();
  if (first && sn::NTABFIL > 0) read_tabular_files(IN, IOUT);
}

// Activates one parameter, or one of its instances, for the period: its stored records are copied
// over the segments they name, with the conductivities multiplied by the parameter value. The
// stored records stay unchanged, so a later period can apply them again with no compounding of the
// factor.
void SGWF2SFR7PARMOV(int IN, int IGWT, int NSOL) {
  const int IOUT = gb::ILISTUNIT;
  std::string line;
  URDLINE(IN, line, KLINE, "an SFR parameter line");
  int lloc = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, lloc, istart, istop, 0, n, r, IOUT, IN);
  const std::string pname(UWORD(line, istart, std::min(istop, istart + 9)));
  plat::wfmt(IOUT, "(/,1X,'Parameter:  ',A)", pname);
  int ip = 0;
  UPARFINDTYP(pname, "SFR", "SFR", ip, IOUT);
  // The parameter's records are divided evenly among its instances. Records 101 to 112 with three
  // instances give m = 4; without instances, all of them form one block.
  const int ni = pb::PRMLOC(3, ip);
  const int nent = pb::PRMLOC(2, ip) - pb::PRMLOC(1, ip) + 1;
  const int m = ni > 0 ? nent / ni : nent;
  int inst = 1;
  if (ni >= 1) {
    UPARSEWORD(line, lloc, istart, istop, 0, n, r, IOUT, IN);
    const std::string iname(UWORD(line, istart, std::min(istop, istart + 9)));
    if (plat::rtrim(iname).empty()) {
      plat::wfmt(IOUT, "(/,1X,'Blank instance name in the ',A,' file for parameter ',A)", "SFR ", pb::PRMNAME(ip));
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(3X,'Instance:  ',A)", iname);
    // Both names are trimmed and put in upper case, so the match ignores case. inst must be zero
    // before the search, since it both ends the loop and marks a name that was not found.
    const std::string key = UTOUPPER_COPY(plat::rtrim(iname));
    inst = 0;
    for (int i = 1; i <= ni && inst == 0; ++i)
      if (UTOUPPER_COPY(plat::rtrim(pb::PRMINSTNAME(pb::PRMLOC(4, ip) + i - 1).view())) == key) inst = i;
    if (inst == 0) {
      plat::wfmt(IOUT, "(/,1X,'The ',A,' file specifies undefined instance \"',A,'\" for parameter ',A)", "SFR ", key,
                 pb::PRMNAME(ip));
      USTOPMSG(" ");
    }
  }
  if (pb::PRMACTIVE(ip) > 0) {
    plat::wfmt(IOUT, "(/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,1X,"
                     "'-- STOP EXECUTION (SGWF2SFR7PARMOV)')",
               pb::PRMNAME(ip));
    USTOPMSG(" ");
  }
  // The flag holds the instance number, or 1 for a parameter without instances, so a positive
  // value means active.
  pb::PRMACTIVE(ip) = inst;
  const float value = pb::PRMVALUE(ip);
  // Start of the chosen block: in the example above, instance 2 covers records 105 to 108.
  const int c0 = pb::PRMLOC(1, ip) + (inst - 1) * m;
  for (int c = c0; c <= c0 + m - 1; ++c) {
    // In a parameter record, item 3 is the number of the segment it describes, whereas for a
    // segment itself the same item holds the class set by classify_segments.
    const int s = sn::SEGFLAGS(3, c), z = sn::SEGFLAGS(1, c);
    // The count grows once per record, so check_segments can find a segment defined by two
    // parameters or by a parameter and a record.
    sn::SEGDEFCOUNT(s) += 1;
    sn::SEGFLAGS(1, s) = z;
    sn::SEGOUT(s) = sn::SEGOUT(c);
    sn::SEGDIV(1, s) = sn::SEGDIV(1, c);
    if (sn::SEGDIV(1, c) > 0) sn::SEGDIV(2, s) = sn::SEGDIV(2, c);
    for (int row = 2; row <= 5; ++row) sn::SEGDATA(row, s) = sn::SEGDATA(row, c);
    if (z == 1) sn::SEGDATA(16, s) = sn::SEGDATA(16, c);
    if (z == 2) {
      sn::SEGDATA(16, s) = sn::SEGDATA(16, c);
      sn::SEGDATA(17, s) = sn::SEGDATA(17, c);
    }
    if (z == 3)
      for (int row : {9, 10, 14, 15}) sn::SEGDATA(row, s) = sn::SEGDATA(row, c);
    if (z == 4) sn::SEGFLAGS(2, s) = sn::SEGFLAGS(2, c);
    // The rows copied depend on ICALC: width and depth for 0, width alone for 1, neither for the
    // others. ICALC 3 keeps its coefficients in those same rows, and they were copied just above.
    const int r1 = z <= 0 ? 10 : z == 1 ? 9 : 8;
    const int r2 = z <= 0 ? 15 : z == 1 ? 14 : 13;
    for (int row = 6; row <= r1; ++row) sn::SEGDATA(row, s) = sn::SEGDATA(row, c);
    // Scaling follows the copy, so the factor is applied once: a stored conductivity of 0.5 and a
    // value of 2 give 1.0. Row 11 is the downstream counterpart.
    sn::SEGDATA(6, s) *= value;
    for (int row = 11; row <= r2; ++row) sn::SEGDATA(row, s) = sn::SEGDATA(row, c);
    sn::SEGDATA(11, s) *= value;
    if (z == 2)
      for (int row = 1; row <= 16; ++row) sn::SEGXSECT(row, s) = sn::SEGXSECT(row, c);
    if (z == 4)
      for (int row = 1; row <= 3 * sn::SEGFLAGS(2, s); ++row) sn::SEGTABLE(row, s) = sn::SEGTABLE(row, c);
    if (IGWT > 0 && NSOL > 0)
      for (int k = 1; k <= NSOL; ++k) {
        sn::SEGCRUNOFF(s, k) = sn::SEGCRUNOFF(c, k);
        sn::SEGCPRECIP(s, k) = sn::SEGCPRECIP(c, k);
        if (sn::SEGDIV(1, s) == 0) sn::SEGCINFLOW(s, k) = sn::SEGCINFLOW(c, k);
      }
  }
}

// Turns each tabular series into the mean inflow of the current time step and stores it as the
// segment's flow in row 2. It then settles the specified outflows of lake-fed segments, which may
// have just received their flow from a table.
void GWF2SFR7TABINFLOW(int ILAK) {
  const float t1 = gb::TOTIM, delt = gb::DELT, t0 = t1 - delt;
  for (int e = 1; e <= sn::NTABFIL; ++e) {
    const int s = sn::TABFILEINFO(1, e), n = sn::TABFILEINFO(2, e);
    auto T = [&](int k) { return sn::TABTIME(k, s); };
    auto Q = [&](int k) { return sn::TABFLOW(k, s); };
    float result = 0.0f;
    // A step that begins before the first time takes the first flow for its whole length, and one
    // that begins after the last time takes the last flow; no average is formed in either case.
    if (t0 - T(1) < 0.0f) {
      result = Q(1);
    } else if (t0 - T(n) > 0.0f) {
      result = Q(n);
    } else {
      // h ends at the entry in force when the step begins. If the step starts exactly on the next
      // entry's time, h stays one behind, which does no harm because that entry then contributes a
      // zero length.
      int h = 1;
      while (n >= 2 && h < n && t0 - T(h) > 1.0e-15f && t0 - T(h + 1) > 1.0e-15f) ++h;
      int k = h;
      while (k <= n && T(k) < t1) ++k;
      const int g = std::min(n, k - 1);
      float sum = 0.0f;
      // Each flow holds until the next time and is weighted by its overlap with the step. For
      // times 0, 10, 20 with flows 1, 3, 5 and a step from 5 to 15, the sum is 5 * 1 + 5 * 3 = 20,
      // and the mean is 2. The last flow holds to the end of the step.
      for (int i = h; i <= g; ++i) {
        const float end = i < n ? std::min(t1, T(i + 1)) : t1;
        sum += (end - std::max(t0, T(i))) * Q(i);
      }
      result = sum / delt;
    }
    sn::SEGDATA(2, s) = result;
  }
  if (ILAK <= 0 || sn::NSS < 1) return;
  for (int s = 1; s <= sn::NSS; ++s) {
    // This covers all lake-fed segments, with or without a table. A flow that is neither specified
    // nor negative leaves LAKESETFLOW as it was.
    if (sn::SEGDIV(1, s) >= 0) continue;
    const float q = sn::SEGDATA(2, s);
    if (sfr_lake_outflow_specified(q)) {
      sn::LAKESETFLOW(s) = q;
    } else if (q <= -1.0e-15f) {
      plat::wfmt(gb::ILISTUNIT, "(/,5X,'*** WARNING *** NEGATIVE LAKE OUTFLOW ','NOT ALLOWED; SEG = ',I6,/,10X,"
                                "'CODE WILL ASSUME FLOW = 0.0',/)",
                 s);
      sn::SEGDATA(2, s) = 0.0f;
      sn::LAKESETFLOW(s) = 0.0f;
    }
  }
}

// Computes a lake outflow for each lake-fed segment without a specified flow, from the lake stage
// and the segment's channel relation, and leaves it in LAKEOUTCALC.
void sfr_first_pass_lake_outflows(bool steady, int kiter) {
  namespace lk = lak_lake_state;
  // Without lake stages there is nothing to compute from, so LAKEOUTCALC is left untouched.
  if (!lk::STGCUR.allocated() || !lk::STGSTART.allocated()) return;
  const double theta = steady ? 1.0 : static_cast<double>(lk::THETA);
  for (int l = 1; l <= sn::NSTRM; ++l) {
    const int s = sn::REACHCELL(4, l);
    if (sn::REACHCELL(5, l) != 1 || sn::SEGDIV(1, s) >= 0 || sfr_lake_outflow_specified(sn::SEGDATA(2, s))) continue;
    const int k = -sn::SEGDIV(1, s);
    if (k > lk::NLAKES) continue;
    // The stage is weighted between the start of the step and the current estimate: 10 and 12 with
    // a weight of 0.5 give 11. A steady period uses the current stage alone.
    const float stage = static_cast<float>(lk::STGSTART(k) * (1.0 - theta) + lk::STGCUR(k) * theta);
    const double d = stage - sn::SEGDATA(8, s);
    const int icalc = sn::SEGFLAGS(1, s);
    const double slope = sn::REACHDATA(2, l);
    // The inflow in hand stands for the outflow of a channel without a relation, or at a depth of
    // exactly 1E-30.
    double q = sn::REACHDATA(10, l);
    // A lake at or below the outlet elevation gives no outflow; this also keeps negative depths
    // away from the fractional powers below.
    if (icalc > 0 && d < 1.0e-30) {
      q = 0.0;
    } else if (icalc > 0 && d > 1.0e-30) {
      double p = 0.0, w = 0.0;
      switch (icalc) {
        case 1: {
          const float factor = sn::MANNCONST / sn::SEGDATA(16, s) * sn::SEGDATA(9, s);
          double dS = 0.0;
          q = factor * std::sqrt(slope) * std::pow(d, 5.0 / 3.0) * SGWF2SFR7SMOOTH(d, dS);
          break;
        }
        case 2:
          SGWF2SFR7XSECFLOW(d, s, sn::SEGDATA(16, s), sn::SEGDATA(17, s), slope, p, q, w);
          break;
        case 3:
          q = std::pow(d / sn::SEGDATA(9, s), 1.0 / sn::SEGDATA(10, s));
          break;
        case 4:
          SGWF2SFR7WARNTAB(q, d, w, sn::SEGFLAGS(2, s), 1, s, kiter, 0);
          break;
        default:
          break;
      }
    }
    sn::LAKEOUTCALC(s) = static_cast<float>(q);
  }
}

float sfr_manning_coefficient(float slope, float width, float rough) {
  float c = sn::MANNCONST * std::sqrt(slope);
  c *= width;
  return c / rough;
}

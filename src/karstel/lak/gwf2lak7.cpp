// Lake package: set-up, stress-period input, step advance and the lake-cell switch of the
// recharge and evapotranspiration formulations. Lakes are groups of inactive cells carrying a
// lake number; their stages are solved each outer iteration (gwf2lak7_stage.cpp) and their water
// balances closed after convergence (gwf2lak7_budget.cpp).
#include "karstel/lak/gwf2lak7.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;

namespace {

// Lake and grid state is held once, in the lk and gb namespaces, not per grid, so IGRID 1 is the
// one number that can be served. The entry points below call this before they touch that state.
void check_grid(int IGRID) {
  if (IGRID == 1) return;
  USTOPMSG("LAK PACKAGE: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

// One record of n values of unit IN: list-directed when the grid's free-format switch is on, else
// through the fixed-column format FMT. End of file and unreadable values stop the run naming
// the file, the line and WHAT.
template <class T>
void read_record(int IN, const char* FMT, T* values, int n, const std::string& what) {
  // A reader status below zero is end of file and above zero an unreadable value. WHAT goes into
  // both messages, so it must name the item being read. Callers zero their buffers first and pass
  // n, so places past n keep the caller's zeros.
  if (gb::IFREEFMT != 0) {
    plat::ListReader rd(IN);
    rd.items(values, n);
    const int ios = rd.iostat();
    if (ios < 0) stop_input_value(IN, "END OF FILE WHILE READING " + what);
    if (ios > 0) stop_input_value(IN, "CANNOT READ " + what + ": " + rd.message());
    return;
  }
  std::string line;
  // URDLINE fetches the line and is given WHAT for its own message, so only a bad conversion is
  // left to test after the fixed columns are decoded.
  URDLINE(IN, line, KLINE, what);
  plat::FmtReader rd(line, FMT, 0);
  rd.items(values, n);
  if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ " + what + " IN ITS FIXED COLUMNS");
}

// Item 2 of the lake file with a negative THETA, read again for NSSITR, SSCNCR and the lakebed
// ramp depth; a free-format record may end early, leaving the depth at 0.
void read_negative_theta_record(int IN) {
  float theta = 0.0f;
  // Cleared before reading because the short fixed-column record never assigns it.
  lk::LKSURFDEP = 0.0f;
  if (gb::IFREEFMT != 0) {
    plat::ListReader rd(IN);
    rd >> theta >> lk::NSSITR >> lk::SSCNCR >> lk::LKSURFDEP;
    if (rd.iostat() != 0) lk::LKSURFDEP = 0.0f;
    return;
  }
  std::string line;
  URDLINE(IN, line, 40, "THE LAKE SOLUTION SETTINGS");
  // The first three fields fill 10 + 10 + 10 = 30 columns. A trimmed line of 30 characters or
  // fewer has no fourth field, so the shorter format is used and the depth stays 0; from 31
  // characters on, columns 31 to 40 are decoded as the depth.
  const bool short_record = plat::rtrim(line).size() <= 30;
  plat::FmtReader rd(line, short_record ? "(F10.2,I10,F10.5)" : "(F10.2,I10,F10.5,F10.5)", 0);
  rd >> theta >> lk::NSSITR >> lk::SSCNCR;
  if (!short_record) rd >> lk::LKSURFDEP;
  if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THETA, NSSITR, SSCNCR AND THE LAKEBED DEPTH");
}

// Sizes everything by NLAKES, the grid dimensions and MXLKND, so GWF2LAK7AR must have set these
// first. Bounds are given as inclusive pairs from 1, followed by the starting value.
void allocate_lake_arrays(int ISFR) {
  const int n = lk::NLAKES, ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY;
  // With ISFR positive the second dimension of the segment tables comes from NSS, which must
  // already be known at this point. The floor of 1 keeps the arrays valid without streams.
  const int nssdim = ISFR > 0 ? std::max(sfr_stream_network::NSS, 1) : 1;
  // MXLKND comes from an integer halving of the cell count, so a grid of one cell gives 0; the
  // interface arrays still get one entry.
  const int nif = std::max(lk::MXLKND, 1);
  lk::LKARR.allocate(1, ncol, 1, nrow, 1, nlay, 0);
  lk::LKBEDLEAK.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  // Each interface takes five entries. GWF2LAK7SWITCH reads them as layer, row, column, lake
  // number and a face type code, in that order.
  lk::LKIFLIST.allocate(1, 5, 1, nif, 0);
  lk::LKIFLEAK.allocate(1, nif, 0.0f);
  lk::LKIFCOND.allocate(1, nif, 0.0f);
  // The tables get one column per lake whether or not LKTABFLAG is set; only the unit list below
  // shrinks to a single entry without table input.
  for (auto* a : {&lk::LKTABSTG, &lk::LKTABVOL, &lk::LKTABAREA}) a->allocate(1, lk::NTABROWS, 1, n, 0.0);
  lk::LKTABUNIT.allocate(1, lk::LKTABFLAG == 1 ? n : 1, 0);
  lk::SYSNLAKES.allocate(1, n, 0);
  // Both dimensions are NLAKES because read_systems refuses more than NLAKES systems and more than
  // NLAKES lakes in one system. Storage of these square arrays grows with the square of the lake
  // count: 200 lakes need 40,000 entries in each.
  lk::SYSLAKES.allocate(1, n, 1, n, 0);
  lk::SYSSILL.allocate(1, n, 1, n, 0.0f);
  lk::LKSYSMARK.allocate(1, n, 1, n, 0);
  lk::LKINSEG.allocate(1, n, 1, nssdim, 0);
  lk::LKOUTSEG.allocate(1, n, 1, nssdim, 0);
  lk::LKSEGCOUNT.allocate(1, 2, 1, n, 0);
  lk::LKSETLAKES.allocate(1, n, 1, n, 0);
  lk::LKDRYLIST.allocate(1, std::max(gb::NCELLS, 1), 0);
  // The arrays are grouped by element type, double here, then float, then int, because the
  // pointers in one braced list must share a type. A new array has to join the list that matches
  // its declaration.
  for (auto* a : {&lk::LKPRECIP, &lk::LKEVAP, &lk::LKSEEP, &lk::LKSEEPD, &lk::LKPRCPVOL, &lk::LKPRCPVOLD, &lk::LKEVAPVOL,
                  &lk::LKEVAPVOLD, &lk::LKWDRVOL, &lk::LKREMAIN, &lk::LKREMAIND, &lk::LKSURFAREA, &lk::LKUZFSEEP})
    a->allocate(1, n, 0.0);
  for (auto* a : {&lk::LKAREA, &lk::LKBOTTOM, &lk::LKRUNOFF, &lk::LKWITHDR, &lk::LKSSMIN, &lk::LKSSMAX, &lk::LKUZFRNF,
                  &lk::LKAVAIL, &lk::LKSWIN, &lk::LKSWOUT, &lk::LKDSWOUT, &lk::LKTCOND, &lk::LKGWIN, &lk::LKGWOUT,
                  &lk::LKDSTG, &lk::LKDSTGCUM, &lk::LKDVOL, &lk::LKCUMDVOL, &lk::LKVOLINIT, &lk::LKVOLOLD,
                  &lk::LKSTEPERR, &lk::LKCUMERR, &lk::LKTOTIN, &lk::LKTOTOUT, &lk::LKCUMPRCP, &lk::LKCUMEVAP,
                  &lk::LKCUMRNF, &lk::LKCUMUZFRNF, &lk::LKCUMGWIN, &lk::LKCUMGWOUT, &lk::LKCUMSWIN, &lk::LKCUMSWOUT,
                  &lk::LKCUMWDR, &lk::LKCUMUZF, &lk::LKCUMFLX, &lk::LKINTERFLX, &lk::LKSETSILL, &lk::LKSTGCORR})
    a->allocate(1, n, 0.0f);
  for (auto* a : {&lk::LKCONV, &lk::LKSETFLAG, &lk::LKATSILL, &lk::LKSETLIST, &lk::LKSETCOUNT}) a->allocate(1, n, 0);
}

// Reads and echoes each lake's 151-row table from its table file; stages and volumes must rise
// from row to row and areas be positive, as the lookups need.
void read_table_files() {
  const int IOUT = gb::ILISTUNIT;
  for (int L = 1; L <= lk::NLAKES; ++L) {
    plat::wfmt(IOUT, "(/,/,1X,'STAGE/VOLUME RELATION FOR LAKE',I3,/,/,6X,'STAGE',8X,'VOLUME',8X,'AREA',/)", L);
    const int iu = lk::LKTABUNIT(L);
    for (int r = 1; r <= lk::NTABROWS; ++r) {
      double v[3] = {0.0, 0.0, 0.0};
      // A fresh reader per row makes each row start on a new record, so the three values of a row
      // are not run together with those of the next.
      plat::ListReader rd(iu);
      rd.items(v, 3);
      if (rd.iostat() < 0) stop_input_value(iu, "END OF FILE WHILE READING ROW " + std::to_string(r) + " OF THE TABLE OF LAKE " + std::to_string(L));
      if (rd.iostat() > 0) stop_input_value(iu, "CANNOT READ ROW " + std::to_string(r) + " OF THE TABLE OF LAKE " + std::to_string(L) + ": " + rd.message());
      // Written as a negated comparison so that a NaN also fails, since it compares false with
      // everything. Equal neighbours are refused too: stages 10.0 and 10.0 stop the run at the
      // second row.
      if (r > 1 && !(v[0] > lk::LKTABSTG(r - 1, L)))
        stop_input_value(iu, "STAGES OF THE TABLE OF LAKE " + std::to_string(L) + " DO NOT INCREASE AT ROW " + std::to_string(r));
      if (r > 1 && !(v[1] > lk::LKTABVOL(r - 1, L)))
        stop_input_value(iu, "VOLUMES OF THE TABLE OF LAKE " + std::to_string(L) + " DO NOT INCREASE AT ROW " + std::to_string(r));
      if (!(v[2] > 0.0))
        stop_input_value(iu, "AREA OF THE TABLE OF LAKE " + std::to_string(L) + " IS NOT POSITIVE AT ROW " + std::to_string(r));
      // A row is stored only after it passes the checks, so the comparison for row r always meets
      // an accepted row r - 1.
      lk::LKTABSTG(r, L) = v[0];
      lk::LKTABVOL(r, L) = v[1];
      lk::LKTABAREA(r, L) = v[2];
      plat::wfmt(IOUT, "(3(1X,1P,E13.5))", v[0], v[1], v[2]);
    }
  }
}

// Item 1 of the first stress period: initial stages, steady-state limits and table units.
void read_initial_stages(int IN, bool steady1) {
  const int IOUT = gb::ILISTUNIT;
  UWRITEFMT(IOUT, "(/,/,1X,'LAKE PACKAGE ACTIVE:  CALCULATED LAKE STAGE FOR EACH TIME STEP WILL BE STORED IN HNEW ARRAY.')");
  if (steady1)
    UWRITEFMT(IOUT, "(/,/,/,1X,'INITIAL LAKE STAGE:  LAKE    STAGE    SS MIN    SS MAX',/)");
  else
    UWRITEFMT(IOUT, "(/,1X,'INITIAL LAKE STAGE:  LAKE    STAGE',/)");
  const bool tab = lk::LKTABFLAG > 0;
  for (int L = 1; L <= lk::NLAKES; ++L) {
    float v[3] = {0.0f, 0.0f, 0.0f};
    int unit = 0;
    // The stage limits are on this record only when the first period is steady; later steady
    // periods bring theirs through read_rates.
    const int nr = steady1 ? 3 : 1;
    const std::string what = "THE INITIAL STAGE OF LAKE " + std::to_string(L);
    if (gb::IFREEFMT != 0) {
      plat::ListReader rd(IN);
      rd.items(v, nr);
      // The table unit follows the last real number, so its position depends on nr: second on the
      // record in a transient first period, fourth in a steady one.
      if (tab) rd >> unit;
      if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING " + what);
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ " + what + ": " + rd.message());
    } else {
      std::string line;
      URDLINE(IN, line, KLINE, what);
      // The four formats cover steady or transient with or without a table. They must keep the
      // same field count as nr plus the optional unit, because the reads below follow them
      // blindly.
      const char* f = steady1 ? (tab ? "(3F10.4,I5)" : "(3F10.4)") : (tab ? "(F10.4,I5)" : "(F10.4)");
      plat::FmtReader rd(line, f, 0);
      rd.items(v, nr);
      if (tab) rd >> unit;
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ " + what + " IN ITS FIXED COLUMNS");
    }
    lk::STGINIT(L) = v[0];
    if (steady1) {
      lk::LKSSMIN(L) = v[1];
      lk::LKSSMAX(L) = v[2];
    }
    if (tab) {
      // A table is read from a formatted file the name file opened as data, never from the
      // listing or the lake file itself.
      if (unit == IN || unit == IOUT || !karstel_unit_table::is_data_unit(unit))
        stop_input_value(IN, "TABLE UNIT " + std::to_string(unit) + " OF LAKE " + std::to_string(L) +
                                 " IS NOT A DATA FILE OPENED BY THE NAME FILE");
      lk::LKTABUNIT(L) = unit;
    }
    if (steady1)
      plat::wfmt(IOUT, "(22X,I3,3F10.3)", L, v[0], v[1], v[2]);
    else
      plat::wfmt(IOUT, "(22X,I3,3F10.3)", L, v[0]);
  }
}

// Lake ID and lakebed leakance arrays of a new configuration.
void read_configuration(int IN) {
  const int IOUT = gb::ILISTUNIT;
  for (int k = 1; k <= gb::NLAY; ++k)
    UREAD2DINT(layer_view(lk::LKARR, k), "           LAKE ID ARRAY", gb::NROW, gb::NCOL, k, IN, IOUT);
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        const int id = lk::LKARR(j, i, k);
        // 0 marks a cell outside any lake. The range is enforced here because lake numbers serve
        // as subscripts of arrays dimensioned 1 to NLAKES; with 3 lakes, IDs of 4 or -1 stop the
        // run.
        if (id >= 0 && id <= lk::NLAKES) continue;
        plat::wfmt(IOUT, "(1X,/,1X,'LAKE ID ',I8,' AT COLUMN',I5,', ROW',I5,', LAYER',I4,' IS OUTSIDE 0 TO NLAKES =',I4)",
                   id, j, i, k, lk::NLAKES);
        stop_input_value(IN, "LAKE ID " + std::to_string(id) + " AT COLUMN " + std::to_string(j) + ", ROW " +
                                 std::to_string(i) + ", LAYER " + std::to_string(k) + " IS NOT A LAKE OF 1 TO NLAKES");
      }
  UWRITEFMT(IOUT, "(/)");
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int j = 1; j <= gb::NCOL; ++j)
      for (int i = 1; i <= gb::NROW; ++i)
        if (lk::LKARR(j, i, k) > 0 && gb::IBOUND(j, i, k) != 0)
          plat::wfmt(IOUT, "(7X,'*** WARNING: IBOUND = ',I2,' & LKARR = ',I2,' at CELL I=',I3,', J=',I3,', K=',I3,' ***')",
                     gb::IBOUND(j, i, k), lk::LKARR(j, i, k), j, i, k);
  UWRITEFMT(IOUT, "(/)");
  for (int k = 1; k <= gb::NLAY; ++k)
    UREAD2DREAL(layer_view(lk::LKBEDLEAK, k), "  LAKEBED LEAKANCE ARRAY", gb::NROW, gb::NCOL, k, IN, IOUT);
}

// Connected lake systems: a centre lake and its sublakes with the sill between each sublake and
// the centre.
void read_systems(int IN) {
  const int IOUT = gb::ILISTUNIT;
  // Reset for each new configuration, since NSYSLAKMX is built up as a maximum below and NLKSYS
  // must not keep the count of the previous configuration.
  lk::NSYSLAKMX = 0;
  lk::NLKSYS = 0;
  int nsysin = 0;
  read_record(IN, "(I5)", &nsysin, 1, "THE NUMBER OF CONNECTED LAKE SYSTEMS");
  plat::wfmt(IOUT, "(/,1X,'NUMBER OF CONNECTED LAKE SYSTEMS IN SIMULATION IS ',I3)", nsysin);
  if (nsysin > lk::NLAKES)
    stop_input_value(IN, "NUMBER OF CONNECTED LAKE SYSTEMS " + std::to_string(nsysin) + " EXCEEDS NLAKES = " +
                             std::to_string(lk::NLAKES));
  int nread = 0;
  for (int is = 1; is <= nsysin; ++is) {
    // One place more than NLAKES, because place 0 is set aside for the count and the lake numbers
    // start at place 1.
    std::vector<int> rec(static_cast<std::size_t>(lk::NLAKES) + 1, 0);
    int count = 0;
    if (gb::IFREEFMT != 0) {
      plat::ListReader rd(IN);
      rd >> count;
      // An unreadable count stops the run: ending the list there would drop the system unnoticed.
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE LAKE COUNT OF SYSTEM " + std::to_string(is) + ": " + rd.message());
      // End of file or a count below 1 ends the list early without an error. With 3 systems
      // announced and a count of 0 on the third, 2 systems are kept.
      if (rd.iostat() < 0 || count < 1) break;
      if (count > lk::NLAKES) {
        rd.end();
        stop_input_value(IN, "SYSTEM " + std::to_string(is) + " HAS " + std::to_string(count) +
                                 " LAKES, MORE THAN NLAKES = " + std::to_string(lk::NLAKES));
      }
      // The count and the lakes come through the same reader, so the lake numbers continue where
      // the count left off. The bound on count has to be tested first or this read would run past
      // rec.
      rd.items(rec.data() + 1, count);
      if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING THE LAKES OF SYSTEM " + std::to_string(is));
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE LAKES OF SYSTEM " + std::to_string(is) + ": " + rd.message());
    } else {
      std::string line;
      if (plat::read_line(IN, line) != 0) break;
      plat::FmtReader first(line, "(I5)", 0);
      first >> count;
      if (first.iostat() > 0) stop_input_value(IN, "CANNOT READ THE LAKE COUNT OF SYSTEM " + std::to_string(is));
      if (count < 1) break;
      if (count > lk::NLAKES)
        stop_input_value(IN, "SYSTEM " + std::to_string(is) + " HAS " + std::to_string(count) +
                                 " LAKES, MORE THAN NLAKES = " + std::to_string(lk::NLAKES));
      // The count had to be known before the rest could be read, so the record is read twice. The
      // second pass takes the count again into place 0 and the lakes after it; (16I5) moves on to
      // a further record after sixteen numbers.
      plat::backspace_unit(IN);
      plat::FmtReader rd(IN, "(16I5)");
      rd.items(rec.data(), count + 1);
      if (rd.iostat() != 0) stop_input_value(IN, "CANNOT READ THE LAKES OF SYSTEM " + std::to_string(is));
    }
    // The lake numbers are checked before anything is stored, so SYSLAKES receives only valid
    // subscripts.
    for (int n = 1; n <= count; ++n) {
      const int L = rec[static_cast<std::size_t>(n)];
      if (L < 1 || L > lk::NLAKES)
        stop_input_value(IN, "SYSTEM " + std::to_string(is) + " NAMES LAKE " + std::to_string(L) +
                                 ", WHICH IS NOT A LAKE OF 1 TO NLAKES");
    }
    lk::NSYSLAKMX = std::max(lk::NSYSLAKMX, count);
    lk::SYSNLAKES(is) = count;
    for (int n = 1; n <= count; ++n) lk::SYSLAKES(is, n) = rec[static_cast<std::size_t>(n)];
    // A system of one lake has no sills; the floor of 1 keeps the buffer non-empty while count - 1
    // = 0 values are requested.
    std::vector<float> sill(static_cast<std::size_t>(std::max(count - 1, 1)), 0.0f);
    const std::string what = "THE SILL ELEVATIONS OF SYSTEM " + std::to_string(is);
    if (gb::IFREEFMT != 0) {
      plat::ListReader rd(IN);
      rd.items(sill.data(), count - 1);
      if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING " + what);
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ " + what + ": " + rd.message());
    } else {
      plat::FmtReader rd(IN, "(100F10.2)");
      rd.items(sill.data(), count - 1);
      if (rd.iostat() != 0) stop_input_value(IN, "CANNOT READ " + what);
    }
    for (int n = 1; n < count; ++n) lk::SYSSILL(is, n) = sill[static_cast<std::size_t>(n - 1)];
    plat::wfmt(IOUT,
               "(/,10X,'SYSTEM',I3,/,/,2X,'NUMBER OF LAKES IN SYSTEM',I5,'  CENTER LAKE NUMBER',I5,/,/,1X,"
               "'SUBLAKE NUMBER',3X,'SILL ELEVATION',/)",
               is, count, lk::SYSLAKES(is, 1));
    for (int n = 2; n <= count; ++n) plat::wfmt(IOUT, "(8X,I2,8X,F10.2)", lk::SYSLAKES(is, n), lk::SYSSILL(is, n - 1));
    // Updated only once a system is complete, so that after an early end NLKSYS counts the stored
    // systems and not the number announced.
    nread = is;
  }
  lk::NLKSYS = nread;
  plat::wfmt(IOUT, "(/,1X,'READ DATA FOR',I5,' LAKE SYSTEMS',/)", lk::NLKSYS);
}

// Rates of the period: precipitation, evaporation, runoff, withdrawal and, in a steady-state
// period after the first, the stage limits.
void read_rates(int IN, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  // In the first period the limits have already been read with the initial stages, so only later
  // steady periods carry them here, as fields five and six.
  const bool ss_limits = gb::ISTEADY(KPER) != 0 && KPER > 1;
  if (ss_limits)
    UWRITEFMT(IOUT, "(/,1X,'LAKE',7X,'PRECIP',5X,'EVAP',5X,'RUNOFF',3X,'WITHDRAW',3X,'BOTTOM',5X,'AREA',5X,'SS MIN',3X,"
                    "'SS MAX',/,90('-'))");
  else
    UWRITEFMT(IOUT, "(/,1X,'LAKE',7X,'PRECIP',5X,'EVAP',5X,'RUNOFF',3X,'WITHDRAW',3X,'BOTTOM',5X,'AREA',5X,/,70('-'))");
  for (int L = 1; L <= lk::NLAKES; ++L) {
    double v[6] = {0, 0, 0, 0, 0, 0};
    // Four or six values are asked for by the same rule that picked the heading, so the columns
    // printed match the values read.
    read_record(IN, "(6F10.4)", v, ss_limits ? 6 : 4, "THE RATES OF LAKE " + std::to_string(L));
    lk::LKPRECIP(L) = v[0];
    lk::LKEVAP(L) = v[1];
    lk::LKRUNOFF(L) = static_cast<float>(v[2]);
    lk::LKWITHDR(L) = static_cast<float>(v[3]);
    if (ss_limits) {
      lk::LKSSMIN(L) = static_cast<float>(v[4]);
      lk::LKSSMAX(L) = static_cast<float>(v[5]);
      // LKBOTTOM and LKAREA are not read here but only echoed, which is why the caller handles a
      // new lake configuration before the rates.
      plat::wfmt(IOUT, "(1X,I3,4X,1P,3E10.3,1X,5E10.3)", L, static_cast<float>(v[0]), static_cast<float>(v[1]),
                 lk::LKRUNOFF(L), lk::LKWITHDR(L), lk::LKBOTTOM(L), lk::LKAREA(L), lk::LKSSMIN(L), lk::LKSSMAX(L));
    } else {
      plat::wfmt(IOUT, "(1X,I3,4X,1P,3E10.3,1X,5E10.3)", L, static_cast<float>(v[0]), static_cast<float>(v[1]),
                 lk::LKRUNOFF(L), lk::LKWITHDR(L), lk::LKBOTTOM(L), lk::LKAREA(L));
    }
  }
  UWRITEFMT(IOUT, "(/)");
}

}  // namespace

// With a single grid there are no arrays to swap, so saving only records the grid number.
void GWF2LAK7SAVEGRID(int IGRID) {
  check_grid(IGRID);
  lk::SAVED_GRID = IGRID;
}

// Loading has nothing to restore and serves only as the grid number check.
void GWF2LAK7LOADGRID(int IGRID) { check_grid(IGRID); }

// Reads the fixed part of the lake file and allocates storage. With IN at 0 or below, the stage
// and volume arrays still get one element each, so code that refers to them finds valid storage
// without the package.
void GWF2LAK7AR(int IN, int ISFR, int, int, int, int IGRID) {
  check_grid(IGRID);
  const int IOUT = gb::ILISTUNIT;
  lk::NLAKES = 0;
  lk::NLAKDIM = 1;
  lk::THETA = 0.0f;
  if (IN > 0) {
    // NSSITR must start at 0: a record holding only THETA does not set it, and the zero is what
    // selects the defaults further down.
    lk::NLKIFACE = lk::NSSITR = lk::LKTABFLAG = 0;
    lk::SSCNCR = lk::LKSURFDEP = 0.0f;
    plat::wfmt(IOUT, "(/,1X,'LAK7 -- LAKE PACKAGE, VERSION 7, 2/06/2012',' INPUT READ FROM UNIT',I3)", IN);
    std::string line;
    UREADCOMMENTS(IN, IOUT, line);
    int np = 0, mxl = 0;
    UPARLSTHDR(IN, IOUT, line, np, mxl);
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    if (UWORD(line, istart, istop) == "TABLEINPUT") {
      lk::LKTABFLAG = 1;
      UWRITEFMT(IOUT, "(1X,' Stage, volume and area relationship specified ','based on an external tabular input file')");
    } else {
      // The line just examined was not the TABLEINPUT keyword and so belongs to the next item;
      // backing up lets read_record read it again.
      plat::backspace_unit(IN);
      UWRITEFMT(IOUT, "(1X,' Model grid will be used to develop ')");
      UWRITEFMT(IOUT, "(1X,' volume and area relationship. ')");
    }
    int item1[2] = {0, 0};
    read_record(IN, "(2I10)", item1, 2, "NLAKES AND THE CELL-BY-CELL UNIT");
    lk::NLAKES = item1[0];
    lk::LKCBUNIT = item1[1];
    float theta = 0.0f;
    if (gb::ITRANSIENT == 1) {
      read_record(IN, "(F10.2)", &theta, 1, "THETA");
    } else {
      float v[3] = {0.0f, 0.0f, 0.0f};
      if (gb::IFREEFMT != 0) {
        plat::ListReader rd(IN);
        rd >> v[0];
        // The iteration limit goes through a local, so lk::NSSITR changes only after both status
        // tests have passed.
        int nssitr = 0;
        rd >> nssitr >> v[2];
        if (rd.iostat() < 0) stop_input_value(IN, "END OF FILE WHILE READING THETA, NSSITR AND SSCNCR");
        if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THETA, NSSITR AND SSCNCR: " + rd.message());
        lk::NSSITR = nssitr;
      } else {
        std::string rec;
        URDLINE(IN, rec, KLINE, "THETA, NSSITR AND SSCNCR");
        plat::FmtReader rd(rec, "(F10.2,I10,F10.2)", 0);
        rd >> v[0] >> lk::NSSITR >> v[2];
        if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THETA, NSSITR AND SSCNCR IN THEIR FIXED COLUMNS");
      }
      theta = v[0];
      lk::SSCNCR = v[2];
    }
    // The sign of THETA is a switch. At 0 or above, a zero NSSITR brings in both defaults,
    // replacing any SSCNCR on the record; below 0 the record is read again with its extra fields,
    // and a positive SSCNCR is kept even when NSSITR is 0.
    if (theta >= 0.0f) {
      if (lk::NSSITR == 0) {
        lk::NSSITR = 100;
        lk::SSCNCR = 1.0e-5f;
      }
    } else {
      plat::backspace_unit(IN);
      read_negative_theta_record(IN);
      // An iteration limit of 0 would freeze every lake at its starting stage: the default
      // applies as it does for a positive THETA.
      if (lk::NSSITR == 0) {
        lk::NSSITR = 100;
        if (!(lk::SSCNCR > 0.0f)) lk::SSCNCR = 1.0e-5f;
      }
      if (lk::LKSURFDEP < 0.0f)
        stop_input_value(IN, "LAKEBED DEPTH " + plat::sfmt("(1PG12.5)", lk::LKSURFDEP) + " IS NEGATIVE");
    }
    if (lk::NSSITR < 0)
      stop_input_value(IN, "NSSITR " + std::to_string(lk::NSSITR) + " IS NEGATIVE; THE STAGE SOLUTION NEEDS AT LEAST ONE ITERATION");
    // The sign has done its work, so only the size counts from here: -0.7 becomes 0.7, 1.4 becomes
    // 1, and 0.3 becomes 0. The stored value is therefore 0 or between 0.5 and 1.
    theta = std::fabs(theta);
    if (theta > 1.0f)
      theta = 1.0f;
    else if (theta < 0.5f)
      theta = 0.0f;
    lk::THETA = theta;
  }
  // NLAKDIM stays at 1 for a lake count of 0 or below, so the arrays that follow never get an
  // empty range.
  if (lk::NLAKES > 0) lk::NLAKDIM = lk::NLAKES;
  for (auto* a : {&lk::STGCUR, &lk::STGSTART, &lk::STGITER, &lk::VOLSTART}) a->allocate(1, lk::NLAKDIM, 0.0);
  lk::LKVOL.allocate(1, lk::NLAKDIM, 0.0f);
  GWF2LAK7SAVEGRID(IGRID);
  if (IN <= 0) return;
  lk::STGINIT.allocate(1, lk::NLAKDIM, 0.0f);
  // The product is formed in 64 bits because the cell count can pass the int range before it is
  // halved: 2000 x 2000 x 1000 cells are 4,000,000,000, while the half, 2,000,000,000, fits an
  // int.
  const long long half = static_cast<long long>(gb::NCOL) * gb::NROW * gb::NLAY / 2;
  lk::MXLKND = static_cast<int>(half);
  if (lk::NLAKES <= 0) {
    UWRITEFMT(IOUT, "(1X,' NUMBER OF LAKES=0, ',' SO LAKE PACKAGE IS BEING TURNED OFF')");
    lk::NLAKES = 0;
    // Clearing the unit slot is what turns the package off for the rest of the run. The return
    // comes before the lake arrays are allocated.
    karstel_unit_table::IUNIT(karstel_unit_table::slot_number(karstel_unit_table::Slot::LAK)) = 0;
    return;
  }
  check_count_fits_file(IN, lk::NLAKES, 1, "NUMBER OF LAKES");
  plat::wfmt(IOUT,
             "(1X,'SPACE ALLOCATION FOR',I7,' GRID CELL FACES ADJACENT TOLAKES',/,1X,'MAXIMUM NUMBER OF LAKES IS',I3,"
             "' FOR THIS SIMULATION')",
             lk::MXLKND, lk::NLAKES);
  if (lk::LKCBUNIT > 0) {
    // Seepage records go to a binary budget file of the name file, never to the listing or an input.
    if (!plat::unit_is_binary_output(lk::LKCBUNIT))
      stop_input_value(IN, "CELL-BY-CELL UNIT " + std::to_string(lk::LKCBUNIT) +
                               " OF THE LAKE PACKAGE IS NOT A BINARY FILE OPENED BY THE NAME FILE");
    plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT',I5)", lk::LKCBUNIT);
  } else {
    UWRITEFMT(IOUT, "(1X,'CELL-BY-CELL SEEPAGES WILL NOT BE PRINTED OR SAVED')");
  }
  if (gb::ITRANSIENT == 1) {
    plat::wfmt(IOUT,
               "(/,1X,'THETA = ',F6.3,/,1X,'THETA IS THE TIME WEIGHTING ','FACTOR FOR COMPUTING LAKE STAGE DURING "
               "TRANSIENT KARSTEL ','TIME STEPS AND ITS DEFINITION HAS BEEN MODIFIED.',/,1X,'A THETA ','OF LESS THEN "
               "0.5 IS AUTOMATICALLY SET TO 0 AND LAKE STAGE IS ','EQUAL TO THE STAGE AT THE END OF THE PREVIOUS TIME "
               "STEP. ',/,1X,'TRANSIENT SIMULATIONS OF LAKE STAGE WITH THE CURRENT TIME STEP ','REQUIRES A THETA "
               "BETWEEN 0.5 AND 1.0. ',/,1X,'VALUES GREATER ','THAN 1.0 ARE AUTOMATICALLY RESET TO  1.0 AND VALUES "
               "LESS ','THAN 0.5 ARE RESET TO 0.0.',/,1X,'A THETA OF 0.5 REPRESENTS THE ','AVERAGE LAKE STAGE DURING A "
               "TIME STEP.',/,1X,'A THETA OF 1.0 ','REPRESENTS THE LAKE STAGE AT THE END OF THE TIME STEP.',/,/)",
               lk::THETA);
    plat::wfmt(IOUT,
               "(/,/,1X,'LAKE PACKAGE HAS BEEN MODIFIED TO ITERATIVELY ','SOLVE FOR LAKE STAGE DURING TRANSIENT "
               "STRESS PERIODS:',/,1X,'MAXIMUM NUMBER OF ITERATIONS (NSSITR) = ',I5,/,1X,'CLOSURE CRITERIA FOR LAKE "
               "STAGE (SSCNCR) = ',1P,E12.6,/,1X,'DEFAULT VALUES FOR TRANSIENT ONLY SIMULATIONS ARE: ','NSSITR = 100 "
               "AND SSCNCR = 0.0001',/,1X,'VALUES OTHER THAN ','DEFAULT CAN BE READ BY SPECIFYING A THETA LESS THAN "
               "ZERO ','THEN ADDING NSSITR AND SSCNCR PER ORIGINAL INSTRUCTIONS.',/,1X,'NEGATIVE THETA MUST BE LESS "
               "THAN ZERO BUT NOT MORE THAN ','ONE. THETA IS CONVERTED TO A POSITIVE VALUE.',/,1X,'MINIMUM AND "
               "MAXIMUM LAKE STAGES FOR TRANSIENT ','SIMULATIONS ARE SET TO BOTTOM AND TOP ELEVATIONS USED TO ',"
               "'COMPUTE LAKE VOLUME, RESPECTIVELY.',/,/)",
               lk::NSSITR, lk::SSCNCR);
  } else {
    plat::wfmt(IOUT,
               "(/,/,1X,'NEWTON ITERATION METHOD FOR COMPUTING LAKE STAGE ','DURING STEADY-STATE STRESS PERIODS HAS "
               "BEEN MODIFIED:',/,1X,'SPECIFIED THETA OF ',F6.3,' WILL BE AUTOMATICALLY CHANGED TO ','1.0 FOR ALL "
               "STEADY STATE STRESS PERIODS.',/,1X,'MAXIMUM NUMBER OF STEADY-STATE ITERATIONS (NSSITR) = ',I5,/,1X,"
               "'CLOSURE CRITERIA FOR STEADY-STATE LAKE STAGE (SSCNCR) = ',1P,E12.6,/,/)",
               lk::THETA, lk::NSSITR, lk::SSCNCR);
  }
  allocate_for_file(IN, "THE LAKE ARRAYS", [&] { allocate_lake_arrays(ISFR); });
  GWF2LAK7SAVEGRID(IGRID);
}

// Reads one stress period in the strict order of the file: initial stages and tables in period 1,
// then the flags, the configuration, the connected systems and the rates. Conductances and stream
// connections come last because they build on what was read.
void GWF2LAK7RP(int IN, int IBCF, int, int ILPF, int IHUF, int ISFR, int, int IUPW, int KPER, int, int, int IGRID) {
  GWF2LAK7LOADGRID(IGRID);
  if (lk::MXLKND < 1) return;
  const int IOUT = gb::ILISTUNIT;
  const bool steady1 = gb::ISTEADY(1) != 0;
  if (KPER == 1) read_initial_stages(IN, steady1);
  UWRITEFMT(IOUT, "(/)");
  UWRITEFMT(IOUT,
            "(/,/,1X,'If any subsequent steady-state stress periods, min. and max. stages for each lake will be read "
            "in Record 9a.',/,/)");
  if (KPER == 1 && lk::LKTABFLAG > 0) read_table_files();
  int flags[3] = {0, 0, 0};
  read_record(IN, "(3I10)", flags, 3, "THE CONFIGURATION, RATE AND PRINT FLAGS");
  const int cfg = flags[0], rate = flags[1];
  lk::LKPRTFLG = flags[2];
  bool rates = false;
  // A negative flag keeps the stored configuration, zero runs the period without lake interfaces,
  // and a positive flag reads a new one. Rate records are expected in the first and last cases
  // only.
  if (cfg < 0) {
    if (KPER == 1)
      stop_input_value(IN, "A NEGATIVE CONFIGURATION FLAG IN THE FIRST STRESS PERIOD WOULD REUSE A LAKE "
                           "CONFIGURATION THAT HAS NOT BEEN READ");
    UWRITEFMT(IOUT, "(/)");
    UWRITEFMT(IOUT, "(' ','REUSING LAKE CONFIGURATION DATA FROM LAST STRESS PERIOD',/)");
    rates = true;
  } else if (cfg == 0) {
    // With no interfaces the loop of GWF2LAK7SWITCH does nothing. The rate flag is ignored, so no
    // rate records may follow in the file for such a period.
    lk::NLKIFACE = 0;
  } else {
    lk::NLKIFACE = 0;
    lk::LKAREA.fill(0.0f);
    read_configuration(IN);
    // Needs the lake IDs and leakances just read, and must precede read_rates, which prints the
    // lake bottoms and areas.
    SGWF2LAK7INTERFACES(KPER);
    // Without streams the segment limits are 0, so the outlet loop of GWF2LAK7AD is skipped.
    if (ISFR <= 0) lk::MXLKOUTSEG = lk::MXLKINSEG = 0;
    read_systems(IN);
    rates = true;
  }
  if (rates) {
    if (rate < 0) {
      UWRITEFMT(IOUT, "('0','REUSING RECH,ET,WITHDRAWAL RATES FROM LAST STRESS PERIOD',/)");
    } else {
      read_rates(IN, KPER);
      // Running totals start from zero and the initial volume is taken from the initial stage.
      // GWF2LAK7AD sets LKVOLINIT again from the same stage at the first step.
      if (KPER == 1) {
        for (int L = 1; L <= lk::NLAKES; ++L) {
          lk::LKVOL(L) = static_cast<float>(SGWF2LAK7VOL(static_cast<double>(lk::STGINIT(L)), L));
          lk::LKVOLINIT(L) = lk::LKVOL(L);
        }
        for (auto* a : {&lk::LKCUMRNF, &lk::LKCUMPRCP, &lk::LKCUMEVAP, &lk::LKCUMGWIN, &lk::LKCUMGWOUT, &lk::LKCUMSWIN,
                        &lk::LKCUMSWOUT, &lk::LKCUMWDR, &lk::LKCUMFLX})
          a->fill(0.0f);
      }
    }
  }
  SGWF2LAK7COND(IBCF, ILPF, IHUF, IUPW);
  if (ISFR > 0) GWF2LAK7SFR7RPS(ISFR);
}

// Runs at the start of each time step and fixes the stage and volume the step begins with. The
// first step of the run starts from STGINIT; every other step carries on from STGCUR, the stage
// left by the step before.
void GWF2LAK7AD(int KPER, int KSTP, int, int IGRID) {
  GWF2LAK7LOADGRID(IGRID);
  const int IOUT = gb::ILISTUNIT;
  for (int L = 1; L <= lk::NLAKES; ++L) {
    if (KPER == 1 && KSTP == 1) {
      lk::STGSTART(L) = lk::STGINIT(L);
      lk::VOLSTART(L) = SGWF2LAK7VOL(lk::STGSTART(L), L);
      // The volume is worked out in double precision and kept so in VOLSTART; LKVOLOLD holds the
      // same number rounded to float.
      lk::LKVOLOLD(L) = static_cast<float>(lk::VOLSTART(L));
      lk::LKVOLINIT(L) = lk::LKVOLOLD(L);
      lk::STGCUR(L) = lk::STGINIT(L);
    } else {
      lk::STGSTART(L) = lk::STGCUR(L);
      lk::VOLSTART(L) = SGWF2LAK7VOL(lk::STGCUR(L), L);
      lk::LKVOLOLD(L) = static_cast<float>(lk::VOLSTART(L));
    }
    // The stage iteration needs every outlet at or above the lake's lowest point.
    for (int n = 1; n <= lk::MXLKOUTSEG; ++n) {
      const int s = lk::LKOUTSEG(L, n);
      if (s <= 0) continue;
      const double outlet = sfr_stream_network::LAKETABSTAGE(1, s);
      // Equality passes: with a lake bottom of 98.50, an outlet at 98.50 is accepted and one at
      // 98.25 stops the run. Entries of LKOUTSEG at 0 or below are unused places and are skipped
      // above.
      if (!(outlet < static_cast<double>(lk::LKBOTTOM(L)))) continue;
      plat::wfmt(IOUT,
                 "(' BOTTOM ELEVATION OF LAKE ',I5,' IS ',F10.2,' AND IS ABOVE OUTLET ELEVATION OF ',F10.2,' FOR "
                 "STREAM SEGMENT ',I5,/,1X,' THIS WILL CAUSE PROBLEMS IN COMPUTING LAKE',' STAGE USING THE NEWTON "
                 "METHOD. ',/,1X,' ELEVATION OF STREAM OUTLET MUST BE GREATER',' THAN OR EQUAL TO THE LOWEST "
                 "ELEVATION OF THE',' LAKE.',/,1X,'*****PROGRAM STOPPING',/)",
                 L, lk::LKBOTTOM(L), outlet, s);
      USTOPMSG(" ");
    }
  }
}

// Works on the cell above each interface that lies beneath a lake. IFLAG 1 sets that cell back to
// inactive; any other value marks it -7 where the lake stands above the interface. It reads
// STGSTART, so GWF2LAK7AD must have run for the step.
void GWF2LAK7SWITCH(int IFLAG, int IGRID) {
  GWF2LAK7LOADGRID(IGRID);
  for (int n = 1; n <= lk::NLKIFACE; ++n) {
    // Integer division pairs the type codes: 1 and 2 give 1, 3 and 4 give 2, 5 and 6 give 3, which
    // is folded into 0 with code 0. Only group 0 goes on; codes 1 to 4 are skipped.
    int g = (lk::LKIFLIST(5, n) + 1) / 2;
    if (g == 3) g = 0;
    if (g != 0) continue;
    const int K = lk::LKIFLIST(1, n), I = lk::LKIFLIST(2, n), J = lk::LKIFLIST(3, n), L = lk::LKIFLIST(4, n);
    // Held at 1 so that an interface in the top layer does not index layer 0.
    const int kl = K > 1 ? K - 1 : 1;
    if (IFLAG == 1) {
      gb::IBOUND(J, I, kl) = 0;
      continue;
    }
    gb::IBOUND(J, I, kl) = -7;
    // The bottom elevation one index before that of layer K is the top of layer K. The cell keeps
    // -7 only if the starting stage is strictly higher: with a top of 50.0, a stage of 50.0 puts
    // it back to 0 and 50.1 leaves it marked.
    const double top = gb::BOTELEV(J, I, gb::LBOTIDX(K) - 1);
    if (!(lk::STGSTART(L) > top)) gb::IBOUND(J, I, kl) = 0;
  }
}

// The grid number is checked first, so a wrong one stops the run before any lake state is reset.
void GWF2LAK7DEALLOC(int, int IGRID) {
  check_grid(IGRID);
  reset_lak_lake_state();
}

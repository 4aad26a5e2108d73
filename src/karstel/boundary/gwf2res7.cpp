// Reservoir package. A column of reservoir n is flooded while n's stage S stands above the
// column's land surface; its connected cell then receives C (S - h) through the bed of
// conductance C, or C (S - B) once the head h has fallen to the bed bottom B or below.
#include "karstel/boundary/gwf2res7.h"

#include <string>
#include <vector>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace rb = res_reservoir_block;

namespace {

// One 16-character text labels both the saved cell-by-cell record and the entry in the budget
// table.
const plat::Chr<16> TERM(" RESERV. LEAKAGE");
// True when the linkage, not a reservoir file, supplies the reservoirs. The daily phases then skip
// the grid check, and GWF2RES7AD leaves the stages as res_link_stage set them.
bool linked() { return qlnk_module::qlnk_control.resv_switch == 1; }

// Reservoir of column (j, i), 0 for none.
inline int reservoir_of(int j, int i) {
  // A number outside 1 to RESCOUNT counts as no reservoir, so the result can index RESSTAGE once 0
  // has been ruled out. With RESCOUNT 3, a RESLOC of 5 gives 0.
  const int n = rb::RESLOC(j, i);
  return n >= 1 && n <= rb::RESCOUNT ? n : 0;
}

// The connected layer of column (j, i), 0 when the column has no active connected cell.
inline int connected_layer(int j, int i) {
  // Option 3 searches downward past inactive cells, but a fixed-head cell ends the search with no
  // connection. IBOUND of 0, 0, 1 from the top gives layer 3, whereas 0, -1, 1 gives 0.
  if (rb::RESCONNOPT == 3) {
    for (int k = 1; k <= gb::NLAY; ++k) {
      const int ib = gb::IBOUND(j, i, k);
      if (ib < 0) return 0;
      if (ib > 0) return k;
    }
    return 0;
  }
  // GWF2RES7AR checks RESLAYER just for columns that belong to a reservoir, so callers must rule
  // out reservoir_of = 0 before asking for the layer.
  const int k = rb::RESCONNOPT == 2 ? rb::RESLAYER(j, i) : 1;
  return gb::IBOUND(j, i, k) > 0 ? k : 0;
}

// Area and volume of every reservoir at its stage: the columns whose land surface lies below it.
void areas_and_volumes(std::vector<double>& area, std::vector<double>& volume) {
  // Element 0 stays unused, so that a reservoir number serves as its own index.
  area.assign(static_cast<std::size_t>(rb::RESCOUNT) + 1, 0.0);
  volume.assign(area.size(), 0.0);
  // The sums run in single precision and are widened at the end.
  std::vector<float> a(area.size(), 0.0f), v(area.size(), 0.0f);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int n = reservoir_of(j, i);
      if (n == 0) continue;
      const float stage = rb::RESSTAGE(n), land = rb::RESLANDSURF(j, i);
      // A column whose land surface equals the stage is dry. The leakage loops use the same strict
      // test, so the printed area covers the columns that can leak.
      if (!(land < stage)) continue;
      const float cell = gb::DELC(i) * gb::DELR(j);
      a[static_cast<std::size_t>(n)] += cell;
      // A cell of 100 by 100 with land at 10 and a stage of 12 adds 10000 to the area and 20000 to
      // the volume.
      v[static_cast<std::size_t>(n)] += (stage - land) * cell;
    }
  for (std::size_t n = 0; n < a.size(); ++n) {
    area[n] = a[n];
    volume[n] = v[n];
  }
}

// Prints, for each reservoir, its volume and area at stages rising from its lowest land surface to
// its highest in RESTABPTS equal steps. With land between 10 and 14 and 4 points, the rows after
// the first stand at 11, 12, 13 and 14.
void stage_volume_tables(int IOUT) {
  for (int n = 1; n <= rb::RESCOUNT; ++n) {
    // The starting values lie far beyond expected elevations, so the first column found replaces
    // both.
    float lo = 9.99e10f, hi = -9.99e10f;
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (reservoir_of(j, i) == n) {
          if (rb::RESLANDSURF(j, i) < lo) lo = rb::RESLANDSURF(j, i);
          if (rb::RESLANDSURF(j, i) > hi) hi = rb::RESLANDSURF(j, i);
        }
    plat::wfmt(IOUT, "(1X,'STAGE-VOLUME TABLE FOR RESERVOIR',I2)", n);
    plat::wfmt(IOUT, "(6X,'STAGE       VOLUME         AREA')");
    plat::wfmt(IOUT, "(3X,36('-'))");
    // At the lowest land surface no column is below the stage, so this row is written as zeros
    // without a sum.
    plat::wfmt(IOUT, "(1X,G10.5,11X,'0.0',11X,'0.0')", lo);
    // Without table points the output for this reservoir ends at the row above, and the division
    // by RESTABPTS is not reached.
    if (rb::RESTABPTS < 1) continue;
    const float step = (hi - lo) / static_cast<float>(rb::RESTABPTS);
    float stage = lo;
    for (int p = 1; p <= rb::RESTABPTS; ++p) {
      // The stage grows by repeated addition, so the last row can differ from the highest land
      // surface by rounding.
      stage += step;
      float area = 0.0f, volume = 0.0f;
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          // The grid is searched again for every point, so the cost grows with points times
          // reservoirs times cells.
          if (reservoir_of(j, i) != n || !(rb::RESLANDSURF(j, i) < stage)) continue;
          const float cell = gb::DELC(i) * gb::DELR(j);
          area += cell;
          volume += (stage - rb::RESLANDSURF(j, i)) * cell;
        }
      plat::wfmt(IOUT, "(1X,G10.5,2G14.5)", stage, volume, area);
    }
    plat::wfmt(IOUT, "(2X)");
  }
}

// The bed conductance and bottom from the bed's conductivity and thickness, at one column.
void bed_of_column(int j, int i, float k, float thick) {
  // The thickness divides the conductance below. Writing the test as a negation makes an undefined
  // value stop the run as well as 0 or a negative one.
  if (!(thick > 0.0f)) {
    plat::wfmt(gb::ILISTUNIT,
               "(1X,/1X,'RESERVOIR BED THICKNESS ',1PG12.5,' AT COLUMN',I5,', ROW',I5,' IS NOT ABOVE 0',"
               "' -- STOP EXECUTION (GWF2RES7AR)')",
               thick, j, i);
    USTOPMSG(" ");
  }
  // Area times conductivity over thickness: a cell of 100 by 50 with conductivity 0.01 and
  // thickness 2 gives 25.
  rb::RESBEDCOND(j, i) = gb::DELC(i) * k * gb::DELR(j) / thick;
  // The land surface of the column must be set before this call, since the bottom is measured down
  // from it.
  rb::RESBEDBOT(j, i) = rb::RESLANDSURF(j, i) - thick;
}

}  // namespace

void SGWF2RES7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "RES"); }
void SGWF2RES7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "RES"); }

// Reads the package's fixed input and sizes its arrays. The order of the reads is the order of the
// file: header, locations, layer index for option 2, land surface, bed conductivity, bed
// thickness. Moving one of them would misread those that follow.
void GWF2RES7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "RES");
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT, "(1X,/,'RES7 -- RESERVOIR PACKAGE, VERSION 7, 2/28/2006',' INPUT READ FROM UNIT',I3)", IN);
  int v[5] = {0, 0, 0, 0, 0};
  boundary_frame::read_count_record(IN, 0, 5, v, "THE RESERVOIR HEADER RECORD");
  rb::RESCOUNT = v[0];
  rb::RESCBUNIT = v[1];
  rb::RESCONNOPT = v[2];
  rb::RESPRTFLAG = v[3];
  rb::RESTABPTS = v[4];
  // The count sizes the stage arrays and bounds the loops over reservoirs, so it is settled before
  // anything is allocated.
  if (rb::RESCOUNT < 1) {
    plat::wfmt(IOUT, "(1X,'ABORTING, NUMBER OF RESERVOIRS LESS THAN 1...')");
    USTOPMSG(" ");
  }
  plat::wfmt(IOUT, "(1X,'TOTAL NUMBER OF RESERVOIRS: ',I3)", rb::RESCOUNT);
  if (rb::RESCBUNIT > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT',I3)", rb::RESCBUNIT);
  if (rb::RESCONNOPT < 1 || rb::RESCONNOPT > 3) {
    plat::wfmt(IOUT, "(1X,'ILLEGAL OPTION CODE. SIMULATION ABORTING')");
    USTOPMSG(" ");
  }
  if (rb::RESCONNOPT == 1) plat::wfmt(IOUT, "(1X,'OPTION 1 -- RESERVOIR CONNECTED TO TOP LAYER')");
  if (rb::RESCONNOPT == 2)
    plat::wfmt(IOUT, "(1X,'OPTION 2 -- RESERVOIR CONNECTED TO ONE SPECIFIED',' NODE IN EACH VERTICAL COLUMN')");
  if (rb::RESCONNOPT == 3)
    plat::wfmt(IOUT, "(1X,'OPTION 3 -- RESERVOIR CONNECTED TO HIGHEST',' ACTIVE NODE IN EACH VERTICAL COLUMN')");
  if (rb::RESPRTFLAG > 0)
    plat::wfmt(IOUT, "(1X,'RESERVOIR HEADS, AREAS, AND VOLUMES ','WILL BE PRINTED EACH TIME STEP')");
  if (rb::RESTABPTS < 1)
    plat::wfmt(IOUT, "(1X,' Table of reservoir areas and volumes ','will not be calculated.')");
  else
    plat::wfmt(IOUT, "(I5,' points will be used in constructing table of ','reservoir areas and volumes.')", rb::RESTABPTS);
  // Every stress period holds one record per reservoir.
  check_count_fits_file(IN, rb::RESCOUNT, 1, "NUMBER OF RESERVOIRS");
  // The allocation follows the header because it depends on RESCOUNT. RESPERSTAGE holds two stages
  // per reservoir, the start and the end of the stress period.
  allocate_for_file(IN, "THE RESERVOIR ARRAYS", [] {
    rb::RESLOC.allocate(1, gb::NCOL, 1, gb::NROW, 0);
    rb::RESLAYER.allocate(1, gb::NCOL, 1, gb::NROW, 0);
    rb::RESLANDSURF.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
    rb::RESBEDCOND.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
    rb::RESBEDBOT.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
    rb::RESSTAGE.allocate(1, rb::RESCOUNT, 0.0f);
    rb::RESPERSTAGE.allocate(1, 2, 1, rb::RESCOUNT, 0.0f);
  });
  UREAD2DINT(boundary_frame::plane(rb::RESLOC), "      RESERVOIR LOCATION", gb::NROW, gb::NCOL, 1, IN, IOUT);
  // Columns whose top cell is not active leave their reservoir for the run.
  std::vector<int> count(static_cast<std::size_t>(rb::RESCOUNT) + 1, 0);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // The test looks at layer 1 under all three connection options. It is made once, here, while
      // connected_layer consults IBOUND again on each formulation and budget.
      if (gb::IBOUND(j, i, 1) <= 0) rb::RESLOC(j, i) = 0;
      const int n = reservoir_of(j, i);
      if (n > 0) ++count[static_cast<std::size_t>(n)];
    }
  for (int n = 1; n <= rb::RESCOUNT; ++n) {
    // A reservoir left without columns, whether by the location array or by the test above, stops
    // the run.
    if (count[static_cast<std::size_t>(n)] == 0) {
      plat::wfmt(IOUT, "(1X,'NO ACTIVE CELLS FOUND FOR RESERVOIR ',I2,'.','  ABORTING...')", n);
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(1X,'NUMBER OF CELLS IN RESERVOIR ',I2,':',I6)", n, count[static_cast<std::size_t>(n)]);
  }
  if (rb::RESCONNOPT == 2) {
    // The layer index is present in the file for option 2 alone. Reading it under another option
    // would consume the land surface array.
    UREAD2DINT(boundary_frame::plane(rb::RESLAYER), "   RESERVOIR LAYER INDEX", gb::NROW, gb::NCOL, 0, IN, IOUT);
    // The connected layer of every reservoir column must be a layer of the grid.
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        const int k = rb::RESLAYER(j, i);
        // Columns without a reservoir may hold any layer number, since their entry is not used.
        if (reservoir_of(j, i) == 0 || (k >= 1 && k <= gb::NLAY)) continue;
        plat::wfmt(IOUT, "(1X,/1X,'INVALID LAYER NUMBER IN THE RESERVOIR LAYER INDEX FOR COLUMN',I4,'  ROW',I4,'  :',I4)",
                   j, i, k);
        USTOPMSG(" ");
      }
  }
  UREAD2DREAL(boundary_frame::plane(rb::RESLANDSURF), "RESERVOIR LAND SURF ELEV", gb::NROW, gb::NCOL, 1, IN, IOUT);
  // RESBEDCOND holds the conductivity and RESBEDBOT the thickness just as read, until the loop
  // below turns them into conductance and bottom elevation.
  UREAD2DREAL(boundary_frame::plane(rb::RESBEDCOND), "  RES. BED VERT HYD COND", gb::NROW, gb::NCOL, 1, IN, IOUT);
  UREAD2DREAL(boundary_frame::plane(rb::RESBEDBOT), " RESERVOIR BED THICKNESS", gb::NROW, gb::NCOL, 1, IN, IOUT);
  // The two inputs are passed by value, so bed_of_column can overwrite the elements they came
  // from. The conversion must run once per column: a second pass would take a conductance for a
  // conductivity. Columns without a reservoir keep the values read.
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j)
      if (reservoir_of(j, i) > 0) bed_of_column(j, i, rb::RESBEDCOND(j, i), rb::RESBEDBOT(j, i));
  stage_volume_tables(IOUT);
  SGWF2RES7SAVEPTRS(IGRID);
}

// Reads the start and end stages of every reservoir for a new stress period. GWF2RES7AD
// interpolates between them, so this must come before the period's first step.
void GWF2RES7RP(int IN, int IGRID) {
  SGWF2RES7SETPTRS(IGRID);
  for (int n = 1; n <= rb::RESCOUNT; ++n) {
    std::string line;
    URDLINE(IN, line, KLINE, "THE STAGES OF A RESERVOIR");
    float start = 0.0f, end = 0.0f;
    // The two stages occupy fixed fields of 10 columns, the start stage first.
    plat::FmtReader rd(line, "(2F10.0)", 0);
    rd >> start >> end;
    if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE START AND END STAGES IN FIELDS OF 10");
    rb::RESPERSTAGE(1, n) = start;
    rb::RESPERSTAGE(2, n) = end;
  }
}

// Sets the stages of the time step, and must run before the step's formulation and budget, which
// read RESSTAGE.
void GWF2RES7AD(int KSTP, int KPER, int IGRID) {
  // This return has to come before the interpolation, because res_link_reservoirs does not
  // allocate RESPERSTAGE.
  if (linked()) {
    rb::RESPRTFLAG = 0;
    return;  // the stages are the linkage's of the day
  }
  SGWF2RES7SETPTRS(IGRID);
  // A stress period of length 0 takes its end stages.
  const float perlen = gb::PERLEN(KPER);
  // With stages 10 and 14, a period of 20 and PERTIME at 5, the fraction is 0.25 and the stage 11.
  // The test for length 0 also prevents a division by 0.
  const float frac = perlen == 0.0f ? 1.0f : gb::PERTIME / perlen;
  for (int n = 1; n <= rb::RESCOUNT; ++n)
    rb::RESSTAGE(n) = rb::RESPERSTAGE(1, n) + (rb::RESPERSTAGE(2, n) - rb::RESPERSTAGE(1, n)) * frac;
  if (rb::RESPRTFLAG <= 0) return;
  const int IOUT = gb::ILISTUNIT;
  std::vector<double> area, volume;
  // Computed from the stages just set, and just when they are to be printed, since it sweeps the
  // whole grid.
  areas_and_volumes(area, volume);
  plat::wfmt(IOUT, "(1X)");
  plat::wfmt(IOUT, "(1X,'RESERVOIR CONDITIONS FOR STRESS PERIOD ',I3,', STEP ',I3,' TIME ',G12.5)", KPER, KSTP, gb::TOTIM);
  plat::wfmt(IOUT, "(2X,'RESERVOIR   HEAD',9X,'AREA',8X,'VOLUME')");
  plat::wfmt(IOUT, "(2X,46('-'))");
  for (int n = 1; n <= rb::RESCOUNT; ++n)
    plat::wfmt(IOUT, "(3X,I5,3X,3G12.5)", n, rb::RESSTAGE(n), static_cast<float>(area[static_cast<std::size_t>(n)]),
               static_cast<float>(volume[static_cast<std::size_t>(n)]));
}

// Adds the leakage of each flooded column to the flow equations. A flow C (S - h) into the cell
// enters as -C on HCOEF and -C S on RHSIDE; a flow that does not depend on h enters on RHSIDE
// alone.
void GWF2RES7FORMULATE(int IGRID) {
  if (!linked()) SGWF2RES7SETPTRS(IGRID);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int n = reservoir_of(j, i);
      if (n == 0) continue;
      const int k = connected_layer(j, i);
      if (k == 0) continue;
      const float stage = rb::RESSTAGE(n);
      if (!(rb::RESLANDSURF(j, i) < stage)) continue;
      const float c = rb::RESBEDCOND(j, i), bot = rb::RESBEDBOT(j, i);
      // The current head decides the branch, so a column can change from one form to the other
      // between iterations.
      const float h = static_cast<float>(gb::HNEW(j, i, k));
      // With C 25, S 12 and B 8, a head of 6 gives the fixed inflow 100. A head of 10 gives 300 -
      // 250 = 50. Both forms give 100 at h = 8, so the leakage has no jump at the bed bottom.
      if (bot >= h) {
        gb::RHSIDE(j, i, k) -= static_cast<double>(c * (stage - bot));
      } else {
        gb::RHSIDE(j, i, k) -= static_cast<double>(stage * c);
        gb::HCOEF(j, i, k) -= static_cast<double>(c);
      }
    }
}

// Recomputes the leakage from the solved heads with the same column tests as GWF2RES7FORMULATE.
// The two must change together, or the budget would no longer describe the flows that were solved
// for.
void GWF2RES7BUDGET(int KSTP, int KPER, int IGRID) {
  if (!linked()) SGWF2RES7SETPTRS(IGRID);
  const bool save = gb::ICBCFL != 0 && rb::RESCBUNIT > 0;
  boundary_frame::clear_buff();
  float ratin = 0.0f, ratout = 0.0f;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int n = reservoir_of(j, i);
      if (n == 0) continue;
      const int k = connected_layer(j, i);
      if (k == 0) continue;
      const float stage = rb::RESSTAGE(n);
      if (!(rb::RESLANDSURF(j, i) < stage)) continue;
      const float c = rb::RESBEDCOND(j, i), bot = rb::RESBEDBOT(j, i);
      float h = static_cast<float>(gb::HNEW(j, i, k));
      // Raising the head to the bed bottom turns the single formula below into the fixed rate of
      // the formulation.
      if (h <= bot) h = bot;
      const float rate = (stage - h) * c;
      if (save) gb::BUFF(j, i, k) += rate;
      // A negative rate is water leaving the cell for the reservoir. It is added to ratout with
      // its sign reversed, so both totals stay at 0 or above.
      if (rate < 0.0f) ratout -= rate;
      if (rate > 0.0f) ratin += rate;
    }
  if (save)
    UBUDSV(KSTP, KPER, TERM, rb::RESCBUNIT, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY,
           gb::ILISTUNIT);
  // The totals enter the budget table whether or not the cell flows were saved.
  karstel_budget_table::enter_budget_term(TERM, ratin, ratout);
}

void GWF2RES7DEALLOC(int IGRID) {
  SGWF2RES7SETPTRS(IGRID);
  reset_res_reservoir_block();
}

bool res_in_use() { return linked() || karstel_unit_table::unit(karstel_unit_table::Slot::RES) > 0; }

// Creates the linked reservoirs in place of GWF2RES7AR. It must run once the grid dimensions are
// known and before res_link_cell, which fills the arrays allocated here.
void res_link_reservoirs(int NCELLS) {
  if (karstel_unit_table::unit(karstel_unit_table::Slot::RES) > 0) {
    plat::wfmt(gb::ILISTUNIT,
               "(1X,/1X,'THE NAME FILE LISTS A RESERVOIR FILE AND THE WATERSHED LINKAGE SUPPLIES RESERVOIRS;',"
               "' ONLY ONE OF THEM MAY -- STOP EXECUTION')");
    USTOPMSG("A reservoir file and the linkage's reservoir cells cannot both be used (see the KARSTEL listing file)");
  }
  rb::RESCOUNT = NCELLS;
  // Option 1 makes connected_layer return layer 1 or 0 without consulting RESLAYER, which is not
  // allocated here.
  rb::RESCONNOPT = 1;
  // With unit 0 the budget keeps its totals but saves no cell-by-cell flows.
  rb::RESCBUNIT = 0;
  rb::RESLOC.allocate(1, gb::NCOL, 1, gb::NROW, 0);
  rb::RESLANDSURF.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  rb::RESBEDBOT.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  rb::RESBEDCOND.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  rb::RESSTAGE.allocate(1, NCELLS, 0.0f);
  // Remembers the cell of each reservoir, so that res_link_stage can find its land surface again.
  rb::RESCELL.allocate(1, NCELLS, 0);
}

void res_link_cell(int n, int CELL, float stage, float landsurf, float bedthick, float bedk) {
  // Both numbers are checked before they index an array.
  if (n < 1 || n > rb::RESCOUNT || CELL < 1 || CELL > gb::NCOL * gb::NROW) {
    plat::wfmt(gb::ILISTUNIT, "(1X,/1X,'LINKED RESERVOIR ',I8,' ON CELL ',I10,' LIES OUTSIDE THE GRID -- STOP EXECUTION')",
               n, CELL);
    USTOPMSG("A linked reservoir cell lies outside the grid (see the KARSTEL listing file)");
  }
  // With 10 columns, cell 23 is row 3, column 3, and cell 20 is row 2, column 10. Subtracting 1
  // before the division keeps the last column in its own row.
  const int i = (CELL - 1) / gb::NCOL + 1, j = CELL - (i - 1) * gb::NCOL;
  rb::RESCELL(n) = CELL;
  // A column holds one reservoir number, so placing a second reservoir on the same cell replaces
  // the first.
  rb::RESLOC(j, i) = n;
  rb::RESSTAGE(n) = stage;
  rb::RESLANDSURF(j, i) = landsurf;
  // Must follow the land surface assignment, from which the bed bottom is derived.
  bed_of_column(j, i, bedk, bedthick);
}

void res_link_stage(int n, float volume, float area) {
  // Reservoir n must have been placed by res_link_cell first; until then RESCELL holds 0, which is
  // no cell.
  const int cell = rb::RESCELL(n);
  const int i = (cell - 1) / gb::NCOL + 1, j = cell - (i - 1) * gb::NCOL;
  // A reservoir with no surface holds no water above its floor.
  if (area > 0.0f)
    rb::RESSTAGE(n) = rb::RESLANDSURF(j, i) + volume / area / 10000.0f;
  else
    rb::RESSTAGE(n) = rb::RESLANDSURF(j, i);
}

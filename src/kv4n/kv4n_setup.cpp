/*
 * Brings the transport model from its name file to a state in which transport steps can run.
 * kv4n_initialize tests for the name file and hands over to KV4N_READ_DRIVER, which opens the
 * files, reads the basic-transport header, allocates the arrays and calls the package readers.
 * Data pass between these stages through the shared kv4n_module structures: the header's species
 * and cell counts size the arrays, and the package switches decide which readers run. Input errors
 * end in kv4n_input_stop, so later stages can rely on the counts checked here.
 */
#include "kv4n/kv4n_setup.h"

#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_adv.h"
#include "kv4n/kv4n_btn.h"
#include "kv4n/kv4n_dsp.h"
#include "kv4n/kv4n_gcg.h"
#include "kv4n/kv4n_link.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_rct.h"
#include "kv4n/kv4n_ssm.h"
#include "kv4n/kv4n_vst.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Most species the per-species tables and the point-source records hold.
constexpr int MAX_SPECIES = 100;
// Longest file name of the name file.
constexpr std::size_t MAX_NAME = 30;

// The record number serves the message alone: it tells the user which line of the name file holds
// the bad name.
void open_input(int unit, const std::string& name, int record) {
  if (plat::open_unit(unit, name, plat::input_options()) == 0) return;
  plat::stop("KV4N INPUT ERROR: CANNOT OPEN THE FILE \"" + name + "\" NAMED ON LINE " + std::to_string(record) +
             " OF \"karstel_zt.nam\"");
}

// Gives exactly w characters, so the units line up in the summary: with w = 4, "DAY" becomes "DAY
// " and "METER" becomes "METE".
std::string fit(const std::string& s, std::size_t w) {
  std::string r = s.substr(0, w);
  r.resize(w, ' ');
  return r;
}

}  // namespace

// The line number is the unit's current one, so call this before reading further from the unit.
// IOUT gets its number before its file is opened; the open test therefore keeps errors in the name
// file or the switches from being written to a unit that is not ready.
void kv4n_input_stop(int unit, std::string_view problem) {
  std::string msg = "KV4N INPUT ERROR: ";
  msg += problem;
  msg += " IN FILE \"" + plat::unit_file_name(unit) + "\" (LINE " + std::to_string(plat::unit_line_number(unit)) + ")";
  const int iout = kv::kv4n_control.IOUT;
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", msg);
  plat::stop(msg);
}

// The sign of the status picks the message: negative means the file ended, positive means the
// record could not be read. The caller's variables can be used once this returns.
void kv4n_read_done(plat::ListReader& rd, int unit, std::string_view what) {
  const int ios = rd.end();
  if (ios == 0) return;
  if (ios < 0) kv4n_input_stop(unit, "END OF FILE WHILE READING " + std::string(what));
  kv4n_input_stop(unit, "CANNOT READ " + std::string(what));
}

void kv4n_read_heading(int unit, std::string_view what) {
  std::string word;
  plat::ListReader rd(unit);
  rd >> word;
  kv4n_read_done(rd, unit, what);
}

void kv4n_read_layer(int unit, float* values, int n, std::string_view what) {
  int layread = 0;
  float layconst = 0.0f;
  {
    plat::ListReader rd(unit);
    rd >> layread >> layconst;
    kv4n_read_done(rd, unit, std::string("THE CONTROL RECORD OF ") + std::string(what));
  }
  if (layread == 0) {
    for (int m = 0; m < n; ++m) values[m] = layconst;
    return;
  }
  plat::ListReader rd(unit);
  rd.items(values, n);
  kv4n_read_done(rd, unit, what);
}

void kv4n_initialize() {
  kv::kv4n_control.active = 0;
  if (!plat::file_exists("karstel_zt.nam")) return;
  kv::kv4n_control.active = 1;
  KV4N_READ_DRIVER();
}

// Assigns the unit numbers first, because the opens and the error messages below take them from
// the control structure. The output file is opened last, so a failure before that is reported
// through the stop message alone.
void KV4N_OPEN_FILES() {
  auto& c = kv::kv4n_control;
  c.INNAM = plat::KV4N_NAMEFILE_UNIT;
  c.INBTN = plat::KV4N_BTN_UNIT;
  c.INADV = plat::KV4N_ADV_UNIT;
  c.INDSP = plat::KV4N_DSP_UNIT;
  c.INSSM = plat::KV4N_SSM_UNIT;
  c.INRCT = plat::KV4N_RCT_UNIT;
  c.INGCG = plat::KV4N_GCG_UNIT;
  c.ILST = plat::KV4N_LISTING_UNIT;
  c.IOUT = plat::KV4N_OUTPUT_UNIT;
  c.IU8450 = plat::KV4N_BUDGET_BASE;
  if (plat::open_unit(c.INNAM, "karstel_zt.nam", plat::input_options()) != 0)
    plat::stop("KV4N INPUT ERROR: CANNOT OPEN THE FILE \"karstel_zt.nam\"");
  std::string names[7];
  for (int r = 0; r < 7; ++r) {
    plat::ListReader rd(c.INNAM);
    rd >> names[r];
    const int ios = rd.end();
    if (ios != 0 || names[r].empty())
      kv4n_input_stop(c.INNAM, "THE NAME FILE NEEDS SEVEN FILE NAMES; RECORD " + std::to_string(r + 1) +
                                   (ios > 0 ? " CANNOT BE READ" : " IS MISSING"));
    if (names[r].size() > MAX_NAME)
      kv4n_input_stop(c.INNAM, "THE FILE NAME \"" + names[r] + "\" IS LONGER THAN 30 CHARACTERS");
  }
  // The order is that of the first six lines of the name file; the seventh names the listing. All
  // six files must exist even for packages that are off, as the switches are read from the first
  // of them afterwards.
  const int units[6] = {c.INBTN, c.INADV, c.INDSP, c.INSSM, c.INRCT, c.INGCG};
  for (int r = 0; r < 6; ++r) open_input(units[r], names[r], r + 1);
  if (plat::open_unit(c.ILST, names[6], plat::output_options()) != 0)
    kv4n_input_stop(c.INNAM, "CANNOT CREATE THE LISTING FILE \"" + names[6] + "\"");
  // Header record, then the ten package switches.
  {
    plat::ListReader rd(c.INBTN);
    kv4n_read_done(rd, c.INBTN, "THE FIRST RECORD");
  }
  c.PKGON.fill(0);
  bool sw[10] = {};
  {
    plat::ListReader rd(c.INBTN);
    rd.items(sw, 10);
    kv4n_read_done(rd, c.INBTN, "THE TEN PACKAGE SWITCHES");
  }
  // PKGON is indexed from 1: the first switch goes to element 1 and element 0 stays 0.
  for (int m = 0; m < 10; ++m) c.PKGON[static_cast<std::size_t>(m + 1)] = sw[m] ? kv::KV4N_TRUE : 0;
  // "CPU" is created and never written; it is closed again so that its unit stays free.
  if (plat::open_unit(plat::KV4N_CPU_UNIT, "CPU", plat::output_options()) == 0) plat::close_unit(plat::KV4N_CPU_UNIT);
  if (plat::open_unit(c.IOUT, "qlnk_out_zt", plat::output_options()) != 0)
    plat::stop("KV4N: CANNOT CREATE THE FILE \"qlnk_out_zt\"");
}

// Reads the records in file order and checks the counts before they size anything. It must run
// before KV4N_ALLOCATE, which takes NODES and NSPEC from here.
void KV4N_BTN_HEADER() {
  auto& c = kv::kv4n_control;
  auto& b = kv::kv4n_budget;
  const int IN = c.INBTN, IOUT = c.IOUT;
  kv4n_read_heading(IN, "THE TITLE");
  {
    plat::ListReader rd(IN);
    rd >> c.NSPEC >> c.NMOBIL;
    kv4n_read_done(rd, IN, "NSPEC AND NMOBIL");
  }
  if (c.NSPEC < 1 || c.NSPEC > MAX_SPECIES)
    kv4n_input_stop(IN, "THE NUMBER OF SPECIES " + std::to_string(c.NSPEC) + " IS NOT FROM 1 TO 100");
  if (c.NMOBIL < 0 || c.NMOBIL > c.NSPEC)
    kv4n_input_stop(IN, "THE NUMBER OF MOBILE SPECIES " + std::to_string(c.NMOBIL) + " IS NOT FROM 0 TO NSPEC");
  const int ns = c.NSPEC;
  // The bounds are budget term, direction (1 in, 2 out) and species. The sink/source budget books
  // its flows under terms 1 to 7.
  b.MASSCUM.allocate(1, 28, 1, 2, 1, ns, 0.0f);
  b.MASSIO.allocate(1, 28, 1, 2, 1, ns, 0.0f);
  b.MASSTOT.allocate(1, 6, 1, ns, 0.0f);
  b.DISCUM.allocate(1, ns, 0.0f);
  b.DISSTEP.allocate(1, ns, 0.0f);
  c.SPNAME.allocate(1, ns);
  c.MOBILE.allocate(1, ns, 0);
  c.SPPRINT.allocate(1, ns, 0);
  kv4n_read_heading(IN, "THE OUTPUT-OPTION HEADING");
  {
    plat::ListReader rd(IN);
    rd >> c.IOUTOPT;
    kv4n_read_done(rd, IN, "IOUTOPT");
  }
  kv4n_read_heading(IN, "THE SPECIES HEADING");
  int mobile = 0;
  for (int s = 1; s <= ns; ++s) {
    plat::ListReader rd(IN);
    std::string name;
    rd >> name >> c.MOBILE(s) >> c.SPPRINT(s);
    kv4n_read_done(rd, IN, "THE RECORD OF SPECIES " + std::to_string(s));
    c.SPNAME(s) = name.substr(0, 80);
    if (c.MOBILE(s) == 1) ++mobile;
  }
  // Fewer mobile species than NMOBIL are accepted, more are not. The point-source reader holds
  // NMOBIL values per record and takes one for each mobile species, so with NMOBIL = 2 a third
  // mobile species would read past its buffer.
  if (mobile > c.NMOBIL)
    kv4n_input_stop(IN, std::to_string(mobile) + " SPECIES ARE MOBILE BUT NMOBIL IS " + std::to_string(c.NMOBIL));
  const int NODES = gb::NCOL * gb::NROW * gb::NLAY;
  c.NODES = NODES;
  b.LEACHSTEP.allocate(1, NODES, 1, ns, 0.0f);
  b.LEACHCUM.allocate(1, NODES, 1, ns, 0.0f);
  plat::wfmt(IOUT, "(5X,'                    3D Grid:',1X,I5,' Layers',I5,' Rows',I5,' Columns')", gb::NLAY,
             gb::NROW, gb::NCOL);
  plat::wfmt(IOUT, "(5X,'         Total No. of Cells:',1X,I5)", NODES);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(5X,'      No. of Stress Periods:',3X,I5)", 0);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(5X,'             No. of Species:',1X,I5)", ns);
  plat::wfmt(IOUT, "(5X,'      No. of Mobile Species:',I5)", c.NMOBIL);
  {
    plat::ListReader rd(IN);
    rd >> c.UNITT >> c.UNITL >> c.UNITM;
    kv4n_read_done(rd, IN, "THE UNITS OF TIME, LENGTH AND MASS");
  }
  plat::wfmt(IOUT, "(5X,'  Units of Time,Length,Mass:',4X,A,2X,A,2X,A)", fit(c.UNITT, 4), fit(c.UNITL, 4),
             fit(c.UNITM, 4));
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(5X,'              Packages used:')");
  const std::pair<int, const char*> names[] = {{kv::ADV, "ADV"}, {kv::DSP, "DSP"}, {kv::SSM, "SSM"},
                                               {kv::RCT, "RCT"}, {kv::GCG, "GCG"}, {kv::VST, "VST"}};
  for (const auto& [idx, name] : names)
    if (kv::pkg(idx)) plat::wfmt(IOUT, "(5X,32X,A)", name);
}

// Arrays dimensioned by NODES and those dimensioned by column, row and layer describe the same
// cells; code that walks them with one flat index relies on the column running fastest, then the
// row, then the layer.
void KV4N_ALLOCATE() {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const int NODES = kv::kv4n_control.NODES, ns = kv::kv4n_control.NSPEC;
  auto& a = kv::kv4n_arrays;
  auto& f = kv::kv4n_flow;
  // The transport thickness of every layer comes from the flow model; a confined layer's marker
  // is replaced by the cell thickness in the flow link.
  a.TLAYTYP.allocate(1, NLAY, 1);
  a.ICSTAT.allocate(1, NODES, 1, ns, 0);
  a.HTOP.allocate(1, NCOL, 1, NROW, 0.0f);
  a.DZ.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  a.THKCUR.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  a.POROS.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  a.ZCEN.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  a.XCEN.allocate(1, NCOL, 0.0f);
  a.YCEN.allocate(1, NROW, 0.0f);
  a.CONC.allocate(1, NODES, 1, ns, 0.0f);
  a.CSTART.allocate(1, NODES, 1, ns, 0.0f);
  a.CADVECT.allocate(1, NODES, 1, ns, 0.0f);
  // A retardation factor of 1 means no sorption, which is what holds when the reaction reader does
  // not run.
  a.RFAC.allocate(1, NODES, 1, ns, 1.0f);
  // The flow terms exist from set-up on: a term no writer hands over stays 0.
  for (auto* t : {&f.THKSAT, &f.QXX, &f.QYY, &f.QZZ, &f.STO})
    if (!t->allocated() || t->size() != static_cast<std::size_t>(NODES)) t->allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  kv::kv4n_exchange.qlnk_cell_denitrification.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
}

// The order matters: files before the header, the header before the allocation, and the allocation
// before the readers that fill the arrays.
void KV4N_READ_DRIVER() {
  auto& c = kv::kv4n_control;
  KV4N_OPEN_FILES();
  const int IOUT = c.IOUT;
  const std::string stars(50, '*');
  plat::wlist(IOUT, stars);
  plat::wlist(IOUT, "                    UZF-KV4N");
  plat::wlist(IOUT, "    Variably-Saturated Reactive Transport of");
  plat::wlist(IOUT, "     Multiple Chemical Species in Soil and");
  plat::wlist(IOUT, "              Groundwater Systems");
  plat::wlist(IOUT, stars);
  plat::wlist(IOUT);
  KV4N_BTN_HEADER();
  // Every transport step solves through the solver; the variably-saturated part needs the
  // unsaturated-zone package and a layer below the top one.
  if (!kv::pkg(kv::GCG))
    kv4n_input_stop(c.INBTN, "THE GCG SOLVER PACKAGE (FIFTH SWITCH) MUST BE ON: EVERY TRANSPORT STEP SOLVES THROUGH IT");
  // The infiltration source is applied to cells of layer 2, so a grid with one layer would give
  // indices beyond the last cell.
  if (kv::pkg(kv::VST)) {
    if (gb::NLAY < 2) kv4n_input_stop(c.INBTN, "THE VST PACKAGE NEEDS A GRID OF AT LEAST TWO LAYERS");
    if (karstel_unit_table::unit(karstel_unit_table::Slot::UZF) <= 0)
      kv4n_input_stop(c.INBTN, "THE VST PACKAGE NEEDS THE UZF PACKAGE OF THE GROUNDWATER MODEL");
  }
  KV4N_ALLOCATE();
  KV4N_FLOW_COMPONENTS();
  if (kv::pkg(kv::ADV)) KV4N_ADV_READ();
  if (kv::pkg(kv::DSP)) KV4N_DSP_READ();
  if (kv::pkg(kv::SSM)) KV4N_SSM_READ();
  KV4N_GCG_READ();
  if (kv::pkg(kv::VST)) KV4N_VST_ALLOC();
  KV4N_BTN_READ_ARRAYS();
  // The reaction reader runs after the basic-transport arrays rather than before the solver reader:
  // its retardation factors need the cell status, porosity and starting concentrations they hold.
  if (kv::pkg(kv::RCT)) KV4N_RCT_READ();
  auto& clk = kv::kv4n_clock;
  // The three times start equal so that the first flow step begins at 0. With DELT = 1 the step
  // runs from 0 to 1, and transport proceeds because FLEND = 1 lies beyond TREND = 0.
  clk.FLSTART = 0.0f;
  clk.FLEND = 0.0f;
  clk.TREND = 0.0f;
}

// Flow link to the transport model: after every time step the saturated thickness, the face,
// storage and fixed-head flows and the boundary flows of the step are handed to KV4N, and, when
// the link settings ask for it, written as records of the flow-transport link file.
#include "karstel/observations/lmt7.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "karstel/boundary/gwf2drt7.h"
#include "karstel/boundary/gwf2ets7.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace kv = kv4n_module;

namespace {

bool kv4n_on() { return kv::kv4n_control.active == 1; }
bool writes_file(int fmt) { return fmt == 0 || fmt == 1; }

plat::Chr<16> label16(std::string_view s) { return plat::Chr<16>(s); }

// ---- Link-file records ----

void put_int(int unit, int v) { plat::write_bytes(unit, &v, sizeof v); }
void put_real(int unit, float v) { plat::write_bytes(unit, &v, sizeof v); }

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// First record(s) of a term: the step, the grid shape and the label, and for a list term its
// entry count (count < 0: an array term, no count).
void term_header(int fmt, int unit, int KSTP, int KPER, const plat::Chr<16>& label, int count) {
  if (fmt == 0) {
    put_int(unit, KPER);
    put_int(unit, KSTP);
    put_int(unit, gb::NCOL);
    put_int(unit, gb::NROW);
    put_int(unit, gb::NLAY);
    plat::write_bytes(unit, label.view().data(), 16);
    if (count >= 0) put_int(unit, count);
  } else if (fmt == 1) {
    plat::wlist(unit, KPER, KSTP, gb::NCOL, gb::NROW, gb::NLAY);
    plat::ListWriter w(unit);
    w << quoted(label.view());
    if (count >= 0) w << count;
  }
}

// The whole of BUFF, the column varying fastest (one text line per row of the grid).
void array_record(int fmt, int unit) {
  const std::size_t n = static_cast<std::size_t>(gb::NCOL) * gb::NROW * gb::NLAY;
  if (fmt == 0) {
    plat::write_bytes(unit, gb::BUFF.data(), n * sizeof(float));
  } else if (fmt == 1) {
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i) {
        plat::ListWriter w(unit);
        w.items(&gb::BUFF(1, i, k), gb::NCOL);
      }
  }
}

void list_entry(int fmt, int unit, int k, int i, int j, float q) {
  if (fmt == 0) {
    put_int(unit, k);
    put_int(unit, i);
    put_int(unit, j);
    put_real(unit, q);
  } else if (fmt == 1) {
    plat::wlist(unit, k, i, j, q);
  }
}

// A well-node entry of the multi-node wells: the cell, the rate, the well's number and 0.
void well_node_entry(int fmt, int unit, int k, int i, int j, float q, int w) {
  if (fmt == 0) {
    put_int(unit, k);
    put_int(unit, i);
    put_int(unit, j);
    put_real(unit, q);
    put_int(unit, w);
    put_real(unit, 0.0f);
  } else if (fmt == 1) {
    plat::wlist(unit, k, i, j, q, w, 0.0f);
  }
}

// A copy of BUFF, re-created with the grid's shape when its own differs.
void copy_buffer(plat::Array3<float>& to) {
  if (!to.allocated() || to.size() != gb::BUFF.size()) to.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0f);
  std::copy(gb::BUFF.data(), gb::BUFF.data() + gb::BUFF.size(), to.data());
}

void hand_off_array(int fmt, int unit, int KSTP, int KPER, const char* label, plat::Array3<float>& target) {
  if (kv4n_on()) copy_buffer(target);
  if (writes_file(fmt)) {
    term_header(fmt, unit, KSTP, KPER, label16(label), -1);
    array_record(fmt, unit);
  }
}

// ---- Internal-flow terms (BCF and LPF) ----

// How a flow package describes a layer for the link.
struct LayerKinds {
  bool (*computes_thickness)(int k);
  bool (*caps_thickness)(int k);
  bool (*clamps)(int k);         // the head below a layer's top is raised to the top
  bool (*two_storages)(int k);
  const plat::Array3<float>* primary;
  const plat::Array3<float>* secondary;
};

float cell_top(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float cell_bot(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// Head of cell (j, i, k) as a lower neighbour sees it: its top when the layer clamps and the
// head lies under it.
double clamped(const LayerKinds& lk, int j, int i, int k) {
  const double h = gb::HNEW(j, i, k);
  if (lk.clamps(k) && static_cast<float>(h) < cell_top(j, i, k)) return static_cast<double>(cell_top(j, i, k));
  return h;
}

float face(double dh, float cond) { return static_cast<float>(dh) * cond; }

// The fixed-head term once BUFF holds the flow out of every fixed-head cell: its header with
// the count, then one entry per cell in grid order, also into the KV4N list.
void fixed_head_list(int fmt, int unit, int KSTP, int KPER, int nch) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  auto& B = gb::BUFF;
  auto& ib = gb::IBOUND;
  auto& fl = kv::kv4n_flow;
  if (writes_file(fmt)) term_header(fmt, unit, KSTP, KPER, label16("CNH"), nch);
  auto& ss = kv::kv4n_ssm;
  // A step without fixed-head cells leaves no entries of an earlier step in force.
  if (nch == 0) {
    if (kv4n_on() && ss.lists_active) fl.NCNH = 0;
    return;
  }
  // The list holds the fixed-head cells counted at set-up; cells made fixed-head later make it grow.
  const bool to_list = kv4n_on() && ss.lists_active;
  if (to_list && (!ss.CNHLST.allocated() || ss.CNHLST.size() < static_cast<std::size_t>(4) * nch)) {
    plat::Array2<float> grown;
    grown.allocate(1, 4, 1, nch, 0.0f);
    if (ss.CNHLST.allocated()) std::copy(ss.CNHLST.data(), ss.CNHLST.data() + ss.CNHLST.size(), grown.data());
    ss.CNHLST = std::move(grown);
    kv::kv4n_control.MXCNH = nch;
  }
  int l = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) >= 0) continue;
        list_entry(fmt, unit, k, i, j, B(j, i, k));
        if (!to_list) continue;
        ++l;
        ss.CNHLST(1, l) = static_cast<float>(k);
        ss.CNHLST(2, l) = static_cast<float>(i);
        ss.CNHLST(3, l) = static_cast<float>(j);
        ss.CNHLST(4, l) = B(j, i, k);
      }
  if (to_list) {
    fl.HASCNH = kv::KV4N_TRUE;
    fl.NCNH = nch;
  }
}

void flow_terms(const LayerKinds& lk, int fmt, int IALLSTEADY, int unit, int KSTP, int KPER) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  auto& B = gb::BUFF;
  auto& ib = gb::IBOUND;
  auto& H = gb::HNEW;
  auto& fl = kv::kv4n_flow;
  // Saturated thickness.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) B(j, i, k) = ib(j, i, k) == 0 ? 1.0e30f : -111.0f;
  for (int k = 1; k <= NLAY; ++k) {
    if (!lk.computes_thickness(k)) continue;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) == 0) continue;
        const float bot = cell_bot(j, i, k);
        float t = static_cast<float>(H(j, i, k)) - bot;
        if (lk.caps_thickness(k)) {
          const float thick = cell_top(j, i, k) - bot;
          if (thick < t) t = thick;
        }
        B(j, i, k) = t;
      }
  }
  hand_off_array(fmt, unit, KSTP, KPER, "THKSAT", fl.THKSAT);
  // Face flows, positive toward the higher column, row and layer.
  if (NCOL > 1) {
    B.fill(0.0f);
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j < NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j + 1, i, k) != 0) B(j, i, k) = face(H(j, i, k) - H(j + 1, i, k), gb::CONDROW(j, i, k));
    hand_off_array(fmt, unit, KSTP, KPER, "QXX", fl.QXX);
  }
  if (NROW > 1) {
    B.fill(0.0f);
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i < NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j, i + 1, k) != 0) B(j, i, k) = face(H(j, i, k) - H(j, i + 1, k), gb::CONDCOL(j, i, k));
    hand_off_array(fmt, unit, KSTP, KPER, "QYY", fl.QYY);
  }
  if (NLAY > 1) {
    B.fill(0.0f);
    for (int k = 1; k < NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j, i, k + 1) != 0)
            B(j, i, k) = face(H(j, i, k) - clamped(lk, j, i, k + 1), gb::CONDVERT(j, i, k));
    hand_off_array(fmt, unit, KSTP, KPER, "QZZ", fl.QZZ);
  }
  // Storage, positive when water is released.
  if (IALLSTEADY == 0) {
    B.fill(0.0f);
    const float f = 1.0f / gb::DELT;
    const bool steady = KPER >= 1 && KPER <= gb::NPER && gb::ISTEADY(KPER) != 0;
    int n = 0;
    for (int k = 1; k <= NLAY && !steady; ++k) {
      const bool two = lk.two_storages(k);
      if (two) ++n;
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (ib(j, i, k) <= 0) continue;
          const float hs = static_cast<float>(H(j, i, k)), h0 = gb::HPREV(j, i, k);
          const float r1 = (*lk.primary)(j, i, k) * f;
          if (!two) {
            B(j, i, k) = (h0 - hs) * r1;
            continue;
          }
          const float t = cell_top(j, i, k), r2 = (*lk.secondary)(j, i, n) * f;
          const float snew = hs > t ? r1 : r2, sold = h0 > t ? r1 : r2;
          B(j, i, k) = snew * (t - hs) + sold * (h0 - t);
        }
    }
    hand_off_array(fmt, unit, KSTP, KPER, "STO", fl.STO);
  }
  // Fixed-head cells: the flows through their six faces, positive out of the cell.
  B.fill(0.0f);
  int nch = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) >= 0) continue;
        ++nch;
        const double h = H(j, i, k);
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
        if (j > 1 && ib(j - 1, i, k) != 0) x1 = face(h - H(j - 1, i, k), gb::CONDROW(j - 1, i, k));
        if (j < NCOL && ib(j + 1, i, k) != 0) x2 = face(h - H(j + 1, i, k), gb::CONDROW(j, i, k));
        if (i > 1 && ib(j, i - 1, k) != 0) y1 = face(h - H(j, i - 1, k), gb::CONDCOL(j, i - 1, k));
        if (i < NROW && ib(j, i + 1, k) != 0) y2 = face(h - H(j, i + 1, k), gb::CONDCOL(j, i, k));
        if (k > 1 && ib(j, i, k - 1) != 0) z1 = face(clamped(lk, j, i, k) - H(j, i, k - 1), gb::CONDVERT(j, i, k - 1));
        if (k < NLAY && ib(j, i, k + 1) != 0) z2 = face(h - clamped(lk, j, i, k + 1), gb::CONDVERT(j, i, k));
        B(j, i, k) = ((((x1 + x2) + y1) + y2) + z1) + z2;
      }
  fixed_head_list(fmt, unit, KSTP, KPER, nch);
}

int bcf_type(int k) { return bcf_property_block::LAYCON(k); }
const LayerKinds BCF_KINDS = {
    [](int k) { return bcf_type(k) == 1 || bcf_type(k) == 3; },
    [](int k) { return bcf_type(k) == 3; },
    [](int k) { return bcf_type(k) == 2 || bcf_type(k) == 3; },
    [](int k) { return bcf_type(k) == 2 || bcf_type(k) == 3; },
    &bcf_property_block::PRIMARY_STORAGE,
    &bcf_property_block::SECONDARY_STORAGE};
const LayerKinds LPF_KINDS = {
    [](int k) { return lpf_property_block::LAYTYP(k) != 0; },
    [](int k) { return lpf_property_block::LAYTYP(k) != 0; },
    [](int k) { return lpf_property_block::LAYTYP(k) != 0; },
    [](int k) { return lpf_property_block::LAYTYP(k) != 0; },
    &lpf_property_block::PRIMARY_STORAGE,
    &lpf_property_block::SECONDARY_STORAGE};

// ---- Internal-flow terms (UPW) ----

// Flow from cell c to its horizontal neighbour n across conductance C: in a convertible layer
// the conductance per unit thickness times the upstream cell's thickness and saturated fraction,
// nothing when the upstream head is within 1E-7 of its bottom.
float upw_face(int jc, int ic, int jn, int in, int k, float C, bool upstream_on_tie) {
  const double hc = gb::HNEW(jc, ic, k), hn = gb::HNEW(jn, in, k);
  const float d = static_cast<float>(hc - hn);
  if (upw_property_block::LAYTYP(k) == 0) return C * d;
  const bool c_up = upstream_on_tie ? d >= 0.0f : d > 0.0f;
  const int ju = c_up ? jc : jn, iu = c_up ? ic : in;
  const double hu = c_up ? hc : hn;
  const float bot = cell_bot(ju, iu, k);
  if (hu - static_cast<double>(bot) < static_cast<double>(1.0e-7f)) return 0.0f;
  const float p = (C * d) * (cell_top(ju, iu, k) - bot);
  return static_cast<float>(static_cast<double>(p) * upw_cell_fraction(ju, iu, k, false));
}

void upw_flow_terms(int fmt, int IALLSTEADY, int unit, int KSTP, int KPER) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  auto& B = gb::BUFF;
  auto& ib = gb::IBOUND;
  auto& H = gb::HNEW;
  auto& fl = kv::kv4n_flow;
  const auto& laytyp = upw_property_block::LAYTYP;
  // Saturated thickness of the convertible layers, capped by the cell's thickness and never
  // below 0: a head under the cell bottom leaves no water in the cell to carry solute.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) B(j, i, k) = ib(j, i, k) == 0 ? 1.0e30f : -111.0f;
  for (int k = 1; k <= NLAY; ++k) {
    if (laytyp(k) == 0) continue;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) == 0) continue;
        const float bot = cell_bot(j, i, k);
        B(j, i, k) = std::max(0.0f, std::min(static_cast<float>(H(j, i, k)) - bot, cell_top(j, i, k) - bot));
      }
  }
  hand_off_array(fmt, unit, KSTP, KPER, "THKSAT", fl.THKSAT);
  if (NCOL > 1) {
    B.fill(0.0f);
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j < NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j + 1, i, k) != 0) B(j, i, k) = upw_face(j, i, j + 1, i, k, gb::CONDROW(j, i, k), false);
    hand_off_array(fmt, unit, KSTP, KPER, "QXX", fl.QXX);
  }
  if (NROW > 1) {
    B.fill(0.0f);
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i < NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j, i + 1, k) != 0) B(j, i, k) = upw_face(j, i, j, i + 1, k, gb::CONDCOL(j, i, k), false);
    hand_off_array(fmt, unit, KSTP, KPER, "QYY", fl.QYY);
  }
  if (NLAY > 1) {
    B.fill(0.0f);
    for (int k = 1; k < NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (ib(j, i, k) != 0 && ib(j, i, k + 1) != 0 && H(j, i, k) > static_cast<double>(gb::BOTELEV(j, i, k)))
            B(j, i, k) = face(H(j, i, k) - H(j, i, k + 1), gb::CONDVERT(j, i, k));
    hand_off_array(fmt, unit, KSTP, KPER, "QZZ", fl.QZZ);
  }
  // Storage, positive when water is released: the change of the saturated fraction over the
  // step times the specific yield, and the head change times the specific storage of the
  // saturated part. A steady-state period releases nothing.
  if (IALLSTEADY == 0) {
    B.fill(0.0f);
    const bool steady = KPER >= 1 && KPER <= gb::NPER && gb::ISTEADY(KPER) != 0;
    if (!steady) {
      const float r = static_cast<float>(1.0 / gb::DELT);
      const auto& SS = upw_property_block::SS_CAPACITY;
      const auto& SY = upw_property_block::SY_CAPACITY;
      for (int k = 1; k <= NLAY; ++k)
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j) {
            if (ib(j, i, k) <= 0) continue;
            const float thick = cell_top(j, i, k) - cell_bot(j, i, k);
            const float y = (SY(j, i, k) * r) * thick, a = SS(j, i, k) * r;
            const float dh = static_cast<float>(H(j, i, k)) - gb::HPREV(j, i, k);
            const double S = upw_cell_fraction(j, i, k, false), S0 = upw_cell_fraction(j, i, k, true);
            B(j, i, k) = static_cast<float>(-(S - S0) * y - ((a * S) * dh) * thick);
          }
    }
    hand_off_array(fmt, unit, KSTP, KPER, "STO", fl.STO);
  }
  // Fixed-head cells: the flows through their six faces, positive out of the cell.
  B.fill(0.0f);
  int nch = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) >= 0) continue;
        ++nch;
        const double h = H(j, i, k);
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
        if (j > 1 && ib(j - 1, i, k) != 0) x1 = upw_face(j, i, j - 1, i, k, gb::CONDROW(j - 1, i, k), true);
        if (j < NCOL && ib(j + 1, i, k) != 0) x2 = upw_face(j, i, j + 1, i, k, gb::CONDROW(j, i, k), true);
        if (i > 1 && ib(j, i - 1, k) != 0) y1 = upw_face(j, i, j, i - 1, k, gb::CONDCOL(j, i - 1, k), true);
        if (i < NROW && ib(j, i + 1, k) != 0) y2 = upw_face(j, i, j, i + 1, k, gb::CONDCOL(j, i, k), true);
        if (k > 1 && ib(j, i, k - 1) != 0) z1 = face(h - H(j, i, k - 1), gb::CONDVERT(j, i, k - 1));
        if (k < NLAY && ib(j, i, k + 1) != 0) z2 = face(h - H(j, i, k + 1), gb::CONDVERT(j, i, k));
        B(j, i, k) = ((((x1 + x2) + y1) + y2) + z1) + z2;
      }
  fixed_head_list(fmt, unit, KSTP, KPER, nch);
}

// ---- Internal-flow terms (HUF) ----

void huf_flow_terms(int fmt, int IALLSTEADY, int unit, int KSTP, int KPER, int ILVDA) {
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  auto& B = gb::BUFF;
  auto& ib = gb::IBOUND;
  auto& fl = kv::kv4n_flow;
  const auto& lthuf = huf_unit_properties::LTHUF;
  // Saturated thickness of the convertible layers, capped by the cell's thickness and never
  // below 0: a head under the cell bottom leaves no water in the cell to carry solute.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) B(j, i, k) = ib(j, i, k) == 0 ? 1.0e30f : -111.0f;
  for (int k = 1; k <= NLAY; ++k) {
    if (lthuf(k) == 0) continue;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) == 0) continue;
        const float bot = cell_bot(j, i, k);
        B(j, i, k) = std::max(0.0f, std::min(cell_top(j, i, k) - bot, static_cast<float>(gb::HNEW(j, i, k)) - bot));
      }
  }
  hand_off_array(fmt, unit, KSTP, KPER, "THKSAT", fl.THKSAT);
  // Face flows: the right, front and lower sides of each cell, as the budget forms them.
  struct Dir {
    int n, dj, di, dk, side;
    const char* label;
    plat::Array3<float>* target;
  };
  const Dir dirs[3] = {{NCOL, 1, 0, 0, 2, "QXX", &fl.QXX}, {NROW, 0, 1, 0, 4, "QYY", &fl.QYY},
                       {NLAY, 0, 0, 1, 6, "QZZ", &fl.QZZ}};
  for (const Dir& d : dirs) {
    if (d.n < 2) continue;
    B.fill(0.0f);
    for (int k = 1; k <= NLAY - d.dk; ++k)
      for (int i = 1; i <= NROW - d.di; ++i)
        for (int j = 1; j <= NCOL - d.dj; ++j)
          if (ib(j, i, k) != 0 && ib(j + d.dj, i + d.di, k + d.dk) != 0)
            B(j, i, k) = huf_face_flow(j, i, k, j + d.dj, i + d.di, k + d.dk, d.side, ILVDA);
    hand_off_array(fmt, unit, KSTP, KPER, d.label, *d.target);
  }
  // Storage, positive when water is released; a steady-state period releases nothing.
  if (IALLSTEADY == 0) {
    B.fill(0.0f);
    const bool steady = KPER >= 1 && KPER <= gb::NPER && gb::ISTEADY(KPER) != 0;
    if (!steady) {
      const float f = 1.0f / gb::DELT;
      for (int k = 1; k <= NLAY; ++k)
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j)
            if (ib(j, i, k) > 0) B(j, i, k) = huf_storage_rate(j, i, k, f);
    }
    hand_off_array(fmt, unit, KSTP, KPER, "STO", fl.STO);
  }
  // Fixed-head cells: the flows through their six faces, positive out of the cell.
  B.fill(0.0f);
  int nch = 0;
  const int dj[6] = {-1, 1, 0, 0, 0, 0}, di[6] = {0, 0, -1, 1, 0, 0}, dk[6] = {0, 0, 0, 0, -1, 1};
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (ib(j, i, k) >= 0) continue;
        ++nch;
        float sum = 0.0f;
        for (int s = 0; s < 6; ++s) {
          const int jn = j + dj[s], in = i + di[s], kn = k + dk[s];
          if (jn < 1 || jn > NCOL || in < 1 || in > NROW || kn < 1 || kn > NLAY || ib(jn, in, kn) == 0) continue;
          sum += huf_face_flow(j, i, k, jn, in, kn, s + 1, ILVDA);
        }
        B(j, i, k) = sum;
      }
  fixed_head_list(fmt, unit, KSTP, KPER, nch);
}

// ---- List-package terms ----

struct ListTarget {
  plat::Array2<float>* list;
  int* count;
  int* present;
};

// Header, then one entry per row in force with its rate; the KV4N rows when the transport model
// is on and its lists exist, within their capacity.
template <class Rate>
void list_term(int fmt, int unit, int KSTP, int KPER, const char* label,
               const karstel_boundary_lists::BOUNDARY_LIST& b, const ListTarget& t, Rate rate) {
  const int N = b.NACT + b.NLINK;
  if (writes_file(fmt)) term_header(fmt, unit, KSTP, KPER, label16(label), N);
  // A step without entries leaves no stale rows in force.
  *t.count = N > 0 ? N : 0;
  if (N < 1) return;
  *t.present = kv::KV4N_TRUE;
  const bool to_list = kv4n_on() && kv::kv4n_ssm.lists_active && t.list->allocated();
  const int capacity = to_list ? static_cast<int>(t.list->size() / 4) : 0;
  if (to_list && N > capacity) *t.count = capacity;
  for (int l = 1; l <= N; ++l) {
    // The rows of the stress period, then those the watershed linkage put in force.
    const float* row = l <= b.NACT ? &b.ROWS(1, l) : &b.LINKROWS(1, l - b.NACT);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    const float q = gb::IBOUND(j, i, k) > 0 ? rate(row, l, j, i, k) : 0.0f;
    list_entry(fmt, unit, k, i, j, q);
    if (to_list && l <= capacity) {
      auto& L = *t.list;
      L(1, l) = static_cast<float>(k);
      L(2, l) = static_cast<float>(i);
      L(3, l) = static_cast<float>(j);
      L(4, l) = q;
    }
  }
}

void check_grid(int IGRID) {
  if (IGRID == 1) return;
  USTOPMSG("LMT PACKAGE: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

}  // namespace

// Unsaturated-zone terms: water content, unsaturated flux and storage change of every layer of
// each unsaturated column, and the groundwater leaving through the land surface. A cell counts
// for the content and storage terms while its layer is not full (head below the layer's top) or
// it has gone dry.
void LMT_WRITE_UZF(int ILINKFMT, int, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  SGWF2UZF1PSET(IGRID);
  namespace uz = uzf_column_state;
  if (uz::ITRANSOUT < 1) return;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, ncells = NCOL * NROW;
  auto& B = gb::BUFF;
  auto& vst = kv::kv4n_vst;
  const bool unsat = uz::NUZACTIVE >= 1 && uz::IUZFOPT >= 1;
  auto layer_test = [&](int c, int r, int l, bool head_test) {
    const int v = uz::IUZEXTENT(c, r);
    if (v == 0 || v > l) return false;
    if (!head_test) return true;
    const double h = gb::HNEW(c, r, l);
    // The top of layer l is the surface above its bottom, below any confining bed over it.
    return h < static_cast<double>(cell_top(c, r, l)) || std::fabs(static_cast<float>(h) - gb::HDRYVAL) < 1.0f;
  };
  auto area = [&](int c, int r) { return static_cast<double>(gb::DELC(r) * gb::DELR(c)); };
  auto records = [&](const char* label) {
    if (!writes_file(ILINKFMT)) return;
    term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16(label), -1);
    array_record(ILINKFMT, ILINKUNIT);
  };
  auto column = [&](int k, int& c, int& r) {
    r = uz::ICELLRC(1, k);
    c = uz::ICELLRC(2, k);
  };
  B.fill(0.0f);
  if (unsat) {
    for (int l = 1; l <= NLAY; ++l)
      for (int k = 1; k <= ncells; ++k) {
        int c = 0, r = 0;
        column(k, c, r);
        if (layer_test(c, r, l, true)) B(c, r, l) = static_cast<float>(uz::UZTRTHETA(l, k));
      }
    if (kv4n_on()) copy_buffer(vst.WCONT);
    records("WATER CONTENT");
  }
  B.fill(0.0f);
  for (int l = 1; l <= NLAY; ++l)
    for (int k = 1; k <= ncells; ++k) {
      int c = 0, r = 0;
      column(k, c, r);
      if (!layer_test(c, r, l, false)) continue;
      const float q = static_cast<float>(area(c, r) * uz::UZTRFLUX(l, k));
      B(c, r, l) = std::fabs(q) < 1.0e-10f ? 0.0f : q;
    }
  if (kv4n_on()) copy_buffer(vst.VSTCELLQ);
  records("UZ FLUX");
  B.fill(0.0f);
  if (unsat)
    for (int l = 1; l <= NLAY; ++l)
      for (int k = 1; k <= ncells; ++k) {
        int c = 0, r = 0;
        column(k, c, r);
        if (layer_test(c, r, l, true)) B(c, r, l) = static_cast<float>(area(c, r) * uz::UZTRSTOR(l, k));
      }
  if (kv4n_on()) copy_buffer(vst.UZSTORCHANGE);
  records("UZQSTO");
  B.fill(0.0f);
  for (int r = 1; r <= NROW; ++r)
    for (int c = 1; c <= NCOL; ++c) {
      const int v = uz::IUZEXTENT(c, r);
      if (v != 0 && std::abs(v) <= NLAY) B(c, r, std::abs(v)) = -uz::UZSURFLEAK(c, r);
    }
  if (kv4n_on()) copy_buffer(vst.GWSURFOUT);
  records("GWQOUT");
}

void LMT_WRITE_BCF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int) {
  flow_terms(BCF_KINDS, ILINKFMT, IALLSTEADY, ILINKUNIT, KSTP, KPER);
}

void LMT_WRITE_LPF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int) {
  flow_terms(LPF_KINDS, ILINKFMT, IALLSTEADY, ILINKUNIT, KSTP, KPER);
}

void LMT_WRITE_UPW(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  SGWF2UPW1SETPTRS(IGRID);
  upw_flow_terms(ILINKFMT, IALLSTEADY, ILINKUNIT, KSTP, KPER);
}

void LMT_WRITE_HUF(int ILINKFMT, int IALLSTEADY, int ILINKUNIT, int KSTP, int KPER, int ILVDA, int IGRID) {
  check_grid(IGRID);
  SGWF2HUF7SETPTR(IGRID);
  huf_flow_terms(ILINKFMT, IALLSTEADY, ILINKUNIT, KSTP, KPER, ILVDA);
}

void LMT_WRITE_WEL(int, int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  auto& fl = kv::kv4n_flow;
  // Rates as the well formulation applied them, reduced near the cell bottom where it reduces them.
  const int zkr = karstel_unit_table::unit(karstel_unit_table::Slot::ZKR);
  list_term(ILINKFMT, ILINKUNIT, KSTP, KPER, "WEL", karstel_boundary_lists::WELLIST,
            {&kv::kv4n_ssm.WELLST, &fl.NWEL, &fl.HASWEL},
            [zkr](const float*, int l, int, int, int) { return wel_applied_rate(l, zkr); });
}

void LMT_WRITE_DRN(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  auto& fl = kv::kv4n_flow;
  list_term(ILINKFMT, ILINKUNIT, KSTP, KPER, "DRN", karstel_boundary_lists::DRNLIST,
            {&kv::kv4n_ssm.DRNLST, &fl.NDRN, &fl.HASDRN}, [](const float* row, int, int j, int i, int k) {
              const float el = row[3], c = row[4];
              const double H = gb::HNEW(j, i, k);
              if (!(H > static_cast<double>(el))) return 0.0f;
              return static_cast<float>(static_cast<double>(el * c) - static_cast<double>(c) * H);
            });
}

void LMT_WRITE_RIV(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  auto& fl = kv::kv4n_flow;
  list_term(ILINKFMT, ILINKUNIT, KSTP, KPER, "RIV", karstel_boundary_lists::RIVLIST,
            {&kv::kv4n_ssm.RIVLST, &fl.NRIV, &fl.HASRIV}, [](const float* row, int, int j, int i, int k) {
              const float s = row[3], c = row[4], r = row[5];
              const double H = gb::HNEW(j, i, k);
              if (H > static_cast<double>(r)) return static_cast<float>(static_cast<double>(s * c) - static_cast<double>(c) * H);
              return c * (s - r);
            });
}

void LMT_WRITE_GHB(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  auto& fl = kv::kv4n_flow;
  list_term(ILINKFMT, ILINKUNIT, KSTP, KPER, "GHB", karstel_boundary_lists::GHBLIST,
            {&kv::kv4n_ssm.GHBLST, &fl.NGHB, &fl.HASGHB}, [](const float* row, int, int j, int i, int k) {
              const float bh = row[3], c = row[4];
              return static_cast<float>(static_cast<double>(bh * c) - static_cast<double>(c) * gb::HNEW(j, i, k));
            });
}

void LMT_WRITE_RCH(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  namespace ar = karstel_areal_stress_arrays;
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  auto& B = gb::BUFF;
  B.fill(0.0f);
  if (writes_file(ILINKFMT)) term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("RCH"), -1);
  // The layer that receives each column's recharge: the top layer, the listed layer, or the
  // highest cell that is not inactive (the recharge reaches it only when it is active).
  plat::Array2<int> layer;
  layer.allocate(1, NCOL, 1, NROW, 1);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      int k = 1;
      if (ar::NRCHOP == 2) {
        k = ar::IRCH(j, i);
      } else if (ar::NRCHOP == 3) {
        k = 0;
        for (int kk = 1; kk <= gb::NLAY; ++kk)
          if (gb::IBOUND(j, i, kk) != 0) {
            k = kk;
            break;
          }
      }
      layer(j, i) = k;
      if (k >= 1 && k <= gb::NLAY && gb::IBOUND(j, i, k) > 0) B(j, i, 1) = ar::RECH(j, i);
    }
  if (ILINKFMT == 0) {
    plat::write_bytes(ILINKUNIT, layer.data(), layer.size() * sizeof(int));
    plat::write_bytes(ILINKUNIT, &B(1, 1, 1), static_cast<std::size_t>(NCOL) * NROW * sizeof(float));
  } else if (ILINKFMT == 1) {
    for (int i = 1; i <= NROW; ++i) {
      plat::ListWriter w(ILINKUNIT);
      w.items(&layer(1, i), NCOL);
    }
    for (int i = 1; i <= NROW; ++i) {
      plat::ListWriter w(ILINKUNIT);
      w.items(&B(1, i, 1), NCOL);
    }
  }
  if (!kv4n_on()) return;
  auto& ss = kv::kv4n_ssm;
  if (!ss.RCHLAY.allocated() || ss.RCHLAY.size() != layer.size()) ss.RCHLAY.allocate(1, NCOL, 1, NROW, 0);
  if (!ss.RCHFLX.allocated() || ss.RCHFLX.size() != layer.size()) ss.RCHFLX.allocate(1, NCOL, 1, NROW, 0.0f);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      ss.RCHLAY(j, i) = layer(j, i);
      ss.RCHFLX(j, i) = ar::RECH(j, i);
    }
  kv::kv4n_flow.HASRCH = kv::KV4N_TRUE;
}

// Evapotranspiration of the unsaturated zone, link file only: the unsaturated-zone ET (no step
// distributes it over the layers, so it is written as zeros) and the groundwater ET of each
// column, a loss of the aquifer, in the column's layer.
void LMT_WRITE_UZF_ET(int ILINKFMT, int, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  namespace uz = uzf_column_state;
  if (uz::ITRANSOUT < 1 || uz::IETOPT < 1) return;
  check_grid(IGRID);
  SGWF2UZF1PSET(IGRID);
  auto& B = gb::BUFF;
  B.fill(0.0f);
  if (writes_file(ILINKFMT)) {
    term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("UZ-ET"), -1);
    array_record(ILINKFMT, ILINKUNIT);
  }
  B.fill(0.0f);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // A column's layer as read may lie outside the grid: such a column has no cell to charge.
      const int L = std::abs(uz::IUZEXTENT(j, i));
      if (L < 1 || L > gb::NLAY || gb::IBOUND(j, i, L) <= 0) continue;
      B(j, i, L) = -uz::GWETCOL(j, i);
    }
  if (writes_file(ILINKFMT)) {
    term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("GW-ET"), -1);
    array_record(ILINKFMT, ILINKUNIT);
  }
}

namespace {

// Layer of a column's areal stress: the top layer (option 1), the listed layer (option 2), or the
// highest cell that is not inactive (option 3); 0 for none.
int areal_layer(int option, const plat::Array2<int>& listed, int j, int i) {
  if (option == 1) return 1;
  if (option == 2) return listed(j, i);
  for (int k = 1; k <= gb::NLAY; ++k)
    if (gb::IBOUND(j, i, k) != 0) return k;
  return 0;
}

// Header, the layer array and the rates of layer 1 of BUFF of an areal term.
void areal_records(int fmt, int unit, int KSTP, int KPER, const char* label, const plat::Array2<int>& layer) {
  if (!writes_file(fmt)) return;
  term_header(fmt, unit, KSTP, KPER, label16(label), -1);
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  if (fmt == 0) {
    plat::write_bytes(unit, layer.data(), layer.size() * sizeof(int));
    plat::write_bytes(unit, &gb::BUFF(1, 1, 1), static_cast<std::size_t>(NCOL) * NROW * sizeof(float));
    return;
  }
  for (int i = 1; i <= NROW; ++i) {
    plat::ListWriter w(unit);
    w.items(&layer(1, i), NCOL);
  }
  for (int i = 1; i <= NROW; ++i) {
    plat::ListWriter w(unit);
    w.items(&gb::BUFF(1, i, 1), NCOL);
  }
}

// Evapotranspiration of a column at head H: the full rate R at or above the surface S, none at
// or below the extinction depth X under it, falling linearly in between.
float et_linear(double H, float S, float R, float X) {
  if (H >= static_cast<double>(S)) return -R;
  if (static_cast<double>(S) - H >= static_cast<double>(X)) return 0.0f;
  const float a = -R / X, b = (S * R) / X - R;
  return static_cast<float>(H * static_cast<double>(a) + static_cast<double>(b));
}

// Fills layer 1 of BUFF with the columns' ET rates and returns the layer of each column.
template <class Rate>
plat::Array2<int> areal_et(int option, const plat::Array2<int>& listed, Rate rate) {
  const int NCOL = gb::NCOL, NROW = gb::NROW;
  gb::BUFF.fill(0.0f);
  plat::Array2<int> layer;
  layer.allocate(1, NCOL, 1, NROW, 1);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int k = areal_layer(option, listed, j, i);
      layer(j, i) = k;
      if (k < 1 || k > gb::NLAY || gb::IBOUND(j, i, k) <= 0) continue;
      gb::BUFF(j, i, 1) = rate(gb::HNEW(j, i, k), j, i);
    }
  return layer;
}

}  // namespace

void LMT_WRITE_EVT(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  namespace ar = karstel_areal_stress_arrays;
  const auto layer = areal_et(ar::NEVTOP, ar::IEVT, [](double H, int j, int i) {
    return et_linear(H, ar::SURF(j, i), ar::EVTR(j, i), ar::EXDP(j, i));
  });
  areal_records(ILINKFMT, ILINKUNIT, KSTP, KPER, "EVT", layer);
}

void LMT_WRITE_ETS(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  SGWF2ETS7SETPTRS(IGRID);
  namespace ar = karstel_areal_stress_arrays;
  const auto layer = areal_et(ar::NETSOP, ar::IETS, [](double H, int j, int i) {
    const float S = ar::ETSS(j, i), R = ar::ETSR(j, i), X = ar::ETSX(j, i);
    const int n = ar::NETSEG;
    if (n < 2 || H >= static_cast<double>(S) || static_cast<double>(S) - H >= static_cast<double>(X))
      return et_linear(H, S, R, X);
    // The rate curve through (0, 1), the inner points and (1, 0), as fractions of the extinction
    // depth and of the full rate: the first segment that reaches the depth.
    const double d = static_cast<double>(S) - H;
    float x0 = 0.0f, p0 = 1.0f, x1 = 1.0f, p1 = 0.0f;
    for (int s = 1; s <= n; ++s) {
      x1 = s < n ? ar::PXDP(j, i, s) : 1.0f;
      p1 = s < n ? ar::PETM(j, i, s) : 0.0f;
      if (static_cast<double>(X * x1) >= d) break;
      x0 = x1;
      p0 = p1;
    }
    const double c1 =
        static_cast<double>((p0 - p1) * R) / ((static_cast<double>(x1) - static_cast<double>(x0)) * static_cast<double>(X));
    return static_cast<float>(-c1 * H + c1 * (static_cast<double>(S) - static_cast<double>(X) * static_cast<double>(x0)) -
                              static_cast<double>(R * p0));
  });
  areal_records(ILINKFMT, ILINKUNIT, KSTP, KPER, "ETS", layer);
}

// Stream reaches: the leakage of the step, positive into the aquifer; link file only.
void LMT_WRITE_STR(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  SGWF2STR7SETPTRS(IGRID);
  const auto& s = karstel_boundary_lists::strnet;
  if (!writes_file(ILINKFMT)) return;
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("STR"), s.NSTRACT);
  for (int l = 1; l <= s.NSTRACT; ++l) {
    const int k = s.REACHCELL(1, l), i = s.REACHCELL(2, l), j = s.REACHCELL(3, l);
    list_entry(ILINKFMT, ILINKUNIT, k, i, j, gb::IBOUND(j, i, k) > 0 ? s.REACHVAL(11, l) : 0.0f);
  }
}

// Specified flows of the step; link file only.
void LMT_WRITE_FHB(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  const auto& f = karstel_boundary_lists::fhb;
  if (!writes_file(ILINKFMT)) return;
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("FHB"), f.NFLW);
  for (int l = 1; l <= f.NFLW; ++l) {
    const int k = f.FLWLOC(1, l), i = f.FLWLOC(2, l), j = f.FLWLOC(3, l);
    list_entry(ILINKFMT, ILINKUNIT, k, i, j, gb::IBOUND(j, i, k) > 0 ? f.FLWNOW(1, l) : 0.0f);
  }
}

// Reservoir leakage into the cells under the reservoirs whose stage is above the land surface;
// link file only. BUFF keeps the flows.
void LMT_WRITE_RES(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  SGWF2RES7SETPTRS(IGRID);
  namespace rb = res_reservoir_block;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  auto& B = gb::BUFF;
  auto& ib = gb::IBOUND;
  B.fill(0.0f);
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      const int n = rb::RESLOC(j, i);
      if (n < 1 || n > rb::RESCOUNT) continue;
      int k = 0;
      if (rb::RESCONNOPT == 1 || rb::RESCONNOPT == 2) {
        k = rb::RESCONNOPT == 1 ? 1 : rb::RESLAYER(j, i);
        if (k < 1 || k > NLAY || ib(j, i, k) < 1) continue;
      } else {
        for (int l = 1; l <= NLAY; ++l) {
          if (ib(j, i, l) < 0) break;
          if (ib(j, i, l) > 0) {
            k = l;
            break;
          }
        }
        if (k == 0) continue;
      }
      const float S = rb::RESSTAGE(n);
      if (!(S > rb::RESLANDSURF(j, i))) continue;
      const float h = static_cast<float>(gb::HNEW(j, i, k)), C = rb::RESBEDCOND(j, i), E = rb::RESBEDBOT(j, i);
      B(j, i, k) += h > E ? (S - h) * C : C * (S - E);
    }
  if (!writes_file(ILINKFMT)) return;
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (ib(j, i, k) > 0 && B(j, i, k) != 0.0f) ++n;
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("RES"), n);
  for (int k = 1; k <= NLAY && n > 0; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (ib(j, i, k) > 0 && B(j, i, k) != 0.0f) list_entry(ILINKFMT, ILINKUNIT, k, i, j, B(j, i, k));
}

// Node flows of the multi-node wells, each with its well's number; link file only. The nodes of
// an inactive well, or in a cell that is not active, carry no flow.
void LMT_WRITE_MNW2(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  check_grid(IGRID);
  namespace mw = mnw2_well_data;
  if (!writes_file(ILINKFMT)) return;
  auto span = [](int w, int& first, int& last) {
    first = static_cast<int>(mw::WELLVAR(4, w));
    last = static_cast<int>(mw::WELLVAR(4, w) - 1.0 + std::fabs(mw::WELLVAR(2, w)));
  };
  // The header counts the node records that follow.
  int n = 0;
  if (mw::NACTIVE >= 1)
    for (int w = 1; w <= mw::MNWMAX; ++w) {
      int first = 0, last = 0;
      span(w, first, last);
      if (last >= first) n += last - first + 1;
    }
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("MNW"), n);
  if (mw::NACTIVE < 1) return;
  for (int w = 1; w <= mw::MNWMAX; ++w) {
    int first = 0, last = 0;
    span(w, first, last);
    for (int m = first; m <= last; ++m) {
      const int k = static_cast<int>(mw::NODEVAR(1, m)), i = static_cast<int>(mw::NODEVAR(2, m)),
                j = static_cast<int>(mw::NODEVAR(3, m));
      const bool flows = gb::IBOUND(j, i, k) > 0 && mw::WELLVAR(1, w) > 0.0;
      const float q = flows ? static_cast<float>(mw::NODEVAR(4, m)) : 0.0f;
      well_node_entry(ILINKFMT, ILINKUNIT, k, i, j, q, w);
    }
  }
}

// Multi-node wells, version 1: one entry per well-node with its cell, its rate of the step's
// budget (0 in a cell that is not active) and the number of its well.
void LMT_WRITE_MNW1(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  namespace mw = mnw1_well_data;
  if (!writes_file(ILINKFMT)) return;
  const int n = mw::nwell2;
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("MNW"), n);
  if (n < 1) return;
  for (int m = 1; m <= n; ++m) {
    int j = 0, i = 0, k = 0;
    mnw1_cell_of(mw::WELLNODE(mnw1_row::NODECELL, m), j, i, k);
    const int w = SMNW1_NINT(mw::WELLNODE(mnw1_row::WELLNO, m));
    const float q = gb::IBOUND(j, i, k) > 0 ? static_cast<float>(mw::WELLNODE(mnw1_row::QBUDGET, m)) : 0.0f;
    well_node_entry(ILINKFMT, ILINKUNIT, k, i, j, q, w);
  }
}

// Drains with return flow: each drain's flow, and for a drain with an active return cell a
// second entry with the water put back there and the drain cell's number. The header counts
// exactly the entries that follow.
void LMT_WRITE_DRT(int ILINKFMT, int ILINKUNIT, int KSTP, int KPER, int IGRID) {
  SGWF2DRT7SETPTRS(IGRID);
  namespace bl = karstel_boundary_lists;
  const auto& b = bl::DRTLIST;
  if (!writes_file(ILINKFMT)) return;
  const bool returns = bl::IDRTRETURN > 0;
  auto return_cell = [&](int l, int& k, int& i, int& j) {
    if (!returns) return false;
    k = static_cast<int>(b.ROWS(6, l));
    i = static_cast<int>(b.ROWS(7, l));
    j = static_cast<int>(b.ROWS(8, l));
    return k >= 1 && k <= gb::NLAY && i >= 1 && i <= gb::NROW && j >= 1 && j <= gb::NCOL &&
           gb::IBOUND(j, i, k) > 0;
  };
  int n = b.NACT;
  for (int l = 1; l <= b.NACT; ++l) {
    int k, i, j;
    if (return_cell(l, k, i, j)) ++n;
  }
  term_header(ILINKFMT, ILINKUNIT, KSTP, KPER, label16("DRT"), n);
  auto record = [&](int k, int i, int j, float q, int cell) {
    if (ILINKFMT == 0) {
      put_int(ILINKUNIT, k);
      put_int(ILINKUNIT, i);
      put_int(ILINKUNIT, j);
      put_real(ILINKUNIT, q);
      put_int(ILINKUNIT, cell);
      put_real(ILINKUNIT, 0.0f);
    } else {
      plat::wlist(ILINKUNIT, k, i, j, q, cell, 0.0f);
    }
  };
  for (int l = 1; l <= b.NACT; ++l) {
    const int k = static_cast<int>(b.ROWS(1, l)), i = static_cast<int>(b.ROWS(2, l)), j = static_cast<int>(b.ROWS(3, l));
    const float el = b.ROWS(4, l), c = b.ROWS(5, l);
    float q = 0.0f, r = 0.0f;
    const double H = gb::HNEW(j, i, k);
    int rk = 0, ri = 0, rj = 0;
    const bool has_return = return_cell(l, rk, ri, rj);
    if (gb::IBOUND(j, i, k) > 0 && H > static_cast<double>(el)) {
      const double dq = static_cast<double>(c) * H - static_cast<double>(el * c);
      q = static_cast<float>(-dq);
      if (has_return) r = static_cast<float>(static_cast<double>(b.ROWS(9, l)) * dq);
    }
    record(k, i, j, q, 0);
    if (has_return) record(rk, ri, rj, r, ((k - 1) * gb::NROW + i - 1) * gb::NCOL + j);
  }
}

void LMT_DEALLOC(int) { reset_lmt_link_settings(); }

// ---- Link input ----

std::string lmt_default_link_name(std::string_view input_name) {
  std::string name(plat::rtrim(input_name));
  // The extension is looked for in the last path component only, after its first character.
  const std::size_t slash = name.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > start) name.resize(dot);
  return name + ".FTL";
}

namespace {

[[noreturn]] void lmt_error(int IOUT, const std::string& first, const std::string& second,
                            const std::string& third = {}) {
  for (int u : {IOUT, plat::CONSOLE}) {
    if (third.empty()) {
      plat::wfmt(u, "(/,1X,A,/,1X,A)", first, second);
    } else {
      plat::wfmt(u, "(/,1X,A,/,1X,A,/,1X,A)", first, second, third);
    }
  }
  USTOPMSG(" ");
}

}  // namespace

void LMT_READ(int INUNIT_RESERVED, int IGRID) {
  check_grid(IGRID);
  namespace lm = lmt_link_settings;
  namespace ut = karstel_unit_table;
  using ut::Slot;
  lm::ILINKUNIT = 0;
  const int inlmt = ut::unit(Slot::LMT6);
  // Without a link input the settings keep their values: format code 7 writes no record.
  if (inlmt <= 0) return;
  const int IOUT = gb::ILISTUNIT;
  int unit = 333;
  std::string fmt_text = "UNFORMATTED", header = "EXTENDED";
  int fmt = 0;
  std::string file = lmt_default_link_name(plat::unit_file_name(inlmt));
  std::string line;
  plat::rewind_unit(inlmt);
  while (plat::read_line(inlmt, line) == 0) {
    line.resize(KLINE, ' ');
    if (line[0] == '#' || plat::rtrim(line).empty()) continue;
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, inlmt);
    const std::string key(UWORD(line, istart, istop));
    if (key == "OUTPUT_FILE_NAME") {
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, inlmt);
      const std::string word(plat::rtrim(UWORD(line, istart, istop)));
      if (!word.empty()) file = word;
    } else if (key == "OUTPUT_FILE_UNIT") {
      UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, inlmt);
      if (n < 0) lmt_error(IOUT, "ERROR READING LMT PACKAGE INPUT DATA:", plat::sfmt("('INVALID OUTPUT FILE UNIT: ',I5)", n));
      if (n > 0) unit = n;
    } else if (key == "OUTPUT_FILE_HEADER") {
      UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, inlmt);
      const std::string word(plat::rtrim(UWORD(line, istart, istop)));
      if (word == "STANDARD") {
        const char* f = "(/,1X,A,/,1X,A,A)";
        for (int u : {IOUT, plat::CONSOLE})
          plat::wfmt(u, f, "WARNING READING LMT PACKAGE INPUT DATA:", "[STANDARD] HEADER NO LONGER SUPPORTED; ",
                     "[EXTENDED] HEADER USED INSTEAD.");
      } else if (!word.empty() && word != "EXTENDED") {
        lmt_error(IOUT, "ERROR READING LMT PACKAGE INPUT DATA:", "INVALID OUTPUT_FILE_HEADER CODE: " + word);
      }
      header = "EXTENDED";
    } else if (key == "OUTPUT_FILE_FORMAT") {
      UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, inlmt);
      const std::string word(plat::rtrim(UWORD(line, istart, istop)));
      if (word.empty() || word == "UNFORMATTED") {
        fmt_text = "UNFORMATTED";
        fmt = 0;
      } else if (word == "FORMATTED") {
        fmt_text = "FORMATTED";
        fmt = 1;
      } else {
        lmt_error(IOUT, "ERROR READING LMT PACKAGE INPUT DATA:", "INVALID OUTPUT_FILE_FORMAT SPECIFIER: " + word);
      }
    } else {
      lmt_error(IOUT, "ERROR READING LMT PACKAGE INPUT DATA:", "UNRECOGNIZED KEYWORD: " + line);
    }
  }
  // The link file takes a unit and a name of its own: none of the name file's, none already open.
  bool clash = unit == IOUT || unit == INUNIT_RESERVED || plat::unit_is_open(unit);
  for (int s = 1; s <= ut::NIUNIT && !clash; ++s) clash = ut::IUNIT(s) == unit;
  for (int s = 1; s <= ut::NIUNIT && !clash; ++s)
    clash = ut::IUNIT(s) > 0 && plat::unit_file_name(ut::IUNIT(s)) == file;
  if (clash)
    lmt_error(IOUT, "ERROR IN LMT PACKAGE INPT DATA:",
              plat::sfmt("('UNIT NUMBER GIVEN FOR FLOW-TRANSPORT LINK FILE:',I4,' ALREADY IN USE;')", unit),
              "SPECIFY A UNIQUE UNIT NUMBER.");
  plat::open_unit(unit, file, plat::output_options(fmt == 0 ? plat::Form::Binary : plat::Form::Formatted));
  plat::wfmt(IOUT,
             "(//,1X,'***Link-VELTRA Package v7***',/,1X,'OPENING LINK-VELTRA OUTPUT FILE: ',A200,/,1X,"
             "'ON UNIT NUMBER: ',I5,/,1X,'FILE TYPE: ',A11,/,1X,'HEADER OPTION: ',A8,/,1X,"
             "'***Link-VELTRA Package v7***',/,1X)",
             file, unit, fmt_text, header);
  lm::ILINKUNIT = unit;
  lm::ILINKFMT = fmt;
  lm::IALLSTEADY = 1;
  for (int k = 1; k <= gb::NPER; ++k)
    if (gb::ISTEADY(k) == 0) {
      lm::IALLSTEADY = 0;
      break;
    }
  int nch = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) < 0) ++nch;
  auto u = [](Slot s) { return ut::unit(s); };
  if (u(Slot::EVT) > 0 && u(Slot::ETS) > 0)
    lmt_error(IOUT, "ERROR IN LMT PACKAGE INPT DATA:", "Both EVT and ETS Packages are used in flow simulation;",
              "Only one is allowed in the same transport simulation.");
  const int mnw = u(Slot::MNW2) != 0 ? u(Slot::MNW2) : u(Slot::MNW1);
  // Reservoirs supplied by the watershed linkage have no unit of their own; their term is still written.
  const int res_term = u(Slot::RES) > 0 ? u(Slot::RES) : (res_in_use() ? 1 : 0);
  const int items[21] = {u(Slot::WEL), u(Slot::DRN), u(Slot::RCH), u(Slot::EVT), u(Slot::RIV),  u(Slot::GHB),
                         nch,          lm::IALLSTEADY, gb::NPER,   u(Slot::STR), res_term,      u(Slot::FHB),
                         u(Slot::DRT), u(Slot::ETS), u(Slot::SUB), u(Slot::IBS), u(Slot::LAK), mnw,
                         u(Slot::SWT), u(Slot::SFR), u(Slot::UZF)};
  if (fmt == 0) {
    plat::write_bytes(unit, "VLTR4.00.00", 11);
    plat::write_bytes(unit, items, sizeof items);
  } else {
    plat::ListWriter w(unit);
    w << quoted("VLTR4.00.00");
    w.items(items, 21);
  }
}

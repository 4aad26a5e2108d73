// Unit-property utilities of the hydrogeologic-unit flow package: the reader of one parameter
// definition with its clusters, the weight of a cell under a cluster, the sums of the
// parameters of one type at one cell, the LVDA angle sums and the part of a unit inside a cell.
#include <cmath>
#include <cstring>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace gb = karstel_grid_block;
namespace pb = karstel_parameter_block;
namespace hu = huf_unit_properties;
using karstel_param_detail::upper10;

namespace {

// Returned by reference for an unknown type, so it has to outlive the call.
const std::vector<int> NO_SLOTS;

// The HUF parameter types, in the order of the type index.
constexpr const char* HUF_TYPES[9] = {"HK  ", "HANI", "VK  ", "VANI", "SS  ", "SY  ", "SYTP", "KDEP", "LVDA"};

// Rebuilds the per-type lists of parameter slots and clusters from the parameter tables. Lookups
// call it when the counts of parameters or clusters differ from those stored at its end, which
// spares them a scan of the tables at each cell.
void build_type_index() {
  for (auto& s : hu::TYPE_SLOTS) s.clear();
  for (auto& c : hu::TYPE_CLUSTERS) c.clear();
  for (int ip = 1; ip <= pb::NPRMDEF && ip <= pb::PRMTYPE.size(); ++ip)
    for (int t = 0; t < 9; ++t) {
      if (!(pb::PRMTYPE(ip) == plat::Chr<4>(HUF_TYPES[t]))) continue;
      hu::TYPE_SLOTS[t].push_back(ip);
      // The entry is filled in the order cluster, unit, zone, multiplier, value, hence table
      // column 3 before column 2. A parameter without clusters has its last index one below its
      // first, and the loop does not run.
      for (int ic = pb::PRMLOC(1, ip); ic <= pb::PRMLOC(2, ip); ++ic)
        hu::TYPE_CLUSTERS[t].push_back(
            {ic, pb::PRMCLUSTER(1, ic), pb::PRMCLUSTER(3, ic), pb::PRMCLUSTER(2, ic), pb::PRMVALUE(ip)});
    }
  hu::INDEXED_PARAMETERS = pb::NPRMDEF;
  hu::INDEXED_CLUSTERS = pb::NPRMCLUSTER;
}

// Returns the 1-based position of the first match, or 0. The key must already have gone through
// upper10, since just the table side is converted here.
int find_name(const plat::Array1<plat::Chr<10>>& names, int count, const std::string& key) {
  for (int m = 1; m <= count; ++m)
    if (upper10(names(m).view()) == key) return m;
  return 0;
}

}  // namespace

// Gives the position in HUF_TYPES or -1. Short names are padded, so "HK" matches "HK  " and gives
// 0; case matters, and characters after the fourth are ignored.
int huf_type_index(std::string_view PTYP) {
  // The type as four characters, blank-padded, compared without building a string.
  char key[4] = {' ', ' ', ' ', ' '};
  for (std::size_t c = 0; c < 4 && c < PTYP.size(); ++c) key[c] = PTYP[c];
  for (int t = 0; t < 9; ++t)
    if (std::memcmp(key, HUF_TYPES[t], 4) == 0) return t;
  return -1;
}

// Slots of the parameters of one type. The index is refreshed before the lookup, so the reference
// should be used before further parameters are defined.
const std::vector<int>& huf_type_slots(std::string_view PTYP) {
  if (hu::INDEXED_PARAMETERS != pb::NPRMDEF || hu::INDEXED_CLUSTERS != pb::NPRMCLUSTER) build_type_index();
  const int t = huf_type_index(PTYP);
  return t < 0 ? NO_SLOTS : hu::TYPE_SLOTS[t];
}

// Weight of a cluster at one cell. Without a zone array it applies everywhere; otherwise the
// cell's zone must be among the cluster's values, or the weight is 0. With zone values 2 and 5, a
// cell in zone 5 gets the multiplier and one in zone 3 gets 0.
void UHUF_CLUSTER_MULT(float& RMLT, int J, int I, int NZ, int NM, int IC) {
  // A multiplier number below 1 means a factor of 1, and the array is not read.
  auto mult = [&] { return NM < 1 ? 1.0f : pb::MULTARRAY(J, I, NM); };
  if (NZ < 1) {
    RMLT = mult();
    return;
  }
  RMLT = 0.0f;
  const int last = pb::PRMCLUSTER(4, IC);
  for (int p = 5; p <= last; ++p)
    if (pb::ZONEARRAY(J, I, NZ) == pb::PRMCLUSTER(p, IC)) {
      RMLT = mult();
      return;
    }
}

// TYPE must be 0 to 8, as it indexes the table directly; huf_pop_type checks it before calling.
const std::vector<hu::ClusterEntry>& huf_type_clusters(int TYPE) {
  if (hu::INDEXED_PARAMETERS != pb::NPRMDEF || hu::INDEXED_CLUSTERS != pb::NPRMCLUSTER) build_type_index();
  return hu::TYPE_CLUSTERS[TYPE];
}

// Adds the weighted parameter values of one type at a cell to VALUES, one slot per unit. Nothing
// is cleared here, so callers reset the slots first. An IUNIT below 1 means all units, and an
// unknown type changes nothing.
void huf_pop_type(plat::Array1<float>& VALUES, int TYPE, int I, int J, int IUNIT, int IOUT) {
  if (TYPE < 0 || TYPE > 8) return;
  const bool vani = TYPE == HUF_VANI;
  const int NHGU = hu::NHGU;
  for (const hu::ClusterEntry& c : huf_type_clusters(TYPE)) {
    const int u = c.unit;
    if (IUNIT >= 1 && u != IUNIT) continue;
    if (u < 1 || u > NHGU) continue;
    const float m = huf_cluster_weight(J, I, c.cluster, c.zone, c.mult);
    // HGUTOPTHK holds the unit tops in its first NHGU layers and the thicknesses in the next NHGU:
    // with three units, the thickness of unit 2 is in layer 5. A unit missing at the cell, or a
    // weight of 0, contributes nothing.
    if (!(hu::HGUTOPTHK(J, I, u + NHGU) * m > 0.0f)) continue;
    // Ratios cannot be summed as conductivities can, so a second contribution stops the run. The
    // test looks at the slot itself: where VK was summed into the same array beforehand, a unit
    // with both VK and VANI at the cell stops too.
    if (vani && m != 0.0f && VALUES(u) != 0.0f) {
      plat::wfmt(IOUT, "(/,/,'Additive VANI parameters not allowed! ','STOP EXECUTION(UHUF7POP)')");
      USTOPMSG(" ");
    }
    VALUES(u) = VALUES(u) + m * c.value;
  }
}

void UHUF7POP(plat::Array1<float>& VALUES, std::string_view PTYP, int I, int J, int IUNIT, int IOUT) {
  huf_pop_type(VALUES, huf_type_index(PTYP), I, J, IUNIT, IOUT);
}

// For LVDA the first cluster column is a grid layer, not a unit, so the angles are summed by
// layer. The caller provides the starting values of ANGLE.
void UHUF_LVDA_SUM(plat::Array3<float>& ANGLE, int /*NCOL*/, int /*NROW*/, int /*NLAY*/, int I, int J) {
  for (int ip : huf_type_slots("LVDA")) {
    const float value = pb::PRMVALUE(ip);
    for (int ic = pb::PRMLOC(1, ip); ic <= pb::PRMLOC(2, ip); ++ic) {
      float m = 0.0f;
      UHUF_CLUSTER_MULT(m, J, I, pb::PRMCLUSTER(3, ic), pb::PRMCLUSTER(2, ic), ic);
      const int l = pb::PRMCLUSTER(1, ic);
      ANGLE(J, I, l) = ANGLE(J, I, l) + value * m;
    }
  }
}

// Intersects a cell (TOP, BOT) with a unit given by top and thickness. A cell from 50 to 30 and a
// unit with top 42 and thickness 20 give OTOP 42, OBOT 30 and THK 12. Intervals that merely touch
// count as no overlap.
void UHUF_OVERLAP_THICK(float TOP, float BOT, float TOPU, float THKU, float& THK, float& OTOP, float& OBOT) {
  const float BOTU = TOPU - THKU;
  if (BOT >= TOPU || BOTU >= TOP) {
    THK = OTOP = OBOT = 0.0f;
    return;
  }
  OTOP = TOPU < TOP ? TOPU : TOP;
  OBOT = BOTU > BOT ? BOTU : BOT;
  const float d = OTOP - OBOT;
  float ratio;
  // The cut-off is relative to elevation, to ignore rounding residue: a 0.05 overlap at elevation
  // 1000 has a ratio of 0.00005 and becomes 0. OTOP and OBOT keep their values in that case. The
  // other branches avoid dividing by zero.
  if (OBOT != 0.0f) {
    ratio = std::fabs(d / OBOT);
  } else if (OTOP != 0.0f) {
    ratio = std::fabs(d / OTOP);
  } else {
    ratio = std::fabs(d);
  }
  THK = ratio < 1.0e-4f ? 0.0f : d;
}

// Reads one definition line and its cluster lines into the parameter tables, and returns the slot
// in IP and the type in PTYP. The slot and its cluster range are settled before the cluster lines
// are read, because these are stored straight into that range.
void UPARAM_ARRAY_READ(int IN, int IOUT, int& IP, plat::Chr<4>& PTYP, int IDUPCHK, int NUNITS, int /*NTYPLEN*/) {
  std::string line;
  URDLINE(IN, line, KLINE, "PARAMETER DEFINITION");
  int icol = 1, istart = 0, istop = 0, n = 0, nclu = 0;
  float r = 0.0f, pv = 0.0f;
  // A definition holds its four values; a line that ends before one stops naming it (a missing
  // NCLU read as 0 would define the parameter over no unit).
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  const plat::Chr<10> pname(UWORD(line, istart, istop));
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  require_word(IN, line, istart, istop, "PARTYP OF THE PARAMETER DEFINITION");
  PTYP = UWORD(line, istart, istop);
  UPARSEWORD(line, icol, istart, istop, 3, n, pv, IOUT, IN);
  require_word(IN, line, istart, istop, "PARVAL OF THE PARAMETER DEFINITION");
  UPARSEWORD(line, icol, istart, istop, 2, nclu, r, IOUT, IN);
  require_word(IN, line, istart, istop, "NCLU OF THE PARAMETER DEFINITION");
  if (nclu < 0) {
    plat::wfmt(IOUT, "(1X,'NEGATIVE NUMBER OF CLUSTERS',I8,' FOR PARAMETER ',A,' (STOP UPARAM_ARRAY_READ)')", nclu,
               pname);
    USTOPMSG(" ");
  }

  // The parameter's slot: its own name's slot (a name of the parameter-value file keeps that
  // file's value), or the first free one.
  const std::string key = upper10(pname.view());
  IP = 0;
  for (int ip = 1; ip <= pb::MXPAR; ++ip) {
    // The name test comes before the blank test, and the first blank slot ends the search, so used
    // slots must stay contiguous. On a match pv is not stored, which lets the earlier value stand.
    if (!pb::PRMNAME(ip).blank() && upper10(pb::PRMNAME(ip).view()) == key) {
      IP = ip;
      break;
    }
    if (pb::PRMNAME(ip).blank()) {
      IP = ip;
      pb::PRMNAME(ip) = pname;
      pb::PRMVALUE(ip) = pv;
      ++pb::NPRMDEF;
      break;
    }
  }
  if (IP == 0) {
    plat::wfmt(IOUT, "(1X,'The number of parameters has exceeded the maximum')");
    USTOPMSG(" ");
  }
  // The type is filled in by a definition, so a type already present means the name was defined
  // before, whereas a slot holding just a name and a value passes.
  if (!pb::PRMTYPE(IP).blank() && IDUPCHK == 1) {
    plat::wlist(IOUT, " Duplicate parameter name");
    USTOPMSG(" ");
  }
  pb::PRMTYPE(IP) = PTYP;
  // A slot receives its cluster range once: with 12 clusters in use and NCLU 3 it gets 13 to 15.
  // The sum is made in 64 bits and capped, so a huge NCLU reaches the space check below instead of
  // wrapping to a negative number.
  if (pb::PRMLOC(1, IP) == 0) {
    const long long last = static_cast<long long>(pb::NPRMCLUSTER) + nclu;
    pb::PRMLOC(1, IP) = pb::NPRMCLUSTER + 1;
    pb::PRMLOC(2, IP) = static_cast<int>(last > 2147483647LL ? 2147483647LL : last);
    if (last <= pb::MXCLUSTER) pb::NPRMCLUSTER = static_cast<int>(last);
  }
  pb::PRMACTIVE(IP) = 0;
  if (pb::PRMLOC(2, IP) > pb::MXCLUSTER) {
    plat::wfmt(IOUT, "(1X,I5,' CLUSTERS WERE SPECIFIED, BUT THERE IS SPACE FOR ONLY',I5)", pb::PRMLOC(2, IP),
               pb::MXCLUSTER);
    plat::wlist(IOUT, IP, pb::NPRMCLUSTER);
    plat::wfmt(IOUT, "(A)", pname);
    for (int i = 1; i <= pb::MXPAR; ++i)
      plat::wfmt(IOUT, "(2I10)", pb::PRMLOC(1, i), pb::PRMLOC(2, i), pb::PRMLOC(3, i), pb::PRMLOC(4, i));
    USTOPMSG(" ");
  }
  plat::wfmt(IOUT, "(1X,/,1X,'PARAMETER NAME:',A,'   TYPE:',A,' UNITS:',I4)", pname, PTYP, nclu);
  plat::wfmt(IOUT, "(1X,'The parameter value from the package file is:',1PG13.5)", pv);
  // Exact comparison is enough, since a new slot holds pv itself and a difference can come just
  // from a value stored earlier.
  if (pb::PRMVALUE(IP) != pv)
    plat::wfmt(IOUT, "(1X,'This parameter value has been replaced by the',' value from the',/,1X,"
                     "'Parameter Value file:',1PG13.5)",
               pb::PRMVALUE(IP));

  const bool lvda = PTYP == "LVDA", sytp = PTYP == "SYTP";
  for (int ic = pb::PRMLOC(1, IP); ic <= pb::PRMLOC(2, IP); ++ic) {
    URDLINE(IN, line, KLINE, "CLUSTER LINE");
    icol = 1;
    // The first word of a cluster line depends on the type: a checked layer number for LVDA, a
    // number that is read but replaced by 1 for SYTP, and a unit name otherwise.
    if (lvda || sytp) {
      int lay = 0;
      UPARSEWORD(line, icol, istart, istop, 2, lay, r, IOUT, IN);
      if (lvda && (lay < 1 || lay > gb::NLAY)) {
        plat::wfmt(IOUT, "(1X,'LAYER',I8,' OF A CLUSTER OF LVDA PARAMETER ',A,' IS NOT A LAYER OF THE GRID',"
                         "' (STOP UPARAM_ARRAY_READ)')",
                   lay, pname);
        USTOPMSG(" ");
      }
      pb::PRMCLUSTER(1, ic) = lvda ? lay : 1;
    } else {
      UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
      const plat::Chr<10> uname(UWORD(line, istart, istop));
      const int u = find_name(hu::HGUNAME, NUNITS, upper10(uname.view()));
      if (u == 0) {
        plat::wfmt(IOUT, "('UNIT ',A10,'NOT FOUND (STOP EXECUTION)')", uname);
        USTOPMSG(" ");
      }
      plat::wfmt(IOUT, "('UNIT ',A10,'CORRESPONDS TO UNIT NO. ',I5)", uname, u);
      pb::PRMCLUSTER(1, ic) = u;
    }
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const std::string mltnam(UWORD(line, istart, istop));
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const std::string zonnam(UWORD(line, istart, istop));
    // Column 4 records the last column in use. It starts at 14 for ten zone values, and a 0 ends
    // the list earlier: values 2 and 5 fill columns 5 and 6 and set it to 6.
    pb::PRMCLUSTER(4, ic) = 14;
    for (int pos = 5; pos <= 14; ++pos) {
      int z = 0;
      UPARSEWORD(line, icol, istart, istop, 2, z, r, IOUT, IN);
      if (z == 0) {
        pb::PRMCLUSTER(4, ic) = pos - 1;
        break;
      }
      pb::PRMCLUSTER(pos, ic) = z;
    }
    plat::wfmt(IOUT, "(1X,'               UNIT:',I3,'   MULTIPLIER:',A,'   ZONE:',A)", pb::PRMCLUSTER(1, ic), mltnam,
               zonnam);
    // upper10 pads to ten characters, so the literal must carry its blanks. A stored 0 makes
    // UHUF_CLUSTER_MULT use a factor of 1.
    if (upper10(mltnam) == "NONE      ") {
      pb::PRMCLUSTER(2, ic) = 0;
    } else {
      const int m = find_name(pb::MULTNAME, pb::MULTCOUNT, upper10(mltnam));
      if (m == 0) {
        plat::wfmt(IOUT, "(A)", " Multiplier array has not been defined");
        USTOPMSG(" ");
      }
      pb::PRMCLUSTER(2, ic) = m;
    }
    // A stored 0 applies the cluster to the whole grid, and zone values on the line are then not
    // consulted.
    if (upper10(zonnam) == "ALL       ") {
      pb::PRMCLUSTER(3, ic) = 0;
    } else {
      const int last = pb::PRMCLUSTER(4, ic);
      // Column 4 is 4 when the first zone value was 0. Such a cluster would match no cell, so the
      // run stops.
      if (last < 5) {
        plat::wfmt(IOUT, "(1X,'There were no zone values specified in the cluster',/,1X,"
                         "'At least one zone must be specified')");
        USTOPMSG(" ");
      }
      {
        plat::FmtWriter w(IOUT, "(1X,'               ZONE VALUES:',10I5)");
        for (int p = 5; p <= last; ++p) w << pb::PRMCLUSTER(p, ic);
      }
      const int z = find_name(pb::ZONENAME, pb::ZONECOUNT, upper10(zonnam));
      if (z == 0) {
        plat::wfmt(IOUT, "(A)", " Zone array has not been defined");
        USTOPMSG(" ");
      }
      pb::PRMCLUSTER(3, ic) = z;
    }
  }
}

// List parameters: definitions that reserve blocks of a package's cell list, and their use in a
// stress period, copied (scaled) into the active part of the list or located for the package.
#include <algorithm>
#include <string>

#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"

using namespace karstel_parameter_block;

// Reserves blocks of a package's cell list for named parameters and finds them again when a stress
// period uses them. Each definition takes the next block and records its bounds in PRMLOC; later
// use works out the wanted part from those bounds and the instance number that activate returns,
// so definitions must come first. LSTSUM carries the next free list position from one definition
// to the next, and NTOT carries the active entry count from one copied parameter to the next.
void UPARLSTHDR(int IN, int IOUT, std::string& LINE, int& NP, int& MXL) {
  NP = 0;
  MXL = 0;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(LINE, icol, istart, istop, 1, n, r, IOUT, IN);
  if (UWORD(LINE, istart, istop) == "PARAMETER") {
    UPARSEWORD(LINE, icol, istart, istop, 2, NP, r, IOUT, IN);
    UPARSEWORD(LINE, icol, istart, istop, 2, MXL, r, IOUT, IN);
    karstel_param_detail::check_parameter_count(IN, NP);
    NP = std::max(NP, 0);
    MXL = std::max(MXL, 0);
    plat::wfmt(IOUT, "(1X,I10,' Named Parameters     ',I10,' List entries')", NP, MXL);
    // The PARAMETER line is used up here, so LINE is refilled at its present length. Without that
    // word, LINE still holds the record it came with.
    URDLINE(IN, LINE, static_cast<int>(LINE.size()), "LINE AFTER PARAMETER");
  } else {
    plat::wfmt(IOUT, "(A)", " No named parameters");
  }
}

// Reads one definition line and reserves its block, but not the cell entries. The bounds are
// stored and the definition is printed before the limits are tested, so the listing shows the
// definition that stopped the run.
void UPARLSTRP(int& LSTSUM, int MXLST, int IN, int IOUT, int& IP, std::string_view PACK, std::string_view PTYPX,
               int /*IERFLG*/, int& NUMINST) {
  std::string line;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f, pv = 0.0f;
  plat::Chr<10> pn;
  plat::Chr<4> ptyp;
  karstel_param_detail::read_definition_head(IN, IOUT, line, icol, pn, ptyp, pv);
  int nlst = 0;
  UPARSEWORD(line, icol, istart, istop, 2, nlst, r, IOUT, IN);
  NUMINST = 0;
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  if (UWORD(line, istart, istop) == "INSTANCES") {
    UPARSEWORD(line, icol, istart, istop, 2, NUMINST, r, IOUT, IN);
    if (NUMINST < 1) {
      plat::wfmt(IOUT,
                 "(/,1X,'*** ERROR: NUMINST SPECIFIED LESS THAN 1',' FOR PARAMETER \"',A,'\"',/,12X,'OF TYPE \"',A,"
                 "'\" -- STOP EXECUTION (UPARLSTRP)')",
                 pn, ptyp);
      USTOPMSG(" ");
    }
  }
  IP = karstel_param_detail::enter_definition(pn.view(), pv, ptyp.view(), "(' Duplicate parameter name: ',A)",
                                              "(' Number of parameters exceeds MXPAR -- STOP EXECUTION')", IOUT);
  // A parameter without instances counts as one block. With LSTSUM 101, 20 entries and 3
  // instances, next is 161 and the block is 101 to 160. The 64-bit product keeps a huge count from
  // wrapping and passing the MXLST test.
  const long long next = static_cast<long long>(LSTSUM) + static_cast<long long>(std::max(NUMINST, 1)) * std::max(nlst, 0);
  PRMLOC(1, IP) = LSTSUM;
  const long long lastpos = next - 1;
  PRMLOC(2, IP) = static_cast<int>(std::min<long long>(lastpos, 2147483647LL));
  PRMLOC(3, IP) = NUMINST;
  PRMLOC(4, IP) = NEXTINSTNAME;
  // Instance names used so far, in 64 bits: a count beyond the store stops below.
  const long long lastinst = static_cast<long long>(NEXTINSTNAME) - 1 + NUMINST;
  // With NEXTINSTNAME 5 and 3 instances, names 5 to 7 are taken and 8 is next.
  NEXTINSTNAME = static_cast<int>(std::min<long long>(lastinst + 1, MXINSTNAME + 1LL));
  plat::wfmt(IOUT, "(1X,/,1X,'PARAMETER NAME:',A,'   TYPE:',A)", PRMNAME(IP), ptyp);
  karstel_param_detail::echo_value(pv, IP, IOUT);
  plat::wfmt(IOUT, "('   NUMBER OF ENTRIES: ',I6)", nlst);
  if (NUMINST > 0) plat::wfmt(IOUT, "('   NUMBER OF INSTANCES: ',I4)", NUMINST);
  if (lastpos > MXLST) {
    plat::wfmt(IOUT,
               "(1X,'EXCEEDED THE MAXIMUM NUMBER OF LIST ENTRIES:',/,1X,I5,' list entries have been specified',/,1X,"
               "'The maximum number of list entries is',I5)",
               PRMLOC(2, IP), MXLST);
    USTOPMSG(" ");
  }
  if (lastinst > MXINSTNAME) {
    plat::wfmt(IOUT,
               "(1X,'EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:',/,1X,I5,' instances have been specified',/,1X,'The "
               "maximum number of instances is',I5)",
               static_cast<int>(std::min<long long>(lastinst, 2147483647LL)), MXINSTNAME);
    USTOPMSG(" ");
  }
  if (!(ptyp == plat::Chr<4>(PTYPX))) {
    plat::wfmt(IOUT, "(1X,'Parameter type must be:',A,' in the ',A,' Package')", plat::Chr<4>(PTYPX), PACK);
    USTOPMSG(" ");
  }
  if (nlst < 1) {
    plat::wfmt(IOUT, "(' ERROR:  DEFINITION FOR PARAMETER \"',A,'\"',' INCLUDES NO CELLS',/,'   -- STOP EXECUTION (UPARLSTRP)')",
               pn);
    USTOPMSG(" ");
  }
  LSTSUM = static_cast<int>(next);
  PRMACTIVE(IP) = 0;
}

void UPARLSTSUB(int IN, std::string_view PACK, int IOUTU, std::string_view PTYP, plat::Array2<float>& RLIST, int LSTVL,
                int /*LSTDIM*/, int NREAD, int MXLST, int& NTOT, int IPVL1, int IPVL2, std::string_view LABEL,
                ArrayView<const plat::Chr<16>> CAUX, int NCAUX, int NAUX) {
  // A negative IOUTU turns off the printing of the entries, while its absolute value still gives
  // the unit for messages.
  const int IOUT = IOUTU < 0 ? -IOUTU : IOUTU;
  std::string line;
  int icol = 1, k = 1;
  const int ip = karstel_param_detail::activate(karstel_param_detail::Op::LstSub, IN, IOUT, PTYP, PACK, line, icol, k);
  const int ninst = PRMLOC(3, ip);
  int nlst = PRMLOC(2, ip) - PRMLOC(1, ip) + 1;
  // The stored bounds span all instances: 101 to 160 with 3 instances gives 60 / 3 = 20 entries.
  if (ninst > 0) nlst /= ninst;
  NTOT += nlst;
  if (NTOT > MXLST) {
    plat::wfmt(IOUT, "(1X,/,1X,'THE NUMBER OF ACTIVE LIST ENTRIES (',I6,')',/,1X,'IS GREATER THAN THE MAXIMUM ALLOWED (',I6,')')",
               NTOT, MXLST);
    USTOPMSG(" ");
  }
  if (IOUTU > 0) UPRINTLISTHDR(IOUT, LABEL, CAUX, NCAUX, NAUX);
  const int ncopy = std::min(NREAD, LSTVL);
  for (int j = 1; j <= nlst; ++j) {
    // Instance 2 of that block is read from 121 on. NTOT already counts this parameter, so a rise
    // from 15 to 35 puts the copies at 16 to 35.
    const int src = PRMLOC(1, ip) + (k - 1) * nlst + j - 1;
    const int dst = NTOT - nlst + j;
    for (int v = 1; v <= ncopy; ++v) RLIST(v, dst) = RLIST(v, src);
    // The factor is applied to the copy, so the defined entries stay unscaled and a later stress
    // period can scale them afresh.
    for (int v = IPVL1; v <= IPVL2; ++v) RLIST(v, dst) = RLIST(v, dst) * PRMVALUE(ip);
    if (IOUTU > 0) {
      plat::FmtWriter w(IOUT, "(1X,I6,I7,I7,I7,14G16.4)");
      w << dst << static_cast<int>(RLIST(1, dst)) << static_cast<int>(RLIST(2, dst)) << static_cast<int>(RLIST(3, dst));
      for (int v = 4; v <= ncopy; ++v) w << RLIST(v, dst);
    }
  }
}

// Activates the parameter but leaves its entries in place and unscaled; the caller gets the
// inclusive range and the value to apply. Instance 3 of a block from 101 to 160 gives 141 to 160.
void UPARLSTLOC(int IN, std::string_view PACK, int IOUT, std::string_view PTYP, int& IBEG, int& IEND, float& PV) {
  std::string line;
  int icol = 1, k = 1;
  const int ip = karstel_param_detail::activate(karstel_param_detail::Op::LstLoc, IN, IOUT, PTYP, PACK, line, icol, k);
  const int ninst = PRMLOC(3, ip);
  int nlst = PRMLOC(2, ip) - PRMLOC(1, ip) + 1;
  if (ninst > 0) nlst /= ninst;
  IBEG = PRMLOC(1, ip) + (k - 1) * nlst;
  IEND = IBEG + nlst - 1;
  PV = PRMVALUE(ip);
}

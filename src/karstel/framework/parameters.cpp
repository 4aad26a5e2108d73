// The named-parameter store: name matching, entering definitions with the values of the
// parameter-value file, instance names, activation in a stress period.
#include "karstel/framework/parameters.h"

#include <string>

#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"

using namespace karstel_parameter_block;

namespace karstel_param_detail {

// Keeps the parameter store through its two stages, definition and use. A definition line is split
// into name, type and value, and enter_definition gives it an entry, after which UINSRP files the
// names of its instances. In a stress period activate finds the entry by name, checks its type and
// marks the chosen instance in PRMACTIVE; UPARTYPDEACT clears those marks so that the parameters
// can be activated again. Names are compared without regard to case, and types are stored in upper
// case.
void read_definition_head(int IN, int IOUT, std::string& line, int& icol, plat::Chr<10>& name, plat::Chr<4>& ptyp,
                          float& value) {
  URDLINE(IN, line, KLINE, "PARAMETER DEFINITION");
  icol = 1;
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
  name = UWORD(line, istart, istop);
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  ptyp = UWORD(line, istart, istop);
  UPARSEWORD(line, icol, istart, istop, 3, n, value, IOUT, IN);
}

void check_parameter_count(int IN, int NP) {
  if (NP > MXPAR) {
    stop_input_value(IN, std::to_string(NP) + " NAMED PARAMETERS ARE MORE THAN THE " + std::to_string(MXPAR) +
                             " THAT THE PARAMETER STORE HOLDS");
  }
}

// Both sides of a name comparison go through the same ten-character form, so a name from an input
// line and one from the store compare alike.
std::string upper10(std::string_view name) { return UTOUPPER_COPY(plat::Chr<10>(name).view()); }

// Walks the entries from the front and takes the first that has this name or is blank, so the
// store fills without gaps. The type tells whether an entry has been defined: a matching name with
// a type is a duplicate, while one with a blank type still awaits its definition.
int enter_definition(std::string_view name, float value, std::string_view ptyp, const char* dupfmt, const char* maxfmt,
                     int IOUT) {
  const std::string key = upper10(name);
  for (int ip = 1; ip <= MXPAR; ++ip) {
    if (upper10(PRMNAME(ip).view()) == key && !PRMNAME(ip).blank()) {
      if (!PRMTYPE(ip).blank()) {
        plat::wfmt(IOUT, dupfmt, key);
        USTOPMSG(" ");
      }
      // The entry was there before its definition, so it keeps its own value; the value passed in
      // is dropped and NPRMDEF is not raised.
      PRMTYPE(ip) = UTOUPPER_COPY(ptyp);
      return ip;
    }
    if (PRMNAME(ip).blank()) {
      PRMNAME(ip) = name;
      PRMVALUE(ip) = value;
      PRMTYPE(ip) = UTOUPPER_COPY(ptyp);
      ++NPRMDEF;
      return ip;
    }
  }
  UWRITEFMT(IOUT, maxfmt);
  USTOPMSG(" ");
}

void echo_value(float read_value, int IP, int IOUT) {
  plat::wfmt(IOUT, "(1X,'Parameter value from package file is: ',1PG13.5)", read_value);
  // The two differ when the entry held a value before the definition was read: 2.5 in the package
  // file and 3.0 in the store prints both.
  if (PRMVALUE(IP) != read_value)
    plat::wfmt(IOUT, "(1X,'This value has been changed to:',7X,1PG13.5,', as read from',/,' the Parameter Value file')",
               PRMVALUE(IP));
}

int find_named_parameter(std::string_view pname, std::string_view PTYP, std::string_view PACK,
                         std::string_view wanted_type, bool undefined_as_prior, int IOUT) {
  if (plat::rtrim(pname).empty()) {
    plat::wlist(IOUT, " Blank parameter name in the ", PACK, " file.");
    USTOPMSG(" ");
  }
  const std::string key = upper10(pname);
  int ip = 0;
  for (int i = 1; i <= NPRMDEF; ++i) {
    // Entries are filled from the front, so a blank name means that no later entry is in use.
    if (PRMNAME(i).blank()) break;
    if (upper10(PRMNAME(i).view()) == key) {
      ip = i;
      break;
    }
  }
  if (ip == 0) {
    if (undefined_as_prior) {
      plat::wfmt(IOUT, "(1X,'Error in ',A,' file:',/,1X,'The above parameter must be defined prior to its use')", PACK);
    } else {
      plat::wlist(IOUT, " The ", PACK, " file specifies an undefined parameter:", pname);
    }
    USTOPMSG(" ");
  }
  const plat::Chr<4> want(PTYP);
  // An entry that has a value but no definition yet has a blank type, so using it is reported here
  // as a type conflict. PTYP must come in upper case to match the stored type.
  if (!(PRMTYPE(ip) == want)) {
    plat::wfmt(IOUT,
               "(1X,'Parameter type conflict:',/,1X,'Named parameter:',A,' was defined as type:',A,/,1X,'However, "
               "this parameter is used in the ',A,' file, so it should be type:',A)",
               PRMNAME(ip), PRMTYPE(ip), PACK, wanted_type);
    USTOPMSG(" ");
  }
  return ip;
}

int activate(Op op, int IN, int IOUT, std::string_view PTYP, std::string_view PACK, std::string& line, int& icol,
             int& k) {
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  URDLINE(IN, line, KLINE, "PARAMETER LINE");
  icol = 1;
  UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
  const std::string pname(UWORD(line, istart, istop));
  // The name is printed before the lookup because the error text for an undefined name can refer
  // to "the above parameter".
  plat::wfmt(IOUT, op == Op::LstSub ? "(/,' Parameter:  ',A)" : "(' Parameter:  ',A)", pname);
  const plat::Chr<4> want(UTOUPPER_COPY(PTYP));
  const int ip = find_named_parameter(pname, want.view(), PACK, want.view(), op == Op::ArrSub2, IOUT);
  k = 1;
  // The next word is read as an instance name just when the definition has instances; otherwise k
  // stays 1 and the cursor is left after the parameter name.
  const int ninst = PRMLOC(3, ip);
  if (ninst > 0) {
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    const plat::Chr<10> inst(UWORD(line, istart, istop));
    if (inst.blank()) {
      plat::wfmt(IOUT, "(/,1X,'Blank instance name in the ',A,' file for parameter ',A)", PACK, PRMNAME(ip));
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(3X,'Instance:  ',A)", inst);
    const std::string ikey = UTOUPPER_COPY(inst.view());
    k = 0;
    for (int m = 1; m <= ninst; ++m) {
      // Instance names lie in a row from PRMLOC(4): with 5 stored there, instance 2 is name 6.
      if (UTOUPPER_COPY(PRMINSTNAME(PRMLOC(4, ip) + m - 1).view()) == ikey) {
        k = m;
        break;
      }
    }
    if (k == 0) {
      plat::wfmt(IOUT, "(/,1X,'The ',A,' file specifies undefined instance \"',A,'\" for parameter ',A)", PACK, ikey,
                 PRMNAME(ip));
      USTOPMSG(" ");
    }
  }
  // A mark left from an earlier activation stops the run, so a package must call UPARTYPDEACT for
  // its type before it activates the same parameter again.
  if (PRMACTIVE(ip) > 0) {
    const char* f = op == Op::ArrSub2
                        ? "(/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,"
                          "' -- STOP EXECUTION (UPARARRSUB2)')"
                    : op == Op::LstSub
                        ? "(/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,"
                          "' -- STOP EXECUTION (UPARLSTSUB)')"
                        : "(/,1X,'*** ERROR: PARAMETER \"',A,'\" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD',/,"
                          "' -- STOP EXECUTION (UPARLSTLOC)')";
    plat::wfmt(IOUT, f, PRMNAME(ip));
    USTOPMSG(" ");
  }
  // The mark is the instance number, not a plain flag, and it is set after all the checks have
  // passed.
  PRMACTIVE(ip) = k;
  return ip;
}

}  // namespace karstel_param_detail

// Types are stored in upper case and PTYP is compared as given, so a lower-case type would clear
// nothing.
void UPARTYPDEACT(std::string_view PTYP) {
  const plat::Chr<4> key(PTYP);
  for (int i = 1; i <= NPRMDEF; ++i)
    if (PRMTYPE(i) == key) PRMACTIVE(i) = 0;
}

// Looks up a parameter without activating it. The search covers the whole store and passes over
// blank entries, and IP is set just when the name and type both match.
void UPARFINDTYP(std::string_view PNAME, std::string_view PTYP, std::string_view PACK, int& IP, int IOUT) {
  if (plat::rtrim(PNAME).empty()) {
    plat::wlist(IOUT, " Blank parameter name in the ", PACK, " file.");
    USTOPMSG(" ");
  }
  const std::string key = karstel_param_detail::upper10(PNAME);
  for (int i = 1; i <= MXPAR; ++i) {
    if (PRMNAME(i).blank()) continue;
    if (karstel_param_detail::upper10(PRMNAME(i).view()) != key) continue;
    if (!(PRMTYPE(i) == plat::Chr<4>(PTYP))) {
      plat::wfmt(IOUT,
                 "(1X,'Parameter type conflict:',/,1X,'Named parameter:',A,' was defined as type:',A,/,1X,'However, "
                 "this parameter is used in the ',A,' file, so it should be type:',A)",
                 PRMNAME(i), PRMTYPE(i), PACK, plat::Chr<4>(PTYP));
      USTOPMSG(" ");
    }
    IP = i;
    return;
  }
  plat::wfmt(IOUT, "(1X,'Parameter for ',A,' Package has not been defined')", PACK);
  USTOPMSG(" ");
}

// Reads the name of instance I, counted from 1, into the names reserved by the definition, so
// PRMLOC(4, IP) must already be set. With 5 stored there, instance 3 goes to name 7.
void UINSRP(int I, int IN, int IOUT, int IP, int IPRT) {
  std::string line;
  URDLINE(IN, line, KLINE, "INSTANCE NAME");
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
  const int slot = PRMLOC(4, IP) + I - 1;
  if (slot < 1 || slot > MXINSTNAME) {
    plat::wfmt(IOUT, "(1X,'EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:',I6)", MXINSTNAME);
    USTOPMSG(" ");
  }
  PRMINSTNAME(slot) = UWORD(line, istart, istop);
  if (IPRT == 1) plat::wfmt(IOUT, "(/,3X,'INSTANCE:  ',A)", PRMINSTNAME(slot));
  if (I > 1) {
    const std::string key = UTOUPPER_COPY(PRMINSTNAME(slot).view());
    // The new name is compared with the instances before it, so they must be read in order from 1
    // for each duplicate to be found.
    for (int m = 1; m < I; ++m) {
      const int s = PRMLOC(4, IP) + m - 1;
      if (UTOUPPER_COPY(PRMINSTNAME(s).view()) == key) {
        plat::wfmt(IOUT,
                   "(/,1X,'*** ERROR: \"',A,'\" IS A DUPLICATE INSTANCE NAME FOR THIS PARAMETER',/,' -- STOP "
                   "EXECUTION (UINSRP)')",
                   PRMINSTNAME(s));
        USTOPMSG(" ");
      }
    }
  }
}

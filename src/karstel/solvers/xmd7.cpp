// XMD package of the Newton solver: control values by option set or from the SPECIFIED line,
// their echo, and the one-time preparation of the xMD library on the solver's structure.
#include "karstel/solvers/xmd7.h"

#include <algorithm>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/solvers/xmd_library.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

// Set-up of the linear solver runs in one call: stored state is reset, the control values come
// from a built-in table or one input line, limits and defaults are applied, the values are echoed,
// and the matrix structure is prepared and checked. The results stay in the shared control values
// and the library's storage for later use. An error flag other than the warning -2 leads to the
// stop message.
void echo_int(int iout, const char* label, int v) { plat::wfmt(iout, "(1X,A,I9)", label, v); }
void echo_real(int iout, const char* label, double v) { plat::wfmt(iout, "(1X,A,E13.6)", label, v); }

}  // namespace

void XMD7AR(int IN) {
  using namespace xmd_control_values;
  namespace zb = zkr_solver_block;
  const int iout = karstel_grid_block::ILISTUNIT;
  plat::wfmt(iout, "(1X,A,1X,A)", "XMD -- LINEAR SOLUTION BY XMD PACKAGE VERSION", "1.30");
  plat::wfmt(iout, "(1X,A,I5)", "                INPUT READ FROM UNIT", IN);
  reset_xmd_control_values();
  reset_xmd_library_storage();
  // These controls pass through single precision, so an entered 0.1 is held and echoed as the
  // nearest float, about 0.100000001.
  float rrctol = 0.0f, epsrn = 0.0f, hclose = 0.0f;
  const int o = zb::IOPTSET;
  if (o == 4) {
    std::string line;
    read_solver_line(IN, iout, line);
    // icol carries the read position from call to call, so the order of the calls is the order of
    // the values on the line.
    int icol = 1;
    IACL = solver_line_int(line, icol, IN, "IACL");
    NORDER = solver_line_int(line, icol, IN, "NORDER");
    LEVEL = solver_line_int(line, icol, IN, "LEVEL");
    NORTH = solver_line_int(line, icol, IN, "NORTH");
    IREDSYS = solver_line_int(line, icol, IN, "IREDSYS");
    rrctol = static_cast<float>(solver_line_real(line, icol, IN, "RRCTOL"));
    IDROPTOL = solver_line_int(line, icol, IN, "IDROPTOL");
    epsrn = static_cast<float>(solver_line_real(line, icol, IN, "EPSRN"));
    hclose = static_cast<float>(solver_line_real(line, icol, IN, "HCLOSEXMD"));
    MXITERXMD = solver_line_int(line, icol, IN, "MXITERXMD");
    if (IACL < 0 || IACL > 2) stop_input_value(IN, "XMD INPUT: IACL MUST BE 0, 1 OR 2");
    if (NORDER < 0 || NORDER > 2) stop_input_value(IN, "XMD INPUT: NORDER MUST BE 0, 1 OR 2");
    if (LEVEL < 0) stop_input_value(IN, "XMD INPUT: LEVEL MUST NOT BE NEGATIVE");
    if (NORTH < 0) stop_input_value(IN, "XMD INPUT: NORTH MUST NOT BE NEGATIVE");
    // The negated >= also rejects a NaN, which a test for < 0 would let through.
    if (!(rrctol >= 0.0f)) stop_input_value(IN, "XMD INPUT: RRCTOL MUST NOT BE NEGATIVE");
    if (MXITERXMD < 0) stop_input_value(IN, "XMD INPUT: MXITERXMD MUST NOT BE NEGATIVE");
  } else {
    // The tables serve option values 1 to 3: value 2 gives k = 1 and so IACL 2, NORDER 0, LEVEL 5,
    // NORTH 5 and EPSRN 1e-4.
    const int k = o - 1;
    constexpr int iacl[] = {1, 2, 2}, norder[] = {0, 0, 1}, level[] = {3, 5, 5}, north[] = {5, 5, 7};
    constexpr float eps[] = {1.0e-3f, 1.0e-4f, 1.0e-5f}, hcl[] = {1.0e-4f, 1.0e-4f, 1.0e-5f};
    IACL = iacl[k];
    NORDER = norder[k];
    LEVEL = level[k];
    NORTH = north[k];
    IREDSYS = 1;
    rrctol = 0.0f;
    IDROPTOL = 1;
    epsrn = eps[k];
    hclose = hcl[k];
    MXITERXMD = 50;
  }
  HCLOSEXMD = static_cast<double>(std::max(hclose, 1.0e-8f));
  RRCTOL = static_cast<double>(rrctol);
  EPSRN = static_cast<double>(epsrn);
  xmd_library_storage::xmdout = iout;
  // ORTHOMIN and BiCGSTAB take a remainder by NORTH, so 0 cannot be passed on.
  if (NORTH == 0) NORTH = 7;
  if (EPSRN < static_cast<double>(1.0e-20f)) EPSRN = static_cast<double>(1.0e-3f);
  REDSYS = IREDSYS == 1;

  echo_int(iout, "ACCELERATION METHOD                    (IACL) = ", IACL);
  echo_int(iout, "NODE ORDERING FLAG                   (NORDER) = ", NORDER);
  echo_int(iout, "LEVEL OF FILL                         (LEVEL) = ", LEVEL);
  echo_int(iout, "MAXIMUM NUMBER OF ORTHOGONALIZATIONS  (NORTH) = ", NORTH);
  echo_int(iout, "INDEX FOR USING REDUCED SYSTEM      (IREDSYS) = ", IREDSYS);
  echo_real(iout, "RESID. REDUCTION CONVERGE CRITERION  (RRCTOL) = ", RRCTOL);
  echo_int(iout, "INDEX FOR USING DROP TOLERANCE     (IDROPTOL) = ", IDROPTOL);
  echo_real(iout, "DROP TOLERANCE VALUE                  (EPSRN) = ", EPSRN);
  echo_real(iout, "CONVERGENCE CRITERIA OF           (HCLOSEXMD) = ", HCLOSEXMD);
  echo_int(iout, "MAX. NUMBER OF LINEAR ITERATIONS  (MXITERXMD) = ", MXITERXMD);
  plat::write_line(iout, "");

  // This comes first because it rearranges JCOLNUM and sets the node numbering that the check and
  // the factor pattern read.
  xmdprpc(zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT, NORDER, IERRXMD, REDSYS);
  // The structure's checks and the factor pattern need a prepared structure; a structure that
  // is only not symmetric is reported and used.
  if (IERRXMD == 0) xmdcheck(zb::IROWST, zb::JCOLNUM, zb::NACT, zb::NNZ, IERRXMD);
  int ierr_pattern = 0;
  // The pattern is built once here for level of fill alone; with a drop tolerance it depends on
  // the matrix values and is left to the factorisation.
  if ((IERRXMD == 0 || IERRXMD == -2) && IDROPTOL == 0) xmdprecl(zb::IROWST, zb::JCOLNUM, LEVEL, zb::NNZ, zb::NACT, ierr_pattern);
  // A pattern error replaces a -2, which would otherwise let the run continue.
  if (ierr_pattern != 0) IERRXMD = ierr_pattern;
  if (IERRXMD != 0 && IERRXMD != -2) {
    plat::wfmt(iout, "(1X,A,I5,A)", "XMD SET-UP FAILED WITH ERROR FLAG", IERRXMD, "; MODEL STOPPING");
    USTOPMSG("XMD set-up failed (see the KARSTEL listing file)");
  }
  if (IERRXMD == -2) IERRXMD = 0;
}

void XMD7DEALLOC(int) {}

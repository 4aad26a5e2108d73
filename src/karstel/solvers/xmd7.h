// XMD package of the Newton solver: its control values and the set-up that reads them and
// prepares the xMD library on the solver's matrix structure.
#pragma once

// Presets the control values by the ZKR option set or reads them (SPECIFIED option) from the
// next line of unit IN, echoes them, then orders, colours and checks the structure and, for the
// level-of-fill preconditioner, builds the factor pattern. A set-up error stops the run; a
// structure that is not symmetric is only reported.
void XMD7AR(int IN);

namespace xmd_control_values {
inline int IACL = 0, NORDER = 0, LEVEL = 0, NORTH = 0, IDROPTOL = 0, IERRXMD = 0, MXITERXMD = 0, IREDSYS = 0;
inline double HCLOSEXMD = 0.0, EPSRN = 0.0, RRCTOL = 0.0;
inline bool REDSYS = false;
// Iteration limit handed to the solve, and the iterations it reports.
inline int ITERXMD = 0;
}  // namespace xmd_control_values

inline void reset_xmd_control_values() {
  using namespace xmd_control_values;
  IACL = 0;
  NORDER = 0;
  LEVEL = 0;
  NORTH = 0;
  IDROPTOL = 0;
  IERRXMD = 0;
  MXITERXMD = 0;
  IREDSYS = 0;
  HCLOSEXMD = 0.0;
  EPSRN = 0.0;
  RRCTOL = 0.0;
  REDSYS = false;
  ITERXMD = 0;
}

#include "karstel/solvers/swr_ilu.h"

void ilupc_scale(int, int, int, int, const plat::Array1<int>&, const plat::Array1<int>&, plat::Array1<double>&,
                 plat::Array1<double>&, plat::Array1<double>&, plat::Array1<double>&, plat::Array1<double>&) {}
void ilupc_ilut_factor(int, int, int, const plat::Array1<int>&, const plat::Array1<int>&, const plat::Array1<double>&,
                       int, plat::Array1<int>&, plat::Array1<int>&, plat::Array1<int>&, plat::Array1<double>&,
                       plat::Array1<double>&, int, double) {}
void ilupc_ilut(int, const plat::Array1<double>&, const plat::Array1<int>&, const plat::Array1<int>&, int, double,
                plat::Array1<double>&, plat::Array1<int>&, plat::Array1<int>&, int, plat::Array1<double>&,
                plat::Array1<int>&, int& ierr) {
  ierr = 0;
}
void ilupc_ilu0(int, int, int, const plat::Array1<int>&, const plat::Array1<int>&, const plat::Array1<int>&,
                const plat::Array1<double>&, plat::Array1<double>&) {}
void ilupc_jacobi(int, int, const plat::Array1<int>&, const plat::Array1<double>&, plat::Array1<double>&) {}
void ilupc_grow_storage(int&, int, plat::Array1<int>&, plat::Array1<double>&) {}
void ilupc_qsplit(plat::Array1<double>&, plat::Array1<int>&, int, int) {}

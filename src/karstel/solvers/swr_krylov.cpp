#include "karstel/solvers/swr_krylov.h"

void SSWR_PRECOND_APPLY(int, int, int, const plat::Array1<int>&, const plat::Array1<int>&, const plat::Array1<int>&,
                        const plat::Array1<int>&, const plat::Array1<double>&, const plat::Array1<double>&,
                        plat::Array1<double>&) {}
void SSWR_BICGSTAB(int, int& flag, int&, int, int, double, double, double&, int, int, double, const plat::Array1<int>&,
                   const plat::Array1<int>&, const plat::Array1<double>&, const plat::Array1<int>&,
                   const plat::Array1<int>&, const plat::Array1<double>&, plat::Array1<double>&,
                   const plat::Array1<double>&, plat::Array1<double>&, const plat::Array1<double>&,
                   const plat::Array1<double>&, std::array<plat::Array1<double>, 8>&) {
  flag = -1;
}
void SSWR_GMRES(int, int& flag, int&, int, int, double, double&, int, int, double, const plat::Array1<int>&,
                const plat::Array1<int>&, const plat::Array1<double>&, const plat::Array1<int>&,
                const plat::Array1<int>&, const plat::Array1<double>&, plat::Array1<double>&,
                const plat::Array1<double>&, plat::Array1<double>&, const plat::Array1<double>&,
                std::array<plat::Array1<double>, 8>&, plat::Array2<double>&, plat::Array2<double>&) {
  flag = -1;
}
void SSWR_CSR_MATVEC(int, int, const plat::Array1<int>&, const plat::Array1<int>&, const plat::Array1<double>&,
                     const plat::Array1<double>&, plat::Array1<double>&) {}
double SSWR_NORM2(int, const plat::Array1<double>&) { return 0.0; }
void SSWR_SCALED_NORM2(int, const plat::Array1<double>&, const plat::Array1<double>&, double& result) { result = 0; }
void SSWR_FORCING_TERM(double&, double, double) {}
void SSWR_GIVENS_ROTATE(int, double, double, plat::Array1<double>&) {}

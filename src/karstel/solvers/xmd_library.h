// xMD library: node orderings, red-black reduction, incomplete-LU factorisation of the reduced
// system (pattern by level of fill, or by level and drop tolerance with its values; values on a
// fixed pattern) and its accelerated iterative solve (conjugate gradients, ORTHOMIN, BiCGSTAB).
//
// The structure is the Newton solver's compressed rows: ia (row starts, n+1) and ja (columns,
// 1-based), diagonal first. Black nodes are the rows of the iterated system, numbered 1..n_black
// in rbnode; red nodes couple only to black ones and are eliminated. Error flag: 0 none, 2 work
// space too small, 3 structure or ordering error, 50 diagonal not first, -2 structure not
// symmetric (a warning).
#pragma once

#include "platform/farray.h"

using IntArray = plat::Array1<int>;
using RealArray = plat::Array1<double>;

// Diagonal first and the rest ascending in each row of ja; node ordering by norder (0 natural,
// 1 reverse Cuthill-McKee, 2 minimum degree); red-black numbering when redsys; row partition.
void xmdprpc(const IntArray& ia, IntArray& ja, int nja, int n, int norder, int& ierr, bool redsys);
void xmdcheck(const IntArray& ia, const IntArray& ja, int n, int nja, int& ierr);

// Orderings. Arrays are passed as 1-based pointers to their first element (ls and perm point at
// the next free position of the ordering).
void xmdroot(int& root, int n, const IntArray& ia, const IntArray& ja, int* mask, int& nlvl, int* xls, int* ls);
void xmdrcm(int root, int n, const IntArray& ia, const IntArray& ja, int* mask, int* perm, int& ccsize, int* deg);
void xmdmindeg(int n, const IntArray& ia, const IntArray& ja, int max, int* v, int* l, int* head, int* last,
               int* next, int& flag);

// Factor pattern by level of fill (once, at set-up).
void xmdprecl(const IntArray& ia, const IntArray& ja, int level, int nja, int n, int& ierr);
// Factor pattern and values by level and drop tolerance; reduces the right-hand side.
void xmdprecd(const RealArray& a, RealArray& rhs, double epsrn, const IntArray& ia, const IntArray& ja, int nja,
              int n, int level, int& ierr);
// Values of the factor on the current pattern; reduces the right-hand side.
void xmdnfctr(const RealArray& a, RealArray& rhs, const IntArray& ia, const IntArray& ja, int nja, int n, int& ierr);
// Accelerated iteration on the reduced system, then the red nodes from their rows. iter: the
// limit on entry, the iterations done on return (unchanged at the limit).
void xmditsolve(const RealArray& a, const RealArray& rhs, RealArray& x, double hclose, double rrctol,
                const IntArray& ia, const IntArray& ja, int nja, int n, int north, int& iter, int iacl, int& ierr);

// A growable array long enough to write position k (grown, keeping its contents, to k plus the
// larger of 200000 and its own length).
void xmdgrowi(IntArray& array, int k);
void xmdgrowd(RealArray& array, int k);

namespace xmd_library_storage {
// Factor: rows 1..n_black; lucol, lulev and luval hold nlu entries (their arrays may be longer).
inline IntArray ordnode, rbnode, rbnum, lastblk, lurow, ludiag, lucol, lulev;
inline RealArray luval;
inline int nlu = 0, n_black = 0, n_red = 0, xmdout = 0;
inline RealArray xiter;
// Numeric factorisation: the dense row and the marks of its pattern.
inline RealArray rowval;
inline IntArray rowmark;
// Iteration vectors (columns of n_black values) and the ORTHOMIN directions, products and norms.
inline plat::Array2<double> itvec;
inline plat::Array2<double, 1, 0> orthodir, orthoprod;
inline plat::Array1<double, 0> orthonorm;
}  // namespace xmd_library_storage

inline void reset_xmd_library_storage() {
  using namespace xmd_library_storage;
  for (IntArray* p : {&ordnode, &rbnode, &rbnum, &lastblk, &lurow, &ludiag, &lucol, &lulev, &rowmark}) p->deallocate();
  for (RealArray* p : {&luval, &xiter, &rowval}) p->deallocate();
  orthonorm.deallocate();
  itvec.deallocate();
  orthodir.deallocate();
  orthoprod.deallocate();
  nlu = 0;
  n_black = 0;
  n_red = 0;
  xmdout = 0;
}

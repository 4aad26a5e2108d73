// Reverse Cuthill-McKee numbering of a graph in adjacency form, component by component, its
// inverse and the band width of a pattern under a numbering. All indices are 1-based.
#include <algorithm>
#include <cstdlib>

#include "karstel/swr/swr_routines.h"

namespace {

// |XADJ(i)|: the degree search marks visited nodes by negating their entry.
int start_of(const plat::Array1<int>& XADJ, int i) { return std::abs(XADJ(i)); }

// Level structure rooted at root over the available nodes, laid out in LS from position base.
void rcm_levels(int root, const plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, plat::Array1<int>& MASK,
                int& nlvl, plat::Array1<int>& XLS, plat::Array1<int>& LS, int base) {
  // MASK is 1 for an available node and 0 for a taken one. The root is taken before the search
  // starts, so a neighbour's list cannot append it a second time.
  MASK(root) = 0;
  LS(base) = root;
  nlvl = 0;
  int lvlend = 0, ccsize = 1;
  for (;;) {
    // Positions lbegin to lvlend hold the level found last, and its new neighbours go behind them.
    // A path 1-2-3 rooted at 2 gives LS = 2, 1, 3 with levels starting at 1 and 2.
    const int lbegin = lvlend + 1;
    lvlend = ccsize;
    ++nlvl;
    XLS(nlvl) = lbegin;
    for (int i = lbegin; i <= lvlend; ++i) {
      const int node = LS(base + i - 1);
      for (int j = start_of(XADJ, node); j <= start_of(XADJ, node + 1) - 1; ++j) {
        const int nbr = ADJ(j);
        if (MASK(nbr) == 0) continue;
        ++ccsize;
        LS(base + ccsize - 1) = nbr;
        MASK(nbr) = 0;
      }
    }
    if (ccsize - lvlend <= 0) break;
  }
  // The closing entry is the component size plus one; rcm_root takes the size from it.
  XLS(nlvl + 1) = lvlend + 1;
  // The mask is put back because rcm_root builds further structures over the same nodes.
  for (int i = 1; i <= ccsize; ++i) MASK(LS(base + i - 1)) = 1;
}

// A pseudo-peripheral node of root's component.
void rcm_root(int& root, const plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, plat::Array1<int>& MASK,
              int& nlvl, plat::Array1<int>& XLS, plat::Array1<int>& LS, int base) {
  rcm_levels(root, XADJ, ADJ, MASK, nlvl, XLS, LS, base);
  const int ccsize = XLS(nlvl + 1) - 1;
  // A lone node, or a chain with one node per level, cannot give a deeper structure, so the root
  // stays.
  if (nlvl == 1 || nlvl == ccsize) return;
  for (;;) {
    const int jstrt = XLS(nlvl);
    int mindeg = ccsize;
    root = LS(base + jstrt - 1);
    if (ccsize != jstrt) {
      for (int j = jstrt; j <= ccsize; ++j) {
        const int node = LS(base + j - 1);
        int ndeg = 0;
        for (int k = start_of(XADJ, node); k <= start_of(XADJ, node + 1) - 1; ++k)
          if (MASK(ADJ(k)) > 0) ++ndeg;
        // Strictly less, so among equal degrees the node found first stays the root.
        if (ndeg < mindeg) {
          root = node;
          mindeg = ndeg;
        }
      }
    }
    int nunlvl = 0;
    rcm_levels(root, XADJ, ADJ, MASK, nunlvl, XLS, LS, base);
    // The loop goes on only while the depth grows, and it is bounded by ccsize, so it ends. On
    // this return root is already the newer candidate.
    if (nunlvl <= nlvl) return;
    nlvl = nunlvl;
    if (nlvl >= ccsize) return;
  }
}

// Degrees of the nodes of root's component, found breadth-first with visited marks in XADJ.
void rcm_degree(int root, plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, const plat::Array1<int>& MASK,
                plat::Array1<int>& DEG, int& ccsize, plat::Array1<int>& LS, int base) {
  LS(base) = root;
  XADJ(root) = -XADJ(root);
  int lvlend = 0;
  ccsize = 1;
  for (;;) {
    const int lbegin = lvlend + 1;
    lvlend = ccsize;
    for (int i = lbegin; i <= lvlend; ++i) {
      const int node = LS(base + i - 1);
      // A queued node has a negated entry, while that of node + 1 may or may not be marked, hence
      // the absolute value there.
      const int jstrt = -XADJ(node);
      const int jstop = std::abs(XADJ(node + 1)) - 1;
      int ideg = 0;
      for (int j = jstrt; j <= jstop; ++j) {
        const int nbr = ADJ(j);
        if (MASK(nbr) == 0) continue;
        ++ideg;
        // Visited neighbours still count towards the degree but are not queued again.
        if (XADJ(nbr) < 0) continue;
        XADJ(nbr) = -XADJ(nbr);
        ++ccsize;
        LS(base + ccsize - 1) = nbr;
      }
      DEG(node) = ideg;
    }
    if (ccsize - lvlend <= 0) break;
  }
  // The signs are restored here; a second search over entries still negative would take the nodes
  // as visited.
  for (int i = 1; i <= ccsize; ++i) {
    const int node = LS(base + i - 1);
    XADJ(node) = -XADJ(node);
  }
}

// Cuthill-McKee numbering of root's component into PERM(base..), then reversed.
void rcm_component(int root, plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, plat::Array1<int>& MASK,
                   plat::Array1<int>& PERM, int& ccsize, plat::Array1<int>& DEG, int base) {
  // PERM serves as the queue here, which also leaves root in PERM(base), where the numbering below
  // starts. The root is masked only afterwards, since masked nodes are left out of the degrees.
  rcm_degree(root, XADJ, ADJ, MASK, DEG, ccsize, PERM, base);
  MASK(root) = 0;
  if (ccsize <= 1) return;
  int lvlend = 0, lnbr = 1;
  for (;;) {
    const int lbegin = lvlend + 1;
    lvlend = lnbr;
    for (int i = lbegin; i <= lvlend; ++i) {
      const int node = PERM(base + i - 1);
      const int fnbr = lnbr + 1;
      for (int j = start_of(XADJ, node); j <= start_of(XADJ, node + 1) - 1; ++j) {
        const int nbr = ADJ(j);
        if (MASK(nbr) == 0) continue;
        MASK(nbr) = 0;
        ++lnbr;
        PERM(base + lnbr - 1) = nbr;
      }
      if (fnbr >= lnbr) continue;
      // Insertion sort of the new neighbours by increasing degree, stable for equal degrees.
      for (int k = fnbr + 1; k <= lnbr; ++k) {
        const int nbr = PERM(base + k - 1);
        int l = k - 1;
        // New neighbours with degrees 3, 1, 2 end up in the order 1, 2, 3.
        while (l >= fnbr && DEG(PERM(base + l - 1)) > DEG(nbr)) {
          PERM(base + l) = PERM(base + l - 1);
          --l;
        }
        PERM(base + l) = nbr;
      }
    }
    if (lnbr <= lvlend) break;
  }
  // With five nodes, positions 1 and 5 and then 2 and 4 are swapped; the middle one stays.
  for (int i = 1; i <= ccsize / 2; ++i) std::swap(PERM(base + i - 1), PERM(base + ccsize - i));
}

}  // namespace

// XADJ needs n + 1 entries, all positive on entry; they are negated for a while and have their
// signs back on return.
void SSWR_RCM_ORDER(int n, int m, plat::Array1<int>& XADJ, const plat::Array1<int>& ADJ, plat::Array1<int>& PERM) {
  (void)m;
  if (n < 1) return;
  plat::Array1<int> MASK, XLS, DEG;
  MASK.allocate(1, n, 1);
  XLS.allocate(1, n + 1, 0);
  DEG.allocate(1, n, 0);
  int num = 1;
  for (int i = 1; i <= n; ++i) {
    if (MASK(i) == 0) continue;
    int root = i, nlvl = 0, ccsize = 0;
    // The search uses PERM from num onwards as scratch space, so components numbered earlier stay
    // untouched.
    rcm_root(root, XADJ, ADJ, MASK, nlvl, XLS, PERM, num);
    rcm_component(root, XADJ, ADJ, MASK, PERM, ccsize, DEG, num);
    num += ccsize;
    if (num > n) break;
  }
}

// PERM must hold each of 1 to n once, otherwise entries of IPERM stay unset.
void SSWR_INVERSE_PERM(int n, const plat::Array1<int>& PERM, plat::Array1<int>& IPERM) {
  for (int k = 1; k <= n; ++k) IPERM(PERM(k)) = k;
}

int SSWR_BANDWIDTH(int n, int m, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                   const plat::Array1<int>& PERM, const plat::Array1<int>& IPERM) {
  (void)m;
  int lower = 0, upper = 0;
  for (int k = 1; k <= n; ++k) {
    const int i = PERM(k);
    for (int q = IA(i); q <= IA(i + 1) - 1; ++q) {
      const int c = IPERM(JA(q));
      // Row k and column c are both new numbers. A tridiagonal pattern in natural order gives
      // lower = 1 and upper = 1, so a width of 3 with the diagonal.
      lower = std::max(lower, k - c);
      upper = std::max(upper, c - k);
    }
  }
  return lower + upper + 1;
}

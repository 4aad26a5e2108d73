// Record pools for per-object lists that a daily pass walks: every object's list of one kind
// lives in one contiguous store, object after object, instead of one heap block per object.
// An object holds a light view (offset and length) that is indexed 1..n like its own array.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/farray.h"

namespace plat {

template <class T>
struct RecordPool {
  std::vector<T> v;
  T* data() { return v.data(); }
  const T* data() const { return v.data(); }
  int size() const { return static_cast<int>(v.size()); }
};

// The records off+1 .. off+n of pool P, addressed 1..n.
template <class T, RecordPool<T>& P>
class PooledList {
 public:
  // Gives the list n records (bounds lb..ub with lb 1), each set to init. A list that already
  // has n records keeps its place in the pool; otherwise it takes a new place at the end (the
  // old one is dropped when the pool is packed).
  void allocate(int lb, int ub, const T& init = T()) {
    PLAT_CHECK_BOUND("pooled list lower bound", lb, 1, 1);
    const int n = ub < lb ? 0 : ub - lb + 1;
    if (n_ != n) {
      off_ = P.size();
      n_ = n;
      P.v.resize(P.v.size() + static_cast<std::size_t>(n));
    }
    for (int k = 0; k < n; ++k) P.v[static_cast<std::size_t>(off_ + k)] = init;
  }
  bool allocated() const { return n_ >= 0; }
  int lbound() const { return 1; }
  int ubound() const { return n_ > 0 ? n_ : 0; }
  int size() const { return n_ > 0 ? n_ : 0; }
  bool empty() const { return n_ <= 0; }
  bool in_bounds(int k) const { return k >= 1 && k <= n_; }
  // Position of element 1 in the pool.
  int offset() const { return off_; }

  T& operator()(int k) {
    check(k);
    return P.v[static_cast<std::size_t>(off_ + k - 1)];
  }
  const T& operator()(int k) const {
    check(k);
    return P.v[static_cast<std::size_t>(off_ + k - 1)];
  }
  T* begin() { return P.data() + off_; }
  T* end() { return P.data() + off_ + size(); }
  const T* begin() const { return P.data() + off_; }
  const T* end() const { return P.data() + off_ + size(); }

  // Moves the list to position off of a repacked pool.
  void rebase(int off) { off_ = off; }

 private:
  void check([[maybe_unused]] int k) const {
    PLAT_CHECK_BOUND("pooled list", k, 1, n_);
    PLAT_CHECK_BOUND("pooled list position", off_ + k - 1, 0, P.size() - 1);
  }
  int off_ = 0;
  int n_ = -1;  // -1: never allocated
};

// Rebuilds pool P with the lists of objects 1..n in object order, dropping places no longer
// held by any list.
template <class Obj, class T, RecordPool<T>& P>
void repack_pool(Array1<Obj>& objects, PooledList<T, P> Obj::*member) {
  std::size_t total = 0;
  for (Obj& o : objects) total += static_cast<std::size_t>((o.*member).size());
  std::vector<T> packed;
  packed.reserve(total);
  for (Obj& o : objects) {
    PooledList<T, P>& l = o.*member;
    const int off = static_cast<int>(packed.size());
    packed.insert(packed.end(), l.begin(), l.end());
    l.rebase(off);
  }
  P.v.swap(packed);
}

}  // namespace plat

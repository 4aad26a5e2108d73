// Bounded views of the values that the KARSTEL readers, printers and savers work on: a run of
// values of a bounds-checked array together with its count. Every element access and every
// sub-view is checked in test builds, like the array's own indices, so that a routine told to
// read or write more values than its caller holds stops at the check instead of running past
// the end. Positions within a view start at 0; a layer view holds NCOL x NROW values, column
// fastest, as the layer does in its array.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/farray.h"

template <class T>
class ArrayView {
 public:
  ArrayView() = default;
  ArrayView(T* first, int count) : p_(first), n_(count > 0 ? count : 0) {}
  template <std::size_t N>
  ArrayView(T (&a)[N]) : p_(a), n_(static_cast<int>(N)) {}
  template <class U>
    requires std::is_same_v<std::remove_const_t<T>, U>
  ArrayView(std::vector<U>& v) : p_(v.data()), n_(static_cast<int>(v.size())) {}
  template <class U>
    requires(std::is_const_v<T> && std::is_same_v<const U, T>)
  ArrayView(const std::vector<U>& v) : p_(v.data()), n_(static_cast<int>(v.size())) {}
  // A view of changeable values is also a view of read-only ones.
  template <class U>
    requires(std::is_const_v<T> && std::is_same_v<const U, T>)
  ArrayView(ArrayView<U> v) : p_(v.data()), n_(v.size()) {}

  int size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T& operator[](int i) const {
    PLAT_CHECK_BOUND("array view", i, 0, n_ - 1);
    return p_[i];
  }
  // The count values from position first on (none when count is 0 or less); they must lie
  // within the view.
  ArrayView sub(int first, int count) const {
    const int n = count > 0 ? count : 0;
    PLAT_CHECK_BOUND("array view start", first, 0, n_);
    PLAT_CHECK_BOUND("array view end", first + n, first, n_);
    return ArrayView(p_ + first, n);
  }
  // Address of the first value, for transfers of exactly size() values.
  T* data() const { return p_; }

 private:
  T* p_ = nullptr;
  int n_ = 0;
};

// Layer k of a grid array: extent(1) x extent(2) values.
template <class T>
ArrayView<T> layer_view(plat::Array3<T>& a, int k) {
  PLAT_CHECK_BOUND("layer of array", k, a.lbound(3), a.ubound(3));
  const int n = a.extent(1) * a.extent(2);
  return ArrayView<T>(a.data() + static_cast<std::ptrdiff_t>(k - a.lbound(3)) * n, n);
}
template <class T>
ArrayView<const T> layer_view(const plat::Array3<T>& a, int k) {
  PLAT_CHECK_BOUND("layer of array", k, a.lbound(3), a.ubound(3));
  const int n = a.extent(1) * a.extent(2);
  return ArrayView<const T>(a.data() + static_cast<std::ptrdiff_t>(k - a.lbound(3)) * n, n);
}
// Every value of an array (a cross section is the whole grid array of a one-row grid).
template <class T>
ArrayView<T> array_view(plat::Array3<T>& a) {
  return ArrayView<T>(a.data(), static_cast<int>(a.size()));
}
template <class T>
ArrayView<const T> array_view(const plat::Array3<T>& a) {
  return ArrayView<const T>(a.data(), static_cast<int>(a.size()));
}
template <class T>
ArrayView<T> array_view(plat::Array1<T>& a) {
  return ArrayView<T>(a.data(), a.size());
}
template <class T>
ArrayView<const T> array_view(const plat::Array1<T>& a) {
  return ArrayView<const T>(a.data(), a.size());
}

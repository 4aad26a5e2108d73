// The KARSTEL state taken before the first run of a calibrated coupled project, from which
// every re-run of the time loop starts again.
#pragma once

#include <map>
#include <memory>
#include <vector>

namespace karstel_state_module {

// A value copy of one piece of KARSTEL state, put back before a re-run.
struct KARSTEL_SAVED_PART {
  virtual ~KARSTEL_SAVED_PART() = default;
  virtual void restore() = 0;
};
template <class T>
struct KARSTEL_SAVED_COPY final : KARSTEL_SAVED_PART {
  T* live;
  T saved;
  explicit KARSTEL_SAVED_COPY(T& state) : live(&state), saved(state) {}
  void restore() override { *live = saved; }
};

// Where the reading of a stress-period input stood: its unit and the records read before it.
struct KARSTEL_READ_POSITION {
  int unit = 0;
  long records = 0;
};

inline std::vector<std::shared_ptr<KARSTEL_SAVED_PART>> karstel_saved;
inline std::vector<KARSTEL_READ_POSITION> karstel_read_positions;
// Where the text data files of the name file stood, and the bytes read from binary files that
// inputs name under EXTERNAL: the files an input reads on from its current position.
inline std::vector<KARSTEL_READ_POSITION> karstel_data_positions;
inline std::map<int, long long> karstel_binary_bytes;
inline bool karstel_state_saved = false;

inline void reset_karstel_state_module() {
  karstel_saved = {};
  karstel_read_positions = {};
  karstel_data_positions = {};
  karstel_binary_bytes = {};
  karstel_state_saved = false;
}

}  // namespace karstel_state_module

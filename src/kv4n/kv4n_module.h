// Control switches of the KV4N transport model.
#pragma once

namespace kv4n_module {

struct KV4N_CONTROL {
  int active = 0;  // 1 when "karstel_zt.nam" was found at set-up
};

inline KV4N_CONTROL kv4n_control;

}  // namespace kv4n_module

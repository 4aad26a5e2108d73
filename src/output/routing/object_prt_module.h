// The per-object print requests of "object.prt": which values of which object go to which file,
// with the units of each request's file and of its salt and other-constituent twins.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/unit_numbers.h"

namespace object_prt_module {

struct OBJECT_PRINT_REQUEST {
  plat::Chr<3> object_type;  // "hru", "hlt", "ru", "res", "cha", "exc", "dr", "out" or "vkc"
  int type_number = 0;       // number within the type; 0 = every object (soil and plant kinds of
                             // "hru", the storage balance of "vkc")
  plat::Chr<6> print_kind;   // kind text as read
  int object_number = 0;     // spatial object; 0 = every object of the kind's type
  int kind_code = 0;         // 1 tot, 2 rhg, 3 sur, 4 lat, 5 til, 6 sol, 7 soln, 8 solpn, 9 plt, 10 ch_fp
  plat::Chr<26> file_name;
  int unit_base = plat::OBJECT_PRT_BASE;  // request n writes on unit_base + n
  int salt_unit_base = plat::OBJECT_PRT_SALT_BASE;
  plat::Chr<26> salt_file_name;
  int cs_unit_base = plat::OBJECT_PRT_CS_BASE;
  plat::Chr<26> cs_file_name;
};

// Requests 1..object_print_count in the order of the file; entry 0 is unused.
inline plat::Array1<OBJECT_PRINT_REQUEST, 0> object_print_requests = plat::Array1<OBJECT_PRINT_REQUEST, 0>(0, 0);
inline int object_print_count = 0;

inline void reset_object_prt_module() {
  object_print_requests = plat::Array1<OBJECT_PRINT_REQUEST, 0>(0, 0);
  object_print_count = 0;
}

}  // namespace object_prt_module

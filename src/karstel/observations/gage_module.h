// Stream and lake gauges: the gauge list read at set-up. A stream gauge names a segment and a
// reach of the stream network, a lake gauge a lake (its number negated); each writes its records
// to its own text unit of the name file.
#pragma once

#include "platform/farray.h"

namespace gage_module {

struct GAGE_ENTRY {
  int location = 0;  // segment number (> 0) or lake number negated (< 0)
  // Reach number within the segment as read; from the start of stress period 1 on, the
  // network-wide reach number of a located stream gauge.
  int reach = 0;
  int unit = 0;      // file unit; negated for a lake gauge whose record gave an output type
  int OUTTYPE = 0;
  bool located = false;  // a stream gauge whose reach was found: only those write records
};

inline int NUMGAGE = 0;
inline plat::Array1<GAGE_ENTRY> gages;  // 1..NUMGAGE

inline void reset_gage_module() {
  NUMGAGE = 0;
  gages = {};
}

}  // namespace gage_module

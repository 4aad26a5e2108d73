#include "platform/units.h"

namespace plat {

void flush_all_units() {}

}  // namespace plat

// Unit-table services for the other parts of the platform layer.
#pragma once

namespace plat {

// True when records can be written to the unit now (open, writable, a text unit or the console).
bool unit_is_writable(int unit);

}  // namespace plat

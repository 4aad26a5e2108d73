// Cell leaching grid handed to the transport model after every groundwater time step; the
// nutrient loads are not yet coupled, so nothing is handed over.
#include "linkage/qlnk_cell_leach.h"

void qlnk_cell_leach_write() {}

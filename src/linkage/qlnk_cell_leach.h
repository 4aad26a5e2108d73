// Cell leaching grid of the linkage, handed to the transport model after every groundwater step.
#pragma once

// Applies the recharge delay to the HRU leaching masses and writes the per-cell leaching grid.
void qlnk_cell_leach_write();

// Routing-unit elements and their delivery ratios.
#pragma once

void ru_elem_delratio_calc();

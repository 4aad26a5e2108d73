// Yearly biological mixing of the soil.
#pragma once

void hru_biomix_year_end(int j);

// Yearly ageing of perennial plants.
#pragma once

void plant_age_year_end(int& j);

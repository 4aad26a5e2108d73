// Soil nutrient initial sets.
#pragma once

void nutrients_sol_read();

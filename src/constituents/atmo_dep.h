// Atmospheric-deposition record of the day.
#pragma once

void atmo_dep_index();

// Landscape units.
#pragma once

void ls_unit_read();

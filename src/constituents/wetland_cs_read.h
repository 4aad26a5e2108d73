// Wetland constituent sets.
#pragma once

void wetland_wet_cs_read();

// Tillage and biological mixing of the soil layers.
#pragma once

void mgt_tillage_mix(int& j, float& eff, int& til);

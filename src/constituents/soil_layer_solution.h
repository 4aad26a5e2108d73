// Whether a soil layer's water holds a solution: the one rule for every dissolved thing a soil
// layer holds (the salt ions and every other constituent).
#pragma once

// A soil layer whose water has fallen to 1e-3 of its saturated water, far below the hygroscopic
// water an air-dry soil keeps (some per cent of its pores), holds no solution, as a layer without
// water: what it held dissolved waits in it undissolved (a crust, or on the soil), no water
// carries it off, nothing dissolved reacts, and its concentrations are 0. When the water returns,
// the next day's steps dissolve it again. The last film of 1e-6 mm that
// the soil water leaves a drying layer would otherwise turn a few kg/ha into a brine of 1e5 mg/L
// or more.
inline constexpr float soil_dry_layer_share = 1.0e-3f;
// st: the layer's soil water (mm), ul: its saturated (upper-limit) water (mm).
inline bool soil_layer_holds_solution(float st, float ul) { return st > 0.0f && st > soil_dry_layer_share * ul; }

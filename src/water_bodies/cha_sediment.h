// Sediment records, geometry and bed material of the "cha" channels.
#pragma once

// "sediment.cha" into cha_sed (0..count).
void sediment_cha_read();
// Trapezoid geometry and travel-time coefficients of "cha" channel ich from its own
// "hydrology.cha" record (the one its "channel.cha" record links).
void cha_geometry_init(int ich);
// Bed and bank fractions of "cha" channel ich from the sediment record that "channel.cha"
// record props links; completes that record's missing critical shear stresses.
void cha_bed_material_init(int props, int ich);
// Sand, silt, clay and gravel fractions of a bed or bank of median particle size d50
// (micrometres).
void cha_size_fractions(float d50, float& san, float& sil, float& cla, float& gra);
// Critical shear stress of a bed or bank from its silt and clay fractions and its factor.
float cha_critical_shear(float sil, float cla, float fac);

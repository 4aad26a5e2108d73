// The other constituents (seo4, seo3, boron) in HRU soils and plants: sorption equilibrium
// between soil water and soil, uptake by plants, and application with fertilizer.
#pragma once

// Share (0..1) of a root zone `root_depth` mm deep that lies in a layer of thickness `thick`
// whose bottom is `bottom` mm below the surface.
float cs_root_share(float bottom, float thick, float root_depth);

// Sorption equilibrium of seo4, seo3 and boron in every soil layer of HRU j, from the
// layer's dissolved and sorbed masses; sets the HRU's sorption terms of the day. The layers'
// dissolved concentrations are formed when the HRUs' day records of the constituents are
// (run_needs_module::run_needs.hru_cs_day_record), which alone read them.
void hru_cs_sorption(int j);
// Uptake of the other constituents by plant ipl of
// HRU j, once a day for each growing plant; adds to the HRU's uptake terms.
void plant_cs_uptake(int j, int ipl);
// `amount` kg/ha of fertilizer record `fert` on HRU `hru`'s soil: the surface share of
// application method `app_op` to the first layer, the rest to the second.
void cs_fert_layer_apply(int hru, int fert, float amount, int app_op);
// The same fertilizer into the water of the HRU's wetland (kg).
void cs_fert_apply(int hru, int fert, float amount);

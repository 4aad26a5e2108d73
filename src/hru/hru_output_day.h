// The HRU's output day records: created once at set-up and filled at the end of each HRU day
// from the values the land-phase, plant and nutrient processes left.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Creates every per-HRU output record and accumulator, all zero; the carbon sums are left to the
// carbon writer, which makes them on its first day.
void hru_output_allocate();
// Fills the water-balance, nutrient-balance, losses and plant-weather day records of the day's HRU.
// The soil-water and snow state fields are left to the HRU writer.
void hru_output_day_fill(const hru_module::HRU_DAY& day);

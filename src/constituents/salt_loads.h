// Salt of fertilizers and soil amendments applied to an HRU's soil or its wetland water.
#pragma once

// amount kg/ha of fertilizer record fert applied to HRU hru with application method `method`: the
// method's surface share goes into the first soil layer, the rest into the second. Booked as
// amendment when the fertilizer's name begins with "a", otherwise as fertilizer; a day's
// applications add up.
void salt_fert_layer_apply(int hru, int fert, float amount, int method);
// The same fertilizer put into the HRU's wetland water (kg over the HRU's area).
void salt_fert_apply(int hru, int fert, float amount);

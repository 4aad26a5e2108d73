// Reservoir nutrient ("nutrients.res") and salt ("salt_res") inputs.
#pragma once

void res_nutrient_read();
void res_salt_read();

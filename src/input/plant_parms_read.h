// Reader of the plant-parameter regions.
#pragma once

void plant_parms_sft_read();

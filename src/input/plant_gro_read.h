// Reader of the plant-growth soft data.
#pragma once

void read_plant_gro_sft();

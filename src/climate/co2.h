// Yearly CO2 concentration.
#pragma once

void co2_yearly();

// Structural practices installed on an HRU by its land use.
#pragma once

#include "platform/fchar.h"

// Installs practice record `number` of type "tiledrain", "fstrip", "grassww", "user_def" or
// "septic" on HRU j.
void structure_apply(const plat::Chr<16>& type, int number, int j);

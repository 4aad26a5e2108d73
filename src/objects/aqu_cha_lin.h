// Aquifer-channel links ("aqu_cha.lin").
#pragma once

#include "objects/aqu_cha_module.h"

void read_aqu_cha_lin();

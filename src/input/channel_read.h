// Channel input files.
#pragma once

void temperature_cha_read();

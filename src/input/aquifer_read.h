// Aquifer set-up and aquifer input files.
#pragma once

void aqu_setup();

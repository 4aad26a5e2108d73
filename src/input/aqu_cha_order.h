// Order of each aquifer's linked channels and the aquifer-channel constituent records.
#pragma once

void cha_salt_cs_init();

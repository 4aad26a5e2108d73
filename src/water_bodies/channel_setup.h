// Channel set-up.
#pragma once

void channel_setup();
void cha_hyd_init();

// Readers of the structural practices.
#pragma once

void tiledrain_read();
void grassww_read();
void filterstrip_read();
void bmpuser_read();

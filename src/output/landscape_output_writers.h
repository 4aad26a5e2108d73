// Writers of the landscape output tables.
#pragma once

void wb_init_sw_snow();

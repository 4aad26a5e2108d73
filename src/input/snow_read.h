// Snow database.
#pragma once

void read_snow_sno();

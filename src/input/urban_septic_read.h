// Readers of the urban land types and the septic effluent database.
#pragma once

void urban_read();
void septic_sep_read();

// Openers of the pesticide and pathogen output tables.
#pragma once

void open_pest_outputs();
void open_hru_path_outputs();

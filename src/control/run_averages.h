// Print start and run-end averages.
#pragma once

void aqu_pest_stor_init();
void calsoft_end_average();

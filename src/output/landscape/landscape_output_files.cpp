#include "output/landscape/landscape_output_files.h"

void open_landscape_outputs() {}

void open_mgt_output() {}

void open_yield_outputs() {}

void open_carbon_text_outputs() {}

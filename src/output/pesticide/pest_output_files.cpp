#include "output/pesticide/pest_output_files.h"

void open_pest_outputs() {}

void open_hru_path_outputs() {}

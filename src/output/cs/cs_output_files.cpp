#include "output/cs/cs_output_files.h"

void open_cs_outputs() {}

#include "output/salt/salt_output_files.h"

void open_salt_outputs() {}

/*
 * Calling open_salt_outputs has no effect: it opens no file.
 */
#include "output/salt_output_files.h"

void open_salt_outputs() {}

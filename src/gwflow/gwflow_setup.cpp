#include "gwflow/gwflow_setup.h"

void gwflow_chancells_read() {}

void gwflow_read() {}

#include "gwflow/gwflow_daily.h"

void gwflow_simulate() {}

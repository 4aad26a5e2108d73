// Defaults and derived values of the basin parameters.
#pragma once

void basin_param_defaults();

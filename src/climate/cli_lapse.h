// Elevation lapse terms of the objects.
#pragma once

void cli_lapse_setup();

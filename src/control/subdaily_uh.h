// Sub-daily unit hydrographs of objects and inflow links.
#pragma once

void subdaily_uh_setup();

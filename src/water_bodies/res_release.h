// Release of a water body by its release decision table.
#pragma once

// Release of water body iob by decision table id between principal volume pvol and emergency
// volume evol (m3), into wbody_outflow.
void res_release_dtbl(int& iob, int& id, float& pvol, float& evol);

// Readers of the calibration parameter definitions ("cal_parms.cal") and of the changes
// ("calibration.cal").
#pragma once

#include <string_view>

// Reads the definitions into cal_parms (entry 0 the default). A file that is absent, named
// "null" or ends before its count line leaves the default entry alone.
void cal_parms_cal_read();
// Reads the changes into cal_upd, resolves each change's definition and object list.
void calibration_cal_read();
// The number of objects of a definition's object kind, for a change without an element list.
int cal_object_count(std::string_view ob_typ);

// Readers of the basin method codes ("codes.bsn") and basin parameters ("parameters.bsn").
#pragma once

void codes_bsn_read();
// After "file.cio": a missing "codes.bsn" stops where "file.cio" names the basin codes (anything
// but "null"), and is noted in "diagnostics.out" where the run uses the standard names.
void codes_bsn_presence_check();
void parameters_bsn_read();

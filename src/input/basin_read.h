// Readers of the basin method codes ("codes.bsn") and basin parameters ("parameters.bsn").
#pragma once

void codes_bsn_read();
// After "file.cio": a missing "codes.bsn" stops where "file.cio" names it, or names another file
// that is there; otherwise the default codes apply with a note counted on the console.
void codes_bsn_presence_check();
void parameters_bsn_read();

// Readers of the basin method codes ("codes.bsn") and basin parameters ("parameters.bsn").
#pragma once

void codes_bsn_read();
void parameters_bsn_read();

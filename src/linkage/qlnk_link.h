// Watershed-KARSTEL linkage: set-up, the coupled day and its outputs.
#pragma once

void qlnk_initialize();
void qlnk_chancells_read();
void karstel_daily_link();
void qlnk_output_write();

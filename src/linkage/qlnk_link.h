// Watershed-KARSTEL linkage: set-up, the coupled day and its outputs.
#pragma once

// Starts KARSTEL, reads the HRU, canal, drain and reservoir links, opens the linkage outputs
// and decides whether KV4N takes part.
void qlnk_initialize();
// Reads the river cells of "qlnk.chancells" and writes "karstel.con".
void qlnk_chancells_read();
// The coupled groundwater day, run at the first "karstel" object of the day.
void karstel_daily_link();
// The linkage's daily output writer, run after every object's day.
void qlnk_output_write();

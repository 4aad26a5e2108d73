// Readers of the link files that tie HRUs, river cells, canals, drains and reservoirs to the
// KARSTEL grid.
#pragma once

void qlnk_hrucells_read();
void qlnk_canalcells_read();
void qlnk_drngcells_read();
void qlnk_resvcells_read();

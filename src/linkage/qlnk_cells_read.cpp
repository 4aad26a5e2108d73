#include "linkage/qlnk_cells_read.h"

#include "linkage/qlnk_link.h"

void qlnk_hrucells_read() {}
void qlnk_canalcells_read() {}
void qlnk_drngcells_read() {}
void qlnk_resvcells_read() {}
void qlnk_chancells_read() {}

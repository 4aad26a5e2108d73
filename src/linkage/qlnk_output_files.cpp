#include "linkage/qlnk_output_files.h"

void qlnk_gw_outputs_open() {}
void qlnk_transport_outputs_open() {}

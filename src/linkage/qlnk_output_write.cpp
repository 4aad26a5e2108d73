#include "linkage/qlnk_link.h"

void qlnk_output_write() {}

/*
 * The linkage's four entry points, each defined with an empty body.
 */
#include "linkage/qlnk_link.h"

void qlnk_initialize() {}

void qlnk_chancells_read() {}

void karstel_daily_link() {}

void qlnk_output_write() {}

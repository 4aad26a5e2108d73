#include "linkage/qlnk_daily.h"

#include "linkage/qlnk_link.h"

void karstel_daily_link() {}
void qlnk_plov_to_karstel() {}

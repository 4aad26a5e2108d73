#include "linkage/qlnk_daily.h"

void karstel_to_plov_convert() {}

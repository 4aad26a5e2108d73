#include "linkage/qlnk_daily.h"

void qlnk_gwsoil_transfer() {}

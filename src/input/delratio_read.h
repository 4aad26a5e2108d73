// Delivery-ratio records.
#pragma once

void delratio_del_read();

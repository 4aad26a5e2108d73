// Readers of the tillage, harvest and chemical-application databases.
#pragma once

void tillage_til_read();
void harv_ops_read();
void chem_app_ops_read();

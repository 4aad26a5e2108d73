// Export-coefficient objects: their definitions and the loads they release every day.
#pragma once

void exco_read();
void read_exco_om_exc();
void read_exco_pest_exc();
void exco_hmet_exc_read();
void exco_salt_exc_read();

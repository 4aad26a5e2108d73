// Delivery-ratio records and their ratio files.
#pragma once

// Reads "delratio.del" and then the ratio files of every group the run carries.
void delratio_del_read();
// Reads "dr_om.del" and links every delivery-ratio record to its organic-mineral set.
void read_dr_om_del();
// Reads "dr_path.del" and links every delivery-ratio record to its pathogen set.
void read_dr_path_del();

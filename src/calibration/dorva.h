// DORVA input set.
#pragma once

// Writes the folder "DORVA" with the average-annual description of the watershed for the
// sibling model DORVA: the master file "file_cio.drv" and nine data files. The folder is made
// without a shell; a folder or file that cannot be made stops the run with a message.
void dorva_input_write();

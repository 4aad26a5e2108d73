// Routing-unit elements and their delivery ratios.
#pragma once

// Gives every routing-unit element its delivery ratio: the ratios of the delivery-ratio
// record it names, or those that "calc"/"0" (from the times of concentration) and
// "full"/"1" stand for.
void ru_elem_delratio_calc();

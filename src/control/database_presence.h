// Databases that objects name records of. A database that "file.cio" names but that is missing
// or holds no records, while an object names a record of it, stops the set-up: every object would
// otherwise run on the default record. A database that is there but lacks a name keeps the
// default record with its "not found" line in "diagnostics.out".
#pragma once

// After the HRU set-up: soils, land uses, topography and hydrology named by the HRUs, plants
// named by the plant communities, and weather stations named by the objects' connection lines.
// Also HRU data, and plant communities and schedules named by the HRUs' land uses, and the
// routing-unit definitions.
void check_named_databases();
// After the water-body set-up: aquifer records named by the aquifers, hydrology-sediment
// records named by the channels' records, reservoir records named by the reservoirs and the
// hydrology records those name.
void check_named_water_body_databases();
// After the wetland set-up: wetland records named by the HRUs' data.
void check_named_wetlands();
// After the set-up: a file that "file.cio" names and the folder lacks stops the run; then one line
// in "diagnostics.out" for each input that a reader found empty, so that a file emptied by
// mistake never changes a run without a word.
void report_empty_inputs();

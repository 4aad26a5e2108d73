// The weather generator: its statistics file, the random streams and the values derived from
// each record.
#pragma once

// Reads the generator file, allocates the generator tables and random state, seeds the
// streams and derives every record read.
void weather_wgn_cli_read();
// Sets the stream map, the seeds of every generator record, the decision tables' probability
// seed and the stored uniform deviates.
void cli_random_seeds();
// Derives the values of generator record iwgn and repairs its statistics in place.
void cli_wgn_derive(int iwgn);
// Allocates generator records 0..n with their defaults (records 0 and 1 when n is 0).
void cli_wgn_allocate(int n);

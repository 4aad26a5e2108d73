// The two fixed powers of the stream package's Manning relations, formed faster than std::pow and
// returning exactly the double std::pow returns: x^0.6 (a depth from a flow) and x^(5.0/3.0) (a
// flow from a depth). The exponents are the doubles 0.6 and 5.0 / 3.0, not the fractions.
#pragma once

// std::pow(x, 0.6), bit for bit, for every x.
double power_six_tenths(double x);
// std::pow(x, 5.0 / 3.0), bit for bit, for every x.
double power_five_thirds(double x);

enum class StreamPower { six_tenths, five_thirds };

// The power formed without std::pow: true with Y set when the table-and-series value rounds to
// the same double as every value within the rounding margin around it (then std::pow's value,
// whose error before rounding lies well inside that margin); false where the routines call
// std::pow instead (near a rounding midpoint, x not positive and finite, x outside the binades
// the tables cover, or a processor without fused multiply-add).
bool stream_power_direct(StreamPower which, double x, double& y);

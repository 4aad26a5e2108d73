// Channel relations of the streamflow-routing package as the reach solution uses them.
#pragma once

// An eight-point cross-section with what its relations need for a given slope and roughness, set
// up once for a run of evaluations: the points, the run, rise and length of each of the seven pieces, the lowest
// point, the channel factor of the first depth estimate and the Manning coefficients (CMANN / n in
// single precision) of the channel and the banks.
// Every member is set by eight_point_section: the segment's part once for the reaches of the
// segment, the slope's part (root_slope, channel_factor) for each reach.
struct EightPointSection {
  double x[8], z[8];
  double dx[7], dz[7], abs_dx[7];  // run and rise of each piece
  float full_length[7];
  double zmin, width_factor, root_slope, channel_factor;  // width_factor: (x6 - x3) CMANN, single precision
  double conv_ch, conv_bank;
  float rough_ch;
  // The same values twice over, as the two lanes of a pair of levels load them: each point's
  // offset and elevation, each piece's run, rise, absolute run and length (aligned to 16 bytes
  // for the SSE2 loads of the channel relations' pair of levels; unused without SSE2).
  struct alignas(16) Lanes {
    double v[2];
  };
  Lanes x2[8], z2[8], dx2[7], dz2[7], abs_dx2[7], length2[7];
};

EightPointSection eight_point_section(int iseg, float rough_ch, float rough_bank, double slope);
// The same in two parts: what the segment fixes, and what the reach's slope adds to it.
EightPointSection eight_point_section(int iseg, float rough_ch, float rough_bank);
void set_section_slope(EightPointSection& sec, double slope);

// Wetted perimeter, flow and top width at LEVEL, as SGWF2SFR7XSECFLOW gives them; the flow is
// formed only when FLOW is given.
void section_relation(const EightPointSection& sec, double level, double& wetper, double* flow, double& width);

// The wetted length, flow area and top width of the three subsections (left bank, channel, right
// bank) of a section at one level: what its wetted perimeter, top width and flow are formed from,
// so that the flow is formed only when it is needed.
struct SectionLevel {
  double per[3], area[3], top[3];
};
SectionLevel section_level(const EightPointSection& sec, double level, double& wetper, double& width);
double section_level_flow(const EightPointSection& sec, const SectionLevel& at);
// The same, with the wetted perimeter and top width at the levels LO and HI beside LEVEL, formed in
// the same walk over the pieces: the values section_relation_sides gives there.
SectionLevel section_level_sides(const EightPointSection& sec, double level, double lo, double hi, double& wetper,
                                 double& width, double& wetper_lo, double& width_lo, double& wetper_hi, double& width_hi);

// Wetted perimeter and top width at LEVEL and at the levels LO and HI beside it, with the flow at
// LEVEL when FLOW is given: the values of section_relation at each, formed in one walk over the
// pieces (the two sides alone when FLOW is not given; LEVEL's perimeter and width are then left
// as they are).
void section_relation_sides(const EightPointSection& sec, double level, double lo, double hi, double* flow, double& wetper,
                            double& width, double& wetper_lo, double& width_lo, double& wetper_hi, double& width_hi);

// Depth above the lowest point of the section that carries FLOW, by the secant search of
// SGWF2SFR7SECANT (same steps, same messages; ISEG and IREACH name the reach in them). The wetted
// perimeter and top width at that depth are evaluated only when WETPER and WIDTH are given.
// Returns true when the search wrote its failure message to the listing.
bool sfr_section_depth(const EightPointSection& sec, double flow, int iseg, int ireach, int& ITSTR, int iprint,
                       double& depth, double* wetper, double* width);

// std::pow(r, 2/3) rounded to single precision (the exponent is the single-precision 2/3), the
// power of a hydraulic radius in the section's flow; the same value, formed faster.
float two_thirds_power(double r);
// The double that two_thirds_power rounds when it is safely away from a rounding midpoint: within
// 1e-14 (relative) of the exact power.
double two_thirds_power_double(double r);

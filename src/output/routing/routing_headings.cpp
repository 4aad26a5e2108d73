/*
 * Heading records of the vk-channel morphology tables, column names and units, paired by position.
 * Both hold 33 fields: four for the date, three for the identity, then one for each of the 26
 * values a morphology line writes. A field added or moved in one record needs the same change in
 * the other.
 */
#include "output/routing/routing_headings.h"

using lsout::blank_field;
using lsout::HeadingRecord;

// The names deg_btm and deg_bank stand twice, first in tons and later in m, so only position and
// unit tell them apart.
const HeadingRecord vk_morph_columns = {
    "  jday",           "   mon",           "   day",           "    yr",           "   unit ",
    " gis_id ",         " name           ", "         flo_in ", "         geo_bf ", "        flo_out ",
    "          peakr",  "         sed_in",  "        sed_out",  "         washld",  "          bedld",
    "            dep",  "        deg_btm",  "       deg_bank",  "         hc_sed",  "          width",
    "          depth",  "          slope",  "        deg_btm",  "       deg_bank",  "         hc_len",
    "      flo_in_mm ", "      aqu_in_mm ", "     flo_out_mm ", "       sed_stor ", "     n_tot      ",
    "    p_tot       ", "  dep_bf        ", "velav_bf        "};
const HeadingRecord vk_morph_units = {
    blank_field(6),     blank_field(6),     blank_field(6),     blank_field(6),     blank_field(8),
    blank_field(8),     blank_field(16),    "          m^3/s ", "          m^3/s ", "          m^3/s ",
    "          m^3/s",  "           tons",  "           tons",  "           tons",  "           tons",
    "           tons",  "           tons",  "           tons",  "           tons",  "              m",
    "              m",  "            m/m",  "              m",  "              m",  "              m",
    "             mm ", "             mm ", "             mm ", "           tons ", "      kg_N      ",
    "     kg_P       ", "     m/s        ", "     m/s        "};

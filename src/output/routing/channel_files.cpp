// The tables of the "cha" channels: "channel_<period>.txt" and ".csv", opened and headed once at
// set-up when the watershed has such channels.
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/channel_output_module.h"
#include "output/routing/routing_output_files.h"
#include "platform/unit_numbers.h"

namespace {

using lsout::HeadingRecord;

// Entries are matched to values by position alone: seven identifying columns, then the 59 fields
// in the order of PLOV_CHAN_OUT_FIELDS, 66 in all. channel_line writes its items in that same
// order, so a field added or moved there has to be added or moved here too. The padding counts as
// well: "yr" (5 characters) and "unit" (9) together span the 14 columns of the i6 and i8 values
// beneath them.
const HeadingRecord channel_columns = {
    " jday ", "   mon", "   day", "   yr", "    unit ", " gis_id ", " name           ", "      flo_in    ",
    "    flo_out    ", "        evap   ", "     tloss     ", "      sed_in   ", "     sed_out   ", "    sed_conc   ",
    "    orgn_in    ", "    orgn_out   ", "      orgp_in  ", "      orgp_out ", "       no3_in  ", "      no3_out  ",
    "        nh4_in ", "       nh4_out ", "        no2_in ", "       no2_out ", "      solp_in  ", "     solp_out  ",
    "       chla_in ", "      chla_out ", "       cbod_in ", "      cbod_out ", "        dis_in ", "       dis_out ",
    "   solpst_in   ", "   solpst_out  ", "  sorbpst_in   ", "  sorbpst_out  ", "     react     ", "        volat  ",
    "   setlpst     ", "     resuspst  ", "     difus     ", "    reactb     ", "     bury      ", "      sedpest  ",
    "           bacp", "          baclp", "           met1", "           met2", "           met3", "        sand_in",
    "       sand_out", "        silt_in", "       silt_out", "        clay_in", "       clay_out", "        smag_in",
    "       smag_out", "         lag_in", "        lag_out", "        grvl_in", "       grvl_out", "        bnk_ero",
    "         ch_deg", "         ch_dep", "         fp_dep", "       tot_ssed"};

// Runs parallel to channel_columns, entry for entry: seven blanks over the identifying columns,
// then 59 units. The last 22, from bacp to tot_ssed, show dashes in place of a unit.
const HeadingRecord channel_units = {
    "      ", "      ", "      ", "     ", "         ", "        ", "                ", "        ha-m    ",
    "       ha-m    ", "        ha-m   ", "      ha-m     ", "        tons   ", "        tons   ", "        mg/L   ",
    "        kgN    ", "         kgN   ", "          kgP  ", "           kgP ", "          kgN  ", "          kgN  ",
    "            kg ", "            kg ", "            kg ", "            kg ", "          kgP  ", "          kgP  ",
    "            kg ", "            kg ", "            kg ", "            kg ", "            kg ", "            kg ",
    "      mg_pst   ", "       mg_pst  ", "      mg_pst   ", "       mg_pst  ", "    mg_pst     ", "           mg  ",
    "    mg_pst     ", "           mg  ", "    mg_pst     ", "        mg     ", "       mg      ", "           mg  ",
    "            ---", "            ---", "            ---", "            ---", "            ---", "            ---",
    "            ---", "            ---", "            ---", "            ---", "            ---", "            ---",
    "            ---", "            ---", "            ---", "            ---", "            ---", "            ---",
    "            ---", "            ---", "            ---", "            ---"};

}  // namespace

// Needs the object counts to be set beforehand. A repeated call with the same count keeps the sums
// gathered so far, because ch_out_allocate returns early when the bounds are already 1..n.
void open_channel_outputs() {
  const int n = object_counts_module::object_counts.cha;
  if (n < 1) return;
  // Every channel's records exist, all zero, before the first day.
  channel_output_module::ch_out_allocate(n);
  // The family holds pointers to the two heading tables, which live at namespace scope and so
  // outlast this call. The base must be the one channel_line adds to: a yearly line goes to
  // CHANNEL_BASE + 2, its comma twin TABLE_CSV_OFFSET higher.
  lsout::TableFamily f;
  f.name = "channel";
  f.base = plat::CHANNEL_BASE;
  f.columns = &channel_columns;
  f.units = &channel_units;
  f.category = "CHANNEL";
  // write_channel_outputs tests these same switches before each line, so the two places must stay
  // on the same set.
  lsout::open_family(f, basin_module::basin_print_codes.channel);
}

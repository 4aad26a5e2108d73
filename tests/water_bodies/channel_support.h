// A small channel project in a fresh temporary folder: chandeg channels read from their
// connection file, one weather station, and channel parameters set as the channel
// initialisation leaves them.
#pragma once

#include <string>

#include "support/test_folder.h"

namespace channel_test {

class ChannelProject {
 public:
  // Object counts of the project: chandeg channels, outlets and "cha" channels.
  explicit ChannelProject(int chandeg, int outlets = 1, int cha = 0);
  ~ChannelProject();
  ChannelProject(const ChannelProject&) = delete;
  ChannelProject& operator=(const ChannelProject&) = delete;
  void put(const std::string& name, const std::string& content) const { folder_.put(name, content); }
  std::string get(const std::string& name) const { return folder_.get(name); }
  // Reads the connection files put so far and creates the channel records; every object uses
  // weather station 1 with the given day's rain and evapotranspiration (mm) and air
  // temperature.
  void connect(float precip = 0.f, float pet = 0.f, float tave = 15.f) const;

 private:
  test_support::TestFolder folder_;
};

// One connection-file line: object number, name, area (ha), then "type number code fraction"
// link groups, and the data-record number.
std::string con_line(int num, const std::string& name, float area, const std::string& links = "", int props = 1);
// A connection file with its title and header and the given lines.
std::string con_file(const std::string& lines);
// Sets channel ich as the channel initialisation would from these values and builds its
// rating table: top width, depth (m), slope, length (km), Manning's n.
void set_channel(int ich, float chw, float chd, float chs, float chl, float chn);

// Channel 1 (its records made) as one 3 km reach 6 m wide and 1 m deep, slope 0.001, n 0.04,
// without bed losses, on hourly steps of the day; its rating table is still to build.
void hourly_reach_3km();
// The reach's object 1 (the command loop's current object) of 400 ha on weather station 1, with
// its inflow slots for the 24 hours of the day empty.
void hourly_reach_object();
// The reach's object 1 (the command loop's current object) of 800 ha on weather station 1 at
// 12 deg C, its rule "null", with an inflow slot and an outflow row per step of the day, one
// outflow hydrograph and no constituents.
void reach_object_800ha(int steps);

}  // namespace channel_test

// A synthetic watershed of any size written as a complete project folder: HRUs grouped in
// routing units, one chandeg channel per routing unit on a binary tree draining to one outlet,
// a reservoir on every fiftieth channel, an aquifer under each channel, generated weather from
// a few stations, and the databases of examples/basic with every land process switched on
// (five-layer soils, a crop rotation with tillage, fertilizer, pesticide and harvest, pasture,
// forest, urban land, pesticides, pathogens, salts and other constituents). One simulated year.
// The same options always give the same files.
//
// The varied watershed draws each HRU's soil, slope, hydrology set and land use at random (with
// the same seed) from 12 soils of 3 to 8 layers of differing texture, density, conductivity and
// carbon, 24 slopes, 8 hydrology sets and 5 land uses, so that neighbouring HRUs seldom share
// their arguments, as in a real watershed; the uniform one gives every HRU the one five-layer soil
// and takes its slope and hydrology from its land use.
#pragma once

#include <cstdint>
#include <filesystem>

namespace bench_support {

struct SyntheticWatershedOptions {
  std::int64_t hrus = 1000;         // HRUs of the watershed
  bool outputs = false;             // daily HRU water-balance and channel tables on, or every table off
  int hrus_per_unit = 40;           // HRUs per routing unit (the last unit takes the rest)
  int channels_per_reservoir = 50;  // one reservoir for this many channels
  int stations = 4;                 // weather-generator stations
  int year = 2023;                  // the simulated year
  unsigned seed = 20231;            // areas and land uses
  bool varied = false;              // the varied watershed, or the uniform one
};

// What the folder holds, as "object.cnt" counts it.
struct SyntheticWatershedCounts {
  std::int64_t hrus = 0;
  std::int64_t units = 0;
  std::int64_t channels = 0;
  std::int64_t reservoirs = 0;
  std::int64_t aquifers = 0;
  std::int64_t outlets = 0;
  std::int64_t objects = 0;
  double area_ha = 0.0;
};

// The folder examples/basic of this source tree.
std::filesystem::path basic_example_folder();

// Writes the project folder `folder` (created when missing; files of the same names are
// replaced), taking the databases from `basic` (examples/basic). Throws std::runtime_error
// when a file cannot be read or written, or when the options are out of range.
SyntheticWatershedCounts write_synthetic_watershed(const std::filesystem::path& folder,
                                                   const SyntheticWatershedOptions& options,
                                                   const std::filesystem::path& basic = basic_example_folder());

}  // namespace bench_support

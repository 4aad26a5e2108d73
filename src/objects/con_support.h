// Small services of the connection set-up shared by its readers: where an object was read
// (for messages) and the weather-station look-up.
#pragma once

#include <string>

#include "platform/fchar.h"

// Name of the connection file the objects of a type code were read from.
std::string& con_file_name(int itype);
// "<file> line <n>" of the line an object was read from.
std::string con_where(int iob);
// Station number of a weather-station name in the station list. Returns false when the
// station list holds stations but none of that name (wst is then left as it is).
bool station_lookup(const plat::Chr<50>& name, int& wst);

/*
 * Finds an HRU's weather through its object's station number, so HRUs with the same station share
 * one record and a write reaches them all.
 */
#include "hru/hru_weather.h"

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"

climate_module::WEATHER_DAILY* hru_weather(int j) {
  if (!hru_module::hru.in_bounds(j)) return nullptr;
  const int ob = hru_module::hru(j).obj_no;
  if (!objects_module::spatial_object.in_bounds(ob)) return nullptr;
  const int iw = objects_module::spatial_object(ob).wst;
  if (!climate_module::wst.in_bounds(iw)) return nullptr;
  return &climate_module::wst(iw).weather;
}

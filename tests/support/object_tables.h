// The object counts and object tables of a test project, as the object-count reader and the
// numbering of the connection files leave them, without writing "object.cnt".
#pragma once

#include "control/object_counts_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"

namespace test_support {

// Objects of each type, as "object.cnt" gives them.
struct ObjectCounts {
  int hru = 0, hru_lte = 0, ru = 0, gwflow = 0, karstel = 0, aqu = 0, cha = 0, res = 0, recall = 0, exco = 0,
      dr = 0, outlet = 0, chandeg = 0;
};

// Sets the counts, their total and the first object number of every type (types numbered in
// the order of the connection files), and creates the object records, their constituent
// records and the constituent switches for objects 1..total.
inline void set_object_tables(const ObjectCounts& c) {
  auto& oc = object_counts_module::object_counts;
  oc = {};
  oc.hru = c.hru;
  oc.hru_lte = c.hru_lte;
  oc.ru = c.ru;
  oc.gwflow = c.gwflow;
  oc.karstel = c.karstel;
  oc.aqu = c.aqu;
  oc.cha = c.cha;
  oc.res = c.res;
  oc.recall = c.recall;
  oc.exco = c.exco;
  oc.dr = c.dr;
  oc.outlet = c.outlet;
  oc.chandeg = c.chandeg;
  oc.objs = c.hru + c.hru_lte + c.ru + c.gwflow + c.karstel + c.aqu + c.cha + c.res + c.recall + c.exco + c.dr +
            c.outlet + c.chandeg;
  number_objects();
  allocate_object_tables();
}

}  // namespace test_support

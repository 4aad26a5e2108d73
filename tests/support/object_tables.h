// The object counts and object tables of a test project, as the object-count reader and the
// numbering of the connection files leave them, without writing "object.cnt".
#pragma once

#include "control/object_counts_module.h"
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
  int next = 1;
  auto take = [&next](int count, int& first) {
    if (count > 0) {
      first = next;
      next += count;
    }
  };
  take(oc.hru, oc.first_hru);
  take(oc.hru_lte, oc.first_hru_lte);
  take(oc.ru, oc.first_ru);
  take(oc.gwflow, oc.first_gwflow);
  take(oc.aqu, oc.first_aqu);
  take(oc.cha, oc.first_cha);
  take(oc.res, oc.first_res);
  take(oc.recall, oc.first_recall);
  take(oc.exco, oc.first_exco);
  take(oc.dr, oc.first_dr);
  take(oc.outlet, oc.first_outlet);
  take(oc.chandeg, oc.first_chandeg);
  take(oc.karstel, oc.first_karstel);
  oc.objs = next - 1;
  objects_module::spatial_object.allocate(1, oc.objs);
  objects_module::object_constituents.allocate(1, oc.objs);
  objects_module::cs_on.allocate(1, oc.objs, 0);
}

}  // namespace test_support

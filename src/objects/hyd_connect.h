// Object numbering, connection files, link resolution and command order.
#pragma once

#include <string_view>

// Reads every connection file and the files that belong to them, numbers the objects, resolves
// the links and builds the command order; writes "area_calc.out". A loop in the connections
// writes "looping.con" and stops the run with status 1.
void hyd_connect();

// The gwflow set-up that the connection set-up runs when gwflow objects exist: the channel-cell
// links (which write "gwflow.con", read next) and the grid (replaceable, so that tests of the
// command order can run gwflow objects of their own connection file without the gwflow inputs).
struct GWFLOW_SETUP_ROUTINES {
  void (*chancells_read)();
  void (*grid_read)();
};
extern GWFLOW_SETUP_ROUTINES gwflow_setup_routines;

// The linkage set-up that the connection set-up runs when KARSTEL objects exist: KARSTEL and the
// link files, then the river cells (which write "karstel.con", read next). Replaceable, so that
// tests of the command order can run KARSTEL objects of their own connection file without a
// KARSTEL model.
struct KARSTEL_SETUP_ROUTINES {
  void (*initialize)();
  void (*chancells_read)();
};
extern KARSTEL_SETUP_ROUTINES karstel_setup_routines;

// The pieces of hyd_connect, in their order (also used on their own by tests and benchmarks).
void number_objects();
// Stops the run when a connection file read from the inputs is missing or holds fewer object
// lines than "object.cnt" counts for its type.
void check_connection_files();
// Object records, constituent records and constituent switches for objects 1..objs, each at
// its default.
void allocate_object_tables();
void read_connection_files();
// Routing-unit membership, link resolution, inflow lists, command order and area report of
// objects already read.
void connect_objects();

// Object type code addressed by a link's receiver code ("hru", "hlt", "ru", "aqu", "cha", "res",
// "exc", "dr", "out", "vkc"); 0 for any other code.
int target_type_code(std::string_view code);
// First object number and object count of a type code (0 for an unknown type).
int first_object_number(int itype);
int object_type_count(int itype);
// Index of a hydrograph code: "tot" 1, "rhg" 2, "sur" 3, "lat" 4, "til" 5, "aqu" 6; 0 otherwise.
int hyd_code_index(std::string_view code);

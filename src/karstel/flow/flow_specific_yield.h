// Specific yield of a cell by the flow package that holds the model's storage: the water a unit
// fall of the water table releases from a unit area of the cell, by each package's own storage
// rule. A layer without a water table of its own (a confined layer) has none; so has a model
// without transient periods, whose storage arrays hold a single element.
//
//   layer-property package:   convertible layer: its specific yield; confined layer: none
//   upstream weighting:       convertible layer: its specific yield; other layers: none
//   block-centred package:    type 1 (unconfined): the primary storage coefficient, the only one
//                             it releases; types 2 and 3: the secondary storage coefficient;
//                             type 0 (confined): none
//   hydrogeologic units:      the units' specific yield at the top of the column, for the
//                             column's uppermost active layer when it is convertible; deeper
//                             layers: none (the package keeps no other specific-yield array)
#pragma once

enum class FlowYieldPackage : int { none = 0, lpf, bcf, upw, huf };

// The package whose storage rule applies: the first of LPF, BCF, UPW and HUF listed in the name
// file; without a package table (a model assembled in memory) the package whose storage arrays
// exist.
FlowYieldPackage flow_yield_package();

// Specific yield times cell area of layer k, as one NCOL x NROW slice (column fastest); null
// when the layer has no specific yield or the package keeps no such slice for it.
const float* flow_layer_yield_capacity(int k);

// Specific yield of cell (column j, row i, layer k); false, with sy untouched, when it has none.
bool flow_cell_specific_yield(int j, int i, int k, float& sy);

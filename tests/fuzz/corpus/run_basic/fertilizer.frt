fertilizer.frt: fertilizers of the example watershed
name              min_n   min_p   org_n   org_p   nh3_n   description
elem_n            1.000   0.000   0.000   0.000   0.000   elemental_nitrogen
elem_p            0.000   1.000   0.000   0.000   0.000   elemental_phosphorus
urea              0.460   0.000   0.000   0.000   1.000   urea

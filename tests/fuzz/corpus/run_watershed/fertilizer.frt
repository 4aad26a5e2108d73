fertilizer.frt: fertilizers of the watershed example
name              min_n   min_p   org_n   org_p   nh3_n   description
elem_n            1.000   0.000   0.000   0.000   0.000   elemental_nitrogen
elem_p            0.000   1.000   0.000   0.000   0.000   elemental_phosphorus
urea              0.460   0.000   0.000   0.000   1.000   urea
beef_manure       0.010   0.004   0.030   0.008   0.700   fresh_cattle_manure

.soils.sol: soil profile of the example watershed
name                nly  hyd_grp   dp_tot  anion_excl  perc_crk  texture
silt_loam_3ly         3  B         1500.0     0.50       0.01    silt_loam
    200.0  1.35  0.20  15.0  1.80  18.0  62.0  20.0  1.0  0.13  0.32  0.0  0.0  6.5
    700.0  1.45  0.18   9.0  0.90  24.0  56.0  20.0  2.0  0.13  0.32  0.0  0.0  6.8
   1500.0  1.55  0.15   4.0  0.40  28.0  52.0  20.0  5.0  0.13  0.30  0.0  0.0  7.2

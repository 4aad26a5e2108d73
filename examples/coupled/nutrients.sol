nutrients.sol: starting soil nutrients (decay with depth 1/mm, labile P and nitrate at the surface mg/kg, active share of the humus, then seven further values at their defaults)
name           exp_co  lab_p  nitrate  fr_hum_act  spare1  spare2  spare3  spare4  spare5  spare6  spare7
cropfield_nut  0.0015  20.0   8.0      0.02        10.0    80.0    0.5     0.15    0.25    1.2     0.85
pasture_nut    0.0015  8.0    2.0      0.015       10.0    80.0    0.5     0.15    0.25    1.2     0.85
forest_nut     0.0025  4.0    1.0      0.005       10.0    80.0    0.5     0.15    0.25    1.2     0.85

#!/bin/bash
# Instructions per HRU-day of one or more plov binaries on the same synthetic watersheds, counted
# by callgrind: the count is the same from run to run of one binary and input, however loaded the
# machine, where wall-clock and processor seconds of two runs side by side differ by several per
# cent. Each binary runs on its own copy of each folder, all at once; the day loop's count (the
# inclusive count of time_control) leaves out the reading of the inputs and the set-up.
#
#   bench/instruction_counts.sh [uniform|varied|both] <HRUs> <label>=<plov binary> [...]
#
# The folders are written by build/bench/make_watershed (the bench preset) with every table off,
# into build/instruction-counts/; one simulated year of 365 days. The uniform watershed gives
# every HRU one soil; the varied one draws 12 soils, 24 slopes, 8 hydrology sets and 5 land uses,
# so that the memos of recent values meet what a real watershed gives them. Both by default.
#
# Build flags tried on main 12de33f1 (the twelfth set's code; every output byte of the examples on
# both channel steps and of a 300-HRU varied watershed as at -O2, except where said), uniform /
# varied, against 29,290 / 30,852: link-time optimisation 29,077 / 30,598 (processor seconds of
# 10,000 varied HRUs 1.012 of -O2's over four pairs, peak memory 19.93 to 19.97 KiB an HRU);
# with -fno-plt besides 29,034 / 30,538 (0.989 over six pairs, but 19.96 to 20.00 KiB an HRU);
# -O3 with it 29,784 / 31,390; -fno-trapping-math with it 28,973 / 30,497, not for this program,
# whose run reads the processor's exception flags (a speculated operation may raise them);
# -fno-math-errno changes the outputs (the watershed example's routing-unit tables, the varied
# watershed's channel_vk_day.txt). None is kept: none reaches the instruction figures, and none
# gains processor time beyond the pairs' noise.
#
# Figures of 2027-01-01 (sixteenth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed, counted together:
#   main cb86b3a8                                                      26,613 / 28,174
#   main 79da3748 (the fifteenth set)                                  25,981 / 27,468
#   on 79da3748 alone: the routing units' hydrographs and masses
#   summed where their readers, decided at set-up, read them           25,474 / 26,960
#   the HRU day's cover read once, its plain values cleared and its
#   weather copied in one assignment, sums formed only where read      25,510 / 26,988
#   the salt solve's checks whose answers are known dropped            25,667 / 27,142
#   the constituents' reactions and sorption in one walk over the
#   layers, their soil terms formed at read                            25,695 / 27,180
#   the plants' and residue's walks joined, part sums where printed    25,720 / 27,207
#   all of them, with the sub-daily step's reach pools (b2d9b568)      24,124 / 25,588
#   the HRU day asks ahead for the first lines of the records whose
#   first touch waited longest (+153 / +153 instructions for the
#   waits): main of the sixteenth set (cc691b03)                       24,277 / 25,741
# That is 0.912 of cb86b3a8 on the uniform watershed and 0.864 of 70f2f74e (29,804) on the varied
# one. Processor seconds of 10,000 varied HRUs against cb86b3a8 (bench/cpu_second_pairs.sh, eight
# pairs at a load of 0.7 on 15 cores): 13.63, 14.50, 12.07, 12.79, 12.79, 12.97, 13.86, 13.15
# against 16.60, 15.40, 14.62, 14.48, 14.22, 15.23, 15.59, 15.34 (the pairs 0.821 to 0.942,
# median 0.870; b2d9b568 without the asks: 0.883 to 1.011, median 0.956); about 280,000 HRU-days
# a processor second with the set-up. Peak memory an HRU 18.80 to 18.83 KiB (cb86b3a8 19.93 to
# 19.95): the carbon sums, the outflow running sums and the routing units' salt and constituent
# records are made only where read.
#
# Figures of 2027-01-01 (fifteenth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed, both binaries counted
# together from build/instruction-counts (a path that adds about 6 to every count of the sets
# before):
#   main cb86b3a8                                                      26,613 / 28,174
#   the arrays find an element from their first one, the lower bound
#   a parameter of the type where it is fixed (alone: 26,078 /
#   27,569 on that set's paths), with the in-line clear of the day's
#   arrays, the plant community's sums in locals, the run-on loads,
#   the objects handed to the day steps and the sub-daily channel
#   losses, the salt forms only tests called gone: main of the
#   fifteenth set                                                      25,981 / 27,468
# That is 0.976 of cb86b3a8 on the uniform watershed and 0.922 of 70f2f74e on the varied one.
#
# Figures of 2027-01-01 (fourteenth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main cb86b3a8                                                      26,607 / 28,167
#   the day's per-HRU arrays cleared in line, eight floats to a pair
#   of lane stores (the library's block fill of a few KiB takes its
#   string stores, which callgrind counts a step a byte), and the
#   activity coefficients formed in one place                          26,509 / 28,069
# Processor seconds of 10,000 varied HRUs against cb86b3a8, both at the same time, twelve pairs:
# at a load of 27 to 31 on 15 cores 20.26, 19.56, 23.95, 20.84, 23.08, 20.46 against 21.15,
# 20.40, 21.63, 20.09, 19.04, 20.48 (median 0.983, the pairs 0.83 to 1.04: the load's noise); at
# 16 to 24 17.62, 16.42, 16.77, 16.40, 16.52, 16.60 against 16.95, 16.51, 16.30, 17.38, 16.26,
# 16.61 (median 0.992); all twelve 0.993. Peak memory an HRU: 19.92 to 19.99 (cb86b3a8 19.97 to
# 20.01): the in-line clear moves no memory.
#
# Figures of 2027-01-01 (thirteenth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   main 410fab8c (the twelfth set, with the day's end clear)          29,292 / 30,854
#   the HRU day's fertilizer sums, PET, transpiration, weather and
#   plant index out of the HRU module (on 410fab8c)                    29,303 / 30,866
#   a one-index array keeps the place of its element 0 (on 410fab8c)   27,349 / 28,914
#   a two-index array keeps the place of its element (0, 0)            26,927 / 28,490
#   the routing unit's share, the pesticide outflows, the cover and
#   the sediment-attached nutrients always in line; the HRU ahead's
#   lists, records and pools asked for at their first places; a
#   hydrograph's constituent lists cleared in line                     26,586 / 28,147
#   both merged: main 3e8da99c                                          26,607 / 28,167
# Processor seconds of 10,000 varied HRUs, both at the same time, six pairs: 70f2f74e 20.55,
# 20.35, 20.42, 20.91, 20.64, 20.50 against 19.52, 20.21, 19.68, 20.09, 20.07, 19.49 (median
# 0.962). Peak memory an HRU: 19.97 to 19.99 KiB (70f2f74e 20.65 to 20.66).
#
# Figures of 2027-01-01 (twelfth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   main 0e27867a (the eleventh set)                                   29,052 / 30,612
#   a sweep's four empty steps add their zeros two ions to a pair of
#   lanes; the rare sweep whose four do not stay empty steps them out
#   of line                                                            28,985 / 30,544
#   the layers' salt and constituent records and lists, and their
#   nutrient pools, of the HRU ahead asked of the memory                29,342 / 30,905
#   the pools asked for at their first two lines, without their lengths 29,272 / 30,835
#   the asks take the salt chemistry's own lookup of the solve records 29,290 / 30,852
# The asks cost instructions and save processor time: at 10,000 varied HRUs the records and lists
# alone took 0.966 of the time before them (six pairs), the pools 0.987 of that again; on the
# uniform watershed 0.958 (six pairs). Not kept: the outflows' mass lists asked for too (+143, no
# gain in time, six pairs, 0.999) and the layers' physical records (+52, 1.004). Processor seconds
# of 10,000 varied HRUs, both at the same time, binaries side by side in one folder, twelve pairs:
# 70f2f74e 19.21, 19.19, 19.67, 19.36, 19.95, 19.66, 20.11, 19.76, 19.89, 19.35, 19.31, 19.65
# against 18.82, 19.41, 19.51, 19.27, 19.58, 19.89, 19.55, 19.90, 19.89, 19.33, 19.46, 19.51
# (median 0.997); against 4c8d9ba5 0.965 (six pairs), uniform against 4c8d9ba5 0.984 (six pairs).
# Peak memory an HRU: varied 19.95 to 19.98 (70f2f74e 20.63 to 20.67), uniform 19.79 to 19.85.
# Before the asks, the first 90 days of the year took 1.057 of 70f2f74e's instructions an HRU-day
# (1,000 and 10,000 HRUs alike) and the whole year 1.025: the gap is widest in the first months.
#
# Figures of 2027-01-01 (eleventh set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   main e4a57ed8 (the tenth set)                                      29,432 / 31,167
#   a product's two exponents formed from one square root, and the
#   ions out of the layer chemistry always inlined                     29,388 / 30,957
#   a sweep's four minerals after calcite checked together, two to a
#   pair of lanes, where they stay empty                               29,206 / 30,845
#   the mineral steps always inlined in the sweeps                     29,091 / 30,803
#   the settling forms its first product in place                      29,050 / 30,638
#   a mineral step that needs its product forms it in place            29,041 / 30,601
#   the sweep's four steps after calcite written once                  29,052 / 30,612
# The release build compiles the salt chemistry as one unit, so that a change of one function's
# size moves the compiler's inlining elsewhere in it: the square root formed once alone took the
# ions' conversion out of line (+409 / +227) until it was marked always inlined, and the check of
# the four minerals took a mineral step out of line (+70 / +87) until the steps were. Not kept: the
# forming of a product in place everywhere (+160 / +90 at the first step, +404 / +403 at the last),
# the first five comparisons of the check for a pair above its product two to a pair of lanes (+170
# / +164), the layer solve and the settling flattened (-183 / -262 at the first step, but no less
# processor time, six pairs, median 1.009, and 0.02 KiB an HRU more memory), and the settling of
# the HRU flattened too (+371 / +391 more). Processor seconds of 10,000 HRUs, both at the same
# time, binaries side by side in one folder, twelve pairs: 70f2f74e 20.38, 21.43, 21.36, 20.83,
# 20.93, 19.87, 20.43, 19.30, 20.46, 20.31, 20.34, 19.90 against 21.63, 22.24, 21.85, 21.83, 21.16,
# 21.28, 20.74, 20.90, 21.25, 21.44, 20.63, 21.05 (median 1.043); against the tenth set 0.999 (six
# pairs: the 1.7 % fewer instructions take no less time within the noise, the day's time going to
# the memory it reads); against 4c8d9ba5 medians 1.015 and 0.989 (two sets of six pairs); uniform
# against 4c8d9ba5 median 1.062 (four pairs). Peak memory an HRU: varied 19.94 to 19.98 (70f2f74e
# 20.65 to 20.67, 4c8d9ba5 19.97 to 20.00), uniform 19.81 to 19.83 (4c8d9ba5 19.83 to 19.87).
#
# Figures of 2027-01-01 (tenth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   main 6cdcc86c (the ninth set)                                      29,473 / 32,427
#   a soil water's products formed one mineral at a time, as the
#   sweeps come to need them (an empty mineral stands on its bound)    29,494 / 31,274
#   a pass's end forms the pairs once for its checks                   29,461 / 31,246
#   an empty mineral's root known by two comparisons of the square     29,320 / 31,106
#   the products' memo at 2,048 places (96 KiB) in place of 16,384     29,472 / 31,325
#   a pass's end tries its own products' bound before the memo         29,471 / 31,207
#   the sweeps take the solve's set of products by reference           29,432 / 31,167
# Of the varied watershed's 2.42 M sets of products a year, 2.41 M need calcite's alone (its two
# coefficients, two powers of ten in place of five); the powers of ten fell from 2,170 to 905
# instructions an HRU-day. The memo's 16,384 places saved instructions but not time: sampled by
# the processor clock (perf -e cpu-clock), its lookups were cache misses, the caches holding the
# HRU's other data; at 4,096 places 10,000 varied HRUs took 1.037 times less processor time, at
# 2,048 and 1,024 the same within the noise, and the uniform watershed the same at 2,048 as at
# 16,384. Processor seconds of 10,000 HRUs, both at the same time, binaries side by side in one
# folder: varied, six pairs, 70f2f74e 20.99, 21.55, 21.42, 20.96, 19.83, 20.23 against 22.07,
# 22.20, 22.64, 21.60, 21.13, 21.36 (median 1.054; 1.14 at the ninth set); against
# 4c8d9ba5 median 0.956 (six pairs); uniform against 4c8d9ba5 median 1.077 (four pairs, 0.89 to
# 0.98 of it). Peak memory an HRU: varied 19.97 to 19.99 (4c8d9ba5 19.98 to 20.00, 70f2f74e 20.64
# to 20.67), uniform 19.84 to 19.86 (4c8d9ba5 19.85 to 19.87).
#
# Figures of 2027-01-01 (ninth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed. Since every water ends
# within its minerals' solubility at its own strength, most of the salts' cost is forming
# conditional products (powers of ten of the activity coefficients, five below a strength of 0.1:
# some 456 instructions a set) and the sweeps that use them bit for bit:
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   main 5f64cef8 (every water to solubility at its own strength)      29,628 / 33,746
#   a pass's end forms the products of the water's own strength only
#   where the products it started from leave it in doubt               29,606 / 32,964
#   the pass's strength formed in line                                 29,540 / 32,894
#   up to 0.1 a stronger water's products are no smaller               29,543 / 32,486
#   the layer's morning chemistry as one function, its recall keyed
#   on one input record                                                29,523 / 32,479
#   the soil's products not checked for sign water by water           29,506 / 32,460
# The varied watershed's sets of products a year: 3.48 M before, 2.42 M now. The pass ends' own
# fell from 1.82 M to 0.57 M, about the passes that go on; the morning solves' starting waters
# took 0.97 M (0.80 M before: a morning's water is often the last solve's, whose products are no
# longer formed), the settling's 0.88 M (0.85 M), of which 0.10 M end in "nothing precipitates".
# The products' memo at 8,192 places: 52 / 145 more.
# Processor seconds of 10,000 HRUs, both at the same time, binaries copied side by side into one
# folder (where a binary lies moves its resident text, and so the peak memory an HRU, by up to 0.03
# KiB): varied, six pairs, 70f2f74e 22.31, 22.46, 23.20, 22.55, 21.29, 21.39 against 25.63,
# 25.88, 25.19, 25.51, 23.67, 25.20 (median 1.14); against 4c8d9ba5 median 1.046 (six pairs);
# uniform against 4c8d9ba5 median 1.045 (four pairs). Peak memory an HRU, varied: 20.03 to 20.06
# (4c8d9ba5 19.99 to 20.04, 70f2f74e 20.69 to 20.70); uniform 19.91 to 19.93 (4c8d9ba5 19.90 to
# 19.92).
#
# Figures of 2026-12-31 (eighth set), release builds (-O2), 1,000 HRUs, every table off,
# instructions per HRU-day of the day loop, uniform / varied watershed (each with the soil water's
# settling after the day's movement: 2,846 / 3,932 of them, at every binary since it came in):
#   70f2f74e (before the settling)                                     27,772 / 29,804
#   main 4c8d9ba5                                                      27,510 / 30,470
#   its memos of recent values all formed plainly                      28,206 / 30,507
#   the routing unit's element loop with its gathering and pruning
#   as named helpers                                                   27,524 / 30,485 (one loop
#     with the gathering inside: 15 more), then a block of places gathered
#     before each block of elements' sums                               -20 / -20
#   and the memos that cost more than their plain forms on the varied
#   watershed formed plainly (see below)                               27,779 / 30,208
# The memos' hits, uniform / varied: the residue temperature factor 92 / 4 % (5.1 calls an
# HRU-day), soluble P carried 90 / 2 %, the three nitrification rates 96 / 1 %, albedo cover
# 86 / 13 %, the harvest index's water term 96 / 15 %: on the varied watershed residue
# decomposition cost 128 more with its memo than without, soluble P 53, nitrification 32,
# albedo 18; these are formed plainly (uniform: 196, 48, 21, 9 and 1 more). The 17 memos kept
# (plant growth's curves, uptake, leaf area and light, residue C:P and C:N, the harvest index's
# stage, the nitrification depth factor, runoff oxygen) hit 97 / 79 % and gain on both.
# Processor seconds of 10,000 varied HRUs, both at the same time, six alternating pairs:
# 70f2f74e 21.61, 21.51, 22.50, 22.56, 23.57, 20.51; this set 22.95, 23.01, 24.38, 24.14, 25.46,
# 21.75 (1.061 to 1.084, median 1.070); against main 4c8d9ba5 0.960 to 1.002 (median 0.983), and
# on the uniform watershed 0.989 to 1.007 (median 0.998, four pairs). Peak memory at 10,000 HRUs,
# varied / uniform: 20.64 / 20.49 KiB an HRU at 70f2f74e, 19.99 / 19.86 at 4c8d9ba5, 19.94 to
# 20.00 / 19.86 to 19.87 now.
#
# Figures of 2026-12-31 (seventh set), release builds (-O2), 1,000 HRUs, every table off, the
# instructions per HRU-day of the day loop against 70f2f74e (27,772) and the main before this set
# (3b00619f, 30,881, with the soil water's settling after the day's movement):
#   the salts' settling and morning chemistry (a recorded clear water is not checked again, the
#   check and solve in one call, dilute waters' coefficients from one square root)   -863
#   the soil movement of salts and constituents (rows zeroed in line or written whole)  -710
#   the plant steps' exponentials through memos of recent values                        -724
#   the outflow hydrographs and the routing units' sums, four fields at a time          -499
#   sorption and uptake of three constituents side by side                              -328
#   the HRU's own steps (layer flow per profile, the P exchange four layers at a time)  -281
#   all together, with the salt products' memo at 16,384 strengths    27,510   0.991 of 70f2f74e
# Outputs on: 35,563 (8,053 over outputs off). Peak memory at 10,000 HRUs, every table off: 20.37
# KiB an HRU at 3b00619f, 19.86 to 19.89 now (by record sizes: the HRU record of 512 bytes, names held
# apart, -0.39; the spatial object without its unused carry hydrograph, -0.13; soil pools without
# unread arrays, -0.05; the products' memo of 768 KiB, -0.08).
#
# Figures of 2026-12-31 (sixth set), release builds (-O2), 10,000 HRUs, every table off, peak
# resident memory an HRU against main a8b4dd5a (22.00 KiB): 21.59 with the salt layers' smaller
# record of the last solve; 20.91 with large pages asked only for the part of a block its array
# fills whole (the last, part-filled 2 MiB of each of the six blocks of 4 MiB or more was resident
# whole: 0.70 KiB an HRU); 20.52 to 20.54 with blocks up to 1 KiB from the small-block store
# (some 300,000 blocks each with the general allocator's header and rounding: 0.44 KiB an HRU).
# Of what is left above 7bf0623c's 20.51: the salt layers' records of the last solve, 144 bytes
# for each of the six layers (0.84 KiB an HRU). The day loop at 1,000 HRUs: 27,650 instructions
# an HRU-day (1.005 of a8b4dd5a's 27,508), the same with the old and the new store. Processor
# seconds, the two at the same time, three rounds: a8b4dd5a 21.59, 21.45, 21.74; this set 20.98,
# 20.82, 20.47 (0.96 of the means).
#
# Figures of 2026-12-30 (fifth set), release builds (-O2), 1,000 HRUs, every table off, the
# instructions per HRU-day of the day loop against main a8b4dd5a (27,508):
#   the plain forms of the soil water's oxygen and the row zeroing, the asks ahead in a header
#   of their own, the four-lane type in the platform layer              27,720   1.008
#   and the salt layers' last solves kept only when they left the layer
#   as they found it (144 bytes a layer, from 232)                      27,627   1.004
# The plain row fill calls memset: 138 more an HRU-day (0.50 %); the oxygen formed for every HRU,
# 32 more; the smaller record of the last solve, 71 fewer (it no longer copies what the layer
# holds already). Peak memory at 10,000 HRUs, every table off: 21.98 KiB an HRU at a8b4dd5a,
# 21.57 with the smaller record (the rest of the last solves: 144 bytes for each of the six
# layers); processor seconds, the two at the same time, three rounds: a8b4dd5a 24.52, 24.78,
# 22.60; this set 25.30, 24.96, 22.19 (1.007 of the means).
#
# Figures of 2026-12-30 (fourth set), release builds (-O2), 1,000 HRUs, every table off, the
# instructions per HRU-day of the day loop and the ratio to base 7bf0623c (34,491):
#   main before the fourth set (1ccb702f)               27,760   0.805
#   the movement clears the four path rows it writes,
#   the soil water's oxygen once per air temperature    27,539   0.798
#   short arrays copied in line, the size check in line 27,475   0.797
#   one row-zeroing helper for the day start and movement 27,508   0.798
# The HRU's day start zeroed 13 rows of the day's path tables, 8 of which the soil movement then
# wrote again (about 170 an HRU-day); the oxygen at saturation of the soil water is the same for
# every HRU of a station (46); the station's day weather copies two one-element step lists into
# the HRU's (about 50). 200 HRUs, tables off / on: 27,968 / 35,846 (7,877 more; base 18,404).
# Processor seconds of the 10,000-HRU watershed, every table off, base and this set at the same
# time, eight rounds at a load of 3 to 5 on 15 cores: base 28.23, 26.49, 26.39, 26.59, 27.24,
# 25.66, 27.35, 28.51; this set 22.55, 21.74, 21.83, 22.30, 21.49, 20.97, 22.59, 22.08 (0.77 to
# 0.84 of base, mean 0.81).
#
# Figures of 2026-12-30 (third set), release builds (-O2), instructions per HRU-day of the day
# loop, 1,000 HRUs, every table off, and the ratio to base 7bf0623c (34,491):
#   main before the third set (625a5f94)            33,321   0.966
#   salt chemistry, soil movement, sorption, lag    28,078   0.814
#   and the routing-unit sums, path-table checks    27,478   0.797
#   and the HRU day's asks of the memory ahead      27,777   0.805 (the asks cost 300 an HRU-day)
#   and still water's soluble P, outflow lists      27,760   0.805
# The salt chemistry remembers the conditional products of a soil water by the bits of its
# single-precision ionic strength (about half the solves meet a strength met before) and works a
# layer's ions four at a time; the asks ahead fetch the lines of the next HRU's records that the day
# reads. 200 HRUs, every table off / the daily HRU water balance and channel tables on: base 34,549 /
# 52,953 (18,404 more), this set 28,569 / 36,446 (7,877 more, 0.43): single-precision arrays through
# one F, E or D descriptor are written a run at a time. Processor seconds of the 10,000-HRU
# watershed, every table off, the three binaries run at the same time, four rounds at a load of 3
# to 4 on 15 cores: base 27.80, 31.38, 28.40, 27.41; without the asks 26.26, 27.88, 26.07, 24.63
# (0.89 to 0.94 of base); with them 21.05, 25.51, 23.44, 21.62 (0.76 to 0.83, mean 0.80).
#
# Figures of 2026-12-30 (second set), release builds (-O2), instructions per HRU-day of the day
# loop (whole run in brackets), and the ratio to the base:
#   1,000 HRUs, every table off:
#   base 7bf0623c                                   34,491  (34,808)
#   speed branch                                    32,688  (33,005)   0.948
#   200 HRUs, every table off, then the daily HRU water balance and channel tables on:
#   base 7bf0623c, off / on                         34,549 / 52,953: outputs on cost 18,405 more
#   speed branch, off / on                          32,719 / 50,044: 17,325 more (0.941)
# Of the 1,803 fewer at 1,000 HRUs: the soil salt chemistry, whose layers recall their last solve
# when its inputs (ions, minerals, water, thickness, bulk density, area, exchanger) are the same
# bit for bit (a third of the layer-days: the water of two thirds of the others changed), and the
# salt movement, whose eight ions are worked four at a time, and the day's rows of the paths
# zeroed in one store each. Of outputs on, the number formatting
# (fixed and exponent fields, integers) costs 6 % less. Native runs of 10,000 HRUs, every table
# off, interleaved base, speed, speed, base, base, speed at a load of 15 to 24 on 15 cores,
# processor seconds: base 31.03, 27.12, 26.20; speed 27.02, 26.21, 25.46 (means 28.12 and 26.23,
# 0.93; medians 0.97); with the tables on, base 38.84, 34.19, speed 39.65, 34.28: the spread of
# one binary's runs (up to 18 %) swamps a few per cent.
#
# Earlier figures of 2026-12-30, 1,000 HRUs (365,000 HRU-days), release builds (-O2),
# instructions per HRU-day of the day loop (whole run in brackets), and the ratio to the base:
#   base 764a1c6b                                   33,694  (34,003)
#   record of needs and clean-up alone (fc9fdd58)   33,653  (33,961)   0.999
#   main 9063e3bc                                   36,640  (36,957)   1.087
#   main 9063e3bc, the day-end check's call removed 36,639  (36,955)   1.087: the check 0.003 %
#   main with the soil movement's step inlined      34,468  (34,785)   1.023
# At the base the day-end check walked the state every day: 359 instructions per HRU-day, 1.07 %
# of the day loop; at main it walks it on the first day and on flagged days only: 1.07 an HRU-day.
# Main's 2,946 more than the base: 2,796 in the soil salt and constituent movement, whose per-ion
# step of what leaves a layer was called out of line, 2,607 by itself; inlined, 624 remain there:
# 551 for holding the salt ions of a layer's minerals to the layer's concentration (new), 74 for
# the top and drain layers' paths tested per ion; 478 in the salt chemistry's finite cation
# exchanger and the mineral equilibrium it restores, 75 in the HRU outflows' oxygen at
# saturation, under 10 in the stream
# chemistry of 25 channels; the day-end check 358 fewer. The counts repeat to within a few thousand
# instructions a run (the folder's path is in them). Native runs of 10,000 HRUs, interleaved base,
# main, mended, mended, main, base, at a load of 11 to 19 on 15 cores, processor seconds (wall
# seconds): base 28.42 and 23.99 (28.50, 23.99), main 28.68 and 27.54 (28.78, 27.55), mended
# 28.73 and 27.37 (28.82, 27.40): the spread of one binary's runs (18 %) swamps a few per cent.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
kinds="uniform varied"
case "${1:-}" in
  uniform | varied) kinds=$1; shift ;;
  both) shift ;;
esac
[ $# -ge 2 ] || { echo "usage: $0 [uniform|varied|both] <HRUs> <label>=<plov binary> ..." >&2; exit 2; }
hrus=$1
shift
days=365
gen="$root/build/bench/make_watershed"
[ -x "$gen" ] || { echo "$0: $gen is missing: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
out="$root/build/instruction-counts"
mkdir -p "$out"
for kind in $kinds; do
  # The uniform folder keeps its old name, so that the counts of the folder's path stay as they were.
  folder=watershed
  [ "$kind" = uniform ] || folder=watershed-$kind
  rm -rf "${out:?}/$folder"
  "$gen" "$out/$folder" "$hrus" off "$kind" > /dev/null
  for pair in "$@"; do
    label=${pair%%=*}
    bin=$(readlink -f "${pair#*=}")
    run=run-$label
    [ "$kind" = uniform ] || run=run-$kind-$label
    rm -rf "${out:?}/$run" && cp -r "$out/$folder" "$out/$run"
    (cd "$out/$run" && valgrind --tool=callgrind --callgrind-out-file="$out/$run.callgrind" "$bin" \
      > console.txt 2> valgrind.txt || echo "$label ($kind): plov stopped; see $out/$run" >&2) &
  done
done
wait
printf "%-8s %-24s %16s %16s %12s %12s\n" watershed label "run instr" "day loop instr" "run/HRU-day" "loop/HRU-day"
for kind in $kinds; do
  for pair in "$@"; do
    label=${pair%%=*}
    run=run-$label
    [ "$kind" = uniform ] || run=run-$kind-$label
    ann=$(callgrind_annotate --inclusive=yes --threshold=100 "$out/$run.callgrind" 2> /dev/null)
    total=$(printf "%s\n" "$ann" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
    loop=$(printf "%s\n" "$ann" | awk '/:time_control\(\) / {gsub(",", "", $1); print $1; exit}')
    awk -v k="$kind" -v l="$label" -v t="$total" -v d="$loop" -v n=$((hrus * days)) \
      'BEGIN {printf "%-8s %-24s %16.0f %16.0f %12.0f %12.0f\n", k, l, t, d, t / n, d / n}'
  done
done

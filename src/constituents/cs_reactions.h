// Reactions of the other constituents (seo4, seo3, boron) in aquifer water.
#pragma once

// The day's reactions of the current object's aquifer: its seo4 and seo3 masses and
// concentrations, its nitrate store and their reaction terms of the day.
void aqu_cs_reactions();

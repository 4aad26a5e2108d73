// Pathogen loads of the export-coefficient objects ("exco_path.exc").
#pragma once

void exco_read_path();

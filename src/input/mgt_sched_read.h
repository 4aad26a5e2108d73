// Reader of the management schedules ("management.sch").
#pragma once

void read_management_sch();

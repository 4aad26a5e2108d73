// Object numbering, connection files, link resolution and command order.
#pragma once

void hyd_connect();

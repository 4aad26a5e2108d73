// Export-coefficient objects.
#pragma once

void exco_read();

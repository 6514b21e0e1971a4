// The initialise-to-default procedures (run by a model reset) and the
// post-initialise procedures (run after every build and reset and after a
// load or a synchronisation).
#pragma once

#include <cstdint>

class CElement;

void RunInitialiseToDefault(CElement** elements);
int RunPostInitialise(CElement** elements);

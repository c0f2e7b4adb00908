// Every test of this program runs under a root folder of its own (option files, key store).
#include "tests/Support/RacineTests.h"

// Every test of this program runs under a root folder of its own (key store, folders).
#include "tests/Support/RacineTests.h"

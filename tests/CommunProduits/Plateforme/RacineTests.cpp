// Every test of this program runs under a root folder of its own.
#include "tests/Support/RacineTests.h"

// Every test of this program runs under a root folder of its own (local channels' sockets).
#include "tests/Support/RacineTests.h"

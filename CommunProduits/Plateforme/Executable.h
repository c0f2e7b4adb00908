#pragma once

#include "CommunProduits/Base/String.h"

// The running program's full path (/proc/self/exe); empty when the system cannot tell.
String CheminExecutable();

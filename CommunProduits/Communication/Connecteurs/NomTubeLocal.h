#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Systeme/Versions.h"

// The local pipe of a program: "\\.\pipe\Morvane\<ANom1>\<ANom2>\<ANom3>\<a>.<b>.<c>", with the
// first three numbers of AVersion, missing ones 0. The local channels serve it at
// "<runtime folder>/Morvane/<ANom1>/<ANom2>/<ANom3>/<a>.<b>.<c>.sock" (CheminSocketLocal).
String NomTubeLocal(StringView ANom1, StringView ANom2, StringView ANom3,
                    const TypeVersion& AVersion);

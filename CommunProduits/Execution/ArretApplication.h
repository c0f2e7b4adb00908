#pragma once

#include "CommunProduits/Base/Exception.h"

// The message of every refusal caused by the application stopping.
String TexteArretApplication();

// The silent exception that unwinds a wait given up because the application stops; the caller
// raises it.
EAbort CreerExceptionArretApplication();

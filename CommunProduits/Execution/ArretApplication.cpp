#include "CommunProduits/Execution/ArretApplication.h"

EAbort CreerExceptionArretApplication() { return EAbort(kTexteArretApplication); }

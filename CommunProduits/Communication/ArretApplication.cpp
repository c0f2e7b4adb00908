#include "CommunProduits/Communication/ArretApplication.h"

EAbort CreerExceptionArretApplication() { return EAbort(kTexteArretApplication); }

#include "console/coquille/ConfigAdminWindows.h"

void OuvrirConfigAdminWindows(TControl* AProprietaire,
                              const TypeParamConfigAdminWindows& AParametres,
                              const IPtr<IConfigClientsHttp>& AConfiguration) {
  (void)AProprietaire;
  (void)AParametres;
  (void)AConfiguration;
}

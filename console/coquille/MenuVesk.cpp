/*
 * Refuses the menu in every case and leaves its arguments untouched.
 */
#include "console/coquille/MenuVesk.h"

bool TMenuVesk::Configurer(TMenuItem&, IInformationApplication*,
                           const std::vector<TActionMenuVesk*>&) {
  return false;
}

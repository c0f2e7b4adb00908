#include "CommunProduits/Plateforme/Descripteurs.h"

#include <unistd.h>

void FermerDescripteur(int ADescripteur) {
  if (ADescripteur != kDescripteurInvalide) close(ADescripteur);
}

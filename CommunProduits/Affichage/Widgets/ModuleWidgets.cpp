#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

namespace {

void EnregistrerCrochetsWidgets() {
  EnregistrerCrochetsCasesHtml();
  EnregistrerCrochetsBoiteListe();
}

void RetirerCrochetsWidgets() {
  RetirerCrochetsBoiteListe();
  RetirerCrochetsCasesHtml();
}

}  // namespace

const TModule ModuleWidgets{"Widgets", &EnregistrerCrochetsWidgets, &RetirerCrochetsWidgets};

#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"

namespace {

void DemarrerWidgets() {
  EnregistrerCrochetsCasesHtml();
  EnregistrerCrochetsBoiteListe();
}

void TerminerWidgets() {
  LibererMinuterieSurvolOnglets();
  RetirerCrochetsBoiteListe();
  RetirerCrochetsCasesHtml();
}

}  // namespace

const TModule ModuleWidgets{"Widgets", &DemarrerWidgets, &TerminerWidgets};

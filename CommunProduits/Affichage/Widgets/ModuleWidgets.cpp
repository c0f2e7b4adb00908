/*
 * Ties the widgets' global hooks to the program's start and end through one module record. Startup
 * registers three sets of hooks; shutdown frees the hover timer, then removes the hooks in reverse
 * order.
 */
#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

#include "CommunProduits/Affichage/Widgets/BoiteListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"

namespace {

void DemarrerWidgets() {
  EnregistrerCrochetsCasesHtml();
  EnregistrerCrochetsBoiteListe();
  EnregistrerCrochetRechercheIntelligente();
}

void TerminerWidgets() {
  LibererMinuterieSurvolOnglets();
  RetirerCrochetRechercheIntelligente();
  RetirerCrochetsBoiteListe();
  RetirerCrochetsCasesHtml();
}

}  // namespace

const TModule ModuleWidgets{"Widgets", &DemarrerWidgets, &TerminerWidgets};

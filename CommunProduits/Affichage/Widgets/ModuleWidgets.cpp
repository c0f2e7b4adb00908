#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"

namespace {

void TerminerWidgets() {
  LibererMinuterieSurvolOnglets();
  RetirerCrochetsCasesHtml();
}

}  // namespace

const TModule ModuleWidgets{"Widgets", &EnregistrerCrochetsCasesHtml, &TerminerWidgets};

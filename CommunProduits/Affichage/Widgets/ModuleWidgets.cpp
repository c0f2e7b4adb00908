#include "CommunProduits/Affichage/Widgets/ModuleWidgets.h"

#include "CommunProduits/Affichage/Widgets/CasesHtml.h"

const TModule ModuleWidgets{"Widgets", &EnregistrerCrochetsCasesHtml, &RetirerCrochetsCasesHtml};

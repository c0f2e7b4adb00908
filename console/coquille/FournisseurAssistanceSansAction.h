#pragma once

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "console/coquille/ActionAssistance.h"

// The assistance of a screen that offers no action yet: the panel shows its header and footer
// only. Main thread.
class TFournisseurAssistanceSansAction final
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
 public:
  KZ_CLASSE(TFournisseurAssistanceSansAction, TObjetInterfacable)
  TFournisseurAssistanceSansAction() : TImplemente(true) {}

  String NomImageEnTete() override { return u"AssistanceLogoVesk"; }
  TActionsAssistance<TActionQuestion> Questions() override { return {}; }
  TActionsAssistance<TActionReponse> Reponses() override { return {}; }
  TActionsAssistance<TActionService> Services() override { return {}; }
  TActionsAssistance<TActionFooter> Footers() override { return {}; }
  std::unique_ptr<TActionAssistance> ActionContact() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionCompteClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionTelechargement() override { return nullptr; }
};

#pragma once

// The assistance actions of the console's banners: a managed relay's (the knowledge base, the
// forum and the mail to the support service for that relay, the update download and the
// establishment's account) and the list of servers administered at a distance's (the knowledge
// base alone). Each call makes new actions; the assistance panel owns them. Main thread.

#include "console/application/ActionsAssistanceAdminServeur.h"
#include "console/coquille/ActionAssistance.h"

// The common data of a provider's actions for AEntite (which may be null): its application
// information, the wait service and the HTTP sessions of the extension dictionary.
TypeDonneesActionAssistanceCP DonneesActionAssistanceEntite(TEntiteAdministrable* AEntite);

class TFournisseurActionsAssistanceAdminServeurBrx final
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
 public:
  KZ_CLASSE(TFournisseurActionsAssistanceAdminServeurBrx, TObjetInterfacable)
  TFournisseurActionsAssistanceAdminServeurBrx(TEntiteAdministrable* AEntite, StringView ANomImage);

  String NomImageEnTete() override { return FNomImage; }
  TActionsAssistance<TActionQuestion> Questions() override { return {}; }
  TActionsAssistance<TActionReponse> Reponses() override;
  TActionsAssistance<TActionService> Services() override;
  TActionsAssistance<TActionFooter> Footers() override { return {}; }
  std::unique_ptr<TActionAssistance> ActionContact() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionCompteClient() override;
  std::unique_ptr<TActionAssistance> ActionTelechargement() override { return nullptr; }

  const TypeDonneesActionAssistanceCP& GetDonneesCP() const { return FDonneesCP; }

 private:
  const String FNomImage;
  const TypeDonneesActionAssistanceCP FDonneesCP;
  const TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TFournisseurActionsAssistanceListeServeursADistance final
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
 public:
  KZ_CLASSE(TFournisseurActionsAssistanceListeServeursADistance, TObjetInterfacable)
  TFournisseurActionsAssistanceListeServeursADistance(TEntiteAdministrable* AEntite,
                                                      StringView ANomImage);

  String NomImageEnTete() override { return FNomImage; }
  TActionsAssistance<TActionQuestion> Questions() override { return {}; }
  TActionsAssistance<TActionReponse> Reponses() override;
  TActionsAssistance<TActionService> Services() override { return {}; }
  TActionsAssistance<TActionFooter> Footers() override { return {}; }
  std::unique_ptr<TActionAssistance> ActionContact() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionCompteClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionTelechargement() override { return nullptr; }

 private:
  const String FNomImage;
  const TypeDonneesActionAssistanceCP FDonneesCP;
  const IPtr<TEntiteAdministrable> FEntite;
};

/*
 * Builds the assistance actions offered for an administered entity. Both providers gather the
 * common data once, in their constructor, through DonneesActionAssistanceEntite, then hand it to
 * the actions they create on each request. The first provider adds relay-specific data for its
 * forum and mail actions, while the second offers online help alone.
 */
#include "console/application/FournisseursActionsAssistanceAdminServeur.h"

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

// AEntite is tested because it may be null: the application information then keeps its default
// value, while the wait service and HTTP sessions are still looked up, since they come from the
// extension dictionary and not from the entity.
TypeDonneesActionAssistanceCP DonneesActionAssistanceEntite(TEntiteAdministrable* AEntite) {
  TypeDonneesActionAssistanceCP donnees;
  if (AEntite) donnees.InformationApplication = AEntite->GetInformationApplication();
  donnees.EnModeClient = false;
  auto& extensions = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  extensions.TryGet(donnees.Attente);
  extensions.TryGet(donnees.SessionsHttp);
  return donnees;
}

TFournisseurActionsAssistanceAdminServeurBrx::TFournisseurActionsAssistanceAdminServeurBrx(
    TEntiteAdministrable* AEntite, StringView ANomImage)
    : TImplemente(true),
      FNomImage(ANomImage),
      FDonneesCP(DonneesActionAssistanceEntite(AEntite)),
      FDonneesAdminServeur{IPtr<TEntiteAdministrable>(AEntite)} {}

TActionsAssistance<TActionReponse> TFournisseurActionsAssistanceAdminServeurBrx::Reponses() {
  TActionsAssistance<TActionReponse> reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  reponses.push_back(std::make_unique<TAAS_AccederForumDiscussionAdminServeurBrx>(
      FDonneesCP, FDonneesAdminServeur));
  return reponses;
}

// Only the mail action needs to know which relay is concerned, so it also receives
// FDonneesAdminServeur; the download action works from the common data.
TActionsAssistance<TActionService> TFournisseurActionsAssistanceAdminServeurBrx::Services() {
  TActionsAssistance<TActionService> services;
  services.push_back(
      std::make_unique<TAAS_ContacterParMailAdminServeurBrx>(FDonneesCP, FDonneesAdminServeur));
  services.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonneesCP));
  return services;
}

std::unique_ptr<TActionAssistance>
TFournisseurActionsAssistanceAdminServeurBrx::ActionCompteClient() {
  return std::make_unique<TAAS_AccesEspaceClientCP>(FDonneesCP, true);
}

TFournisseurActionsAssistanceListeServeursADistance::
    TFournisseurActionsAssistanceListeServeursADistance(TEntiteAdministrable* AEntite,
                                                        StringView ANomImage)
    : TImplemente(true),
      FNomImage(ANomImage),
      FDonneesCP(DonneesActionAssistanceEntite(AEntite)),
      FEntite(AEntite) {}

TActionsAssistance<TActionReponse> TFournisseurActionsAssistanceListeServeursADistance::Reponses() {
  TActionsAssistance<TActionReponse> reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  return reponses;
}

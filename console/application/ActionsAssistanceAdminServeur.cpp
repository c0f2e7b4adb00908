/*
 * Binds the shared forum and support-mail actions to one managed server by specialising the two
 * methods of the action template. Visibility is a plain test of the server's connection plus the
 * action's own condition, without any login. Running the forum action, or the Brx mail action,
 * first asks the entity to authenticate and gives up silently when that fails.
 */
#include "console/application/ActionsAssistanceAdminServeur.h"

#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"
#include "CommunProduits/Internet/ServiceAccesSiteClient.h"
#include "console/pages/EntreeCourrierAssistance.h"

namespace {

// A record without an entity counts as not connected, so the action stays hidden.
bool Connectee(const TypeDonneesActionAssistanceAdminServeur& ADonnees) {
  return ADonnees.EntiteAdministrable && ADonnees.EntiteAdministrable->EstConnecte();
}

}  // namespace

template <>
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeur::Visibilite() {
  // The class-qualified call runs the common action's test directly; an unqualified one would be
  // virtual and come back here.
  return TAAS_AccederForumDiscussionCP::Visibilite() == GVAA_Visible &&
                 Connectee(FDonneesAdminServeur)
             ? GVAA_Visible
             : GVAA_Invisible;
}

template <>
void TAAS_AccederForumDiscussionAdminServeur::Execute() {
  TEntiteAdministrable* entite = FDonneesAdminServeur.EntiteAdministrable.get();
  // The bare pointer stays valid during the login because the action's own record holds the
  // counted reference.
  if (!entite || !entite->Authentifier()) return;
  const IPtr<IInformationApplication>& information = entite->GetInformationApplication();
  if (!information) return;
  // Registered as an application service until its answer is handled.
  CreerReference<TServiceDemandeAccesForum>(
      FDonneesCP.SessionsHttp, CreerReference<IExploitantReponseAccesSiteClient,
                                              TExploitationReponseAccesSiteClientGraphique>())
      ->DemanderAccesForum(
          NumeroClientInstallation(), CodePaysDistribution(information->GetPaysDistribution()),
          information->GetNomApplication(), information->GetVersionApplication(), true);
}

template <>
TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeur::Visibilite() {
  return Connectee(FDonneesAdminServeur) && TEntreeCourrierAssistance::Disponible()
             ? GVAA_Visible
             : GVAA_Invisible;
}

template <>
void TAAS_ContacterParMailAdminServeur::Execute() {
  const auto fichiers =
      CreerReference<IPieceJointeCourrierAssistance, TPieceJointeFichiersLibres>();
  TEntreeCourrierAssistance::Lancer(FDonneesCP.InformationApplication, FDonneesCP.SessionsHttp,
                                    FDonneesCP.Attente, {fichiers});
}

void TAAS_ContacterParMailAdminServeurBrx::Execute() {
  TEntiteAdministrable* entite = FDonneesAdminServeur.EntiteAdministrable.get();
  // Qualified so that the parent's wizard launch runs; a virtual call would re-enter this override
  // without end.
  if (entite && entite->Authentifier()) TAAS_ContacterParMailAdminServeur::Execute();
}

/*
 * Opens the administration pages and, for a user without administrator rights, first sends the
 * work that needs them to a helper process. OuvrirOutilConfigAdminWindows is the main path and
 * ChangerEtatServiceParAide the short one for a single service; both run the helper through
 * LancerAideConfigAdmin. Two replaceable functions, held in static variables, stand in for the
 * page display and the helper run when set.
 */
#include "console/configuration/OutilConfigAdminWindows.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "console/configuration/FrameConfigAdminWindows.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/coquille/VariantesSupport.h"

KZ_CHAINE_RESSOURCE(OutilConfigAdminWindows, OperationImpossible,
                    u"L'opération sur le service %s n'a pas pu être effectuée !");

namespace {

// The static is created at the first call, so a replacement can be set at any moment. Left empty,
// it means the normal display.
TypeAffichagePagesConfigAdmin& AffichagePages() {
  static TypeAffichagePagesConfigAdmin affichage;
  return affichage;
}

TypeLancementAideConfigAdmin& LancementAide() {
  static TypeLancementAideConfigAdmin lancement;
  return lancement;
}

void AfficherMessagesAide(const std::vector<TypeMessageAideConfigAdmin>& AMessages) {
  for (const TypeMessageAideConfigAdmin& message : AMessages)
    AfficherMessageSimple(true, message.Texte, u"", message.Genre, kBoutonFermer, nullptr, true,
                          true, 0, 0);
}

}  // namespace

void DefinirAffichagePagesConfigAdmin(TypeAffichagePagesConfigAdmin AAffichage) {
  AffichagePages() = std::move(AAffichage);
}

void DefinirLancementAideConfigAdmin(TypeLancementAideConfigAdmin ALancement) {
  LancementAide() = std::move(ALancement);
}

// The replacement is looked up at each run, so setting an empty function brings
// ExecuterAideConfigAdmin back for the next one.
TypeResultatAideConfigAdmin LancerAideConfigAdmin(const TypeParamConfigAdminWindows& AParametres,
                                                  const IPtr<IAttente>& AAttente) {
  if (const TypeLancementAideConfigAdmin& lancement = LancementAide())
    return lancement(AParametres, AAttente);
  return ExecuterAideConfigAdmin(AParametres, AAttente);
}

void OuvrirOutilConfigAdminWindows(TControl* AProprietaire,
                                   const TypeParamConfigAdminWindows& AParametres,
                                   const IPtr<IConfigClientsHttp>& AConfiguration) {
  IPtr<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGet(attente);
  // A copy, because the fields changed below must not reach the caller's record.
  TypeParamConfigAdminWindows parametres = AParametres;
  IPtr<IClientSvcMaj> clientMaj;
  // Only the presence of the update client counts here; the object obtained is not used.
  parametres.SignalementSvcMiseAJour = TSingletonDictionnaireExtensions::TryGet(clientMaj);
  // In this variant the caller's choice of pages is replaced by the HTTP server and services
  // pages.
  if (ExactementMajCtrl()) parametres.Affichages = (1 << cawServeurHttp) | (1 << cawServices);
  // Stays false for an administrator, who acts directly. Otherwise it is true when no immediate
  // work is needed, and takes the result of the elevation when the helper was run.
  bool actionsParAide = false;
  if (!EstAdministrateurConfigAdmin()) {
    actionsParAide = true;
    if (DemandeTravailAdministrateur(parametres)) {
      const TypeResultatAideConfigAdmin resultat = LancerAideConfigAdmin(parametres, attente);
      AfficherMessagesAide(resultat.Messages);
      actionsParAide = resultat.Eleve;
      // Elevated and without any page requested, the helper has done the whole job and no window
      // is opened.
      if (resultat.Eleve && parametres.Affichages == 0) {
        // The copy to the system changed the proxy the HTTP form shows.
        if (AConfiguration) AConfiguration->VerifierChangementConfig(true);
        return;
      }
    }
  }
  if (const TypeAffichagePagesConfigAdmin& affichage = AffichagePages())
    affichage(AProprietaire, parametres, AConfiguration, attente, actionsParAide);
  else
    AfficherPagesConfigAdminWindows(AProprietaire, parametres, AConfiguration, attente,
                                    actionsParAide);
  // The pages may have changed the settings, so the configuration is checked again once the
  // display call returns.
  if (AConfiguration) AConfiguration->VerifierChangementConfig(true);
}

void InstallerOutilConfigAdminWindows() {
  DefinirEntreeOutilConfigAdminWindows(OuvrirOutilConfigAdminWindows);
}

bool ChangerEtatServiceParAide(StringView AIdentifiant, StringView ATitre, uint32_t AEtatDemande,
                               const IPtr<IAttente>& AAttente) {
  TypeParamConfigAdminWindows parametres;
  parametres.ModeSilencieux = true;
  parametres.SansMessageReussite = true;
  parametres.ServiceWindows.Identifiant = String(AIdentifiant);
  parametres.ServiceWindows.Titre = String(ATitre);
  // Demarre starts and Arrete stops, but any other state means deletion. The Inconnu attached to
  // the delete action in ServicesConfigAdmin thus gives GASW_Suppression, and callers must not
  // pass another state for any other purpose.
  parametres.ServiceWindows.Action =
      AEtatDemande == EtatsServiceNT::Demarre
          ? GASW_Demarrage
          : (AEtatDemande == EtatsServiceNT::Arrete ? GASW_Arret : GASW_Suppression);
  const TypeResultatAideConfigAdmin resultat = LancerAideConfigAdmin(parametres, AAttente);
  // Without elevation the helper did nothing, so the error naming the service replaces its
  // messages.
  if (!resultat.Eleve) {
    ErreurSimple(Format(ChargerChaine(OutilConfigAdminWindows_RS_OperationImpossible), {ATitre}));
    return false;
  }
  AfficherMessagesAide(resultat.Messages);
  // The messages are shown even after a failure; only exit code 0 counts as success.
  return resultat.CodeSortie == 0;
}

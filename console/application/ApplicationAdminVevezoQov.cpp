/*
 * Specialises the server administration console for one product by adding services and filling in
 * the display and server settings that its base class asks for. Initialiser and Finaliser bracket
 * the added services around those of the base. The two personalisation methods fill structures
 * received by reference, with the images, colours, server instantiator and banner factories to
 * use. The factories receive callbacks that open the about box later, so these capture what they
 * need by value.
 */
#include "console/application/ApplicationAdminVevezoQov.h"

#include <limits>

#include "CommunProduits/Internet/ParametresRechercheUDP.h"
#include "CommunProduits/Serialisation/Durees/OutilDuree.h"
#include "console/application/EntiteAdministrableListeServeursADistance.h"
#include "console/application/FicheAProposDe.h"
#include "console/application/FrameBandeauListeServeursADistance.h"
#include "console/application/FrameBandeauVevezo.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"

// Used both for the window theme in Initialiser and for the display settings in Personnaliser, so
// a colour changed here changes in both places.
TJeuxCouleurs TApplicationAdminVevezoQov::JeuCouleursIdentite() {
  TJeuxCouleurs jeu;
  jeu.CouleurClaire = 0x00FFD3CC;
  jeu.CouleurMoyen = 0x00FA907B;
  jeu.CouleurFoncee = 0x00D04832;
  jeu.CouleurSombre = 0x00964531;
  jeu.Nom = u"Jeu couleur identité QOV";
  return jeu;
}

// The base goes first, because the list of parameter files and the skin manager used below are
// obtained through its accessors.
void TApplicationAdminVevezoQov::Initialiser() {
  TApplicationAdminServeur::Initialiser();
  const IPtr<IPersistanceParametresApplicatif> fichierApplication =
      GetListePersistanceParametresApplicatif(false)->GetPersistance(
          TypeNiveauDossierSpecial::NDS_Application);
  AjouterExtension(IOutilDuree::IID, CreerReference<IOutilDuree, TOutilDuree>());
  // The search settings are tied to the application-level parameter file, with port 55200 as the
  // default given to them.
  AjouterExtension(IParametresRechercheUDP::IID,
                   CreerReference<IParametresRechercheUDP, TParametresRechercheUDP>(
                       fichierApplication,
                       TypeParametresRechercheUDPClient::Create(kPortRechercheUdpParDefaut)));
  // The skin manager may be absent; the window colours are then left as they are.
  if (const IPtr<IGestionSkin> skins = GetGestionSkin(true))
    skins->SetJeuCouleursFenetre(JeuCouleursIdentite());
}

// Mirrors Initialiser: the services added here are removed in reverse order, and the base is
// finalised last.
void TApplicationAdminVevezoQov::Finaliser() {
  SupprimerExtension(IParametresRechercheUDP::IID);
  SupprimerExtension(IOutilDuree::IID);
  TApplicationAdminServeur::Finaliser();
}

// The unnamed flag is the remote mode. It is not used, so the product's identity and server
// settings are the same in both modes.
void TApplicationAdminVevezoQov::Personnaliser(
    const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente, bool,
    const IPtr<IRefJsonObject>& AInfoProtection, TypePersonnalisationAffichage& AAffichage,
    TypePersonnalisationInstanciationServeursAdministres& AInstanciation) {
  AAffichage.NomImageProduit = u"IconeLogoQOV";
  AAffichage.NomImageVerrouillage = u"back_QOV";
  AAffichage.LogoEnteteFicheAssistance = u"AssistanceLogoQov";
  AAffichage.JeuxCouleursAffichage = JeuCouleursIdentite();
  AAffichage.CouleurFond = GetCouleurFond();
  AAffichage.TitreMenuAjoutServeur = u"Ajouter un relais ...";
  // The field needs a number, so "no limit" is expressed as the largest 32-bit value, 2147483647.
  AInstanciation.NombreMaximumServeurs = std::numeric_limits<int32_t>::max();
  AInstanciation.Instanciateur = CreerReference<IInstanciateurGestionServeurAdministre,
                                                TInstanciateurGestionServeurAdministreVevezoQov>(
      ASessions, AAttente, AInfoProtection, GetGestionTraitementDiffere(false),
      GetInformationApplication(false), GetClientSvcMajSecondaire(true));
  // The callback runs when the about box is requested, long after this method has returned.
  // AAttente is a reference parameter, so it is captured by copy to keep the service held.
  AInstanciation.InstanciateurFrameBandeau =
      CreerReference<IInstanciateurFrameAdminServeur, TInstanciateurFrameBandeauVevezo>(
          uint8_t{2}, uint8_t{0},
          [AAttente](const IPtr<IInformationApplication>& AInformation, uint8_t ADrapeau) {
            TFicheAProposDeBrimex::Afficher(AAttente, AInformation, ADrapeau);
          });
}

// The base fills the result first. Local mode keeps that result unchanged, while remote mode
// replaces just the entity and the banner factory, so the base call must stay ahead of these
// assignments.
void TApplicationAdminVevezoQov::PersonnaliserInstanciateurServeurs(
    TypePersonnalisationInstanciateurServeurs& AResultat,
    const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente, bool AModeDistant,
    const IPtr<IRefJsonObject>& AInfoProtection) {
  TApplicationAdminServeur::PersonnaliserInstanciateurServeurs(AResultat, ASessions, AAttente,
                                                               AModeDistant, AInfoProtection);
  if (!AModeDistant) return;
  // This entity manages the list of remote servers. It receives that list, the default port for a
  // new server, and the lock and deferred queue shared with the rest of the console.
  AResultat.EntiteInstanciateurServeurs =
      CreerReference<IEntiteVerrouillable, TEntiteAdministrableListeServeursADistance>(
          GetVerrouillageAdministrationAuthentification(false), GetGestionTraitementDiffere(false),
          u"Gestion des serveurs distants", u"", u"IconeAjouterServeur", u"IconeVevezo64",
          GetListeServeursAdministresADistance(false), kPortDefautServeurADistance, u"", u"");
  // Fetched now and captured by value, so the callback does not depend on this object when the
  // about box opens.
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  AResultat.InstanciateurFrameBandeau =
      CreerReference<IInstanciateurFrameAdminServeur,
                     TInstanciateurFrameBandeauListeServeursADistance>(
          [AAttente, information] { TFicheAProposDeBrimex::Afficher(AAttente, information); });
}

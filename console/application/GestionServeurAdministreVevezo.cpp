/*
 * Presents a managed relay in the console: its tabs, its service captions, its option wrappers and
 * the action that connects it to a main server. An intermediate class for secondary servers adds
 * the session-creation manager, one more action and the session factories. The link to the main
 * server is reduced to a number from 0 to 3 by GetEtatConnexionServeurPrincipal, and tab access,
 * action caption and click handling read that number. The connection manager attached in the
 * constructor supplies the data and triggers the reading, and a change is passed on through
 * GetEtat, with FDansGetEtat keeping the two methods from re-entering each other.
 */
#include "console/application/GestionServeurAdministreVevezo.h"

#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/FrameASChoixServeur.h"
#include "console/application/FrameAdministrationADistance.h"
#include "console/application/FrameConfigMajAS.h"
#include "console/application/FrameJournalEvenementsAS.h"
#include "console/application/FrameParametresPublication.h"
#include "console/application/FrameUtilisateursConnectesAS.h"
#include "console/application/Frame_ParametreSecuriteClientServeurAS.h"
#include "console/application/GestionASConfCommunication.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/GestionCreationSessionUtilisateur.h"
#include "console/application/GestionOptionsDynamiques.h"
#include "console/application/GestionsParametresRelais.h"
#include "console/application/MoteurPagesAS.h"

// The two first arguments form the identifier used with ChargerChaine, here
// GestionServeurAdministreVevezo_RS_ChoixServeur, so renaming either one breaks the uses below.
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, ChoixServeur, u"Choix du serveur");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, UtilisateursConnectes,
                    u"Utilisateurs connectés");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, ParametresPublication,
                    u"Paramètres de publication");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, ParametresSecurite, u"Paramètres de sécurité");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, MiseAJour, u"Mise à jour automatique");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, JournalOperations, u"Journal des opérations");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, AdministrationDistance,
                    u"Administration à distance");
// This caption and the next two belong to one action, and MettreAJourActionConnexion picks among
// them by the state of the main server link.
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, SeConnecter, u"Se connecter");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, Interrompre, u"Interrompre");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, SeDeconnecter, u"Se déconnecter");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, ChoisirServeur,
                    u"Vous devez choisir un serveur avant de vous connecter.");
// The three service captions answer genres 0, 1 and 2 of GetLibelleActionService, in this order.
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, InstallerService,
                    u"Installer le service Windows du relais");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, DemarrerService,
                    u"Démarrer le service Windows du relais");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreVevezo, ArreterService,
                    u"Arrêter le service Windows du relais");

namespace {

// The main server's search: 3 version components, the console's product (the entity's when the
// console registered none), data servers only.
TypeFiltresRechercheUDP FiltresChoixServeur(IPtr<IInformationApplication> AInformation) {
  // The console's registered information replaces the argument only when the lookup succeeds and
  // gives a non-null object. With neither one available, no product is added to the filter, while
  // the version and application genre criteria still apply.
  IPtr<IInformationApplication> console;
  if (TSingletonDictionnaireExtensions::TryGet(console) && console) AInformation = console;
  TypeFiltresRechercheUDP filtres;
  filtres.NbPartiesVersion = 3;
  if (AInformation) filtres.Produits.Inclure(AInformation->GetProduit());
  filtres.GenresApplication.Inclure(TypeGenreApplicationVesk::GAI_ServeurDonnees);
  return filtres;
}

}  // namespace

// --- Secondary server

TGestionServeurAdministreServeurSecondaire::TGestionServeurAdministreServeurSecondaire(
    IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, StringView ANomContexte,
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
    IPtr<IInformationApplication> AInformationDeclaree, IPtr<IClientSvcMaj> AClientMiseAJour,
    StringView ANomIcone, StringView ANomIconeGrande, TypeGenreApplicationVesk AGenreApplication,
    IPtr<IAttente> AAttente, IPtr<IRefJsonObject> AInfoProtection)
    : TGestionServeurAdministreSignale(
          std::move(AFabrique), u"Serveur", ANomContexte, std::move(AVerrouillage),
          std::move(AGestionTraitementDiffere), std::move(AInformationDeclaree),
          std::move(AClientMiseAJour), false, ANomIcone, ANomIconeGrande, AGenreApplication,
          std::move(AAttente), std::move(AInfoProtection)) {
  // Created here and destroyed in TerminerEntite, not in the destructor, which is defaulted.
  FGestionCreationSession = Creer<TGestionCreationSessionUtilisateur>(*this);
}

TGestionServeurAdministreServeurSecondaire::~TGestionServeurAdministreServeurSecondaire() = default;

void TGestionServeurAdministreServeurSecondaire::AfterConstruction() {
  TGestionServeurAdministreSignale::AfterConstruction();
  // Set after the inherited step, so that the group chosen for secondary servers is the one that
  // remains on the stop action.
  GetActionArret()->GroupIndex = kGroupeActionArretServeurSecondaire;
  CreerComposantDans(FActionServeurSecondaire, nullptr);
  FActionServeurSecondaire->OnUpdate = TNotifyEvent(
      this, &TGestionServeurAdministreServeurSecondaire::MettreAJourActionServeurSecondaire);
  FActionServeurSecondaire->OnExecute = TNotifyEvent(
      this, &TGestionServeurAdministreServeurSecondaire::ExecuterActionServeurSecondaire);
}

void TGestionServeurAdministreServeurSecondaire::TerminerEntite() {
  // The exchange clears the field before the object is destroyed, so code that runs during the
  // destruction finds null, and a second call of this method has nothing left to destroy.
  if (FActionServeurSecondaire) Detruire(std::exchange(FActionServeurSecondaire, nullptr));
  if (FGestionCreationSession) Detruire(std::exchange(FGestionCreationSession, nullptr));
  // The inherited cleanup comes last, the reverse of AfterConstruction: what this class added goes
  // while the base part of the entity is still in place.
  TGestionServeurAdministreSignale::TerminerEntite();
}

void TGestionServeurAdministreServeurSecondaire::EnregistrerFabriquesSessions() {
  // Two kinds of session are registered, administrative and anonymous server administrator, each
  // as an instantiator followed by its filler. A new kind needs both halves.
  GetSessions()->AjouterInstanciateurQui(CreerReference<TInstanciateurQuiAdministratifAS>());
  GetSessions()->AjouterRemplisseur(CreerReference<TRemplisseurSessionAdministratifAS>());
  GetSessions()->AjouterInstanciateurQui(CreerReference<TInstanciateurQuiAdminServeurAnonyme>());
  GetSessions()->AjouterRemplisseur(CreerReference<TRemplisseurSessionAdminServeurAnonyme>());
}

void TGestionServeurAdministreServeurSecondaire::MettreAJourActionServeurSecondaire(TObject*) {}

void TGestionServeurAdministreServeurSecondaire::ExecuterActionServeurSecondaire(TObject*) {}

// --- Relay

TGestionServeurAdministreVevezo::TGestionServeurAdministreVevezo(
    IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, StringView ANomContexte,
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
    IPtr<IInformationApplication> AInformationDeclaree, IPtr<IClientSvcMaj> AClientMiseAJour,
    IPtr<ISessionsClientsHttp> ASessionsClientsHttp, IPtr<IAttente> AAttente,
    IPtr<IRefJsonObject> AInfoProtection)
    : TGestionServeurAdministreServeurSecondaire(
          std::move(AFabrique), ANomContexte, std::move(AVerrouillage),
          std::move(AGestionTraitementDiffere), std::move(AInformationDeclaree),
          std::move(AClientMiseAJour), u"IconeVevezo", u"IconeVevezo64",
          TypeGenreApplicationVesk::GAI_Vevezo, AAttente, std::move(AInfoProtection)),
      FSessionsClientsHttp(std::move(ASessionsClientsHttp)),
      FAttenteVevezo(std::move(AAttente)) {
  // The link's services known to the remote calls before the relay's proxies are made.
  TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaire>();
  TRegistreServicesInvocables::Enregistrer<IServiceASConnexionServeurSecondaireAsync>();
  AttacherGestionsParametresRelais(*this);
  // The callback set below drops the returned state: it calls the method for its side effect, the
  // comparison with the last known state and the notice that follows a change. It captures this,
  // so the manager must not invoke it once the entity is gone.
  FGestionConnexion = &TGestionASConnexionServeurSecondaire::Attacher(*this);
  // Read at each refresh; a change is told even while no page of the relay is shown.
  FGestionConnexion->SetSurLecture([this] { GetEtatConnexionServeurPrincipal(); });
}

// Returns a reference so that the caller can go on to set the update handler and the page's
// instantiator. The reference is valid only while the collection keeps the tab, and the caller
// must not delete it.
TOngletAS& TGestionServeurAdministreVevezo::AjouterOnglet(TCollectionAffichage& ACollection,
                                                          StringView AID, const String& ALibelle,
                                                          StringView ANomImages) {
  // Owned by the collection from its construction.
  auto* onglet = new TOngletAS(&ACollection, AID, *this);
  onglet->Libelle = ALibelle;
  onglet->ChargerImages(ANomImages);
  return *onglet;
}

// Tabs are added in the order written here. The caller receives the collection and, with it, the
// tabs; if a step throws midway, the unique_ptr destroys the collection already begun.
std::unique_ptr<TCollectionAffichage> TGestionServeurAdministreVevezo::CreerCollectionAffichage() {
  auto collection = std::make_unique<TCollectionAffichage>(nullptr);
  // Shared by the three tabs that depend on the main server link: connected users, publication and
  // security. It captures this, so those tabs must not be updated after the entity's end.
  const auto etatRelais = [this](TObject* AContexte, TObjetAffichage& AObjet,
                                 TPaireVisibilite& APaire) {
    MettreAJourOngletEtatRelais(AContexte, AObjet, APaire);
  };
  // This tab gets no link handler: it must stay reachable while the relay is disconnected, since
  // ExecuterActionConnexion sends the user here to choose a server. The filters are computed once,
  // when the collection is made, so a product registered later does not change them.
  AjouterOnglet(*collection, kPageChoixServeur,
                ChargerChaine(GestionServeurAdministreVevezo_RS_ChoixServeur),
                u"ConsoleChoixServeur")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurChoixServeurAS>(
          *this, FiltresChoixServeur(GetInformationApplication())));
  TOngletAS& utilisateurs =
      AjouterOnglet(*collection, kPageUtilisateursConnectes,
                    ChargerChaine(GestionServeurAdministreVevezo_RS_UtilisateursConnectes),
                    u"ConsoleUtilisateurConnecte");
  utilisateurs.OnUpdate = etatRelais;
  utilisateurs.SetInstanciateur(
      CreerReference<IInstanciateurFrameAS, TInstanciateurUtilisateurConnectesAS>(
          *this, CreerReference<IGestionColonneApplication, TGestionColonneApplicationBRX>()));
  TOngletAS& publication =
      AjouterOnglet(*collection, kPageParametresConnexion,
                    ChargerChaine(GestionServeurAdministreVevezo_RS_ParametresPublication),
                    u"ConsoleParametreConnexion");
  publication.OnUpdate = etatRelais;
  publication.SetInstanciateur(
      CreerReference<IInstanciateurFrameAS, TInstanciateurFrameParametresPublicationVevezo>(*this));
  // The HTTP sessions and the wait object are passed as copies of the pointers, not moved, because
  // the journal tab below needs the same two.
  TOngletAS& securite =
      AjouterOnglet(*collection, kPageParametresSecurite,
                    ChargerChaine(GestionServeurAdministreVevezo_RS_ParametresSecurite),
                    u"ConsoleParametreSecurite");
  securite.OnUpdate = etatRelais;
  securite.SetInstanciateur(
      CreerReference<IInstanciateurFrameAS, TInstanciateurFrameParametreSecuriteClientServeurAS>(
          *this, FSessionsClientsHttp, FAttenteVevezo, TypeGenresApplicationVesk(),
          u"MFicheParametresSecurite"));
  AjouterOnglet(*collection, kPageMiseAJour,
                ChargerChaine(GestionServeurAdministreVevezo_RS_MiseAJour), u"ConsoleMiseAJour")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurConfigMajAS>(*this));
  AjouterOnglet(*collection, kPageJournalAdmin,
                ChargerChaine(GestionServeurAdministreVevezo_RS_JournalOperations),
                u"ConsoleJournal")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurJournalDesEvenements>(
          *this, FSessionsClientsHttp, FAttenteVevezo, kMasqueRolesJournal));
  // Tested once, at creation: a relay on this machine gets seven tabs, one at a distance gets six.
  // A later change of locality would need a new collection.
  if (GetEstLocal())
    AjouterOnglet(*collection, kPageAdministrationDistance,
                  ChargerChaine(GestionServeurAdministreVevezo_RS_AdministrationDistance),
                  u"ConsoleServeurDistant")
        .SetInstanciateur(
            CreerReference<IInstanciateurFrameAS, TInstanciateurFrameAdministrationADistance>(
                *this));
  return collection;
}

void TGestionServeurAdministreVevezo::MettreAJourOngletEtatRelais(TObject*, TObjetAffichage&,
                                                                  TPaireVisibilite& APaire) {
  // The tab stays visible and only its access changes. States 1 and 2, where the relay is reached
  // but its main server is not, close the access; 0 and 3 leave it open. Reading the state may
  // also announce a change, as a side effect of this update.
  const uint8_t etat = GetEtatConnexionServeurPrincipal();
  APaire.Visible = true;
  APaire.Acces = etat != 1 && etat != 2;
}

TypeEtatServeurAdministre TGestionServeurAdministreVevezo::GetEtat() {
  // While this flag is up, GetEtatConnexionServeurPrincipal records a change without calling
  // GetEtat again. It must be lowered on both ways out: left up after an exception, it would
  // silence later link changes.
  FDansGetEtat = true;
  try {
    TypeEtatServeurAdministre etat = TGestionServeurAdministreServeurSecondaire::GetEtat();
    FDansGetEtat = false;
    return etat;
  } catch (...) {
    FDansGetEtat = false;
    throw;
  }
}

uint8_t TGestionServeurAdministreVevezo::GetEtatConnexionServeurPrincipal() {
  // 0 means that the relay is not connected or has no connection manager, 1 that the link is idle,
  // 2 that it is being attempted or will be retried, and 3 that it is established.
  uint8_t etat = 0;
  if (EstConnecte() && FGestionConnexion) {
    const TypeInfosEtatConnexionServeur& infos = FGestionConnexion->GetInfosEtat();
    // Actif is tested first, so Connecte counts only on an active link. For example, an inactive
    // link with automatic reconnection gives 2, and the same link without it gives 1, even if
    // Connecte were still set.
    if (infos.Actif)
      etat = infos.Connecte ? 3 : 2;
    else
      etat = infos.ReconnexionAutomatique ? 2 : 1;
  }
  // When an established link drops and is being retried, the value goes from 3 to 2. The new value
  // is stored before GetEtat is called, so a nested reading finds 2 equal to 2 and stops there;
  // storing it afterwards would announce the same change again.
  if (etat != FEtatConnexionPrecedent) {
    FEtatConnexionPrecedent = etat;
    // Told through the state record, whose own comparison would otherwise tell it a second time.
    if (!FDansGetEtat) GetEtat();
  }
  return etat;
}

std::array<bool, 3> TGestionServeurAdministreVevezo::GetIndicateursPublication() {
  // The communication manager must already be attached to this entity, because the result is used
  // without a test. The first indicator is read from it at each call and follows the TCP activity
  // it reports.
  const auto* communication = GetObjet<TGestionASConfCommunication>();
  return {communication->GetEtatCommunication().ActifTcp, true, true};
}

String TGestionServeurAdministreVevezo::GetLibelleActionService(uint8_t AGenre) {
  // A genre outside 0 to 2 gives an empty caption instead of an error.
  switch (AGenre) {
    case 0:
      return ChargerChaine(GestionServeurAdministreVevezo_RS_InstallerService);
    case 1:
      return ChargerChaine(GestionServeurAdministreVevezo_RS_DemarrerService);
    case 2:
      return ChargerChaine(GestionServeurAdministreVevezo_RS_ArreterService);
    default:
      return {};
  }
}

std::unique_ptr<TGestionOptionsDynamiques>
TGestionServeurAdministreVevezo::CreerGestionOptionsDynamiques() {
  // Filled with push_back because unique_ptr cannot be copied out of an initializer list.
  // Ownership of both wrappers then moves to the options manager, which also receives a reference
  // to this entity and so must not be used after it.
  std::vector<std::unique_ptr<TOptionsWrapper>> wrappers;
  wrappers.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
  wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
  return std::make_unique<TGestionOptionsDynamiques>(*this, std::move(wrappers));
}

void TGestionServeurAdministreVevezo::MettreAJourActionConnexion(TObject*) {
  TAction& action = *GetActionConnexion();
  // The cases must stay in step with ExecuterActionConnexion: the caption announces what a click
  // does in the same state. State 0 falls to the default, which shows the connect caption
  // disabled, as there is no relay to give the order to.
  switch (GetEtatConnexionServeurPrincipal()) {
    case 1:
      action.SetCaption(ChargerChaine(GestionServeurAdministreVevezo_RS_SeConnecter));
      action.SetEnabled(true);
      break;
    case 2:
      action.SetCaption(ChargerChaine(GestionServeurAdministreVevezo_RS_Interrompre));
      action.SetEnabled(true);
      break;
    case 3:
      action.SetCaption(ChargerChaine(GestionServeurAdministreVevezo_RS_SeDeconnecter));
      action.SetEnabled(!GetIndicateursPublication()[2]);
      break;
    default:
      action.SetCaption(ChargerChaine(GestionServeurAdministreVevezo_RS_SeConnecter));
      action.SetEnabled(false);
      break;
  }
}

void TGestionServeurAdministreVevezo::ExecuterActionConnexion(TObject*) {
  if (!FGestionConnexion) return;
  // The state is computed again at the click and not deduced from the caption, since the link may
  // have changed since the last update of the action.
  switch (GetEtatConnexionServeurPrincipal()) {
    case 1:
      // Both parts of the address are required: an IP address with port 0 counts as no server
      // chosen. The user is then taken to the choice page before the message is given. When the
      // entity is not displayed there is no page to switch, and the click does nothing.
      if (!FGestionConnexion->GetAdresseIp().empty() && FGestionConnexion->GetPortTcp() != 0) {
        FGestionConnexion->Connecter();
      } else if (EstAffiche()) {
        GetControleAffichage()->ActiverAdresse(kPageChoixServeur, true);
        ErreurSimple(ChargerChaine(GestionServeurAdministreVevezo_RS_ChoisirServeur));
      }
      break;
    // Named, not switched: the manager's own switch does not count an active link as state 2.
    case 2:
      // Reached both for an active link not yet connected and for an inactive one that reconnects
      // by itself, so the same call has to serve for the two.
      FGestionConnexion->Deconnecter();
      break;
    case 3:
      if (!GetIndicateursPublication()[2]) FGestionConnexion->Deconnecter();
      break;
    default:
      break;
  }
}

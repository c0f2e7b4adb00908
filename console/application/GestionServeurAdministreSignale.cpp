/*
 * Runs the console's link to one relay server, on this machine or at a distance, and derives from
 * it what the console can do there: fetch services, stop the application, drive its Windows
 * service. The constructor builds the connector, the console's interlocutor and the subscribers;
 * AfterConstruction starts the link, whose events come back through the nested subscriber classes.
 * A relay accepted on connection is kept in FInterlocuteurServeur, and the state record and the
 * service lookups take the server as connected while that member is set. The relay's disconnection
 * clears it and switches refreshing off. TerminerEntite has to undo this wiring before the entity
 * goes, since several subscribers hold a plain reference to it.
 */
#include "console/application/GestionServeurAdministreSignale.h"

#include <array>
#include <exception>
#include <utility>

#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/OngletsGraphiques.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/ConditionAttenteDelai.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotifieurCSAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASGestionUtilisateurs.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneClientSvcMaj.h"
#include "console/application/MessagesServeur.h"
#include "console/application/PatienceInterlocuteurAS.h"
#include "console/application/ServiceReconnexionServeurAdministre.h"
#include "console/application/TraitementDiffereDeverrouillerGestionServeurAdministre.h"
#include "console/application/TraitementDiffereMiseAJour.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "console/coquille/VerrouillageAdminAS.h"

KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, ServiceWindowsAssocie,
                    u"Service Windows associé : %s");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, ServeurIncompatible, u"Serveur incompatible");
// The first %s takes the application declared to the entity, the second the one the peer
// announced.
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, ApplicationsIncompatibles,
                    u"%s ne peut pas administrer à distance %s.\r\nLes deux applications sont "
                    u"incompatibles.");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysDifferents,
                    u"Les deux applications ne sont pas du même pays de distribution (%s - %s).");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, ArreterApplication,
                    u"Arrêter l'application %s");
// Shown by both stop commands, whether the login did not succeed or the session lacks the right.
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, DroitsInsuffisants, u"Droits insuffisants");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysFrance, u"France");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysItalie, u"Italie");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysBelgique, u"Belgique");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysSuisse, u"Suisse");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysPaysBas, u"Pays-Bas");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysAllemagne, u"Allemagne");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysAngleterre, u"Angleterre");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysMaroc, u"Maroc");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysCanada, u"Canada");
KZ_CHAINE_RESSOURCE(GestionServeurAdministreSignale, PaysUSA, u"USA");

namespace {

// The invokers' client kind on this link.
constexpr uint32_t kTypeClientConsole = 128;
// The service manager's state of a running service.
constexpr uint32_t kEtatServiceEnCours = 4;
// How long the stop waits for the main loop to take up what is queued.
constexpr int64_t kDelaiAvantArret = 2000;

// The value indexes the table, so the names must stay in the order of TypePaysDistribution: 0
// gives France, 9 gives USA. From 10 on the result is an empty text, which leaves a blank in the
// message instead of reading past the table.
String NomPaysDistribution(TypePaysDistribution APays) {
  static constexpr std::array kNoms{
      &GestionServeurAdministreSignale_RS_PaysFrance,
      &GestionServeurAdministreSignale_RS_PaysItalie,
      &GestionServeurAdministreSignale_RS_PaysBelgique,
      &GestionServeurAdministreSignale_RS_PaysSuisse,
      &GestionServeurAdministreSignale_RS_PaysPaysBas,
      &GestionServeurAdministreSignale_RS_PaysAllemagne,
      &GestionServeurAdministreSignale_RS_PaysAngleterre,
      &GestionServeurAdministreSignale_RS_PaysMaroc,
      &GestionServeurAdministreSignale_RS_PaysCanada,
      &GestionServeurAdministreSignale_RS_PaysUSA,
  };
  const size_t rang = static_cast<size_t>(APays);
  return rang < kNoms.size() ? ChargerChaine(*kNoms[rang]) : String();
}

// Holds once a processing is queued, or after the delay before the stop.
class TConditionAttenteTraitementDiffere final : public TConditionAttenteDelai {
 public:
  explicit TConditionAttenteTraitementDiffere(IPtr<IGestionTraitementDiffere> AGestion)
      : TConditionAttenteDelai(kDelaiAvantArret), FGestion(std::move(AGestion)) {}

  // The queue is looked at first, so a processing already waiting ends the wait at once, without
  // the 2000 of the delay being spent.
  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override {
    return FGestion->GetTraitementsEnAttente() ||
           TConditionAttenteDelai::EstAtteinte(AArretDemande, AApresTraitements);
  }

 private:
  // A counted reference of its own: the queue stays alive for as long as the condition is waited
  // on.
  IPtr<IGestionTraitementDiffere> FGestion;
};

// One common bit is enough: a mask joining two roles accepts an interlocutor that has either of
// them.
bool RolesDe(const IPtr<IInterlocuteur>& AInterlocuteur, int32_t AMasque) {
  return (AInterlocuteur->GetRoles() & AMasque) != 0;
}

}  // namespace

// The console interlocutor's events, for its entity; the entity unsubscribes it before it goes.
class TGestionServeurAdministreSignale::TAbonneInterlocuteurClient final
    : public TImplemente<TObjetInterfacable, IAbonneInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneInterlocuteurClient, TObjetInterfacable)
  explicit TAbonneInterlocuteurClient(TGestionServeurAdministreSignale& AEntite)
      : TImplemente(true), FEntite(AEntite) {}

  // A step that fails leaves its text as the last error; the refusal of an incompatible server
  // keeps its explanation.
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    try {
      FEntite.SurConnexionInterlocuteur(AInterlocuteur);
    } catch (const EAbort&) {
      // Caught ahead of the general handler, which would replace the explanation
      // VerifierCompatibilite put in the last error by the abort's own short text.
      throw;
    } catch (const std::exception& e) {
      FEntite.SetDerniereErreur(MessageException(e));
      // Thrown on after being noted, so the interlocutor still learns that its connection event
      // failed.
      throw;
    }
  }
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override {
    FEntite.SurDeconnexionInterlocuteur(AInterlocuteur);
  }
  void SurErreur(const IPtr<IInterlocuteur>&, const String& AMessage,
                 TypeGenresErreurInterlocuteur) override {
    FEntite.SetDerniereErreur(AMessage);
  }
  void SurVerificationContraintesApplicatives(const TGUID&,
                                              TPossede<TExceptionParametre>&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const String&) override {}
  void SurEnvoiNotification(const IPtr<IInterlocuteur>&, const TGUID&, int32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}

 private:
  TGestionServeurAdministreSignale& FEntite;
};

// Brings back label changes announced by the server. AffecterLibelles compares them with the
// current ones, so an announcement that changes nothing does not reach the entity's subscribers.
class TGestionServeurAdministreSignale::TAbonneAdministrationApplicatifServeur final
    : public TImplemente<TObjetInterfacable, INotifieurCSAdministrationApplicatifServeur> {
 public:
  KZ_CLASSE(TAbonneAdministrationApplicatifServeur, TObjetInterfacable)
  explicit TAbonneAdministrationApplicatifServeur(TGestionServeurAdministreSignale& AEntite)
      : TImplemente(true), FEntite(AEntite) {}

  void SurChangementsLibelles(const String& ANom, const String& ADescriptif) override {
    FEntite.AffecterLibelles(ANom, ADescriptif);
  }

 private:
  TGestionServeurAdministreSignale& FEntite;
};

// A server's update stops the console, whose files the update replaces.
class TGestionServeurAdministreSignale::TAbonneClientSvcMajServeurAdministre final
    : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
 public:
  KZ_CLASSE(TAbonneClientSvcMajServeurAdministre, TObjetInterfacable)
  TAbonneClientSvcMajServeurAdministre() : TImplemente(true) {}

  void SurArretPourMaj() override { Application()->Terminate(); }
  void SurMajProgrammee(TypeProduitMorvane, TypeGenreApplicationVesk, const TypeVersion&, int32_t,
                        TypeNatureDelaiAvantMaj) override {}
  void SurMajAnnulee() override {}
};

// The progress windows the server drives in the console, by their identifier; an unknown one is
// ignored.
class TGestionServeurAdministreSignale::TAbonneNotificationsProgression final
    : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
 public:
  KZ_CLASSE(TAbonneNotificationsProgression, TObjetInterfacable)
  explicit TAbonneNotificationsProgression(TGestionServeurAdministreSignale& AEntite)
      : TImplemente(true), FEntite(AEntite) {}

  // The window is made and recorded but not shown; that waits for Afficher. The entity holds it
  // under the identifier, which the later calls use to find it again.
  void Instancier(const TGUID& AIdentifiant, TKzPatienceOptions AOptions,
                  const String& ACaption) override {
    FEntite.AjouterProgression(AIdentifiant,
                               CreerFabriqueProgression(true)->Creer(AOptions, ACaption));
  }
  void Liberer(const TGUID& AIdentifiant) override { FEntite.RetirerProgression(AIdentifiant); }
  void Afficher(const TGUID& AIdentifiant) override {
    // A show request that comes while refreshing is off or the main window is minimised is
    // dropped, not kept for later: the window needs another Afficher to appear. The setters below
    // do not have this test, so its title and values still follow the server.
    if (!FEntite.GetActualisationActive() || FenetrePrincipaleMinimisee()) return;
    if (const IPtr<IProgression> progression = Progression(AIdentifiant)) progression->Afficher();
  }
  void Masquer(const TGUID& AIdentifiant) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant)) progression->Masquer();
    // Refreshed whether or not the identifier was known.
    FEntite.Actualiser();
  }
  void SetChangeTitre(const TGUID& AIdentifiant, const String& ATexte) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetChangeTitre(ATexte);
  }
  void SetTexteInfo(const TGUID& AIdentifiant, const String& ATexte) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetTexteInfo(ATexte);
  }
  void SetValeur(const TGUID& AIdentifiant, int32_t AValeur) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetValeur(AValeur);
  }
  void SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetValeurMin(AValeurMin);
  }
  void SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetValeurMax(AValeurMax);
  }
  void SetOptions(const TGUID& AIdentifiant, TKzPatienceOptions AOptions) override {
    if (const IPtr<IProgression> progression = Progression(AIdentifiant))
      progression->SetOptions(AOptions);
  }

 private:
  // The lookup's boolean is not needed: the pointer starts null and the callers test it before
  // use.
  IPtr<IProgression> Progression(const TGUID& AIdentifiant) const {
    IPtr<IProgression> progression;
    FEntite.GetProgression(AIdentifiant, progression);
    return progression;
  }

  TGestionServeurAdministreSignale& FEntite;
};

// Builds the whole link but starts nothing: no event can come from the connector until
// AfterConstruction. The order matters inside too, as the patience object goes into the invoker
// factory, the factory into the connector, and the connector into both the reconnection service
// and the interlocutor.
TGestionServeurAdministreSignale::TGestionServeurAdministreSignale(
    IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, StringView ACommutateur,
    StringView ANomContexte, IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
    IPtr<IInformationApplication> AInformationDeclaree, IPtr<IClientSvcMaj> AClientMiseAJour,
    bool AAvecCreationSuperAdministrateur, StringView ANomIcone, StringView ANomIconeGrande,
    TypeGenreApplicationVesk AGenreApplication, IPtr<IAttente> AAttente,
    IPtr<IRefJsonObject> AInfoProtection)
    : TImplemente(std::move(AVerrouillage), std::move(AGestionTraitementDiffere),
                  std::move(AInformationDeclaree), AAvecCreationSuperAdministrateur, ANomIcone,
                  ANomIconeGrande, AGenreApplication, std::move(AAttente)),
      FNomContexte(ANomContexte),
      FFabrique(std::move(AFabrique)),
      FInfoProtection(std::move(AInfoProtection)),
      FCommutateur(ACommutateur) {
  // Known to the remote calls before the server's proxies are read: a service the console does
  // not know comes as an opaque proxy, and without the login's the server would open unasked.
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
  TRegistreServicesInvocables::Enregistrer<IServiceASAuthentificationAsync>();
  TRegistreServicesInvocables::Enregistrer<IServiceASGestionUtilisateurs>();
  TRegistreServicesInvocables::Enregistrer<IServiceAdministrationApplicatifServeur>();
  TRegistreServicesInvocables::Enregistrer<INotifieurCSAdministrationApplicatifServeur>();
  // The relay's progress notifications, whose windows the entity shows.
  TRegistreServicesInvocables::Enregistrer<IFabriqueProgressionAsync>();
  // Made from a reference to the entity, hence the Detacher in TerminerEntite: the invoker factory
  // also receives this object and may outlive the entity.
  FPatience = CreerReference<TPatienceInterlocuteurAS>(*this);
  const auto fabriqueInvocateurs =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          kTypeClientConsole, GetAttente(), IPtr<IGestionAttenteMaxInterlocuteur>(FPatience.get()));
  // With a factory, the factory decides both the connector and whether the server counts as local.
  // Without one the server is taken as remote, and a client socket connector is made with an
  // address still empty.
  if (FFabrique) {
    FEstLocal = FFabrique->EstLocale();
    FConnecteur = FFabrique->CreerConnecteur(GetAttente(), fabriqueInvocateurs);
  } else {
    FEstLocal = false;
    FConnecteur = CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
        GetAttente(), TAdresseSocket{}, fabriqueInvocateurs, kOptionsConnecteurClient);
  }
  // Its 4 s count from here: the connector it starts is the one just made.
  FServiceReconnexion =
      CreerReference<IServiceVesk, TServiceReconnexionServeurAdministre>(FConnecteur);
  // Registered with the application, not just held here, so TerminerEntite has to take it off
  // again.
  TServicesApplication::Ajouter(FServiceReconnexion, dsiIdle, psiIndifferent, true);
  // For a local server the member stays null, and the update client given is simply released.
  if (!FEstLocal) FClientMiseAJour = std::move(AClientMiseAJour);
  FInterlocuteur = CreerReference<IInterlocuteur, TInterlocuteurServiceCommunication>(
      kRoleConsoleAdministration, FConnecteur, FInfoProtection, false, nullptr, nullptr);
  FAbonneInterlocuteur = CreerReference<IAbonneInterlocuteur, TAbonneInterlocuteurClient>(*this);
  FInterlocuteur->GetAbonnes()->Ajouter(FAbonneInterlocuteur);
  // Without a context name FContexteExecution stays null and is passed on as such to the special
  // folder.
  if (!FNomContexte.empty())
    FContexteExecution = InstancierContexteExecution(FCommutateur, 0, FNomContexte, false, false);
  FDossierSpecial = CreerReference<TDossierSpecial>(FInformationApplication, FContexteExecution);
  // These invokers are the ones later given to ChargerProxies for the relay. The three subscribers
  // are added now so that they are in place before any proxy can bring a notice.
  TGestionnaireInvocateursMultiplesCS& invocateurs =
      FInterlocuteur->GetGestionnaireInvocateursMultiples();
  FAbonneSvcMaj = CreerReference<IAbonneClientSvcMaj, TAbonneClientSvcMajServeurAdministre>();
  invocateurs.GetInvocateur<IAbonneClientSvcMaj>()->Ajouter(FAbonneSvcMaj);
  FAbonneProgression =
      CreerReference<IFabriqueProgressionAsync, TAbonneNotificationsProgression>(*this);
  invocateurs.GetInvocateur<IFabriqueProgressionAsync>()->Ajouter(FAbonneProgression);
  FAbonneLibelles = CreerReference<INotifieurCSAdministrationApplicatifServeur,
                                   TAbonneAdministrationApplicatifServeur>(*this);
  invocateurs.GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Ajouter(
      FAbonneLibelles);
}

TGestionServeurAdministreSignale::~TGestionServeurAdministreSignale() = default;

// The link is started last. From Demarrer on, a connection event may come, and
// SurConnexionInterlocuteur writes the caption of FActionArret, so the actions and the server
// messages must be ready by then.
void TGestionServeurAdministreSignale::AfterConstruction() {
  TGestionServeurAdministre::AfterConstruction();
  // Created with no owner: the entity destroys both actions itself in TerminerEntite.
  CreerComposantDans(FActionArret, nullptr);
  FActionArret->GroupIndex = kGroupeActionArret;
  FActionArret->OnUpdate =
      TNotifyEvent(this, &TGestionServeurAdministreSignale::MettreAJourActionArret);
  FActionArret->OnExecute =
      TNotifyEvent(this, &TGestionServeurAdministreSignale::ExecuterActionArret);
  FActionArret->SetCaption(
      Format(ChargerChaine(GestionServeurAdministreSignale_RS_ArreterApplication),
             {FInformationApplication->GetNomApplication()}));
  CreerComposantDans(FActionService, nullptr);
  FActionService->GroupIndex = kGroupeActionService;
  FActionService->OnUpdate =
      TNotifyEvent(this, &TGestionServeurAdministreSignale::MettreAJourActionService);
  FActionService->OnExecute =
      TNotifyEvent(this, &TGestionServeurAdministreSignale::ExecuterActionService);
  AttacherMessagesServeur();
  FInterlocuteur->SetActif(true);
  FConnecteur->Demarrer();
}

// The leading :: picks the free function, which this member of the same name would otherwise hide.
void TGestionServeurAdministreSignale::AttacherMessagesServeur() {
  ::AttacherMessagesServeur(*this, FInterlocuteur);
}

// Dismantles in an order that keeps late events off the entity: first the service that could start
// the connector again, then the notice subscribers, the relay's proxies and the event subscriber,
// and after these the link itself. The base class ends last, once nothing here needs its members
// any more.
void TGestionServeurAdministreSignale::TerminerEntite() {
  TServicesApplication::Enlever(FServiceReconnexion.get());
  TGestionnaireInvocateursMultiplesCS& invocateurs =
      FInterlocuteur->GetGestionnaireInvocateursMultiples();
  invocateurs.GetInvocateur<IAbonneClientSvcMaj>()->Retirer(FAbonneSvcMaj);
  invocateurs.GetInvocateur<IFabriqueProgressionAsync>()->Retirer(FAbonneProgression);
  invocateurs.GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->Retirer(
      FAbonneLibelles);
  // Without its notices, which would reach a half-destroyed entity.
  if (FInterlocuteurServeur) DechargerProxiesRelais(std::exchange(FInterlocuteurServeur, nullptr));
  // Removed before the connector is stopped, so that the stop does not come back as a
  // disconnection and run SurDeconnexionInterlocuteur on an entity being dismantled.
  FInterlocuteur->GetAbonnes()->Retirer(FAbonneInterlocuteur);
  try {
    FInterlocuteur->ActiverConnecteur(false);
  } catch (const std::exception&) {
    // A link that cannot stop cleanly is closed all the same.
  }
  FInterlocuteur->Fermer();
  FConnecteur->Detacher();
  FPatience->Detacher();
  // The member is null before the action is destroyed, so anything the destruction reaches finds
  // no pointer to a dying object.
  Detruire(std::exchange(FActionArret, nullptr));
  Detruire(std::exchange(FActionService, nullptr));
  TGestionServeurAdministre::TerminerEntite();
}

uint8_t TGestionServeurAdministreSignale::GetGenre() { return FEstLocal ? 3 : 2; }

// The service line is added below a blank line, and only when an identifier is known; otherwise
// the base text is returned unchanged.
String TGestionServeurAdministreSignale::GetInfoBulle() {
  String texte = TGestionServeurAdministre::GetInfoBulle();
  if (!FIdentifiantServiceWindows.empty())
    texte += u"\r\n\r\n" +
             Format(ChargerChaine(GestionServeurAdministreSignale_RS_ServiceWindowsAssocie),
                    {FIdentifiantServiceWindows});
  return texte;
}

// A remote server's label carries its platform and address besides its name; a local one has
// neither.
String TGestionServeurAdministreSignale::GetLibelle() {
  if (FEstLocal) return FInformationApplication->NomEtVersion(0, kOptionNomLibelleGenre);
  return FInformationApplication->NomEtVersion(4,
                                               kOptionNomAvecPlateforme | kOptionNomLibelleGenre) +
         u" / " + FAdresseServeur;
}

// Tells that the connector is active, which is less than GetEtat().Connecte: the link can be up
// while the relay is not yet accepted or its proxies are still loading. A null interlocutor reads
// as not connected.
bool TGestionServeurAdministreSignale::EstConnecte() {
  return FInterlocuteur && FInterlocuteur->EstConnecteurActif();
}

// Three conditions in turn: a relay is connected, the console has the interface in its registry,
// and the server lists it. Nothing is fetched, unlike TryGetService, which hands the proxy over
// and does not itself consult the registry.
bool TGestionServeurAdministreSignale::ServiceRecense(const TGUID& AGuid) {
  return FInterlocuteurServeur && TRegistreServicesInvocables::Chercher(AGuid) &&
         FInterlocuteurServeur->GetListeProxies().ProxyRecense(AGuid);
}

bool TGestionServeurAdministreSignale::TryGetService(const TGUID& AGuid,
                                                     IPtr<IInterface>& AService) {
  // Cleared first, so that a caller without a connected server does not keep the pointer it came
  // in with.
  AService = nullptr;
  return FInterlocuteurServeur &&
         FInterlocuteurServeur->GetListeProxies().TryGetServiceDeGuid(AGuid, AService);
}

// The connected server is preferred when it has one of the roles itself; otherwise the search
// starts from it. AInterlocuteur is overwritten in both cases and is null when the result is
// false.
bool TGestionServeurAdministreSignale::GetInterlocuteur(int32_t AMasqueRoles,
                                                        IPtr<IInterlocuteur>& AInterlocuteur) {
  if (FInterlocuteurServeur && RolesDe(FInterlocuteurServeur, AMasqueRoles))
    AInterlocuteur = FInterlocuteurServeur;
  else
    AInterlocuteur = ChercherInterlocuteurParRole(FInterlocuteurServeur, AMasqueRoles);
  return AInterlocuteur != nullptr;
}

// Null when no main server can be reached through the relay, so callers must test the result.
IPtr<IServiceProfilsMessagerie> TGestionServeurAdministreSignale::GetServiceProfilsMessagerie() {
  IPtr<IInterlocuteur> serveurPrincipal;
  if (!GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal)) return nullptr;
  // The main server's services are learnt at the first call that needs them.
  if (!serveurPrincipal->ProxiesCharges()) serveurPrincipal->ChargerProxies(nullptr);
  return serveurPrincipal->GetListeProxies().TryGetService<IServiceProfilsMessagerie>();
}

// Not a plain read: CompleterEtat compares the record with the previous one and may tell the
// subscribers, so even an action's update can set off SurChangementEtat. A local server whose
// service identifier is empty gets EtatService 1, the same as one whose service is not installed.
TypeEtatServeurAdministre TGestionServeurAdministreSignale::GetEtat() {
  TypeEtatServeurAdministre etat;
  etat.Connecte = FInterlocuteurServeur != nullptr;
  if (FEstLocal)
    etat.EtatService =
        !FIdentifiantServiceWindows.empty() &&
                TServiceControlManager::ServiceNTEstInstalle(FIdentifiantServiceWindows)
            ? 2
            : 1;
  return CompleterEtat(etat);
}

// True for the running state alone: a service still starting or already stopping counts as not
// running, as does a server with no service identifier.
bool TGestionServeurAdministreSignale::ServiceEnCours() {
  return !FIdentifiantServiceWindows.empty() &&
         TServiceControlManager::EtatDuServiceNT(FIdentifiantServiceWindows) == kEtatServiceEnCours;
}

// The base class logs out and closes the session first; the channel key is cleared after that, and
// only if a relay is connected. Unlocking leaves the key alone.
void TGestionServeurAdministreSignale::SetVerrouille(bool AValeur) {
  TGestionServeurAdministre::SetVerrouille(AValeur);
  if (AValeur && FInterlocuteurServeur) EffacerCleCanalOuErreur(FInterlocuteurServeur);
}

// Accepts one case, the same application in the same version. Against an entity at 5.1, a peer at
// 5.0 is refused and reconnection is left as it was; a peer at 5.2 is refused too, but
// reconnection stops and an update may be queued; a peer at 5.1 passes. Each refusal leaves its
// explanation in FDerniereErreur.
bool TGestionServeurAdministreSignale::VerifierCompatibilite(
    const IPtr<IInformationApplication>& AInformationPair) {
  IInformationApplication& locale = *FInformationApplication;
  IInformationApplication& pair = *AInformationPair;
  const auto incompatible = [&] {
    String texte =
        Format(ChargerChaine(GestionServeurAdministreSignale_RS_ApplicationsIncompatibles),
               {GetInformationServeurDeclaree()->NomEtVersion(4, kOptionNomLibelleGenre),
                pair.NomEtVersion(4, kOptionNomLibelleGenre)});
    // The line about countries is added only when they differ, so a refusal for the version alone
    // does not mention them.
    if (locale.GetPaysDistribution() != pair.GetPaysDistribution())
      texte += u"\r\n" + Format(ChargerChaine(GestionServeurAdministreSignale_RS_PaysDifferents),
                                {NomPaysDistribution(locale.GetPaysDistribution()),
                                 NomPaysDistribution(pair.GetPaysDistribution())});
    FDerniereErreur = texte;
  };
  const TypeVersion versionLocale = locale.GetVersionApplication();
  const TypeVersion versionPair = pair.GetVersionApplication();
  if (!EstMemeApplication(locale, pair, 2) || versionLocale > versionPair) {
    incompatible();
    return false;
  }
  // An older peer has already been refused above, so a false value here means a strictly newer
  // one. The update processing queued further down therefore receives false.
  const bool compatible = versionLocale == versionPair;
  if (compatible) return true;
  incompatible();
  // The peer's version is ahead of the console's, so another attempt against it would meet the
  // same refusal.
  FServiceReconnexion->SetActif(false);
  // Once per version: the relay's two endpoints both bring its information.
  if (FClientMiseAJour && !(FClientMiseAJour->GetVersionCible() >= versionPair)) {
    const IPtr<IInformationApplication> client = FClientMiseAJour->GetInformationApplication();
    if (client && versionPair > client->GetVersionApplication()) {
      // Recorded before the processing is queued. With a peer at 7.2, the first endpoint raises
      // the target to 7.2; the second then finds 7.2 >= 7.2 and queues nothing more.
      FClientMiseAJour->SetVersionCible(versionPair);
      if (const IPtr<IGestionTraitementDiffere>& gestion = GetGestionTraitementDiffere())
        gestion->Ajouter(CreerReference<ITraitementDiffere, TTraitementDiffereMiseAJour>(
                             versionPair, FClientMiseAJour, compatible),
                         true);
    }
  }
  return false;
}

// Sorts the peer by its roles. A remote relay endpoint is first checked for compatibility; the
// relay proper then has its proxies loaded and becomes the connected server; a user base or main
// server is only given the session context. A peer with none of these roles is left alone.
void TGestionServeurAdministreSignale::SurConnexionInterlocuteur(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  // A local server is not checked, and its identity stays as it was declared.
  if (!FEstLocal &&
      RolesDe(AInterlocuteur, kRoleAdministrationDistanceRelais | kRoleAdministrationRelais)) {
    uint8_t options = 0;
    const IPtr<IInformationApplication> information =
        TUtilitaireInfoProtection::LireInfoApp(AInterlocuteur->GetInfoProtection(), options);
    if (!VerifierCompatibilite(information)) {
      // The link is dropped once the event is over; the reconnection stays as the check left it.
      if (const IPtr<IGestionTraitementDiffere>& gestion = GetGestionTraitementDiffere()) {
        // The callback captures the interlocutor and not the entity, since it runs later, when the
        // entity may already be gone.
        const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
        gestion->AjouterCallback(
            [interlocuteur] {
              try {
                interlocuteur->ActiverConnecteur(false);
              } catch (const std::exception&) {
              }
            },
            true);
      }
      // Ends the event before any proxy is loaded, so the refused relay never becomes
      // FInterlocuteurServeur. The subscriber lets EAbort through without touching the last error.
      throw EAbort(ChargerChaine(GestionServeurAdministreSignale_RS_ServeurIncompatible));
    }
    AffecterVersion(information->GetVersionApplication(), information->GetPlateforme(),
                    information->GetPaysDistribution());
    // AffecterVersion has just renewed the application's identity, and the caption was composed
    // from the former one.
    FActionArret->SetCaption(
        Format(ChargerChaine(GestionServeurAdministreSignale_RS_ArreterApplication),
               {FInformationApplication->GetNomApplication()}));
  }
  const IPtr<IContexteSerialisation> contexte =
      CreerReference<IContexteSerialisation, TContexteSerialisationSessionUtilisateur>(
          GetSessions());
  TGestionnaireInvocateursMultiplesCS& invocateurs =
      FInterlocuteur->GetGestionnaireInvocateursMultiples();
  if (RolesDe(AInterlocuteur, kRoleAdministrationRelais)) {
    // Set before the load, so the proxies have the entity's sessions behind them from the start.
    AInterlocuteur->SetContexteSerialisationParent(contexte);
    AInterlocuteur->ChargerProxies(&invocateurs);
    // The load waits for the relay, and waiting dispatches: the link may have closed meanwhile.
    if (!AInterlocuteur->EstActif()) {
      // The disconnection may have been handled during the wait. Keeping this relay now would show
      // a server as connected with no later event to clear it, so its proxies are dropped and
      // nobody is told.
      DechargerProxiesRelais(AInterlocuteur);
      return;
    }
    // Set before anyone is told: the lock, the refresh and the subscribers may ask for GetEtat,
    // which reads this member.
    FInterlocuteurServeur = AInterlocuteur;
    DireConnexionVerrouillage(true);
    SetActualisationActive(true);
    Actualiser();
    GetInvocateurAbonnes()->GetInvocateurDe<IAbonneGestionServeurAdministre>()->SurChangementEtat(
        IPtr<IInterface>(CommeInterface()));
    return;
  }
  // An endpoint that has only kRoleAdministrationDistanceRelais stops here; the compatibility
  // check was all it needed.
  if (!RolesDe(AInterlocuteur, kRoleServeurBaseUtilisateurs | kRoleServeurPrincipal)) return;
  AInterlocuteur->SetContexteSerialisationParent(contexte);
  try {
    invocateurs.DesabonnerProxies(AInterlocuteur->GetGestionnaireInvocateursMultiples());
  } catch (const std::exception&) {
    // Nothing was bound: there is nothing to undo.
  }
  // Only a user base announces that a login can be tried; a main server without that role goes
  // unannounced.
  if (RolesDe(AInterlocuteur, kRoleServeurBaseUtilisateurs))
    GetInvocateurEvenementsLogin()
        ->GetInvocateurDe<IAbonneEvenementLoginServeurAdministre>()
        ->SurServeurBaseUtilisateursPret();
}

// For the relay, everything that depends on it is undone; for a user base, the administration is
// locked. Other peers need nothing.
void TGestionServeurAdministreSignale::SurDeconnexionInterlocuteur(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  if (RolesDe(AInterlocuteur, kRoleAdministrationRelais)) {
    DechargerProxiesRelais(AInterlocuteur);
    // With the link gone, the server can no longer send the Masquer that would close its windows.
    MasquerProgressions();
    SetActualisationActive(false);
    // Cleared before the lock and the subscribers are told, so that the state they read already
    // says not connected. The session is closed after them.
    FInterlocuteurServeur = nullptr;
    DireConnexionVerrouillage(false);
    GetInvocateurAbonnes()->GetInvocateurDe<IAbonneGestionServeurAdministre>()->SurChangementEtat(
        IPtr<IInterface>(CommeInterface()));
    GetSessions()->FermerSessionCourante();
    return;
  }
  // Refreshing serves as the sign of an unexpected loss. The two stop commands switch it off
  // beforehand and do their own locking, and the relay's disconnection switches it off too, so in
  // those cases this does not lock again.
  if (RolesDe(AInterlocuteur, kRoleServeurBaseUtilisateurs) && GetActualisationActive())
    if (const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage = GetVerrouillage())
      verrouillage->SetVerrouille(true);
}

void TGestionServeurAdministreSignale::DechargerProxiesRelais(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  try {
    // The same invokers that ChargerProxies was given, so the console's subscribers stop receiving
    // this relay's notices.
    AInterlocuteur->DechargerProxies(&FInterlocuteur->GetGestionnaireInvocateursMultiples());
  } catch (const std::exception&) {
    // The peer is gone or going: its proxies are dropped whatever they raise.
  }
}

// Does nothing when the lock is absent or is not an IVerrouillageAdminAS.
void TGestionServeurAdministreSignale::DireConnexionVerrouillage(bool AConnecte) {
  if (const IPtr<IVerrouillageAdminAS> verrouillage = As<IVerrouillageAdminAS>(GetVerrouillage()))
    verrouillage->SurConnexionServeur(IPtr<IInterface>(CommeInterface()), AConnecte);
}

// Answers from the current session's extension, so a login must come first. No session, no
// extension or an extension of another kind all give false.
bool TGestionServeurAdministreSignale::DroitArretServeur() {
  const IPtr<ISessionUtilisateur> session =
      GetSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  IPtr<IInterface> extension;
  if (!session || !session->TryGetExtension(IDroitAdministrationServeur::IID, extension))
    return false;
  const IPtr<IDroitAdministrationServeur> droit = As<IDroitAdministrationServeur>(extension);
  return droit && droit->PeutAdministrerApplicatif();
}

void TGestionServeurAdministreSignale::MettreAJourActionArret(TObject*) {
  // Offered for a local server running as a plain application. When it runs as its Windows
  // service, stopping it falls to FActionService instead.
  const bool visible = FEstLocal && EstConnecte() && !ServiceEnCours();
  FActionArret->SetVisible(visible);
  // Visible but disabled while the connector is active and the relay not yet accepted, because the
  // stop needs one of its services.
  FActionArret->SetEnabled(visible && GetEtat().Connecte);
}

// The order of the two tests counts: Authentifier may open the session from which
// DroitArretServeur then reads the right.
void TGestionServeurAdministreSignale::ExecuterActionArret(TObject*) {
  if (Authentifier() && DroitArretServeur())
    ArreterServeur();
  else
    InformationSimple(ChargerChaine(GestionServeurAdministreSignale_RS_DroitsInsuffisants), u"");
  Actualiser();
}

void TGestionServeurAdministreSignale::ArreterServeur() {
  try {
    // Switched off first, so that a user base lost through this stop is not taken by
    // SurDeconnexionInterlocuteur for an unexpected one.
    SetActualisationActive(false);
    // The page is disabled and drawn again before the wait, during which the main loop could
    // otherwise still take clicks on it.
    if (TKzControleCollectionAffichage* controle = GetControleAffichage()) {
      controle->SetEnabled(false);
      controle->AfficherCollection(GetCollectionAffichage());
    }
    if (const IPtr<IGestionTraitementDiffere>& gestion = GetGestionTraitementDiffere())
      GetAttente()->Attendre(
          CreerReference<IConditionFinDAttente, TConditionAttenteTraitementDiffere>(gestion),
          kDelaiAvantArret);
    // GetService raises when the server does not publish the service, for example because the link
    // fell during the wait; the handler below then ends the stop quietly.
    GetService<IServiceAdministrationApplicatifServeur>()->StopperApplication();
    if (const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage = GetVerrouillage())
      verrouillage->SetVerrouille(true);
  } catch (const std::exception&) {
    // The relay that stops may drop the call's answer: nothing to tell.
  }
}

// Three captions for three situations: 0 to create the service when EtatService is 1, 1 to start
// it when it is installed but not running, 2 to stop it when it runs. A remote server, at 0, has
// no such action.
void TGestionServeurAdministreSignale::MettreAJourActionService(TObject*) {
  const TypeEtatServeurAdministre etat = GetEtat();
  FActionService->SetVisible(etat.EtatService != 0);
  if (etat.EtatService == 0) return;
  if (etat.EtatService == 1 || !ServiceEnCours()) {
    FActionService->SetCaption(GetLibelleActionService(etat.EtatService == 1 ? 0 : 1));
    // Creating or starting waits until no connector is active: a local server already linked to
    // the console is running as an application.
    FActionService->SetEnabled(!EstConnecte());
    return;
  }
  FActionService->SetCaption(GetLibelleActionService(2));
  // The third publication indicator blocks the stop, unless the server's kind declares that
  // stopping is possible at any time.
  FActionService->SetEnabled(ArretServiceToujoursPossible() || !etat.IndicateursPublication[2]);
}

// The state is read afresh, since the service may have changed after the caption was drawn. Of the
// three operations, the stop alone asks for a login and the administration right.
void TGestionServeurAdministreSignale::ExecuterActionService(TObject*) {
  const TypeEtatServeurAdministre etat = GetEtat();
  if (etat.EtatService == 0) return;
  TypeParamGestionServiceWindows service;
  if (etat.EtatService == 1) {
    // Creation needs the full description of the service; starting and stopping are content with
    // its identifier.
    service = GetParametresServiceWindows();
    service.Action = GASW_CreationDemarrage;
  } else if (!ServiceEnCours()) {
    service.Action = GASW_Demarrage;
    service.Identifiant = FIdentifiantServiceWindows;
  } else if (Authentifier() && DroitArretServeur()) {
    // Same precaution as in ArreterServeur: refreshing goes off before the server does, and the
    // lock is set here, not by the disconnection.
    SetActualisationActive(false);
    if (const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage = GetVerrouillage())
      verrouillage->SetVerrouille(true);
    service.Action = GASW_Arret;
    service.Identifiant = FIdentifiantServiceWindows;
  } else {
    InformationSimple(ChargerChaine(GestionServeurAdministreSignale_RS_DroitsInsuffisants), u"");
    Actualiser();
    return;
  }
  OuvrirOutilServices(service);
  Actualiser();
}

// Affichages is a bit mask, one bit per page: shifting 1 by cawServices asks for the services page
// and no other. The chosen operation travels with it in ServiceWindows.
void TGestionServeurAdministreSignale::OuvrirOutilServices(
    const TypeParamGestionServiceWindows& AService) {
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = 1 << cawServices;
  parametres.ServiceWindows = AService;
  OuvrirConfigAdminWindows(nullptr, parametres, {});
}

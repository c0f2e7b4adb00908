/*
 * Assembles the console's services around the life cycle of the common graphical application.
 * Initialiser builds them in dependency order, publishes them in the extension dictionary and
 * settles the local or remote mode; Demarrer fetches them back by interface, checks for a running
 * instance and then makes the main form. Arreter takes down what runs and shows, and Finaliser
 * removes the services in the reverse order of their registration. FADistance, settled in the
 * first step, decides in the later ones whether the update client is started and stopped.
 */
#include "console/application/ApplicationAdminServeur.h"

#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/MonsieurFiche.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/ConvertisseurEMail.h"
#include "CommunProduits/Internet/GestionnaireMethodeEnvoiEMail.h"
#include "CommunProduits/Internet/MethodeSmtp.h"
#include "CommunProduits/Internet/ResultatsEnvoiCourrier.h"
#include "CommunProduits/Internet/StockageParametresInternet.h"
#include "CommunProduits/Objets/Declarations/ProduitMorvane.h"
#include "CommunProduits/Securite/Crypto/ChiffreurAESSerialisable.h"
#include "CommunProduits/Securite/Droits/DelegationAuthentification.h"
#include "CommunProduits/Securite/Droits/ExceptionDeconnexionClient.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationEduConnect.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationSaml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "CommunProduits/Xi/SerialisateurNumeroArticleDeClasse.h"
#include "console/application/FabriquesMessagerie.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/application/MessagesEvenementsReseau.h"
#include "console/application/SortieEssaiConsole.h"
#include "console/configuration/OutilConfigAdminWindows.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"
#include "console/coquille/ClientSvcMajGraphique.h"
#include "console/coquille/GestionRapportErreurAppGraphique.h"
#include "console/coquille/VerrouillageAdminAS.h"
#include "console/pages/CalculateurStrategieApplicativeMethodeEnvoiCA.h"

void DeclarerClassesRecuesConsole() {
  using TDelegation = TParametresDelegationAuthentification;
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionDonneesAnnexesComposee>();
  // The relay's row services name it in the descriptions they send.
  TObjetSerialisable::DeclarerMetaInfoClasse<TSerialisateurNumeroArticleDeClasse>();
  EnregistrerGestionDonneesAnnexesPreferencesLinguistiques();
  EnregistrerGestionDonneesAnnexesSession();
  EnregistrerResultatsEnvoiCourrier();
  // Each delegation class is declared by its own line; a further one that a server may send has to
  // be added here before it can be read.
  TDelegation::MetaInfoClasseDe<TParametresDelegationWsFed>();
  TDelegation::MetaInfoClasseDe<TParametresDelegationSaml>();
  TDelegation::MetaInfoClasseDe<TParametresDelegationEduConnect>();
  TDelegation::MetaInfoClasseDe<TParametresDelegationCas>();
  TDelegation::MetaInfoClasseDe<TParametresDelegationOidc>();
  EnregistrerExceptionDeconnexionClient();
  EnregistrerMetaInfoDelegationsAuthentification();
  EnregistrerMetaInfoChiffreurAESSerialisable();
}

namespace {

// The console's own pipe: "\\.\pipe\Morvane\<product>\<kind>\<country>\<a>.<b>.<c>".
String NomTubeConsole(IInformationApplication& AInformation) {
  // Consoles that differ in product, kind or country get different pipe names, so they do not meet
  // on the same pipe.
  return NomTubeLocal(CodeProduit(AInformation.GetProduit()),
                      CodeGenreApplication(AInformation.GetGenreApplication()),
                      CodePaysDistribution(AInformation.GetPaysDistribution()),
                      AInformation.GetVersionApplication());
}

}  // namespace

// Starts from a fresh record so that nothing from an earlier personalisation survives. The two
// texts are defaults: Initialiser calls this before Personnaliser, which may replace them.
void TypePersonnalisationAffichage::Init() {
  *this = TypePersonnalisationAffichage();
  MessageConfirmationSuppressionServeurSansSWin = u"Confirmez-vous la suppression de ce serveur ?";
  MessageConfirmationSuppressionServeurAvecSWin =
      u"Confirmez-vous la suppression de ce serveur ainsi que le service windows associé ?";
}

// The span is copied into a vector, so the caller's array need not outlive the construction.
TApplicationAdminServeur::TApplicationAdminServeur(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution, std::span<const uint16_t> APortInterdits)
    : TApplicationCommuneGraphique(AInformationApplication, AContexteExecution, false),
      FPortInterdits(APortInterdits.begin(), APortInterdits.end()) {}

TApplicationAdminServeur::~TApplicationAdminServeur() = default;

// All the parts are needed together. With "AdminDistance" and an address but an empty port, for
// example, the default record comes back, and the mode then rests on the remote-server list's flag
// alone.
TypeInfosAdministrationADistance TApplicationAdminServeur::LireInfosAdministrationADistance() {
  TypeInfosAdministrationADistance infos;
  String adresse;
  String port;
  if (!TLigneDeCommande::ParametrePresent(u"AdminDistance") ||
      !TLigneDeCommande::ValeurParam(u"AdresseServeur", adresse) ||
      !TLigneDeCommande::ValeurParam(u"PortServeur", port) || adresse.empty() || port.empty())
    return infos;
  infos.Active_MonoServeur = true;
  infos.AdresseServeur = adresse;
  infos.PortServeur = static_cast<uint16_t>(TexteEnEntier32(port));
  return infos;
}

// Builds the update client from the services Initialiser has just made. It is called only when the
// console works at a distance, which is why later users test FADistance before asking for the
// client.
void TApplicationAdminServeur::EnregistrerClientSvcMaj(
    const IPtr<IInformationApplication>& AInformation, const IPtr<IAttente>& AAttente,
    const IPtr<IPersistanceParametresApplicatif>& AFichierVersionne,
    const IPtr<ISessionsClientsHttp>& ASessions) {
  TypeCreationClientSvcMaj creation;
  creation.InformationApplication = AInformation;
  creation.Attente = AAttente;
  creation.Persistance = Supports<IPersistanceParametresApplicatifPartages>(AFichierVersionne);
  creation.ConfigClientsHttp = ASessions;
  creation.Parametres = TypeParamClientSvcMaj{{osmMajAutomatique}, 0, true};
  // The loop is captured when the lambda is made, so ending the application needs neither this
  // object nor a later lookup.
  creation.TerminerApplication = [boucle = GetBouclePrincipale()] { boucle->Terminer(); };
  // One object answers for both interfaces: GetClientSvcMaj and GetClientSvcMajSecondaire reach
  // the same client.
  const TGUID guids[] = {IClientSvcMaj::IID, IClientSvcMajSecondaire::IID};
  AjouterExtensions(guids,
                    CreerReference<IClientSvcMaj, TClientSvcMajGraphiqueSecondaire>(
                        CreerReference<IClientBasNiveauSvcMaj, TClientBasNiveauSvcMajGraphique>(
                            std::move(creation))));
}

void TApplicationAdminServeur::Initialiser() {
  // Before the common start, whose check of the common data folder may open the tool.
  InstallerOutilConfigAdminWindows();
  // Has to precede the lookups below: they pass false, so a basic service that the common start
  // had not registered would raise here.
  TApplicationCommuneGraphique::Initialiser();
  const IPtr<IAttente> attente = GetAttente(false);
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  const IPtr<IListePersistanceParametresApplicatif> fichiers =
      GetListePersistanceParametresApplicatif(false);
  // This calculator lives outside the extension dictionary, so Finaliser clears it by registering
  // null instead of removing an extension.
  EnregistrerCalculateurStrategieMethodeEnvoiCA(
      CreerReference<ICalculateurStrategieApplicativeMethodeEnvoiCA,
                     TCalculateurStrategieApplicativeMethodeEnvoiCAStatique>(
          TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp));
  // Two settings files are opened. This one, in the application's folder, backs the remote-server
  // list and the administration lock; the versioned one below is handed to the update client. Both
  // also join the common list of files, which the Internet settings storage receives.
  const IPtr<IPersistanceParametresApplicatif> fichierApplication(
      TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, *dossierSpecial,
                                                                     nullptr));
  fichiers->AjouterPersistance(fichierApplication);
  const IPtr<IPersistanceParametresApplicatif> fichierVersionne(
      TPersistanceParametresApplicatif::Create(*information, *dossierSpecial,
                                               TypeNiveauDossierSpecial::NDS_AppliVersionnee, u"",
                                               nullptr));
  fichiers->AjouterPersistance(fichierVersionne);

  // Made before the remote-server list and the managed servers because both take it. The function
  // it receives lets it ask the main loop whether the application is ending.
  const auto traitementDiffere =
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [boucle = GetBouclePrincipale()] { return boucle->GetTerminaisonEnCours(); });
  AjouterExtension(IGestionTraitementDiffere::IID, traitementDiffere);
  const auto sessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttpAppGraphique>(
      *information, *dossierSpecial);
  AjouterExtension(ISessionsClientsHttp::IID, sessions);
  const auto stockage = CreerReference<IStockageParametresInternet, TStockageParametresInternet>(
      kStockageParametresFichier, uint8_t{0}, information, dossierSpecial, sessions, attente,
      fichiers, nullptr);
  // The editor factory is optional; when none is installed, the storage is registered without an
  // e-mail editor.
  if (const auto& fabrique = FabriquesMessagerie().Editeur)
    stockage->SetEditeurParametresEmails(fabrique(sessions, information, attente));
  AjouterExtension(IStockageParametresInternet::IID, stockage);
  const auto listeADistance =
      CreerReference<IListeServeursAdministresADistance, TListeServeursAdministresADistance>(
          fichierApplication, traitementDiffere, FPortInterdits);
  AjouterExtension(IListeServeursAdministresADistance::IID, listeADistance);

  // The list must exist by now, since its flag is one of the two sources of the mode. A complete
  // remote server on the command line with an inactive list gives FADistance true while
  // listeActive stays false, and Personnaliser receives listeActive.
  const TypeInfosAdministrationADistance infosADistance = LireInfosAdministrationADistance();
  const bool listeActive = listeADistance->GetActive();
  FADistance = infosADistance.Active_MonoServeur || listeActive;
  const auto monsieurFiche = CreerReference<IMonsieurFiche, TMonsieurFiche>();
  AjouterExtension(IMonsieurFiche::IID, monsieurFiche);
  if (FADistance) EnregistrerClientSvcMaj(information, attente, fichierVersionne, sessions);

  // Defaults first, then the product's changes. Everything below that reads these two records,
  // from the colours to the managed servers' texts, depends on Personnaliser having run.
  FPersonnalisationAffichage.Init();
  FPersonnalisationInstanciationServeursAdministres = {};
  FInfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(*information);
  Personnaliser(sessions, attente, listeActive, FInfoProtection, FPersonnalisationAffichage,
                FPersonnalisationInstanciationServeursAdministres);
  // The skin service is asked for with true, so its absence only skips the colours.
  if (const IPtr<IGestionSkin> skins = GetGestionSkin(true))
    skins->SetJeuCouleurs(0, FPersonnalisationAffichage.JeuxCouleursAffichage);

  // Gathers what the managed servers' registry needs: the product's limit, texts and maker, the
  // command line's server and the services made above. The record is moved into the registry, so
  // it must not be read after that.
  TypeCreationGestionServeursAdministres creation;
  creation.NomTube = NomTubeConsole(*information);
  creation.NombreMaximumServeurs =
      FPersonnalisationInstanciationServeursAdministres.NombreMaximumServeurs;
  creation.TitreMenuAjoutServeur = FPersonnalisationAffichage.TitreMenuAjoutServeur;
  creation.MessageConfirmationAjoutServeur =
      FPersonnalisationAffichage.MessageConfirmationAjoutServeur;
  creation.MessageConfirmationSuppressionServeurSansSWin =
      FPersonnalisationAffichage.MessageConfirmationSuppressionServeurSansSWin;
  creation.MessageConfirmationSuppressionServeurAvecSWin =
      FPersonnalisationAffichage.MessageConfirmationSuppressionServeurAvecSWin;
  creation.InfosADistance = infosADistance;
  creation.Instanciateur = FPersonnalisationInstanciationServeursAdministres.Instanciateur;
  creation.ListeServeursADistance = listeADistance;
  creation.TraitementDiffere = traitementDiffere;
  creation.Information = information;
  creation.Attente = attente;
  creation.DossierSpecial = dossierSpecial;
  creation.InfoProtection = FInfoProtection;
  FGestionServeursAdministres = CreerReference<TGestionServeursAdministres>(std::move(creation));
  AjouterExtension(IGestionServeursAdministres::IID,
                   IPtr<IGestionServeursAdministres>(FGestionServeursAdministres.get()));
  // A console at a distance and one on this machine's servers count as two applications.
  AjouterExtension(IGestionInstancesApplication::IID,
                   CreerReference<IGestionInstancesApplication, TGestionInstancesApplication>(
                       *information, false, 4, listeActive ? u"DISTANT" : u"LOCAL"));
  // Registered after the managed servers because the lock is built on them; Finaliser removes it
  // before them for the same reason.
  AjouterExtension(
      IVerrouillageAdministrationAuthentification::IID,
      CreerReference<IVerrouillageAdministrationAuthentification, TVerrouillageAdminAS>(
          IPtr<IGestionServeursAdministres>(FGestionServeursAdministres.get()), fichierApplication,
          nullptr));
  AjouterExtension(IGestionRapportErreur::IID,
                   CreerReference<IGestionRapportErreur, TGestionRapportErreurAppGraphique>(
                       *GetBouclePrincipale(), information, sessions));
  // Done before Demarrer initialises the managed servers, so the classes are known before those
  // servers come into use.
  DeclarerClassesRecuesConsole();
}

void TApplicationAdminServeur::PersonnaliserInstanciateurServeurs(
    TypePersonnalisationInstanciateurServeurs& AResultat, const IPtr<ISessionsClientsHttp>&,
    const IPtr<IAttente>&, bool, const IPtr<IRefJsonObject>&) {
  // Unless a product overrides this, Demarrer passes an empty entity maker to the registry and an
  // empty banner maker to the form.
  AResultat = {};
}

void TApplicationAdminServeur::Demarrer() {
  TApplicationCommuneGraphique::Demarrer();
  const IPtr<IAttente> attente = GetAttente(false);
  const IPtr<IGestionInstancesApplication> instances = GetGestionInstancesApplication(false);
  const IPtr<IGestionTraitementDiffere> traitementDiffere = GetGestionTraitementDiffere(false);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  const IPtr<IListeServeursAdministresADistance> listeADistance =
      GetListeServeursAdministresADistance(false);
  const IPtr<IMonsieurFiche> monsieurFiche = GetMonsieurFiche(false);
  const IPtr<ISessionsClientsHttp> sessions = GetSessionsClientsHttp(false);
  const IPtr<IStockageParametresInternet> stockage = GetStockageParametresInternet(false);
  const IPtr<IVerrouillageAdministrationAuthentification> verrouillage =
      GetVerrouillageAdministrationAuthentification(false);
  // Tests the same flag that led Initialiser to register the client, so the raising lookup finds
  // it.
  if (FADistance) GetClientSvcMaj(false)->Demarrer();
  // Another console of this mode runs: this one ends without showing anything, and the one
  // running is told.
  if (String message; !instances->VerifierInstanceUnique(1, message, true)) {
    // On this path the main form is never made and the managed servers are not initialised, so
    // FFormePrincipale stays null; Arreter has to accept that.
    GetBouclePrincipale()->Terminer();
    return;
  }
  if (TApplication* application = Application())
    application->SetTitle(information->GetLibelleApplication());
  CreerFiche(FFormePrincipale);
  TypeServicesFormePrincipaleAdminServeur services;
  services.Sessions = sessions;
  services.Attente = attente;
  services.TraitementDiffere = traitementDiffere;
  services.ListeServeursADistance = listeADistance;
  services.Verrouillage = verrouillage;
  services.GestionServeursAdministres = GetGestionServeursAdministres(false);
  // The only service here asked for with true: it may be null, and the form has to cope with that.
  services.GestionSkin = GetGestionSkin(true);
  services.Information = information;
  services.MonsieurFiche = monsieurFiche;
  FFormePrincipale->Initialiser(services);
  // Registered in this step and not in Initialiser, so its removal belongs to Arreter.
  AjouterExtension(
      IGestionMessagesEvenementsReseau::IID,
      CreerReference<IGestionMessagesEvenementsReseau, TAfficheurMessagesEvenementsReseau>());
  TypePersonnalisationInstanciateurServeurs instanciateurServeurs;
  PersonnaliserInstanciateurServeurs(instanciateurServeurs, sessions, attente,
                                     listeADistance->GetActive(), FInfoProtection);
  // The form already has its services at this point. The record filled just above is split: its
  // entity maker goes to the registry here, its banner maker to the form in the next call.
  FGestionServeursAdministres->Initialiser(instanciateurServeurs.EntiteInstanciateurServeurs);
  FFormePrincipale->Personnaliser(
      FADistance, FPersonnalisationAffichage,
      FPersonnalisationInstanciationServeursAdministres.InstanciateurFrameBandeau,
      instanciateurServeurs.InstanciateurFrameBandeau);
  const auto gestionnaire =
      CreerReference<IGestionnaireMethodeEnvoiEMail, TGestionnaireMethodeEnvoiEMail>(
          CreerReference<IInstanciateurConvertisseurEMail, TInstanciateurConvertisseurStandard>(),
          InstanciateurProtectionEnvoi());
  // The SMTP constructor is added before the storage receives the manager, so the storage never
  // holds a manager without a sending method.
  gestionnaire->AjouterConstructeur(CreerReference<TConstructeurMethodeSmtpAsync>(attente).get());
  stockage->SetGestionnaireMethodeEnvoiEMail(gestionnaire);
  SuivreFicheActiveEssai();
  SuivrePressionsRefuseesEssai();
  FFormePrincipale->Show();
  // Comes last, after the form is shown; a second console that ended at the instance check never
  // writes this line.
  LigneEssai("pret");
}

// The lookups pass true: a service that is not registered is skipped, so stopping does not raise
// after an incomplete start.
void TApplicationAdminServeur::Arreter() {
  if (FADistance)
    if (const IPtr<IClientSvcMaj> client = GetClientSvcMaj(true)) client->Arreter();
  // Undoes the hand-over made in Demarrer; the storage itself stays registered until Finaliser.
  if (const IPtr<IStockageParametresInternet> stockage = GetStockageParametresInternet(true))
    stockage->SetGestionnaireMethodeEnvoiEMail(nullptr);
  // Out of the application services first, which hold it: freed now, while the entities its
  // server bar shows still live.
  if (TFormePrincipaleAdminServeur* forme = std::exchange(FFormePrincipale, nullptr)) {
    // The member is already null here, so GetFormePrincipale no longer gives out the form while it
    // is being freed.
    TServicesApplication::Enlever(forme);
    forme->Liberer();
  }
  // Empties the registry only once the form that shows its entities is gone. The object itself
  // remains until Finaliser.
  if (FGestionServeursAdministres) FGestionServeursAdministres->Vider();
  // Drops what the product put in the two records, makers included, now that neither the form nor
  // the entities need it.
  FPersonnalisationAffichage = {};
  FPersonnalisationInstanciationServeursAdministres = {};
  if (const IPtr<IGestionTraitementDiffere> traitementDiffere = GetGestionTraitementDiffere(true))
    traitementDiffere->Arreter();
  SupprimerExtension(IGestionMessagesEvenementsReseau::IID);
  TApplicationCommuneGraphique::Arreter();
}

// Each service goes before those it was built on: the lock before the managed servers, the storage
// before the HTTP sessions, and the deferred work last among the extensions.
void TApplicationAdminServeur::Finaliser() {
  SupprimerExtension(IGestionRapportErreur::IID);
  SupprimerExtension(IVerrouillageAdministrationAuthentification::IID);
  SupprimerExtension(IGestionInstancesApplication::IID);
  SupprimerExtension(IPersistanceParametresApplicatif::IID);
  SupprimerExtension(IGestionServeursAdministres::IID);
  // The dictionary and this member each held a reference; the registry cannot be freed until both
  // are dropped.
  FGestionServeursAdministres = nullptr;
  // Under both of its GUIDs; nothing when the console worked on this machine's servers.
  SupprimerExtension(IClientSvcMaj::IID);
  SupprimerExtension(IMonsieurFiche::IID);
  SupprimerExtension(IListeServeursAdministresADistance::IID);
  SupprimerExtension(IStockageParametresInternet::IID);
  SupprimerExtension(ISessionsClientsHttp::IID);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  EnregistrerCalculateurStrategieMethodeEnvoiCA(nullptr);
  // The common part is finalised last because the services removed above were built on its wait,
  // folder and identity services.
  TApplicationCommuneGraphique::Finaliser();
}

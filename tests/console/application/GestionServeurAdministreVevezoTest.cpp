// The relay's entity over a stand-in of the relay's link service: its link state and what follows
// from it (tabs, action, subscribers), its pages, its factory; then the page engine on it: tab
// clicks that ask the login, frames built one at a time, and the vertical tab bar grabbed.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "console/application/FrameASChoixServeur.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "console/coquille/GestionSkin.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace GestionServeurAdministreVevezoEssai {

// The relay's link service: the state as the test sets it, the calls written to the journal.
class TServiceLienEssai final
    : public TImplemente<TObjetInterfacable, IServiceASConnexionServeurSecondaire,
                         IServiceASConnexionServeurSecondaireAsync> {
 public:
  explicit TServiceLienEssai(TJournalServeurSignale& AJournal)
      : TImplemente(true), FJournal(AJournal) {}

  // Both getters return the public fields by value. A change made by the test is seen the next
  // time the relay asks, not before.
  TypeParametresConnexion GetParametresConnexion() override { return Parametres; }
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override { return Etat; }
  void InitialiserParametres() override {}
  void SetAdresseIpServeur(const String&) override {}
  void SetPortTcpServeur(uint16_t) override {}
  // The credentials are ignored and Etat stays as it was. A test that wants the link to follow a
  // command has to set Etat itself.
  void SeConnecterAuServeur(const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {
    FJournal.push_back("connexion principal");
  }
  void SeDeconnecterDuServeur() override { FJournal.push_back("déconnexion principal"); }

  // Filled in by default, so the relay has a main server to connect to. The choice page test
  // empties both values to get the opposite case.
  TypeParametresConnexion Parametres{u"serveur.lycee.fr", 49300};
  TypeInfosEtatConnexionServeur Etat;

 private:
  TJournalServeurSignale& FJournal;
};

// The product's relay whose link to the console is the test's say: connected while Connecte, its
// link service the stand-in; the login answers LoginAccepte and unlocks.
class TRelaisEssai final : public TGestionServeurAdministreVevezoQov {
 public:
  KZ_CLASSE(TRelaisEssai, TGestionServeurAdministreVevezoQov)
  TRelaisEssai(bool ALocal, TJournalServeurSignale& AJournal, IPtr<TServiceLienEssai> AService,
               IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
               IPtr<IGestionTraitementDiffere> AGestion, IPtr<IClientSvcMaj> AClient,
               IPtr<IAttente> AAttente)
      : TGestionServeurAdministreVevezoQov(
            nullptr, u"", std::move(AVerrouillage), std::move(AGestion),
            InformationRelaisDeclaree(), std::move(AClient), nullptr, std::move(AAttente), nullptr),
        FJournal(AJournal),
        FService(std::move(AService)) {
    // The flag belongs to a base class, so it can be set here in the body but not in the
    // initializer list. The base constructors have already run by then and cannot have seen it.
    FEstLocal = ALocal;
  }

  bool EstConnecte() override { return Connecte; }
  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    // Cleared first, so that the return value depends on this call alone and not on what the
    // caller's reference held.
    AService = nullptr;
    if (Connecte && (AGuid == IServiceASConnexionServeurSecondaire::IID ||
                     AGuid == IServiceASConnexionServeurSecondaireAsync::IID))
      AService = IPtr<IInterface>(FService->CommeInterface());
    return AService != nullptr;
  }
  // Writes to the journal before deciding, so refused attempts are counted too. Acceptance sets
  // the lock flag directly instead of going through SetVerrouille.
  bool Authentifier() override {
    FJournal.push_back("login");
    if (LoginAccepte) FVerrouille = false;
    return LoginAccepte;
  }

  // The link read again, as the refresh does.
  uint8_t Relire() {
    GetObjet<TGestionASConnexionServeurSecondaire>()->Actualiser();
    return GetEtatConnexionServeurPrincipal();
  }

  bool Connecte = true;
  bool LoginAccepte = true;

 private:
  TJournalServeurSignale& FJournal;
  // The fixture hands the same service to every relay it creates, so link state set for one is
  // still there for the next.
  IPtr<TServiceLienEssai> FService;
};

// A page whose frame is a panel named after the page, or that raises.
class TInstanciateurEssai final : public TInstanciateurFrameAS {
 public:
  TInstanciateurEssai(TEntiteAdministrable& AEntite, TJournalServeurSignale& AJournal,
                      std::string ANom, bool ALever)
      : TInstanciateurFrameAS(AEntite), FJournal(AJournal), FNom(std::move(ANom)), FLever(ALever) {}

  TControl* CreerFrame(TComponent* AOwner) override {
    // Written before the possible exception, so that a build that fails is counted like one that
    // succeeds.
    FJournal.push_back("frame " + FNom);
    if (FLever) throw Exception(u"page en panne");
    auto* panneau = CreerComposant<TPanel>(AOwner);
    // The panel takes the page's name, yet the tab click test expects an empty name on the
    // installed frame: the page engine is meant to remove it.
    panneau->SetName(DepuisUtf8(FNom));
    return panneau;
  }

 private:
  TJournalServeurSignale& FJournal;
  std::string FNom;
  bool FLever;
};

// Adds to the base fixture a relay, its link service, a window with tab bar and page area, and the
// page engine. The relay and the window are built on request, since some tests need one without
// the other or neither.
class GestionServeurAdministreVevezo : public ServeurAdministreSignaleEssai {
 protected:
  GestionServeurAdministreVevezo() {
    // Extensions are registered in a dictionary reached without an instance, which outlives the
    // test. The destructor therefore has to remove both.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
  }
  ~GestionServeurAdministreVevezo() override {
    // The order matters. The page engine refers to the bar, the area and the form, so it goes
    // before DestroyComponents frees them. The relay loses its subscriber and is released before
    // the skin and image extensions are taken away.
    FPages.reset();
    // The factory test creates its entities by other means and leaves this pointer null.
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  void CreerRelais(bool ALocal) {
    // May be called twice in one test. The old relay is unsubscribed and released before the new
    // one is built, so the two do not exist together.
    if (FRelais) FRelais->GetInvocateurAbonnes()->Retirer(FAbonne);
    FRelais = nullptr;
    FRelais = CreerEntiteAdministrable<TRelaisEssai>(ALocal, FJournal, FService, FVerrouillage,
                                                     FGestion, FClientMiseAJour, FAttente);
    // Subscribing last keeps notices sent during creation out of the journal.
    FRelais->GetInvocateurAbonnes()->Ajouter(FAbonne);
  }
  // Identifier, caption, enabled, factory present: one line a tab.
  std::vector<std::string> TableOnglets() {
    std::vector<std::string> table;
    TCollectionAffichage& collection = *FRelais->GetCollectionAffichage();
    TypeChangementsUpdateCollectionAffichage changements = 0;
    // Accessibility is decided during an update. Reading the tabs without it would show the result
    // of an earlier evaluation.
    collection.Update(nullptr, changements);
    for (int32_t i = 0; i < collection.Nombre(); ++i) {
      auto* onglet = dynamic_cast<TOngletAS*>(collection.GetItemFromIndex(i));
      // A wrong type ends the table with a single telling line, so the comparison in the test
      // fails with that text instead of crashing.
      if (!onglet) return {"not a TOngletAS"};
      // A line reads like "JOURNALADMIN|Journal des opérations|1|1". Accessibility always has a
      // separator on both sides, while the factory flag ends the line; the link state test relies
      // on that.
      table.push_back(EnUtf8(onglet->ID) + "|" + EnUtf8(onglet->Libelle) + "|" +
                      (onglet->EstAccessible(false) ? "1" : "0") + "|" +
                      (onglet->GetInstanciateur() ? "1" : "0"));
    }
    return table;
  }
  // Runs the update first and reads caption and enabled flag afterwards, giving for instance
  // "Interrompre 1" for an action that can be used.
  std::string Action() {
    TAction& action = *FRelais->GetActionConnexion();
    FRelais->MettreAJourActionConnexion(nullptr);
    return EnUtf8(action.GetCaption()) + (action.GetEnabled() ? " 1" : " 0");
  }
  // The main window's part: the vertical bar on the left, the page area on its right.
  void CreerFenetre(int32_t ALeft) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(ALeft, 100, 520, 520);
    FBarre = CreerComposant<TKzControleCollectionAffichageAS>(FFiche);
    FBarre->SetParent(FFiche);
    FBarre->SetAlign(alLeft);
    FBarre->SetWidth(190);
    TJeuxCouleurs bleu;
    EXPECT_TRUE(FSkins->ChercherJeuCouleurs(u"Bleu", bleu));
    FBarre->JeuCouleurs = bleu;
    FZone = CreerComposant<TPanel>(FFiche);
    FZone->SetParent(FFiche);
    FZone->SetAlign(alClient);
    // Built last because it takes the form, the area and the bar, which must all exist and must
    // outlive it.
    FPages = std::make_unique<TZonePagesAS>(FFiche, FZone, *FBarre, FGestion);
  }
  static TypeInfosEtatConnexionServeur Etat(bool AActif, bool AConnecte, bool AReconnexion) {
    TypeInfosEtatConnexionServeur etat;
    etat.Actif = AActif;
    etat.Connecte = AConnecte;
    etat.ReconnexionAutomatique = AReconnexion;
    return etat;
  }
  // The main loop's queue served until empty: the page changes it holds run.
  void Servir() {
    // Stops as soon as nothing is waiting, and after ten rounds at the latest, so a task that
    // queues itself again cannot hang the test.
    for (int i = 0; i < 10 && FGestion->GetTraitementsEnAttente(); ++i)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }
  // A click on the tab of that page.
  void Cliquer(StringView AId) {
    TGraphicTab* onglet = FBarre->ChercherOngletParId(AId);
    ASSERT_NE(onglet, nullptr);
    const LPARAM point = MAKELPARAM(10, 10);
    onglet->Perform(WM_LBUTTONDOWN, 0, point);
    onglet->Perform(WM_LBUTTONUP, 0, point);
  }
  // The frames the main window owns now.
  int32_t Pages() const {
    int32_t pages = 0;
    for (int32_t i = 0; i < FFiche->GetComponentCount(); ++i) {
      TComponent* composant = FFiche->GetComponents(i);
      pages += composant != FBarre && composant != FZone && dynamic_cast<TPanel*>(composant);
    }
    return pages;
  }
  // The identifier must name a tab of the current relay, as the result is dereferenced at once.
  TOngletAS& Onglet(StringView AId) {
    return *dynamic_cast<TOngletAS*>(FRelais->GetCollectionAffichage()->GetItemFromID(AId));
  }
  // Gives an empty string when no tab is current, so a comparison fails plainly instead of
  // following a null pointer.
  String Courant() {
    TObjetAffichage* courant = FRelais->GetCollectionAffichage()->ObjetAffichageCourant();
    return courant ? courant->ID : String();
  }

  IPtr<TGestionSkin> FSkins{::Creer<TGestionSkin>(nullptr)};
  IPtr<TServiceLienEssai> FService{CreerReference<TServiceLienEssai>(FJournal)};
  IPtr<TRelaisEssai> FRelais;
  TForm* FFiche = nullptr;
  TKzControleCollectionAffichageAS* FBarre = nullptr;
  TPanel* FZone = nullptr;
  std::unique_ptr<TZonePagesAS> FPages;
};

// The state is 0 without a link to the relay, 3 when active and connected, 2 when active but not
// connected or when reconnecting by itself, and 1 otherwise. The row {true, false, true, false}
// gives 1: being connected does not count while the link is inactive.
TEST_F(GestionServeurAdministreVevezo, LinkStateTabsActionAndOneNoticePerChange) {
  CreerRelais(true);
  struct TCas {
    bool Connecte, Actif, ConnecteLien, Reconnexion;
    uint8_t Etat;
    const char* Action;
  };
  // Each case read twice: the second read changes nothing and tells nobody.
  const TCas cas[] = {
      {false, true, true, false, 0, "Se connecter 0"},
      // Connected to the relay, before its link was read: all false, so inactive.
      {true, false, false, false, 1, "Se connecter 1"},
      {true, true, true, false, 3, "Se déconnecter 0"},
      {true, true, false, false, 2, "Interrompre 1"},
      {true, false, false, true, 2, "Interrompre 1"},
      {true, false, true, false, 1, "Se connecter 1"},
      {true, true, true, true, 3, "Se déconnecter 0"},
      {false, true, true, true, 0, "Se connecter 0"},
  };
  // The first row expects state 0, the same as this starting value, yet it must notify because the
  // relay compares it with an empty record. The flag below allows for that case.
  uint8_t precedent = 0;
  bool premier = true;
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Etat) + (c.Connecte ? " connected" : " not connected"));
    FRelais->Connecte = c.Connecte;
    FService->Etat.Actif = c.Actif;
    FService->Etat.Connecte = c.ConnecteLien;
    FService->Etat.ReconnexionAutomatique = c.Reconnexion;
    FJournal.clear();
    // Read by the refresh and by the server bar, twice each: one notice for one change.
    EXPECT_EQ(FRelais->Relire(), c.Etat);
    EXPECT_EQ(FRelais->Relire(), c.Etat);
    EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, c.Etat);
    EXPECT_EQ(FRelais->GetEtat().EtatConnexionServeurPrincipal, c.Etat);
    // The condition groups as (first row or changed state), then 1 or 0. Rows four and five both
    // give state 2, so the fifth expects no notice even though its flags differ.
    EXPECT_EQ(Compter("état"), premier || c.Etat != precedent ? 1u : 0u);
    EXPECT_EQ(Action(), c.Action);
    // The three relay tabs are greyed in states 1 and 2 and open in 0 and 3. The other tabs stay
    // open throughout.
    const bool grises = c.Etat == 1 || c.Etat == 2;
    for (const std::string& ligne : TableOnglets()) {
      const bool relais = ligne.starts_with("UTILISATEURSCONNECTES") ||
                          ligne.starts_with("PARAMETRESCONNEXION") ||
                          ligne.starts_with("PARAMETRESSECURITE");
      // A flag with separators on both sides can only be the accessibility column, since the
      // factory flag has none after it. A greyed line such as "PARAMETRESSECURITE|Paramètres de
      // sécurité|0|1" matches the first pattern.
      EXPECT_NE(ligne.find(relais && grises ? "|0|" : "|1|"), std::string::npos) << ligne;
    }
    precedent = c.Etat;
    premier = false;
  }
}

TEST_F(GestionServeurAdministreVevezo, SevenTabsOnThisMachineSixAtADistance) {
  CreerRelais(true);
  // Without a link the state is 0, in which no tab is greyed. The tables below can therefore
  // expect 1 in the accessibility column throughout.
  FRelais->Connecte = false;
  const std::vector<std::string> local = TableOnglets();
  for (const std::string& ligne : local) std::cout << "local    " << ligne << "\n";
  EXPECT_EQ(local, (std::vector<std::string>{
                       "CHOIXSERVEUR|Choix du serveur|1|1",
                       "UTILISATEURSCONNECTES|Utilisateurs connectés|1|1",
                       "PARAMETRESCONNEXION|Paramètres de publication|1|1",
                       "PARAMETRESSECURITE|Paramètres de sécurité|1|1",
                       "MISEAJOUR|Mise à jour automatique|1|1",
                       "JOURNALADMIN|Journal des opérations|1|1",
                       "ADMINISTRATIONDISTANCE|Administration à distance|1|1",
                   }));
  // Every tab must have its normal image loaded, and the active and disabled images are checked at
  // 32 pixels in one dimension each.
  for (int32_t i = 0; i < FRelais->GetCollectionAffichage()->Nombre(); ++i) {
    auto* onglet = dynamic_cast<TOngletAS*>(FRelais->GetCollectionAffichage()->GetItemFromIndex(i));
    ASSERT_NE(onglet->GetImageNormale(), nullptr) << EnUtf8(onglet->ID);
    EXPECT_EQ(onglet->GetImageActive()->GetWidth(), 32) << EnUtf8(onglet->ID);
    EXPECT_EQ(onglet->GetImageDesactivee()->GetHeight(), 32) << EnUtf8(onglet->ID);
  }
  // Without resource name the images go.
  Onglet(u"JOURNALADMIN").ChargerImages(u"");
  EXPECT_EQ(Onglet(u"JOURNALADMIN").GetImageNormale(), nullptr);

  // A relay at a distance has no tab for remote administration, so the list ends with the
  // operations journal.
  CreerRelais(false);
  FRelais->Connecte = false;
  const std::vector<std::string> distant = TableOnglets();
  for (const std::string& ligne : distant) std::cout << "distant  " << ligne << "\n";
  // Stops the test on a wrong count, which also protects the call to back() on an empty table.
  ASSERT_EQ(distant.size(), 6u);
  EXPECT_EQ(distant.back(), "JOURNALADMIN|Journal des opérations|1|1");
}

TEST_F(GestionServeurAdministreVevezo, FactoryLabelsAndServiceNamesOfTwoRelays) {
  // The update client is passed as null, and the loop below checks that the relays made by this
  // factory return null for it.
  const IPtr<IInstanciateurGestionServeurAdministre> instanciateur =
      CreerReference<IInstanciateurGestionServeurAdministre,
                     TInstanciateurGestionServeurAdministreVevezoQov>(
          nullptr, FAttente, nullptr, FGestion, InformationRelaisDeclaree(), nullptr);
  // The console's lock is looked up where the application registers it.
  EXPECT_ANY_THROW(instanciateur->Instancier(nullptr, u"{A}"));
  // From here on Instancier finds the lock it looks up. The entry is removed at the end of the
  // test, since the dictionary is shared with the tests that follow.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IVerrouillageAdministrationAuthentification::IID,
      IPtr<IVerrouillageAdministrationAuthentification>(FVerrouillage.get()));
  const String guids[] = {u"{0F4B6C2E-6E7A-4B59-9D0B-1D2E3F405162}",
                          u"{7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F}"};
  std::vector<String> titres;
  for (const String& guid : guids) {
    const IPtr<TGestionServeurAdministreSignale> entite = instanciateur->Instancier(nullptr, guid);
    auto* relais = dynamic_cast<TGestionServeurAdministreVevezoQov*>(entite.get());
    ASSERT_NE(relais, nullptr);
    EXPECT_EQ(relais->GetNomContexte(), guid);
    EXPECT_EQ(relais->GetClientMiseAJour(), nullptr);
    EXPECT_EQ(relais->GetMessageHTML(), u"");
    // The index chooses the label: 0 to install the Windows service, 1 to start it, 2 to stop it.
    EXPECT_EQ(relais->GetLibelleActionService(0), u"Installer le service Windows du relais");
    EXPECT_EQ(relais->GetLibelleActionService(1), u"Démarrer le service Windows du relais");
    EXPECT_EQ(relais->GetLibelleActionService(2), u"Arrêter le service Windows du relais");
    // Set before the service parameters are read, because the path comes back unchanged in their
    // Executable field.
    relais->SetCheminExe(u"/opt/morvane/VevezoQov");
    const TypeParamGestionServiceWindows service = relais->GetParametresServiceWindows();
    // The checksum of the relay's identifier in lowercase hexadecimal ends the title in brackets.
    // It is what keeps the Windows services of two relays on one machine apart.
    const String crc =
        Format(u"%x", {static_cast<int32_t>(TMethodesMathematique::Crc32_Old(guid))});
    EXPECT_TRUE(service.Titre.starts_with(u"Vevezo QOV ")) << EnUtf8(service.Titre);
    EXPECT_TRUE(service.Titre.ends_with(u" (" + crc + u")")) << EnUtf8(service.Titre);
    EXPECT_TRUE(service.Identifiant.starts_with(u"VevezoQov")) << EnUtf8(service.Identifiant);
    EXPECT_EQ(service.Description, u"Service du Vevezo QOV");
    EXPECT_EQ(service.Executable, u"/opt/morvane/VevezoQov");
    EXPECT_NE(service.LigneDeCommande.find(guid), String::npos);
    titres.push_back(service.Titre);
  }
  // The assertions inside the loop end the test early on failure, so both titles are present when
  // this line is reached.
  EXPECT_NE(titres[0], titres[1]);
  TSingletonDictionnaireExtensions::SupprimerExtension(
      IVerrouillageAdministrationAuthentification::IID);
}

TEST_F(GestionServeurAdministreVevezo, WithoutMainServerTheActionShowsTheChoicePage) {
  CreerRelais(true);
  CreerFenetre(100);
  FRelais->LoginAccepte = true;
  // Unlocks the relay before it is given to the page engine. A locked one would show its tab's
  // caption instead of a frame, as the tab click test checks.
  FRelais->Authentifier();
  FPages->SetEntite(FRelais.get());
  Servir();
  // No address and no port, with the default link state: the relay is inactive and has nothing to
  // connect to, which is state 1.
  FService->Parametres = {u"", 0};
  FService->Etat = {};
  ASSERT_EQ(FRelais->Relire(), 1);
  // Moves away from the choice page, so that its return after the action is a visible effect and
  // not the starting position.
  Cliquer(u"JOURNALADMIN");
  ASSERT_EQ(Courant(), u"JOURNALADMIN");
  // Has to exist before the action runs in order to record the message that the action shows.
  TEnregistrementMessagesEssai messages;
  FRelais->GetActionConnexion()->Execute();
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_NE(messages.Messages()[0].find("Vous devez choisir un serveur avant de vous connecter."),
            std::string::npos);
  // The tab has already changed, but its frame is built from the queue, so the queue is served
  // before the frame's type is checked.
  Servir();
  EXPECT_NE(dynamic_cast<TFrameASChoixServeurDonnees*>(FPages->GetFrame()), nullptr);

  // Reconnecting by itself: the action interrupts.
  FService->Etat.ReconnexionAutomatique = true;
  // Automatic reconnection alone is enough for state 2, where the action calls the service's
  // disconnection instead of asking for a server.
  ASSERT_EQ(FRelais->Relire(), 2);
  FJournal.clear();
  FRelais->GetActionConnexion()->Execute();
  EXPECT_EQ(Compter("déconnexion principal"), 1u);
  FPages->SetEntite(nullptr);
}

TEST_F(GestionServeurAdministreVevezo, TabClicksAskTheLoginAndFramesAreBuiltOneAtATime) {
  CreerRelais(true);
  // Active and connected gives state 3, in which no tab is greyed at the start.
  FService->Etat = Etat(true, true, false);
  FRelais->Relire();
  CreerFenetre(100);
  // Three pages get factories that write to the journal, the last of which raises. The test can
  // then follow what is built, and when, without the product's real frames.
  Onglet(u"CHOIXSERVEUR")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurEssai>(
          *FRelais, FJournal, "choix", false));
  Onglet(u"JOURNALADMIN")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurEssai>(
          *FRelais, FJournal, "journal", false));
  Onglet(u"ADMINISTRATIONDISTANCE")
      .SetInstanciateur(CreerReference<IInstanciateurFrameAS, TInstanciateurEssai>(
          *FRelais, FJournal, "distance", true));
  FJournal.clear();
  // Given to the bar, the first tab is selected by the program: no login, the caption of a
  // locked entity.
  FPages->SetEntite(FRelais.get());
  Servir();
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  EXPECT_EQ(Compter("login"), 0u);
  // Nothing is built while the entity is locked: the area shows the caption of the current tab in
  // place of a frame.
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(FPages->GetTexte(), u"Choix du serveur");

  // Login cancelled: the former tab stays, nothing is queued.
  FRelais->LoginAccepte = false;
  Cliquer(u"JOURNALADMIN");
  Servir();
  // The journal is not cleared between these steps, so the count shows that this one click asked
  // for one login.
  EXPECT_EQ(Compter("login"), 1u);
  EXPECT_EQ(Courant(), u"CHOIXSERVEUR");
  EXPECT_EQ(FPages->GetTexte(), u"Choix du serveur");

  FRelais->LoginAccepte = true;
  // The accepted login unlocks the relay, so the tab changes at once while the frame waits for the
  // queue.
  Cliquer(u"JOURNALADMIN");
  EXPECT_EQ(Courant(), u"JOURNALADMIN");
  EXPECT_EQ(Compter("frame journal"), 0u) << "built later, out of the click";
  Servir();
  ASSERT_NE(FPages->GetFrame(), nullptr);
  // The factory named its panel "journal"; the engine must have cleared that name before the frame
  // is shown in the area.
  EXPECT_EQ(FPages->GetFrame()->GetName(), u"");
  EXPECT_EQ(FPages->GetFrame()->GetParent(), FZone);
  EXPECT_EQ(FPages->GetTexte(), u"");

  // One frame at a time: the former is freed when the next comes.
  Cliquer(u"CHOIXSERVEUR");
  Servir();
  EXPECT_EQ(Pages(), 1);

  // A factory that raises shows its error in the area, without a dialog.
  TEnregistrementMessagesEssai messages;
  Cliquer(u"ADMINISTRATIONDISTANCE");
  Servir();
  // One attempt and no more, although the queue is served until it is empty. The former frame is
  // gone as well, so the count of pages further down is zero.
  EXPECT_EQ(Compter("frame distance"), 1u);
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(FPages->GetTexte(), u"page en panne");
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Pages(), 0);

  // A tab disabled by the link's state cannot be clicked.
  FService->Etat = Etat(false, false, false);
  FRelais->Relire();
  TypeChangementsUpdateCollectionAffichage changements = 0;
  // A new link state does not reach the screen by itself here: the collection is evaluated first,
  // then the bar copies the result to its tabs.
  FRelais->GetCollectionAffichage()->Update(nullptr, changements);
  FBarre->MettreAJourOnglets(false);
  Servir();
  FJournal.clear();
  Cliquer(u"PARAMETRESSECURITE");
  EXPECT_EQ(Compter("login"), 0u);
  // The click on the greyed tab changes nothing: the page that failed earlier is still the current
  // one.
  EXPECT_EQ(Courant(), u"ADMINISTRATIONDISTANCE");

  // A change of entity frees the page.
  Cliquer(u"JOURNALADMIN");
  Servir();
  ASSERT_NE(FPages->GetFrame(), nullptr);
  // Taking the entity away frees the frame at once, without serving the queue, and the relay no
  // longer refers to the bar.
  FPages->SetEntite(nullptr);
  EXPECT_EQ(FPages->GetFrame(), nullptr);
  EXPECT_EQ(FRelais->GetControleAffichage(), nullptr);
}

// Two resolutions and two states make four rounds, each with a new window and one image of the
// bar. The relay is kept from round to round and just locked again.
TEST_F(GestionServeurAdministreVevezo, TabBarGrabbedInStatesOneAndThreeAt96And144Dpi) {
  CreerRelais(true);
  for (const int32_t dpi : {96, 144}) {
    for (const uint8_t etat : {uint8_t{1}, uint8_t{3}}) {
      SCOPED_TRACE(std::to_string(dpi) + " " + std::to_string(etat));
      FService->Etat = Etat(etat == 3, etat == 3, false);
      ASSERT_EQ(FRelais->Relire(), etat);
      TypeChangementsUpdateCollectionAffichage changements = 0;
      FRelais->GetCollectionAffichage()->Update(nullptr, changements);
      // This position relies on a display environment with a 144 dpi screen there. The assertion
      // on the form's resolution ends the test if the window landed elsewhere.
      CreerFenetre(dpi == 96 ? 100 : 2100);
      FPages->SetEntite(FRelais.get());
      FFiche->Show();
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      ASSERT_EQ(FFiche->GetCurrentPPI(), dpi);
      FRelais->Authentifier();
      // This page is open in both states, so the click works even when the relay's tabs are
      // greyed.
      Cliquer(u"MISEAJOUR");
      Servir();
      // The tab under the mouse, besides the current one.
      FBarre->ChercherOngletParId(u"JOURNALADMIN")->Perform(CM_MOUSEENTER, 0, 0);
      for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
      auto* grise =
          dynamic_cast<TGraphicOngletAS*>(FBarre->ChercherOngletParId(u"PARAMETRESSECURITE"));
      ASSERT_NE(grise, nullptr);
      EXPECT_EQ(grise->GetEnabled(), etat == 3);
      // The greyed tab must use the disabled image in state 1 and the normal one in state 3. The
      // current tab uses the active image in both.
      EXPECT_EQ(grise->ImageCourante(), etat == 3
                                            ? Onglet(u"PARAMETRESSECURITE").GetImageNormale()
                                            : Onglet(u"PARAMETRESSECURITE").GetImageDesactivee());
      auto* courant = dynamic_cast<TGraphicOngletAS*>(FBarre->ChercherOngletParId(u"MISEAJOUR"));
      EXPECT_EQ(courant->ImageCourante(), Onglet(u"MISEAJOUR").GetImageActive());
      // The minimum height follows the resolution: 40 pixels at 96 dpi and 144 * 40 / 96 = 60 at
      // 144.
      EXPECT_GE(courant->GetHeight(), dpi * 40 / 96);
      // State and resolution are both in the name, as in "onglets-etat1-96.png", so the four
      // rounds do not overwrite one another.
      const std::string nom =
          "onglets-etat" + std::to_string(etat) + "-" + std::to_string(dpi) + ".png";
      EXPECT_TRUE(EnregistrerCapturePng(*FBarre, String((DossierCaptures() / nom).u16string())));
      FBarre->ChercherOngletParId(u"JOURNALADMIN")->Perform(CM_MOUSELEAVE, 0, 0);
      // The entity is detached first, then the engine goes, then the form with the bar and area it
      // refers to. FBarre and FZone must not be used again until CreerFenetre has set them.
      FPages->SetEntite(nullptr);
      FPages.reset();
      Detruire(FFiche);
      FFiche = nullptr;
      // Locked again so that the next round starts as this one did and has to unlock the relay
      // itself.
      FRelais->SetVerrouille(true);
    }
  }
}

}  // namespace GestionServeurAdministreVevezoEssai

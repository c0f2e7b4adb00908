// The server choice and connected-users pages of a live relay, built by their factories: the
// stand-in main server found by the UDP search inside a network namespace, set as the relay's main
// server and connected from the page's button; the connected users' title following the stand-in's
// exclusive-use mode.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Internet/ParametresRechercheUDP.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"
#include "console/application/FicheRechercheServeurParUDP.h"
#include "console/application/FrameASChoixServeur.h"
#include "console/application/FrameConnexionServeurAvecDecouverte.h"
#include "console/application/FrameUtilisateursConnectesAS.h"
#include "console/application/GestionASConnexionServeurSecondaire.h"
#include "console/application/InstanciateurGestionServeurAdministreVevezoQov.h"
#include "console/application/MoteurPagesAS.h"
#include "console/coquille/GestionSkin.h"
#include "console/pages/FrameUtilisateursConnectes.h"
#include "tests/Support/Affichage/Console/SaisieLoginMotDePasseEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/EspaceReseauMulticast.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/Support/PortsLibres.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace PagesChoixServeurUtilisateursRelaisEssai {

// The application's search settings, in memory.
class TParametresRechercheEssai final
    : public TImplemente<TObjetInterfacable, IParametresRechercheUDP> {
 public:
  explicit TParametresRechercheEssai(uint16_t APort)
      : TImplemente(true), Parametres(TypeParametresRechercheUDPClient::Create(APort)) {}
  void SetPort(uint16_t APort) override { Parametres.Port = APort; }
  void SetAdresseMulticastIPv4(const TBytes& AAdresse) override {
    Parametres.AdresseMulticastIPv4 = AAdresse;
  }
  void SetAdresseMulticastIPv6(const TBytes& AAdresse) override {
    Parametres.AdresseMulticastIPv6 = AAdresse;
  }
  TypeParametresRechercheUDPClient GetParametres() override { return Parametres; }
  // The defaults are built afresh at each call and never follow the setters, so they keep their
  // own port whatever the test chose.
  TypeParametresRechercheUDPClient GetParametresParDefaut() override {
    return TypeParametresRechercheUDPClient::Create(55200);
  }

  // The setters write here and GetParametres returns a copy: changing the returned value leaves
  // the stored settings as they were.
  TypeParametresRechercheUDPClient Parametres;
};

// The relay's own entity of the console on the relay's local socket.
class ChoixServeurRelais : private TServicesApplicationRepris,
                           public ServeurAdministreSignaleEssai {
 protected:
  // This static method hides the base's one and GoogleTest calls only this one, so the base's
  // set-up has to be called by hand, and first.
  static void SetUpTestSuite() {
    ServeurAdministreSignaleEssai::SetUpTestSuite();
    EnregistrerServicesParametresRelais();
  }
  // The services are put in the process-wide dictionary before any relay entity exists, since
  // CreerRelais is only called from the test body. The destructor takes out each one added here,
  // in reverse order, so that the next test starts without them.
  ChoixServeurRelais() {
    // The message service is handed FJournal, the list SurFicheActive also adds its login entries
    // to, so a comparison with FJournal looks at both.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FJournal, 0))));
    TSingletonDictionnaireExtensions::AjouterExtension(IInformationApplication::IID,
                                                       FInformationConsole);
    TSingletonDictionnaireExtensions::AjouterExtension(
        IParametresRechercheUDP::IID, IPtr<IParametresRechercheUDP>(FParametresRecherche));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
    // Screen outlives the fixture while this handler points to it, hence the reset at the very
    // start of the destructor.
    Screen()->OnActiveFormChange = TNotifyEvent(this, &ChoixServeurRelais::SurFicheActive);
  }
  // The order matters: no new answer can be queued, then the queued steps run, then the form goes,
  // then the relay entity, and the services last. A test that was skipped or stopped early comes
  // here too, so FFiche and FRelais may still be null.
  ~ChoixServeurRelais() override {
    Screen()->OnActiveFormChange = {};
    // The queued steps hold a pointer to the fixture, so they get up to ten rounds of the message
    // loop to run while its members still exist.
    for (int tour = 0; tour < 10 && !EtapesFinies(); ++tour) Application()->ProcessMessages();
    if (FFiche) Detruire(FFiche);
    FRelais = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IParametresRechercheUDP::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Only creates the entity: the connection may not be up on return, so the caller has to wait for
  // a service or a state before using it. The console is given the version the relay declares, so
  // both sides carry the same one.
  void CreerRelais(const TRelaisAdministreEssai& ARelais) {
    const TypeVersion version = InformationRelaisDeclaree()->GetVersionApplication();
    FRelais = CreerEntiteAdministrable<TGestionServeurAdministreVevezoQov>(
        FabriqueLocale(ARelais.SocketAdministration()), u"", FVerrouillage, FGestion,
        InformationRelaisDeclaree(), FClientMiseAJour, nullptr, FAttente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*InformationConsoleEssai(version)));
  }
  // Dereferences FRelais, so CreerRelais must have been called before.
  TGestionASConnexionServeurSecondaire& Connexion() {
    return *FRelais->GetObjet<TGestionASConnexionServeurSecondaire>();
  }
  // The relay's link read again until it is in AEtat.
  bool AttendreEtat(uint8_t AEtat) {
    // In the test, state 3 goes with locked address fields and a button to disconnect, state 1
    // with editable fields and a button to connect. The state is read after a refresh on each try,
    // and false means it was not reached within the wait.
    return AttendreQue([&] {
      Connexion().Actualiser();
      return FRelais->GetEtatConnexionServeurPrincipal() == AEtat;
    });
  }
  // Needs FRelais, whose tab collection supplies the page's factory. To be called once per test:
  // FFiche holds a single form, the one the destructor frees.
  TFrameASChoixServeurDonnees& Page() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 720, 180);
    auto* onglet = dynamic_cast<TOngletAS*>(
        FRelais->GetCollectionAffichage()->GetItemFromID(kPageChoixServeur));
    auto* page =
        dynamic_cast<TFrameASChoixServeurDonnees*>(onglet->GetInstanciateur()->CreerFrame(FFiche));
    page->SetParent(FFiche);
    page->SetAlign(alClient);
    FFiche->Show();
    return *page;
  }
  // Three rounds of the message loop let pending layout and painting happen before the grab. With
  // "choixserveur-etat1" the picture is named "pages-relais-choixserveur-etat1.png".
  void Capturer(const std::string& ANom) {
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        *FFiche, String((DossierCaptures() / ("pages-relais-" + ANom + ".png")).u16string())));
  }

  // The page's button creates the dialog itself and gives the test no pointer to it, so it is
  // looked up among the open forms. Null when there is none.
  static TFicheRechercheServeurParUDP* FicheRecherche() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TFicheRechercheServeurParUDP*>(Screen()->GetForms(i)))
        return fiche;
    return nullptr;
  }

  IPtr<TGestionSkin> FSkins{::Creer<TGestionSkin>(nullptr)};
  const IPtr<IInformationApplication> FInformationConsole =
      InformationConsoleEssai(InformationRelaisDeclaree()->GetVersionApplication());
  // Has to stay declared before FParametresRecherche, whose initialiser reads it: members are
  // initialised in the order of their declaration.
  const uint16_t FPortDecouverte = PortLibreEssai();
  IPtr<TParametresRechercheEssai> FParametresRecherche{
      CreerReference<TParametresRechercheEssai>(FPortDecouverte)};
  IPtr<TGestionServeurAdministreVevezoQov> FRelais;
  TForm* FFiche = nullptr;
  // The login dialogs answered with the stand-in's administrator, one each.
  int FLoginsARepondre = 0;

 private:
  // Runs at each change of the active form and queues one answer when a login box is open. The
  // answer is left to a step instead of being given inside the notification, while the form is
  // still being activated.
  void SurFicheActive(TObject*) {
    if (FReponseEnAttente || !BoiteSaisieLoginOuverte()) return;
    FReponseEnAttente = true;
    Plus([this] {
      // Cleared before the box is looked for again, so that a later box gets its answer even if
      // this one has closed in the meantime.
      FReponseEnAttente = false;
      if (!BoiteSaisieLoginOuverte()) return;
      // The boolean is subtracted as 1 or 0. With FLoginsARepondre at 1, the first box is
      // accepted, logged as "dialogue" and brings the count to 0; a second one is not, is logged
      // as "dialogue en trop" and leaves the count at 0, never below.
      const bool valider = FLoginsARepondre > 0;
      FLoginsARepondre -= valider;
      FJournal.push_back(valider ? "dialogue" : "dialogue en trop");
      RepondreSaisieLogin(
          QString::fromStdU16String(TRelaisAdministreEssai::kLoginAdministrateur),
          QString::fromStdU16String(TRelaisAdministreEssai::kMotDePasseAdministrateur), valider);
    });
  }

  // True from the queuing of an answer until its step starts, so that several activations of the
  // same box do not queue several answers.
  bool FReponseEnAttente = false;
};

// The link goes through states 3, 1 and 3 again, and the page's fields and button are checked at
// each stage. The search can only be run in the middle one, where its button is enabled.
TEST_F(ChoixServeurRelais, TheStandInFoundBySearchBecomesTheMainServerAndIsConnected) {
  const TEspaceReseauMulticast espace;
  // Where the namespace cannot be made the test is skipped with the reason, before any process is
  // started.
  if (!espace.Raison().empty()) GTEST_SKIP() << espace.Raison();
  // Held by pointer because the relay must be constructed inside the lambda, to be started in the
  // namespace, and yet live until the end of the test.
  std::unique_ptr<TRelaisAdministreEssai> relais;
  ASSERT_TRUE(espace.Executer([&] {
    relais = std::make_unique<TRelaisAdministreEssai>(
        "page-choix-serveur",
        TOptionsRelaisAdministre{
            .AdministrateurAuServeurPrincipal = true,
            .ArgumentsServeur = {"--decouverte", std::to_string(FPortDecouverte)}});
  }));
  ASSERT_EQ(relais->Erreur(), "");
  const uint16_t portPrincipal = relais->Processus().PortServeur;
  // The search's sockets made in the namespace, its requests sent.
  TAppelsRechercheUDPEssai appels;
  appels.Transmettre = true;
  // A socket belongs to the network namespace it was created in, whichever thread uses it
  // afterwards, so only its creation has to run there. If the lambda is not run, the result stays
  // -1, as for a failed socket call.
  appels.Createur = [&espace](int ADomaine, int AType, int AProtocole) {
    int fd = -1;
    espace.Executer([&] { fd = socket(ADomaine, AType, AProtocole); });
    return fd;
  };
  CreerRelais(*relais);
  ASSERT_TRUE(AttendreQue([&] {
    IPtr<IInterface> service;
    return FRelais->TryGetService(IServiceASConnexionServeurSecondaire::IID, service);
  })) << EnUtf8(FRelais->GetDerniereErreur());
  // The relay's settings change only for a user logged in on its base, which its link brings.
  ASSERT_TRUE(AttendreEtat(3));
  // State 3 is not taken as proof that the user base is ready: it is asked for separately, and the
  // login comes only after it.
  ASSERT_TRUE(AttendreQue(
      [&] {
        return FRelais->GetService<IServiceASAuthentification>()->BaseUtilisateursPrete() ==
               EBUP_Prete;
      },
      15000));
  // Allows exactly one login box for Authentifier; a further one would show up in FJournal as
  // "dialogue en trop".
  FLoginsARepondre = 1;
  ASSERT_TRUE(FRelais->Authentifier()) << testing::PrintToString(FJournal);

  TFrameASChoixServeurDonnees& page = Page();
  TFrame_ConnexionServeurAvecDecouverte& saisie = *page.GetConnexion();
  EXPECT_FALSE(saisie.EditAdresseIP->GetEnabled());
  EXPECT_FALSE(saisie.EditPortTCP->GetEnabled());
  EXPECT_FALSE(saisie.BtnRechercheUDP->GetEnabled());
  EXPECT_EQ(page.BtnDeconnecter->GetCaption(), u"Se déconnecter");
  Capturer("choixserveur-etat3");

  Connexion().Deconnecter();
  ASSERT_TRUE(AttendreEtat(1));
  // Another server typed before: the search replaces both values.
  FJournal.clear();
  // This address comes from a block reserved for documentation, so it cannot be mistaken for the
  // one the search finds.
  Connexion().SetAdresseIp(u"192.0.2.99");
  Connexion().SetPortTcp(49999);
  // The connection object is refreshed first and the page second, as the page is expected to show
  // the values just set.
  Connexion().Actualiser();
  page.Actualiser();
  // The journal was emptied before the two values were set, so an empty list means that no login
  // box was answered along the way.
  EXPECT_EQ(FJournal, std::vector<std::string>{});
  EXPECT_EQ(saisie.EditAdresseIP->GetCaption(), u"192.0.2.99");
  EXPECT_TRUE(saisie.EditAdresseIP->GetEnabled());
  EXPECT_TRUE(saisie.EditPortTCP->GetEnabled());
  EXPECT_TRUE(saisie.BtnRechercheUDP->GetEnabled());
  EXPECT_EQ(page.BtnDeconnecter->GetCaption(), u"Se connecter");
  EXPECT_TRUE(page.BtnDeconnecter->GetEnabled());
  Capturer("choixserveur-etat1");

  std::string liste;
  // Queued before the click further down, because the dialog only exists during that click. The
  // step works on it while it is open and leaves its findings in liste, which is checked once the
  // click has returned.
  Plus([&] {
    auto* recherche = FicheRecherche();
    ASSERT_NE(recherche, nullptr);
    const TXiServeurSignaleUDP& serveurs = recherche->Recherche().Serveurs();
    int64_t rang = -1;
    // A request again on the search's clock while none answered.
    for (int essai = 0; essai < 4 && rang < 0; ++essai) {
      AttendreQue(
          [&] {
            for (size_t i = 0; i < serveurs.Nombre(); ++i)
              if (serveurs.Ligne(static_cast<int64_t>(i))->PortTCP == portPrincipal)
                rang = static_cast<int64_t>(i);
            return rang >= 0;
          },
          4000);
      if (rang < 0) Attendre(5000);
    }
    ASSERT_GE(rang, 0) << "the stand-in never answered";
    // The line is turned into text before EditerLigne is called, so nothing is read from the
    // dialog's list after the choice.
    const TypeAffichageServeurUDP& trouve = *serveurs.Ligne(rang);
    liste =
        EnUtf8(trouve.Hote) + " " + std::to_string(trouve.PortTCP) + " " +
        (trouve.GenreProduit == TypeProduitMorvane::PKW_QOV ? "QOV" : "?") +
        (ApplicationsCompatibles(static_cast<uint8_t>(trouve.VersionCompatible)) ? " compatible"
                                                                                 : " incompatible");
    EnregistrerCapturePng(
        *recherche,
        String((DossierCaptures() / "pages-relais-choixserveur-recherche.png").u16string()));
    // The line must be selected before EditerLigne acts on it; the relay's address and port, read
    // after the click, are expected to be those of this line.
    recherche->Selectionner(rang);
    recherche->EditerLigne(1);
  });
  saisie.BtnRechercheUDPClick(nullptr);
  ASSERT_TRUE(EtapesFinies());
  EXPECT_EQ(liste, "127.0.0.1 " + std::to_string(portPrincipal) + " QOV compatible")
      << "listed as a compatible main server of the product";
  // Read from the relay's service and not from the page's fields, which shows that the choice was
  // stored and not merely displayed.
  const TypeParametresConnexion lus =
      FRelais->GetService<IServiceASConnexionServeurSecondaire>()->GetParametresConnexion();
  EXPECT_EQ(lus.AdresseIp, u"127.0.0.1");
  EXPECT_EQ(lus.PortTcp, portPrincipal);
  EXPECT_TRUE(FGestion->GetTraitementsEnAttente()) << "the forced refresh queued";

  FLoginsARepondre = 1;
  FJournal.clear();
  // The first login is already counted, so the calls are compared with the number before the
  // click: if it was 1, the wait ends at 2.
  const size_t logins = relais->Processus().AppelsServeur("SeLoguer");
  page.BtnDeconnecter->Click();
  EXPECT_EQ(FJournal, std::vector<std::string>{"dialogue"}) << "the main server's account asked";
  // Logged in with the account typed, not only connected: a refused login ends the connection
  // soon after it opened.
  ASSERT_TRUE(AttendreQue([&] { return relais->Processus().AppelsServeur("SeLoguer") > logins; }))
      << "the typed account was not accepted";
  ASSERT_TRUE(AttendreEtat(3)) << int(FRelais->GetEtatConnexionServeurPrincipal());
  page.Actualiser();
  EXPECT_FALSE(saisie.EditAdresseIP->GetEnabled());
  EXPECT_FALSE(saisie.EditPortTCP->GetEnabled());
  EXPECT_FALSE(saisie.BtnRechercheUDP->GetEnabled());
  EXPECT_EQ(page.BtnDeconnecter->GetCaption(), u"Se déconnecter");
  EXPECT_EQ(saisie.EditAdresseIP->GetCaption(), u"127.0.0.1");
  Capturer("choixserveur-reconnecte");
  // Emptying FFiche while destroying the form keeps the destructor from destroying it a second
  // time. The form goes here while the relay, a local of the test, is still running.
  Detruire(std::exchange(FFiche, nullptr));
}

class UtilisateursConnectesPageRelais : public RelaisLogueEssai {
 protected:
  // The stand-in's command applied.
  static bool Commander(TRelaisAdministreEssai& ARelais, const std::string& ACommande) {
    TProgrammeEnfantEssai& serveur = *ARelais.Processus().Serveur;
    if (!serveur.Ecrire(ACommande + "\n")) return false;
    while (const auto ligne = serveur.LireLigne(kDelaiMs))
      if (nlohmann::json::parse(*ligne, nullptr, false).value("fait", "") == ACommande) return true;
    return false;
  }
};

TEST_F(UtilisateursConnectesPageRelais, TheTitleMarksTheExclusiveModeAtTheNextRefresh) {
  TRelaisAdministreEssai relais("page-utilisateurs-exclusif");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  IPtr<IInterlocuteur> serveurPrincipal;
  // The main server's interlocutor appears only once the relay has linked to it, so both the
  // call's success and a non-null reference are awaited.
  ASSERT_TRUE(AttendreQue([&] {
    return FServeur->GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal) && serveurPrincipal;
  }));
  // The client is kept to the end of the test because its connection accounts for one of the two
  // lines expected in the list.
  const auto client = relais.Processus().Client(
      {"--login", kLoginClientEssai + ":" + kMotDePasseClientEssai, "--attendre"});
  // Its first three lines are awaited before the page is built, so that the client has started and
  // reported by the time the list is read.
  for (int l = 0; l < 3; ++l) ASSERT_TRUE(client->LireLigne(kDelaiMs));

  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 100, 760, 260);
  // The column manager given to the factory is expected to reach the list inside the page, which
  // is checked below by a non-null pointer.
  const IPtr<IInstanciateurFrameAS> instanciateur =
      CreerReference<IInstanciateurFrameAS, TInstanciateurUtilisateurConnectesAS>(
          *FServeur, CreerReference<IGestionColonneApplication, TGestionColonneApplicationBRX>());
  auto* page = dynamic_cast<TFrameUtilisateursConnectesAS*>(instanciateur->CreerFrame(fiche));
  ASSERT_NE(page, nullptr);
  page->SetParent(fiche);
  page->SetAlign(alClient);
  fiche->Show();
  const TFrameUtilisateurConnecte& liste = *page->GetFrameUtilisateurs();
  EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés");
  ASSERT_GE(liste.GetTableAff().GetNombreLignes(), 2) << "the relay's line and its client's";
  EXPECT_NE(liste.GetGestionColonneApplication(), nullptr);

  ASSERT_TRUE(Commander(relais, "mode-exclusif oui"));
  EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés")
      << "until the next refresh";
  page->Actualiser();
  EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés (*)");
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche,
      String((DossierCaptures() / "pages-relais-utilisateursconnectes-exclusif.png").u16string())));

  // The way back is checked too: the mark has to leave the title, which a title that is only ever
  // added to would fail.
  ASSERT_TRUE(Commander(relais, "mode-exclusif non"));
  page->Actualiser();
  EXPECT_EQ(page->PanelTitreConnections->GetCaption(), u"Liste des utilisateurs connectés");
  Detruire(fiche);
  client->FermerEntree();
}

}  // namespace PagesChoixServeurUtilisateursRelaisEssai

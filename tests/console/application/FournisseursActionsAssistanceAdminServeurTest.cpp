/*
 * Checks the help actions offered for an administered server: which ones show, what running them
 * sends, and how the help panel looks with them. The tests set the connection and login answers of
 * a fake entity, then read back the logins it counted and the mail launches recorded. One base
 * fixture holds that entity and swaps in a recording mail launcher; two derived fixtures go
 * further, one to a scripted forum server, the other through the mail wizard to a loopback
 * service. Forum options and mail launcher are process-wide state, so the fixtures restore or
 * clear them when destroyed.
 */
#include "console/application/FournisseursActionsAssistanceAdminServeur.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "console/assistance/FicheCourrierAssistance.h"
#include "console/assistance/LancementCourrierAssistance.h"
#include "console/coquille/FicheAssistance.h"
#include "console/pages/EntreeCourrierAssistance.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/console/assistance/CourrierAssistanceEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/coquille/ServiceContactAssistanceEssai.h"

namespace {

// A managed server whose connection and login the test decides; it counts the logins asked.
class TEntiteAssistanceEssai final : public TEntiteAdministrable {
 public:
  KZ_CLASSE(TEntiteAssistanceEssai, TEntiteAdministrable)
  explicit TEntiteAssistanceEssai(TypePaysDistribution APays = TypePaysDistribution::FRANCE)
      : TEntiteAdministrable(nullptr, nullptr, u"Icone", u"IconeGrande") {
    // The country passed to the constructor ends up in this information, and the forum request
    // takes its distribution from there: an entity built with ITALIE is sent as IT.
    FInformationApplication = CreerReference<IInformationApplication, TInformationApplication>(
        u"Vevezo", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
        TypeVersion{2026, 1, 3, 0}, TypePlateforme::win64, APays, kSourceEnvironnementAucune);
  }

  uint8_t GetGenre() override { return 3; }
  bool EstConnecte() override { return Connecte; }
  bool EstAccessible() override { return true; }
  String GetMessageHTML() override { return {}; }
  // Counts before answering, so a refused login is counted too. The answer is whatever
  // LoginAccepte holds at the time of the call, which lets a test change it between two runs of
  // the same action.
  bool Authentifier() override {
    ++Logins;
    return LoginAccepte;
  }
  void SetVerrouille(bool AValeur) override { FVerrouille = AValeur; }

  // A new entity is disconnected and refuses logins until a test says otherwise, so a test that
  // needs an action to show or to send must set these first.
  bool Connecte = false;
  bool LoginAccepte = false;
  int Logins = 0;

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
};

// What the support-mail wizard was given.
struct TLancementCourrier {
  // Kept for an address comparison and owning nothing: the entity's information has to outlive the
  // record.
  IInformationApplication* Information;
  std::vector<std::string> Pieces;
};

// Base of the fixtures here. It keeps one connected-or-not entity for the whole test, so a test
// that loops over cases must reset the entity's counters and flags itself.
class FournisseursActionsAssistance : public TFichesConsoleEssai {
 protected:
  // The forum is switched on whatever the options held before, so that in these tests the forum
  // action depends on the entity's connection and not on the configuration.
  FournisseursActionsAssistance() { OptionsCommunProduits().DemandeAccesForum.actif = true; }
  ~FournisseursActionsAssistance() override {
    // Restores the option saved before the constructor changed it, then drops the launcher: the
    // registered lambda captures this fixture and must not outlive it.
    OptionsCommunProduits().DemandeAccesForum.actif = FForumActif;
    TEntreeCourrierAssistance::Enregistrer(nullptr);
  }

  // Registers a launcher that notes its arguments instead of opening the wizard. Attachments are
  // reduced to their file names while the call lasts, and the true returned reports a successful
  // launch to the action.
  void EnregistrerAssistant() {
    TEntreeCourrierAssistance::Enregistrer(
        [this](const IPtr<IInformationApplication>& AInformation, const IPtr<ISessionsClientsHttp>&,
               const IPtr<IAttente>&, const TEntreeCourrierAssistance::TPiecesJointes& APieces) {
          TLancementCourrier lancement{AInformation.get(), {}};
          for (const auto& piece : APieces)
            lancement.Pieces.push_back(EnUtf8(piece->GetNomFichier()));
          FLancements.push_back(lancement);
          return true;
        });
  }

  // Gives the captions of the visible actions in provider order. Hidden ones are left out, which
  // is why a test also checks the size of the list when a hidden action must still be present.
  template <class T>
  static std::vector<std::string> Visibles(const TActionsAssistance<T>& AActions) {
    std::vector<std::string> visibles;
    for (const auto& action : AActions)
      if (action->Visibilite() == GVAA_Visible) visibles.push_back(EnUtf8(action->GetCaption()));
    return visibles;
  }

  // Initialised before the constructor body runs, so it holds the value from before the forum was
  // forced on.
  const bool FForumActif = OptionsCommunProduits().DemandeAccesForum.actif;
  IPtr<TEntiteAssistanceEssai> FEntite{CreerEntiteAdministrable<TEntiteAssistanceEssai>()};
  std::vector<TLancementCourrier> FLancements;
};

using Captions = std::vector<std::string>;

}  // namespace

TEST_F(FournisseursActionsAssistance, TheRelaysForumAndMailShowOnlyWhileItIsConnected) {
  // Each row gives the connection, the presence of a mail launcher, and the captions then
  // expected. Comparing rows one and two isolates the connection, rows two and three the launcher.
  const struct {
    bool Connecte, Assistant;
    Captions Reponses, Services;
  } cas[] = {
      {false, true, {"Base de connaissances"}, {}},
      {true,
       true,
       {"Base de connaissances", "Forum de discussion"},
       {"Contacter le service d'assistance technique"}},
      // No support-mail wizard registered: nothing could be sent.
      {true, false, {"Base de connaissances", "Forum de discussion"}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Connecte) + std::to_string(c.Assistant));
    // The launcher is cleared first because the registration outlives a pass: without this, the
    // third row would still find the one registered by the second.
    TEntreeCourrierAssistance::Enregistrer(nullptr);
    if (c.Assistant) EnregistrerAssistant();
    FEntite->Connecte = c.Connecte;
    TFournisseurActionsAssistanceAdminServeurBrx fournisseur(FEntite.get(), u"IconeVevezo");
    EXPECT_EQ(fournisseur.NomImageEnTete(), u"IconeVevezo");
    EXPECT_EQ(fournisseur.GetDonneesCP().InformationApplication,
              FEntite->GetInformationApplication());
    EXPECT_TRUE(fournisseur.Questions().empty());
    EXPECT_TRUE(fournisseur.Footers().empty());
    EXPECT_EQ(Visibles(fournisseur.Reponses()), c.Reponses);
    EXPECT_EQ(Visibles(fournisseur.Services()), c.Services) << "the update download never shows";
    // Both service actions exist in every row even when neither shows: with a connection and a
    // launcher, two are listed and one is visible.
    EXPECT_EQ(fournisseur.Services().size(), 2u);
    EXPECT_NE(dynamic_cast<TAAS_AccesEspaceClientCP*>(fournisseur.ActionCompteClient().get()),
              nullptr);
    EXPECT_EQ(FEntite->Logins, 0) << "showing the actions asks no login";
  }
}

TEST_F(FournisseursActionsAssistance, TheRemoteListOffersOnlyTheKnowledgeBase) {
  // Launcher and connection are both present here, the conditions under which the other provider
  // shows forum and mail. Their absence therefore comes from this provider and not from the
  // entity's state.
  EnregistrerAssistant();
  FEntite->Connecte = true;
  TFournisseurActionsAssistanceListeServeursADistance fournisseur(FEntite.get(), u"IconeVevezo64");
  EXPECT_EQ(fournisseur.NomImageEnTete(), u"IconeVevezo64");
  EXPECT_EQ(Visibles(fournisseur.Reponses()), Captions{"Base de connaissances"});
  EXPECT_EQ(fournisseur.Reponses().size(), 1u);
  EXPECT_TRUE(fournisseur.Questions().empty());
  EXPECT_TRUE(fournisseur.Services().empty());
  EXPECT_TRUE(fournisseur.Footers().empty());
  EXPECT_EQ(fournisseur.ActionCompteClient(), nullptr);
  EXPECT_EQ(fournisseur.ActionContact(), nullptr);
  EXPECT_EQ(fournisseur.ActionTelechargement(), nullptr);
}

TEST_F(FournisseursActionsAssistance, TheRelaysMailAsksTheLoginFirstThePlainOneDoesNot) {
  EnregistrerAssistant();
  FEntite->Connecte = true;
  // The third row refuses the login on purpose: the plain action still launches the mail with 0
  // logins counted, which shows that it never asks. The first row has the same refusal and stops
  // after 1 login with nothing launched.
  const struct {
    bool Brx, LoginAccepte;
    int Logins;
    size_t Lancements;
  } cas[] = {
      {true, false, 1, 0},
      {true, true, 1, 1},
      {false, false, 0, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::to_string(c.Brx) + std::to_string(c.LoginAccepte));
    // The entity and the launch list are shared by the rows, so both are reset; otherwise the
    // second row would count 2 logins instead of 1.
    FEntite->Logins = 0;
    FEntite->LoginAccepte = c.LoginAccepte;
    FLancements.clear();
    const TypeDonneesActionAssistanceCP donnees = DonneesActionAssistanceEntite(FEntite.get());
    const TypeDonneesActionAssistanceAdminServeur entite{FEntite};
    std::unique_ptr<TActionAssistance> action;
    if (c.Brx)
      action = std::make_unique<TAAS_ContacterParMailAdminServeurBrx>(donnees, entite);
    else
      action = std::make_unique<TAAS_ContacterParMailAdminServeur>(donnees, entite);
    action->Execute();
    EXPECT_EQ(FEntite->Logins, c.Logins);
    // An assertion and not an expectation, because the lines below read the first launch and need
    // it to exist.
    ASSERT_EQ(FLancements.size(), c.Lancements);
    if (c.Lancements) {
      EXPECT_EQ(FLancements[0].Information, FEntite->GetInformationApplication().get());
      EXPECT_EQ(FLancements[0].Pieces, std::vector<std::string>{"PiecesJointesUtilisateur.zip"})
          << "the user's own files, no database";
    }
  }
}

TEST_F(FournisseursActionsAssistance, WithoutAnEntityTheServersActionsNeitherShowNorAct) {
  // With a launcher registered, a mail action that stays hidden can only owe it to the null
  // entity. Both actions are also executed although invisible, since Execute must cope with the
  // null entity by itself.
  EnregistrerAssistant();
  TAAS_AccederForumDiscussionAdminServeurBrx sansEntite(DonneesActionAssistanceEntite(nullptr), {});
  EXPECT_EQ(sansEntite.Visibilite(), GVAA_Invisible);
  sansEntite.Execute();
  TAAS_ContacterParMailAdminServeurBrx mailSansEntite(DonneesActionAssistanceEntite(nullptr), {});
  EXPECT_EQ(mailSansEntite.Visibilite(), GVAA_Invisible);
  mailSansEntite.Execute();
  EXPECT_TRUE(FLancements.empty());
}

TEST_F(FournisseursActionsAssistance, ThePanelIsGrabbedWithEachProvider) {
  EnregistrerAssistant();
  FEntite->Connecte = true;
  // The panel receives a plain reference to its provider, so the providers are held here and
  // outlive the forms created in the loop.
  const IPtr<IFournisseurActionsAssistance> fournisseurs[] = {
      CreerReference<IFournisseurActionsAssistance, TFournisseurActionsAssistanceAdminServeurBrx>(
          FEntite.get(), u"AssistanceLogoQov"),
      CreerReference<IFournisseurActionsAssistance,
                     TFournisseurActionsAssistanceListeServeursADistance>(FEntite.get(),
                                                                          u"AssistanceLogoQov")};
  const char* const noms[] = {"assistance-relais", "assistance-liste-distance"};
  // Button counts follow the providers' order: knowledge base and forum for the first, knowledge
  // base alone for the second, then one mail button against none.
  const size_t reponses[] = {2, 1};
  const size_t services[] = {1, 0};
  for (size_t i = 0; i < 2; ++i) {
    // A fresh form is built for each resolution and destroyed after its grab, so the 144 dpi
    // picture inherits nothing from the 96 dpi one.
    for (const int32_t dpi : {96, 144}) {
      auto* fiche = CreerComposant<TFicheAssistance>(Application(), *FSkins, *fournisseurs[i]);
      EXPECT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowReponses).size(), reponses[i]);
      EXPECT_EQ(TFicheAssistance::BoutonsDe(*fiche->FlowService).size(), services[i]);
      Capturer(*fiche, noms[i], dpi);
      fiche->Hide();
      Detruire(fiche);
    }
  }
}

namespace {

namespace fs = std::filesystem;

// The forum's sign-on over a scripted server: the shared secret of the deployment file and the
// console's machine settings file holding the customer number.
class ForumRelais : public FournisseursActionsAssistance {
 protected:
  ForumRelais() {
    const std::string secret = "secret partagé";
    fs::create_directories(FichierSecret().parent_path());
    fs::remove(FichierSecret());
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // permissions below are set. The secret is written as the hexadecimal form of its bytes.
    std::ofstream(FichierSecret())
        << "{\"SecretJetonAcces\":\""
        << EnUtf8(OctetsEnHexa(TBytes(secret.begin(), secret.end()), true)) << "\"}";
    fs::permissions(FichierSecret(), fs::perms(0640));
    // The port comes from the scripted server, a member already running when this constructor body
    // executes.
    OptionsCommunProduits().DemandeAccesForum = {
        true, true,
        DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/forum-connect.php")};

    const IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
    const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(console);
    const IPtr<IPersistanceParametresApplicatif> fichier(
        TPersistanceParametresApplicatif::CreateDansDossierApplication(*console, *dossier,
                                                                       nullptr));
    // C42 is written to the console's settings and not to the entity, so finding it in the request
    // shows that the customer number comes from the console.
    fichier->AjouterNoeud(u"NumeroClient", 1, true).AjouterTexte(u"C42");
    const auto fichiers = CreerReference<IListePersistanceParametresApplicatif,
                                         TListePersistanceParametresApplicatif>();
    fichiers->AjouterPersistance(fichier);
    TSingletonDictionnaireExtensions::AjouterExtension(IListePersistanceParametresApplicatif::IID,
                                                       fichiers);
  }
  ~ForumRelais() override {
    // The extension dictionary is shared by the process, so the settings list registered by the
    // constructor is withdrawn before the options and the secret file are put back in order.
    TSingletonDictionnaireExtensions::SupprimerExtension(
        IListePersistanceParametresApplicatif::IID);
    OptionsCommunProduits().DemandeAccesForum = FForum;
    fs::remove(FichierSecret());
    TServicesApplication::Reinitialiser();
  }

  static fs::path FichierSecret() { return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur)); }

  // Saved after the base constructor has already forced the forum on, so this copy has actif at
  // true. The base destructor runs after this one and puts back the real earlier value.
  const TypeOptionsDemandeAcces FForum = OptionsCommunProduits().DemandeAccesForum;
  // Whatever is asked, the reply is the same login document. Its url element is the value the test
  // later expects to see handed to the desktop's opener.
  TServeurScripteHttp FServeur{[](TServeurScripteHttp&, int ASocket, const std::string&) {
    const std::string corps = "<login><url>https://forum.morvane.invalid/s/abc</url></login>";
    TServeurScripteHttp::Ecrire(ASocket,
                                "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                                "Content-Length: " +
                                    std::to_string(corps.size()) + "\r\n\r\n" + corps);
  }};
};

}  // namespace

TEST_F(ForumRelais, OnceLoggedInTheForumIsAskedWithTheConsolesCustomerNumberAndTheRelaysCountry) {
  const TBureauEssai bureau;
  TServicesApplication::Reinitialiser();
  const auto italien =
      CreerEntiteAdministrable<TEntiteAssistanceEssai>(TypePaysDistribution::ITALIE);
  italien->Connecte = true;
  TypeDonneesActionAssistanceCP donnees = DonneesActionAssistanceEntite(italien.get());
  donnees.SessionsHttp = SessionsHttpEssai("forum-relais");
  TAAS_AccederForumDiscussionAdminServeurBrx forum(donnees, {italien});
  EXPECT_EQ(forum.Visibilite(), GVAA_Visible);
  // Refused first: had it sent, the server would count two requests below.
  italien->LoginAccepte = false;
  forum.Execute();
  italien->LoginAccepte = true;
  forum.Execute();
  EXPECT_EQ(italien->Logins, 2);
  // The answer is handled at idle time; the desktop's opener then writes its file.
  for (int essai = 0; essai < 1000 && !fs::exists(TBureauEssai::Sortie()); ++essai) {
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{"https://forum.morvane.invalid/s/abc"});
  const std::vector<std::string> requetes = FServeur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(requetes[0].starts_with("POST /forum-connect.php HTTP/1.1\r\n")) << requetes[0];
  EXPECT_NE(requetes[0].find("<idclient>C42</idclient><distribution>IT</distribution>"),
            std::string::npos)
      << requetes[0];
}

namespace {

// The whole wizard behind a managed server's mail action, to the support service on loopback.
class CourrierAdminServeur : public FournisseursActionsAssistance,
                             protected TEnvironnementCourrierEssai,
                             protected TServiceContactAssistanceEssai {
 protected:
  CourrierAdminServeur() {
    FStockage->Parametres = ParametresVers(25);
    fs::create_directories(FFichier.parent_path());
    std::ofstream(FFichier) << "relais arrêté";
    // Registers the real launcher in place of the recording one; the base destructor clears it
    // like the other.
    EnregistrerLancementCourrierAssistance();
    FEntite->Connecte = true;
  }

  // The first step filled as the user would, a file of his joined, then OK or Cancel.
  void Remplir(bool AValider) {
    // The step is queued now and runs once the action has opened the form, so Remplir must be
    // called before Contacter. AValider is captured by value because the lambda runs after this
    // method has returned.
    Plus([AValider, this] {
      auto* fiche = FicheOuverte<TFicheEnvoiCourrierAssistance>();
      ASSERT_NE(fiche, nullptr);
      fiche->AjouterFichiers({DepuisUtf8(FFichier.string())});
      fiche->EditNom->SetText(u"Jeanne Proviseur");
      // Exit and change handlers are called directly after their values are set, standing in for
      // the user leaving the name field and picking a function.
      fiche->EditNomExit(nullptr);
      fiche->PanelTelephone->NumeroDuGenreChanged(TypeGenreTelephone::TGTFixe, u"0123456789");
      fiche->MemoDescription->SetTexte(u"Le relais ne démarre plus.");
      fiche->ComboFonction->SetItemIndex(0);
      fiche->ComboFonctionChange(nullptr);
      (AValider ? fiche->BtnValider : fiche->BtnAnnuler)->Click();
    });
  }
  // Runs the plain mail action, which asks no login, with the test's own sessions and wait object
  // in its data so that the traffic reaches the loopback service.
  void Contacter() {
    TypeDonneesActionAssistanceCP donnees = DonneesActionAssistanceEntite(FEntite.get());
    donnees.SessionsHttp = FSessions;
    donnees.Attente = FAttente;
    TAAS_ContacterParMailAdminServeur action(donnees, {FEntite});
    ASSERT_EQ(action.Visibilite(), GVAA_Visible);
    action.Execute();
  }

  const fs::path FFichier = RacineTests() / "courrier-admin-serveur" / "relais.txt";
};

}  // namespace

// Cancelled, nothing leaves; validated, the user's files then the message reach the service.
TEST_F(CourrierAdminServeur, TheMailActionRunsTheWizardToTheSupportService) {
  Remplir(false);
  Contacter();
  EXPECT_TRUE(EtapesFinies());
  EXPECT_TRUE(FServeur.Requetes().empty());
  Remplir(true);
  Contacter();
  EXPECT_TRUE(EtapesFinies());
  const std::vector<std::string> requetes = FServeur.Requetes();
  // The request log is not emptied between the runs: 2 is the total for the cancelled and the
  // validated one, the attachment upload first, then the mail itself.
  ASSERT_EQ(requetes.size(), 2u);
  EXPECT_EQ(Entete(requetes[0], "X-Upload-Content-Name"), "PiecesJointesUtilisateur.zip");
  EXPECT_TRUE(requetes[1].starts_with("POST /svc/Mail "));
  EXPECT_NE(requetes[1].find("Jeanne Proviseur"), std::string::npos);
  // One message for both runs, so the cancelled wizard announced nothing.
  EXPECT_EQ(FMessages.Service->Messages,
            std::vector<std::string>{"!Votre demande a été envoyée avec succès."});
  EXPECT_TRUE(AucuneFicheVisible());
}

// The console's assistance actions: their table per forum option and country, the maker's page
// links, the knowledge base and the customer account through the desktop's opener (the customer
// site being a scripted HTTP server), and the assistance panel they fill.
#include "console/pages/ActionsAssistanceCP.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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
#include "console/coquille/FicheAssistance.h"
#include "tests/CommunProduits/Internet/JetonsOAuthEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/Support/ServeurScripteHttp.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

// Named: the file shares a unity batch with the other pages' tests.
namespace ActionsAssistanceCPEssai {

namespace fs = std::filesystem;
using P = TypePaysDistribution;

// Page links write this version with a fourth number, 2026.1.3.0, while the customer account
// request sends just these three.
const TypeVersion kVersion{2026, 1, 3};

IPtr<IInformationApplication> Information(P APays,
                                          TypeProduitMorvane AProduit = TypeProduitMorvane::PKW_QOV) {
  return CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", AProduit, TypeGenreApplicationVesk::GAI_AdminVevezo, kVersion,
      TypePlateforme::win64, APays, uint8_t{0});
}

// Every call builds new application information, so no test shares its country with another.
TypeDonneesActionAssistanceCP Donnees(P APays) {
  TypeDonneesActionAssistanceCP donnees;
  donnees.InformationApplication = Information(APays);
  donnees.SessionsHttp = SessionsHttpEssai("actions-assistance");
  return donnees;
}

// The screens' forum and e-mail actions, which give the execution.
class TForumEssai final : public TAAS_AccederForumDiscussionCP {
 public:
  using TAAS_AccederForumDiscussionCP::TAAS_AccederForumDiscussionCP;
  // Visibilite is left as inherited, so the table really shows the effect of the forum option.
  void Execute() override {}
};
class TContactEssai final : public TAAS_ContacterParMailCP {
 public:
  using TAAS_ContacterParMailCP::TAAS_ContacterParMailCP;
  // Visibility is forced here, so the "visible" of the contact line in the table comes from this
  // class and says nothing about the base action.
  TypeGenreVisibiliteActionAssistance Visibilite() override { return GVAA_Visible; }
  void Execute() override {}
};

// Four upper-case digits at least, padded with zeros, the form in which the expected table writes
// the glyphs, such as F086.
std::string Hexa(TypeCodeChar ACode) {
  char texte[16];
  std::snprintf(texte, sizeof texte, "%04X", static_cast<unsigned>(ACode));
  return texte;
}

// Whatever is neither GVAA_Visible nor GVAA_Invisible is reported as "grisé".
std::string TexteVisibilite(TypeGenreVisibiliteActionAssistance AVisibilite) {
  return AVisibilite == GVAA_Visible ? "visible"
                                     : (AVisibilite == GVAA_Invisible ? "invisible" : "grisé");
}

// One line per action: caption, glyph, look and visibility.
std::vector<std::string> Table(P APays) {
  // Declared before the actions built from it, so it is destroyed after them.
  const TypeDonneesActionAssistanceCP donnees = Donnees(APays);
  std::vector<std::unique_ptr<TActionAssistance>> actions;
  actions.push_back(std::make_unique<TForumEssai>(donnees));
  actions.push_back(std::make_unique<TAAS_AccederAideEnLigne>(donnees));
  actions.push_back(std::make_unique<TContactEssai>(donnees));
  actions.push_back(std::make_unique<TAAS_AccesEspaceClientCP>(donnees, false));
  actions.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(donnees));
  std::vector<std::string> lignes;
  // The lines keep the order of the insertions above, which the expected table repeats. The look
  // is written as its number, so the caption, glyph, look and visibility of one action read like
  // "Base de connaissances | F128 | 0 | visible".
  for (const auto& action : actions) {
    std::string ligne = EnUtf8(action->GetCaption()) + " | " +
                        Hexa(action->GetImgAssistance()) + " | " +
                        std::to_string(action->GetLookBouton()) + " | " +
                        TexteVisibilite(action->Visibilite());
    lignes.push_back(ligne);
  }
  return lignes;
}

class ActionsAssistanceCP : public TFichesConsoleEssai {
 protected:
  // The option is shared by the process and tests overwrite it, so the value saved when the
  // fixture was built is put back here, even after a failed assertion.
  ~ActionsAssistanceCP() override { OptionsCommunProduits().DemandeAccesForum = FForum; }

  const TypeOptionsDemandeAcces FForum = OptionsCommunProduits().DemandeAccesForum;
};

// The two rules are independent: the option changes the forum line only, and the country the
// account line only. Both option values are crossed with five countries, which makes ten tables.
// The download line stays invisible throughout.
TEST_F(ActionsAssistanceCP, TheTableOfActionsPerForumOptionAndCountry) {
  const std::string forum = "Forum de discussion | F086 | 6 | ";
  const std::string base = "Base de connaissances | F128 | 0 | visible";
  const std::string contact = "Contacter le service d'assistance technique | F003 | 2 | visible";
  const std::string compte = "Compte établissement | F2BE | 5 | ";
  const std::string telechargement = "Télécharger la mise à jour | F019 | 5 | invisible";
  const std::pair<P, const char*> pays[] = {{P::FRANCE, "visible"},
                                            {P::ITALIE, "visible"},
                                            {P::SUISSE, "visible"},
                                            {P::BELGIQUE, "invisible"},
                                            {P::MAROC, "invisible"}};
  for (const bool actif : {false, true}) {
    OptionsCommunProduits().DemandeAccesForum.actif = actif;
    for (const auto& [code, visibiliteCompte] : pays) {
      // Built after the option is set, and anew for each country, so the actions cannot carry a
      // state from the previous combination.
      const std::vector<std::string> table = Table(code);
      std::cout << "forum " << (actif ? "actif" : "inactif") << ", "
                << EnUtf8(CodePaysDistribution(code)) << "\n";
      for (const std::string& ligne : table) std::cout << "  " << ligne << "\n";
      EXPECT_EQ(table, (std::vector<std::string>{forum + (actif ? "visible" : "invisible"), base,
                                                 contact, compte + visibiliteCompte,
                                                 telechargement}))
          << actif << " " << EnUtf8(CodePaysDistribution(code));
    }
  }
}

// The product's short name is not always its identifier in lower case: PKW_VORNET gives "vt" and
// PKW_CONSOLEHEBQOV gives "consoleqov". The language is "fr" in each case, including the one for
// the USA, where only "distrib" follows the country.
TEST_F(ActionsAssistanceCP, PageLinksNameProductPageVersionCountryLanguageAndFlagInThatOrder) {
  const std::string hote = "https://documentation.morvane.invalid/redirect.php?";
  const struct {
    TypeProduitMorvane Produit;
    P Pays;
    const char16_t* Page;
    std::string Lien;
  } cas[] = {
      {TypeProduitMorvane::PKW_QOV, P::FRANCE, u"AssistanceAideEnLigne",
       hote + "produit=qov&page=AssistanceAideEnLigne&version=2026.1.3.0&distrib=FR&lg=fr"
              "&flag=ServiceAssistance"},
      {TypeProduitMorvane::PKW_VORNET, P::SUISSE, u"assistance-email",
       hote + "produit=vt&page=assistance-email&version=2026.1.3.0&distrib=CH&lg=fr"
              "&flag=ServiceAssistance"},
      {TypeProduitMorvane::PKW_CONSOLEHEBQOV, P::MAROC, u"TelechMAJ",
       hote + "produit=consoleqov&page=TelechMAJ&version=2026.1.3.0&distrib=MA&lg=fr"
              "&flag=ServiceAssistance"},
      {TypeProduitMorvane::PKW_QOV, P::USA, u"AssistanceAideEnLigne",
       hote + "produit=qov&page=AssistanceAideEnLigne&version=2026.1.3.0&distrib=US&lg=fr"
              "&flag=ServiceAssistance"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(EnUtf8(LienPageSiteMorvaneCP(*Information(c.Pays, c.Produit), c.Page)), c.Lien);
}

TEST_F(ActionsAssistanceCP, TheKnowledgeBaseOpensItsRedirectThroughTheDesktop) {
  // Must be alive while the action executes: it stands in for the desktop and records the address
  // to open.
  const TBureauEssai bureau;
  TAAS_AccederAideEnLigne(Donnees(P::ITALIE)).Execute();
  EXPECT_EQ(TBureauEssai::ArgumentsRecus(),
            std::vector<std::string>{
                "https://documentation.morvane.invalid/redirect.php?produit=qov&page="
                "AssistanceAideEnLigne&version=2026.1.3.0&distrib=IT&lg=fr&flag=ServiceAssistance"});
}

// The customer site: a scripted server that answers a one-time address, the shared secret of the
// sign-on endpoints in the deployment file, and the console's machine settings file holding the
// customer number.
class CompteEtablissement : public ActionsAssistanceCP {
 protected:
  // Prepares what the request needs before any test body runs: the secret file, the address of the
  // local server, and a settings file with the customer number, published where the action can
  // find it. The server is a member, so it already has its port when this body starts.
  CompteEtablissement() {
    const std::string secret = "secret partagé";
    fs::create_directories(FichierSecret().parent_path());
    fs::remove(FichierSecret());
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before its permissions change. The secret is stored as the hexadecimal form of its
    // bytes.
    std::ofstream(FichierSecret())
        << "{\"SecretJetonAcces\":\""
        << EnUtf8(OctetsEnHexa(TBytes(secret.begin(), secret.end()), true)) << "\"}";
    // Read and write for the owner, read for the group, nothing for others.
    fs::permissions(FichierSecret(), fs::perms(0640));
    OptionsCommunProduits().EspaceClientTest = {
        true, DepuisUtf8("http://127.0.0.1:" + std::to_string(FServeur.Port) + "/spr-connect.php")};

    const IPtr<IInformationApplication> information = Information(P::FRANCE);
    const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(information);
    const IPtr<IPersistanceParametresApplicatif> fichier(
        TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, *dossier,
                                                                       nullptr));
    // This text has to come back as "idclient" in the posted request, which proves that the number
    // is read from the settings.
    fichier->AjouterNoeud(u"NumeroClient", 1, true).AjouterTexte(u"C42");
    const auto fichiers = CreerReference<IListePersistanceParametresApplicatif,
                                         TListePersistanceParametresApplicatif>();
    fichiers->AjouterPersistance(fichier);
    // Registered under the interface's identifier in a dictionary shared by the process, hence the
    // removal in the destructor.
    TSingletonDictionnaireExtensions::AjouterExtension(IListePersistanceParametresApplicatif::IID,
                                                       fichiers);
  }
  // Undoes the constructor's changes to shared state. The base destructor runs afterwards and
  // restores the forum option.
  ~CompteEtablissement() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IListePersistanceParametresApplicatif::IID);
    OptionsCommunProduits().EspaceClientTest = FEspaceClient;
    fs::remove(FichierSecret());
    TServicesApplication::Reinitialiser();
  }

  static fs::path FichierSecret() { return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur)); }

  // The request's answer is handled at idle time; the desktop's opener then writes its file.
  static std::vector<std::string> AttendrePageOuverte() {
    // Waits for at most 1000 rounds of 10 ms, about ten seconds plus the time spent in the idle
    // handlers. If the file never appears the loop simply ends, and the caller's comparison
    // reports the failure.
    for (int essai = 0; essai < 1000 && !fs::exists(TBureauEssai::Sortie()); ++essai) {
      TServicesApplication::Invoquer(dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return TBureauEssai::ArgumentsRecus();
  }

  // Member initialisers run before the constructor's body, so this keeps the options as they were
  // before the body replaces them.
  const TypeOptionsUrlActive FEspaceClient = OptionsCommunProduits().EspaceClientTest;
  // Answers every request alike, whatever it contains, so the tests check the request afterwards
  // through Requetes. Content-Length is computed from the body and stays right if the address
  // changes.
  TServeurScripteHttp FServeur{[](TServeurScripteHttp&, int ASocket, const std::string&) {
    const std::string corps = "<login><url>https://espace.morvane.invalid/s/abc</url></login>";
    TServeurScripteHttp::Ecrire(ASocket, "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                                         "Content-Length: " +
                                             std::to_string(corps.size()) + "\r\n\r\n" + corps);
  }};
};

TEST_F(CompteEtablissement, PostsTheInstallationAndOpensTheAnsweredAddress) {
  const TBureauEssai bureau;
  TServicesApplication::Reinitialiser();
  TAAS_AccesEspaceClientCP(Donnees(P::FRANCE), false).Execute();
  EXPECT_EQ(AttendrePageOuverte(),
            std::vector<std::string>{"https://espace.morvane.invalid/s/abc"});
  const std::vector<std::string> requetes = FServeur.Requetes();
  // Stops here if the count is wrong, since the checks below index the first request.
  ASSERT_EQ(requetes.size(), 1u);
  EXPECT_TRUE(requetes[0].starts_with("POST /spr-connect.php HTTP/1.1\r\n")) << requetes[0];
  // The text searched for ends at the opening "langue" tag: the customer number and country are
  // checked, the language's value is not.
  EXPECT_NE(requetes[0].find("<idclient>C42</idclient><distribution>FR</distribution><langue>"),
            std::string::npos)
      << requetes[0];
  EXPECT_NE(requetes[0].find("<produit>QOV</produit><release><TypeVersion><Numero>2026</Numero>"
                             "<Numero>1</Numero><Numero>3</Numero></TypeVersion></release>"
                             "</connection>"),
            std::string::npos)
      << requetes[0];
  // These elements must be missing altogether, not sent empty.
  for (const char* absent : {"<nom>", "<prenom>", "<email>", "<pagecible>"})
    EXPECT_EQ(requetes[0].find(absent), std::string::npos) << absent;
}

// The panel as a console screen fills it.
class TFournisseurConsoleEssai final
    : public TImplemente<TObjetInterfacable, IFournisseurActionsAssistance> {
 public:
  // Keeps its own copy of the data, because the lists of actions are built later, when the panel
  // asks for them.
  explicit TFournisseurConsoleEssai(TypeDonneesActionAssistanceCP ADonnees)
      : TImplemente(true), FDonnees(std::move(ADonnees)) {}

  String NomImageEnTete() override { return u"AssistanceLogoVesk"; }
  TActionsAssistance<TActionQuestion> Questions() override { return {}; }
  // Each call creates new actions and hands their ownership to the caller; the provider keeps
  // none.
  TActionsAssistance<TActionReponse> Reponses() override {
    TActionsAssistance<TActionReponse> actions;
    actions.push_back(std::make_unique<TForumEssai>(FDonnees));
    actions.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonnees));
    return actions;
  }
  TActionsAssistance<TActionService> Services() override {
    TActionsAssistance<TActionService> actions;
    actions.push_back(std::make_unique<TContactEssai>(FDonnees));
    actions.push_back(std::make_unique<TAAS_AccesEspaceClientCP>(FDonnees, false));
    actions.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonnees));
    return actions;
  }
  TActionsAssistance<TActionFooter> Footers() override { return {}; }
  // The three single actions are null, so the buttons expected by the test come from the lists
  // alone.
  std::unique_ptr<TActionAssistance> ActionContact() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionCompteClient() override { return nullptr; }
  std::unique_ptr<TActionAssistance> ActionTelechargement() override { return nullptr; }

 private:
  const TypeDonneesActionAssistanceCP FDonnees;
};

// The provider offers three services but the panel shows two buttons: the download action is
// invisible and gets none. Both answers appear because the forum option is on and the knowledge
// base is visible.
TEST_F(ActionsAssistanceCP, ThePanelShowsTheVisibleActions) {
  OptionsCommunProduits().DemandeAccesForum.actif = true;
  const IPtr<IFournisseurActionsAssistance> fournisseur =
      CreerReference<IFournisseurActionsAssistance, TFournisseurConsoleEssai>(Donnees(P::FRANCE));
  auto* fiche = CreerComposant<TFicheAssistance>(Application(), *FSkins, *fournisseur);
  // Reads the captions in the order in which BoutonsDe returns the buttons, so the comparisons
  // below check the order too.
  const auto libelles = [](const TWinControl& ASection) {
    std::vector<std::string> textes;
    for (const auto* bouton : TFicheAssistance::BoutonsDe(ASection))
      textes.push_back(EnUtf8(bouton->GetCaption()));
    return textes;
  };
  EXPECT_EQ(libelles(*fiche->FlowReponses),
            (std::vector<std::string>{"Forum de discussion", "Base de connaissances"}));
  EXPECT_EQ(libelles(*fiche->FlowService),
            (std::vector<std::string>{"Contacter le service d'assistance technique",
                                      "Compte établissement"}));
  fiche->Show();
  // Lets the messages queued by Show be handled, painting among them, before the picture is taken.
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "panneau-assistance-console.png").u16string())));
  Detruire(fiche);
}

}  // namespace ActionsAssistanceCPEssai

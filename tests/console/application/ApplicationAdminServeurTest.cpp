// The console's application object started in the test's process on the offscreen toolkit, under
// the test root: a table of command lines and settings files, each start's registrations listed by
// interface name, its exit code and what its main window was handed.
#include "console/application/ApplicationAdminServeur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Internet/ParametresRechercheUDP.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Serialisation/Durees/OutilDuree.h"
#include "console/application/ApplicationAdminVevezoQov.h"
#include "console/application/CreationApplicationConsole.h"
#include "console/application/FabriquesMessagerie.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/application/MessagesEvenementsReseau.h"
#include "console/coquille/GestionRapportErreurAppGraphique.h"
#include "console/pages/CalculateurStrategieApplicativeMethodeEnvoiCA.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/ParametresConsoleEssai.h"

namespace {

using Lignes = std::vector<std::string>;

// The console's own services by interface name; null for the shell's.
const char* NomServiceConsole(const TGUID& AGuid) {
  // Inscriptions() spells the same names, so a new console service belongs in both. One that is
  // absent here is journalled as "coquille", which JournalConsole() drops, and its registration
  // would go unnoticed.
  const std::pair<TGUID, const char*> noms[] = {
      {IGestionTraitementDiffere::IID, "IGestionTraitementDiffere"},
      {ISessionsClientsHttp::IID, "ISessionsClientsHttp"},
      {IStockageParametresInternet::IID, "IStockageParametresInternet"},
      {IListeServeursAdministresADistance::IID, "IListeServeursAdministresADistance"},
      {IMonsieurFiche::IID, "IMonsieurFiche"},
      {IClientSvcMaj::IID, "IClientSvcMaj"},
      {IClientSvcMajSecondaire::IID, "IClientSvcMajSecondaire"},
      {IGestionServeursAdministres::IID, "IGestionServeursAdministres"},
      {IGestionInstancesApplication::IID, "IGestionInstancesApplication"},
      {IVerrouillageAdministrationAuthentification::IID,
       "IVerrouillageAdministrationAuthentification"},
      {IGestionRapportErreur::IID, "IGestionRapportErreur"},
      {IOutilDuree::IID, "IOutilDuree"},
      {IParametresRechercheUDP::IID, "IParametresRechercheUDP"},
      {IGestionMessagesEvenementsReseau::IID, "IGestionMessagesEvenementsReseau"},
  };
  for (const auto& [guid, nom] : noms)
    if (guid == AGuid) return nom;
  // Null rather than a default text lets the observer choose the word for the shell's services.
  // The names returned above are string literals, so they stay valid after the local table is
  // gone.
  return nullptr;
}

// Builds a new object at each call, with the same arguments. The console's constructor, the path
// of the settings file and the expected window title go through here, so they describe the same
// product; a change of product or kind moves them together.
IPtr<IInformationApplication> Information() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
      TypePaysDistribution::FRANCE, uint8_t{0});
}

// What a start showed, read once its main window is up.
struct TypeVu {
  // Stays false when the start fails before the window is looked at, which is how the test with
  // the port "abc" tells that no window came up.
  bool Fenetre = false;
  bool ADistance = false;
  bool FenetreADistance = false;
  TypeInfosAdministrationADistance InfosADistance;
  String NomInstance;
  String Titre;
  bool ServicesRemis = false;
  std::vector<uint16_t> PortsInterdits;
  TypeParametresRechercheUDPClient RechercheUdp;
  TJeuxCouleurs JeuSkin0;
  String ImageProduit;
  // The support mail's channel as the running console decides it; nothing without a calculator.
  std::optional<TypeStrategieMethodeEnvoiCA> StrategieCourrier;
  // Held by reference because the test compares it after Vie() has returned, when the console that
  // registered the store no longer exists.
  IPtr<IInterface> EditeurParametresEmails;
};

// The product's console on the test's loop; once its main window shows, the test looks at it and
// ends the loop.
class TApplicationConsoleEssai final : public TApplicationAdminVevezoQov {
 public:
  // The messages it would show go to AMessages.
  TApplicationConsoleEssai(TypeVu& AVu, Lignes& AMessages,
                           std::function<void(TFormePrincipaleAdminServeur&)> AVoir)
      : TApplicationAdminVevezoQov(Information(), nullptr, kPortsInterditsConsole),
        FVu(AVu),
        FVoir(std::move(AVoir)) {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    // EXPECT and not ASSERT, since a fatal assertion returns from the function and so does not
    // compile in a constructor. The loop itself has to be in place before Execute(), because
    // Demarrer() ends it through GetBouclePrincipale().
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
    // The lambda keeps a reference to the list, not a copy. Vie() passes the fixture's FMessages,
    // which outlives the application, so messages shown during the stop step can still be written.
    DefinirFabriqueServiceMessage([&AMessages] {
      return IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(AMessages, mrOui));
    });
  }

 protected:
  // The services are looked at here and not after Execute(), because the stop step has
  // unregistered them by then. The product's own start comes first, then one pass over the pending
  // messages, then the reading, and the end of the loop comes last.
  void Demarrer() override {
    TApplicationAdminVevezoQov::Demarrer();
    Application()->ProcessMessages();
    FVu.ADistance = GetADistance();
    // The cast to a reference throws std::bad_cast if the registered service is of another class,
    // so a replaced implementation cannot pass as an empty description.
    FVu.InfosADistance =
        dynamic_cast<TGestionServeursAdministres&>(*GetGestionServeursAdministres(false))
            .GetCreation()
            .InfosADistance;
    FVu.NomInstance = GetGestionInstancesApplication(false)->GetNomInstance();
    FVu.PortsInterdits = GetListeServeursAdministresADistance(false)->GetPortsInterdits();
    FVu.RechercheUdp =
        TSingletonDictionnaireExtensions::Get<IParametresRechercheUDP>()->GetParametresParDefaut();
    FVu.JeuSkin0 = GetGestionSkin(false)->GetJeuCouleurs(0);
    // The strategy is copied out because the calculator itself is gone after the stop step.
    // Without a calculator the optional stays empty, which differs from each strategy value.
    if (const auto calculateur = CalculateurStrategieMethodeEnvoiCA())
      FVu.StrategieCourrier = calculateur->GetStrategie();
    FVu.EditeurParametresEmails =
        TSingletonDictionnaireExtensions::Get<IStockageParametresInternet>()
            ->GetEditeurParametresEmails();
    if (TFormePrincipaleAdminServeur* forme = GetFormePrincipale()) {
      FVu.Fenetre = true;
      FVu.Titre = Application()->GetTitle();
      FVu.FenetreADistance = forme->GetADistance();
      FVu.ImageProduit = forme->GetPersonnalisation().NomImageProduit;
      const TypeServicesFormePrincipaleAdminServeur& services = forme->GetServices();
      // One flag for nine handles: a single null one makes it false, without telling which. A
      // service added to the record has to be added here to be covered.
      FVu.ServicesRemis = services.Sessions && services.Attente && services.TraitementDiffere &&
                          services.ListeServeursADistance && services.Verrouillage &&
                          services.GestionServeursAdministres && services.GestionSkin &&
                          services.Information && services.MonsieurFiche;
      // The form lives only until the stop step, so the callback must copy what it needs and not
      // keep the reference.
      if (FVoir) FVoir(*forme);
    }
    // Outside the test on the window, so that the loop also ends when there is no main window;
    // otherwise Execute() would keep waiting and the test would hang.
    GetBouclePrincipale()->Terminer();
  }

 private:
  TypeVu& FVu;
  std::function<void(TFormePrincipaleAdminServeur&)> FVoir;
};

// The registry of services, the exit code and the observer belong to the process, not to an
// object. The fixture therefore resets them before and after each test, and Vie() resets the first
// two again before each start, so that no case inherits from the one before.
class ApplicationAdminServeurTest : public TAvecArguments {
 protected:
  ApplicationAdminServeurTest() {
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
    TApplicationVesk::DefinirObservateurExtensions([this](bool AAjout, const TGUID& AGuid) {
      const char* nom = NomServiceConsole(AGuid);
      // One line per registration or removal: adding IOutilDuree gives "+IOutilDuree", and
      // removing a service that the table does not know gives "-coquille".
      FJournal.push_back((AAjout ? "+" : "-") + std::string(nom ? nom : "coquille"));
    });
  }
  ~ApplicationAdminServeurTest() override {
    // The observer captured this fixture, so it has to be taken off before FJournal is destroyed.
    TApplicationVesk::DefinirObservateurExtensions(nullptr);
    DefinirCodeSortieProcessus(0);
    TServicesApplication::Reinitialiser();
  }

  // One life of the console with these parameters over this settings file; the console's own
  // registrations, with "coquille" for each of the shell's.
  TypeVu Vie(const std::vector<String>& AArguments, const std::string& ANoeuds,
             std::function<void(TFormePrincipaleAdminServeur&)> AVoir = {}) {
    // The program's path takes the first place, as in argv, so the case's own arguments start at
    // index 1.
    std::vector<String> arguments{CheminExecutable()};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    Arguments(arguments);
    // Written before the console object exists, and for an empty ANoeuds too, so that a case does
    // not read the settings of the previous one.
    EcrireParametresConsoleEssai(FichierParametresConsoleEssai(Information()), ANoeuds);
    FJournal.clear();
    FMessages.clear();
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
    TypeVu vu;
    {
      // The inner block destroys the application before vu is returned. The journal the tests then
      // read covers the whole life, removals included. AVu and FMessages are both declared outside
      // the block, as the application holds references to them.
      TApplicationConsoleEssai application(vu, FMessages, std::move(AVoir));
      application.Execute();
    }
    return vu;
  }

  // The console's lines alone, in their order.
  Lignes JournalConsole() const {
    Lignes lignes;
    std::copy_if(
        FJournal.begin(), FJournal.end(), std::back_inserter(lignes),
        [](const std::string& ALigne) { return ALigne.find("coquille") == std::string::npos; });
    return lignes;
  }
  // The shell's first removal comes after the console's last one.
  bool CoquilleRetireeApres() const {
    // IGestionTraitementDiffere is the first service the console registers and the last it
    // removes, so its removal marks the end of the console's part. If either line is missing the
    // answer is false: a journal without "-coquille" does not count as a good order.
    const auto derniereConsole =
        std::find(FJournal.begin(), FJournal.end(), "-IGestionTraitementDiffere");
    const auto premiereCoquille = std::find(FJournal.begin(), FJournal.end(), "-coquille");
    return derniereConsole != FJournal.end() && premiereCoquille != FJournal.end() &&
           derniereConsole < premiereCoquille;
  }

  Lignes FJournal;
  Lignes FMessages;
};

// AActive goes into the file as it stands, which lets the table try "True" as well as "true"; only
// the lower-case spelling is expected to switch the mode.
std::string ListeActive(const char* AActive) {
  return std::string("<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>") + AActive +
         "</ACTIVE><SERVEURS/></LISTESERVEURSADMINADISTANCE>";
}

// The whole expected journal of one successful life. A local console gives 12 registrations and 12
// removals, 24 lines. At a distance the two update clients add two registrations and one removal,
// 27 lines.
Lignes Inscriptions(bool ADistance) {
  Lignes lignes = {"+IGestionTraitementDiffere", "+ISessionsClientsHttp",
                   "+IStockageParametresInternet", "+IListeServeursAdministresADistance",
                   "+IMonsieurFiche"};
  if (ADistance) lignes.insert(lignes.end(), {"+IClientSvcMaj", "+IClientSvcMajSecondaire"});
  lignes.insert(lignes.end(),
                {"+IGestionServeursAdministres", "+IGestionInstancesApplication",
                 "+IVerrouillageAdministrationAuthentification", "+IGestionRapportErreur",
                 "+IOutilDuree", "+IParametresRechercheUDP", "+IGestionMessagesEvenementsReseau",
                 "-IGestionMessagesEvenementsReseau", "-IParametresRechercheUDP", "-IOutilDuree",
                 "-IGestionRapportErreur", "-IVerrouillageAdministrationAuthentification",
                 "-IGestionInstancesApplication", "-IGestionServeursAdministres"});
  // The removal of the update client falls between those of IGestionServeursAdministres and
  // IMonsieurFiche, mirroring its place among the registrations. IClientSvcMajSecondaire has no
  // removal line of its own in the expected journal.
  if (ADistance) lignes.push_back("-IClientSvcMaj");
  lignes.insert(lignes.end(), {"-IMonsieurFiche", "-IListeServeursAdministresADistance",
                               "-IStockageParametresInternet", "-ISessionsClientsHttp",
                               "-IGestionTraitementDiffere"});
  return lignes;
}

TEST_F(ApplicationAdminServeurTest,
       ModeFromCommandLineOrStoredFlagRegistrationsInOrderRemovedInReverse) {
  const struct {
    const char* Nom;
    std::vector<String> Arguments;
    std::string Noeuds;
    bool ADistance;
    const char* Adresse;  // of the command line's server; null: none
  } cas[] = {
      {"sans paramètre ni fichier", {}, "", false, nullptr},
      {"drapeau stocké false", {}, ListeActive("false"), false, nullptr},
      {"drapeau stocké True", {}, ListeActive("True"), false, nullptr},
      {"drapeau stocké true", {}, ListeActive("true"), true, nullptr},
      {"serveur de la ligne",
       {u"-AdminDistance", u"-AdresseServeur", u"localhost", u"-PortServeur", u"9000"},
       "",
       true,
       "localhost"},
      {"sans port, drapeau stocké",
       {u"-AdminDistance", u"-AdresseServeur", u"h"},
       ListeActive("true"),
       true,
       nullptr},
      {"port sans valeur",
       {u"-AdminDistance", u"-AdresseServeur", u"h", u"-PortServeur"},
       "",
       false,
       nullptr},
  };
  // The binding goes by position, so its five names must follow the order of the struct's fields.
  for (const auto& [nom, arguments, noeuds, aDistance, adresse] : cas) {
    const TypeVu vu = Vie(arguments, noeuds);
    EXPECT_EQ(CodeSortieProcessus(), 0) << nom;
    EXPECT_EQ(FMessages, Lignes{}) << nom;
    EXPECT_EQ(JournalConsole(), Inscriptions(aDistance)) << nom;
    EXPECT_TRUE(CoquilleRetireeApres()) << nom;
    EXPECT_TRUE(vu.Fenetre) << nom;
    EXPECT_EQ(vu.ADistance, aDistance) << nom;
    EXPECT_EQ(vu.FenetreADistance, aDistance) << nom;
    // Adresse also says whether a command-line server is expected. Only "serveur de la ligne" has
    // one; the six other cases expect the flag off, an empty address and port 0, even when the
    // stored flag puts the console at a distance.
    EXPECT_EQ(vu.InfosADistance.Active_MonoServeur, adresse != nullptr) << nom;
    EXPECT_EQ(EnUtf8(vu.InfosADistance.AdresseServeur), adresse ? adresse : "") << nom;
    // The port is fixed here and not in the table: a second case with an address would need port
    // 9000 or a column of its own.
    EXPECT_EQ(vu.InfosADistance.PortServeur, adresse ? 9000 : 0) << nom;
    // The single-instance slots of a console at a distance are not those of a local one.
    const bool drapeau = noeuds.find(">true<") != std::string::npos;
    // The suffix follows the stored flag, not the mode. With "serveur de la ligne" the console
    // runs at a distance but its settings hold no flag, so the name must still end in "LOCAL".
    EXPECT_TRUE(EnUtf8(vu.NomInstance).ends_with(drapeau ? "DISTANT" : "LOCAL"))
        << nom << " " << EnUtf8(vu.NomInstance);
  }
}

// An editor that edits nothing.
class TEditeurEssai final : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  TEditeurEssai() : TImplemente(true) {}
  bool EditerParametres(TypeParametresSmtp&, const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t,
                        const IPtr<IInterface>&) override {
    // What this object does is of no interest to the test, which checks only that the store holds
    // this very instance.
    return false;
  }
  bool EditionPossible() override { return true; }
};

// The store gets the editor that the program's maker makes from the console's own services, and
// none without a maker.
TEST_F(ApplicationAdminServeurTest, StoreHoldsTheEditorOfTheMaker) {
  // Has to come before the makers are set below, as they stay in place for later starts until they
  // are reset.
  EXPECT_EQ(Vie({}, "").EditeurParametresEmails, nullptr);
  const auto editeur = CreerReference<IEditeurParametresEMails, TEditeurEssai>();
  bool servicesRecus = false;
  DefinirFabriquesMessagerie(
      {[&](const IPtr<ISessionsClientsHttp>& ASessions,
           const IPtr<IInformationApplication>& AInformation, const IPtr<IAttente>& AAttente) {
         // Runs during the start, while the services are registered, so the sessions received can
         // be compared with the registered ones. ISessionsClientsHttp is registered before
         // IStockageParametresInternet, so it is already there when the store needs its editor.
         servicesRecus = ASessions.get() ==
                             TSingletonDictionnaireExtensions::Get<ISessionsClientsHttp>().get() &&
                         AInformation && AAttente;
         return editeur;
       },
       {}});
  const TypeVu vu = Vie({}, "");
  // The maker captured this test's locals by reference, so it is withdrawn before they go out of
  // scope.
  DefinirFabriquesMessagerie({});
  EXPECT_TRUE(servicesRecus);
  // The store hands the editor back as a plain IInterface. Pointers to two interfaces of one
  // object may differ, so it is converted to the same interface before the comparison.
  EXPECT_EQ(Supports<IEditeurParametresEMails>(vu.EditeurParametresEmails).get(), editeur.get());
}

TEST_F(ApplicationAdminServeurTest, PortThatIsNoNumberFailsTheStartAndTheStopStepStillRuns) {
  const TypeVu vu = Vie({u"-AdminDistance", u"-AdresseServeur", u"h", u"-PortServeur", u"abc"}, "");
  EXPECT_EQ(CodeSortieProcessus(), 1);
  EXPECT_FALSE(vu.Fenetre);
  EXPECT_EQ(FMessages.size(), 1u);
  // Four registrations, then the same four removed in reverse: the start stopped before
  // IMonsieurFiche, and the stop step removed just what had been registered.
  EXPECT_EQ(JournalConsole(),
            (Lignes{"+IGestionTraitementDiffere", "+ISessionsClientsHttp",
                    "+IStockageParametresInternet", "+IListeServeursAdministresADistance",
                    "-IListeServeursAdministresADistance", "-IStockageParametresInternet",
                    "-ISessionsClientsHttp", "-IGestionTraitementDiffere"}));
  EXPECT_TRUE(CoquilleRetireeApres());
}

TEST_F(ApplicationAdminServeurTest, MainWindowShowsWithTheProductsLookAndDefaults) {
  const std::filesystem::path chemin = DossierCaptures() / "console-fenetre-principale-96.png";
  // Filled by the callback while the window exists and checked after Vie(), when it has been
  // destroyed.
  bool panneau = false, actif = false;
  int32_t hauteurProduit = 0;
  bool imageVerrouillage = false;
  const TypeVu vu = Vie({}, "", [&](TFormePrincipaleAdminServeur& AForme) {
    panneau = AForme.GetPanelTitre() && AForme.GetPanelTitre()->GetVisible();
    actif = AForme.GetActif();
    // The product's pictures are the program's own: the logo over the tabs, the lock picture.
    if (const TKzPngImage* logo = AForme.ImageProduit->GetImage())
      hauteurProduit = logo->GetHeight();
    // The control must take the height of its picture. Without a picture hauteurProduit is still
    // 0, and the check after the life names the missing resource.
    EXPECT_EQ(AForme.ImageProduit->GetHeight(), hauteurProduit);
    imageVerrouillage = AForme.FZoneVerrouillage->GetImage() != nullptr;
    EXPECT_TRUE(EnregistrerCapturePng(AForme, String(chemin.u16string())));
  });
  EXPECT_EQ(CodeSortieProcessus(), 0);
  EXPECT_EQ(vu.Titre, Information()->GetLibelleApplication());
  EXPECT_TRUE(vu.ServicesRemis);
  EXPECT_TRUE(panneau);
  EXPECT_TRUE(actif);
  EXPECT_TRUE(std::filesystem::exists(chemin));
  EXPECT_EQ(Application()->GetComponentCount(), 0) << "the window goes with the stop step";
  EXPECT_EQ(EnUtf8(vu.ImageProduit), "IconeLogoQOV");
  EXPECT_GT(hauteurProduit, 0) << "no picture IconeLogoQOV among the resources";
  EXPECT_TRUE(imageVerrouillage) << "no picture back_QOV among the resources";
  // An empty optional does not equal the value, so this also fails when the start registered no
  // calculator.
  EXPECT_EQ(vu.StrategieCourrier, TypeStrategieMethodeEnvoiCA::SME_ForcerEnvoiHttp);
  EXPECT_EQ(CalculateurStrategieMethodeEnvoiCA(), nullptr) << "removed by the stop step";
  EXPECT_EQ(vu.PortsInterdits, (std::vector<uint16_t>{49300, 49400, 49500, 49600}));
  EXPECT_EQ(vu.RechercheUdp.Port, 55200);
  // Both multicast addresses are compared as raw bytes, first byte first, 4 for IPv4 and 16 for
  // IPv6. They end in the same value, 48 in decimal here and 0x30 below.
  EXPECT_EQ(vu.RechercheUdp.AdresseMulticastIPv4, (TBytes{239, 192, 0, 48}));
  EXPECT_EQ(vu.RechercheUdp.AdresseMulticastIPv6,
            (TBytes{0xFF, 0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30}));
  EXPECT_EQ(EnUtf8(vu.JeuSkin0.Nom), "Jeu couleur identité QOV");
  EXPECT_EQ(std::vector<TColor>({vu.JeuSkin0.CouleurClaire, vu.JeuSkin0.CouleurMoyen,
                                 vu.JeuSkin0.CouleurFoncee, vu.JeuSkin0.CouleurSombre}),
            (std::vector<TColor>{0x00FFD3CC, 0x00FA907B, 0x00D04832, 0x00964531}));
}

}  // namespace

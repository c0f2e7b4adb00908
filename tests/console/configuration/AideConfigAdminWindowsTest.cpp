#include "console/configuration/AideConfigAdminWindows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "console/configuration/OutilConfigAdminWindows.h"
#include "tests/Support/ClientSvcMajInerte.h"
#include "tests/Support/RacineTests.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& EtatSystemctl() {
  static const fs::path etat = RacineTests() / "run/systemctl-substitut";
  return etat;
}

std::string PathAvecSubstituts() {
  const char* path = std::getenv("PATH");
  return std::string(KZ_SUBSTITUTS_SYSTEME) + ":" + (path ? path : "/usr/bin:/bin");
}

// The environment of this process with the stand-ins first on PATH, and AAjouts.
std::vector<String> Environnement(const std::vector<std::string>& AAjouts = {}) {
  std::vector<String> variables;
  for (char** v = environ; *v != nullptr; ++v)
    if (!std::string_view(*v).starts_with("PATH=")) variables.push_back(DepuisUtf8(*v));
  variables.push_back(DepuisUtf8("PATH=" + PathAvecSubstituts()));
  for (const std::string& ajout : AAjouts) variables.push_back(DepuisUtf8(ajout));
  return variables;
}

std::vector<std::string> LignesFichier(const fs::path& AFichier) {
  std::vector<std::string> lignes;
  std::ifstream fichier(AFichier);
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  return lignes;
}

std::string Lire(const fs::path& AFichier) {
  const std::vector<std::string> lignes = LignesFichier(AFichier);
  return lignes.empty() ? std::string() : lignes.front();
}

// Units of the maker written under the test root (the in-memory systemd only for the writing);
// the console program run as the helper then drives them through the stand-in systemctl.
class AideConfigAdminWindows : public ::testing::Test {
 protected:
  AideConfigAdminWindows() {
    DefinirGestionnaireSystemd(&FSystemd);
    for (const auto& [ident, prefixe] : {std::pair{u"relais-b", true}, {u"autre", false}})
      EXPECT_TRUE(TServiceControlManager::InstallerServiceNT(ident, u"Relais", u"",
                                                             u"/usr/lib/vevezoqov/VevezoQov", u"",
                                                             u"", u"", {}, prefixe, false));
    DefinirGestionnaireSystemd(nullptr);
    DefinirGardeTravailAdministrateur([](StringView AOperation) {
      ADD_FAILURE() << "root work in the console's process: " << EnUtf8(AOperation);
    });
  }
  ~AideConfigAdminWindows() override {
    DefinirGardeTravailAdministrateur(nullptr);
    fs::remove_all(RacineTests() / "etc/systemd/system");
    fs::remove_all(EtatSystemctl());
  }

  TSortiesProcessus Aide(StringView ATexte, const std::vector<std::string>& AAjouts = {}) {
    TSortiesProcessus sorties;
    TOptionsCapture options;
    options.Environnement = Environnement(AAjouts);
    options.DelaiMs = 60000;
    EXPECT_EQ(ExecuterProcessusCapture(DepuisUtf8(KZ_ADMINVEVEZOQOV),
                                       {u"AdminVevezoQov", u"CONFIG_ADMIN_WINDOWS", String(ATexte),
                                        kArgumentSansFenetre},
                                       false, 1 << 20, sorties, options),
              0);
    EXPECT_TRUE(sorties.Fin.Terminee);
    return sorties;
  }
  TSortiesProcessus Aide(const TypeParamConfigAdminWindows& AParametres,
                         const std::vector<std::string>& AAjouts = {}) {
    return Aide(ParamConfigAdminWindowsEnTexte(AParametres), AAjouts);
  }
  static TypeParamConfigAdminWindows Service(TypeGenreActionServiceWindows AAction,
                                             StringView AIdent) {
    TypeParamConfigAdminWindows parametres;
    parametres.ServiceWindows.Action = AAction;
    parametres.ServiceWindows.Identifiant = String(AIdent);
    parametres.ServiceWindows.NomApplication = u"Vevezo QOV";
    parametres.ServiceWindows.Titre = u"Relais N";
    parametres.ServiceWindows.Executable = u"/usr/lib/vevezoqov/VevezoQov";
    return parametres;
  }
  static std::vector<TypeMessageAideConfigAdmin> Messages(const TSortiesProcessus& ASorties) {
    return LireMessagesAideConfigAdmin(ASorties.Sortie);
  }

  TGestionnaireSystemdMemoire FSystemd;
};

TEST_F(AideConfigAdminWindows, TheHelperStartsAndCreatesTheMakersUnits) {
  TSortiesProcessus sorties = Aide(Service(GASW_Demarrage, u"relais-b"));
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  EXPECT_EQ(Lire(EtatSystemctl() / "relais-b.actif"), "active");
  EXPECT_EQ(sorties.Sortie, "");

  sorties = Aide(Service(GASW_Creation, u"relais-n"));
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  EXPECT_EQ(sorties.Sortie,
            "{\"genre\":3,\"texte\":\"Le service Windows Vevezo QOV a bien été installé. Vous "
            "pouvez le démarrer.\"}\n");
  EXPECT_TRUE(fs::exists(RacineTests() / "etc/systemd/system/relais-n.service"));
  EXPECT_EQ(Lire(EtatSystemctl() / "relais-n.active"), "enabled");

  // A start that ends with status 101 is the instances message; the step failed.
  std::ofstream(EtatSystemctl() / "relais-n.fin-demarrage") << "failed 101";
  sorties = Aide(Service(GASW_Demarrage, u"relais-n"));
  EXPECT_EQ(sorties.Fin.CodeSortie, 1u);
  EXPECT_EQ(Messages(sorties),
            (std::vector<TypeMessageAideConfigAdmin>{
                {3, u"Le nombre maximum d'instances de cette application est atteint sur ce poste"},
                {3, u"Veuillez renouveler l'opération plus tard."}}));
}

TEST_F(AideConfigAdminWindows, TheHelperRefusesWhatAUserTextCouldSteer) {
  const std::vector<TypeMessageAideConfigAdmin> refus{{0, u"Paramètre incorrect"}};
  // 19 elements, a wrong marker.
  String texte = ParamConfigAdminWindowsEnTexte(Service(GASW_Demarrage, u"relais-b"));
  TSortiesProcessus sorties = Aide(texte.substr(0, texte.size() - 1));
  EXPECT_EQ(sorties.Fin.CodeSortie, 2u);
  EXPECT_EQ(Messages(sorties), refus);
  sorties = Aide(u"CAW2" + texte.substr(4));
  EXPECT_EQ(sorties.Fin.CodeSortie, 2u);

  // A folder outside the maker's, and a unit that is not the maker's: refused, nothing done.
  TypeParamConfigAdminWindows dehors;
  dehors.DossierConfig = DepuisUtf8((RacineTests() / "etc/cron.d/x").string());
  sorties = Aide(dehors);
  EXPECT_EQ(sorties.Fin.CodeSortie, 1u);
  EXPECT_EQ(Messages(sorties), refus);
  EXPECT_FALSE(fs::exists(RacineTests() / "etc/cron.d"));

  sorties = Aide(Service(GASW_Demarrage, u"autre"));
  EXPECT_EQ(sorties.Fin.CodeSortie, 1u);
  EXPECT_EQ(Messages(sorties), refus);
  EXPECT_FALSE(fs::exists(EtatSystemctl() / "autre.actif"));

  // Run by pkexec, a folder override is refused whatever the record.
  sorties = Aide(Service(GASW_Demarrage, u"relais-b"), {"PKEXEC_UID=1000"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 2u);
  EXPECT_EQ(Messages(sorties), refus);
  EXPECT_FALSE(fs::exists(EtatSystemctl() / "relais-b.actif"));
}

// The console's side: pkexec's four arguments, the helper's messages, and the fallback when the
// elevation is refused. No root work happens in this process (the guard fails the test).
class OutilConfigAdminWindows : public AideConfigAdminWindows {
 protected:
  OutilConfigAdminWindows() {
    FPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", PathAvecSubstituts().c_str(), 1);
    setenv("PKEXEC_SUBSTITUT_JOURNAL", FJournal.c_str(), 1);
    DefinirTestAdministrateurConfigAdmin([] { return false; });
    DefinirLancementAideConfigAdmin(
        [](const TypeParamConfigAdminWindows& AParametres, const IPtr<IAttente>& AAttente) {
          return ExecuterAideConfigAdmin(AParametres, AAttente, DepuisUtf8(KZ_ADMINVEVEZOQOV));
        });
    DefinirAffichagePagesConfigAdmin([this](TControl*, const TypeParamConfigAdminWindows& AP,
                                            const IPtr<IConfigClientsHttp>&, const IPtr<IAttente>&,
                                            bool AActionsParAide) {
      FPages.push_back({AP.Affichages, AActionsParAide});
      FSignalements.push_back(AP.SignalementSvcMiseAJour);
    });
  }
  ~OutilConfigAdminWindows() override {
    setenv("PATH", FPath.c_str(), 1);
    unsetenv("PKEXEC_SUBSTITUT_JOURNAL");
    unsetenv("PKEXEC_SUBSTITUT_SORTIE");
    DefinirTestAdministrateurConfigAdmin(nullptr);
    DefinirLancementAideConfigAdmin(nullptr);
    DefinirAffichagePagesConfigAdmin(nullptr);
    fs::remove(FJournal);
  }

  std::string FPath;
  const std::string FJournal = (RacineTests() / "pkexec.journal").string();
  std::vector<std::pair<uint8_t, bool>> FPages;
  std::vector<bool> FSignalements;
};

TEST_F(OutilConfigAdminWindows, PkexecRunsTheHelperWithFourArguments) {
  TypeParamConfigAdminWindows parametres = Service(GASW_Demarrage, u"relais-b");
  parametres.Affichages = 1 << cawServices;
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  EXPECT_EQ(LignesFichier(FJournal),
            (std::vector<std::string>{KZ_ADMINVEVEZOQOV, "CONFIG_ADMIN_WINDOWS",
                                      EnUtf8(ParamConfigAdminWindowsEnTexte(parametres)),
                                      "--sans-fenetre"}));
  EXPECT_EQ(Lire(EtatSystemctl() / "relais-b.actif"), "active");
  // The pages follow, their actions through the helper.
  EXPECT_EQ(FPages, (std::vector<std::pair<uint8_t, bool>>{{2, true}}));
}

TEST_F(OutilConfigAdminWindows, ARefusedElevationLeavesTheReadOnlyPages) {
  for (const char* sortie : {"126", "127"}) {
    SCOPED_TRACE(sortie);
    setenv("PKEXEC_SUBSTITUT_SORTIE", sortie, 1);
    FPages.clear();
    TypeParamConfigAdminWindows parametres = Service(GASW_Demarrage, u"relais-b");
    OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
    EXPECT_EQ(FPages, (std::vector<std::pair<uint8_t, bool>>{{0, false}}));
    EXPECT_FALSE(fs::exists(EtatSystemctl() / "relais-b.actif"));
    // An action of those pages changes nothing either.
    EXPECT_FALSE(ChangerEtatServiceParAide(u"relais-b", u"Relais B", EtatsServiceNT::Demarre, {}));
  }
  // No pkexec at all.
  unsetenv("PKEXEC_SUBSTITUT_SORTIE");
  setenv("PATH", "/nonexistent", 1);
  FPages.clear();
  OuvrirOutilConfigAdminWindows(nullptr, Service(GASW_Demarrage, u"relais-b"), nullptr);
  EXPECT_EQ(FPages, (std::vector<std::pair<uint8_t, bool>>{{0, false}}));
}

// Exactly Shift and Ctrl held while the tool opens: both pages, whatever the caller asked; with Alt
// too, the caller's.
TEST_F(OutilConfigAdminWindows, ShiftAndCtrlHeldShowBothPages) {
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = 1 << cawServices;
  DefinirEtatTouche(VK_SHIFT, true);
  DefinirEtatTouche(VK_CONTROL, true);
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  DefinirEtatTouche(VK_MENU, true);
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  for (const uint16_t touche : {VK_SHIFT, VK_CONTROL, VK_MENU}) DefinirEtatTouche(touche, false);
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  EXPECT_EQ(FPages, (std::vector<std::pair<uint8_t, bool>>{{3, true}, {2, true}, {2, true}}));
}

// The tool is asked to make itself known to the update service only by a console that has an
// update client.
TEST_F(OutilConfigAdminWindows, AConsoleWithAnUpdateClientAsksTheToolToSignalItself) {
  DefinirTestAdministrateurConfigAdmin([] { return true; });
  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = 1 << cawServices;
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  TSingletonDictionnaireExtensions::AjouterExtension(
      IClientSvcMaj::IID, CreerReference<IClientSvcMaj, TClientSvcMajInerte>());
  OuvrirOutilConfigAdminWindows(nullptr, parametres, nullptr);
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  EXPECT_EQ(FSignalements, (std::vector<bool>{false, true}));
}

}  // namespace

/*
 * Runs the graphical application through complete lives, from start to stop, and compares what
 * happened with an expected journal. One list of lines, owned by the fixture, is filled by the
 * extensions' observer, the message service and the start step, so the order across all three is
 * checked. The application under test replaces its main loop, message service, dictionary folder
 * and, on demand, its icon font, and ends the loop as soon as it has started. Further tests cover
 * how long the injected service factories are held and which key message opens the spy.
 */
#include "console/coquille/ApplicationCommuneGraphique.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Bureautique/Orthographe/KzMSVeskSpellChecker.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"
#include "console/coquille/CorrecteurOrthographiqueGraphique.h"
#include "console/coquille/InstanciateursServicesGraphiques.h"
#include "tests/Support/Affichage/ToastEssai.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/Support/NomsExtensionsCommunes.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;
using Lignes = std::vector<std::string>;

// Shared names are tried first, then those of the graphical layer. An unknown service gives its
// GUID as text, so it appears in the journal and breaks the comparison instead of going unnoticed.
std::string NomService(const TGUID& AGuid) {
  if (const char* nom = NomExtensionCommune(AGuid)) return nom;
  if (AGuid == IPileGestionMessageSimple::IID) return "Messages";
  if (AGuid == IGestionSkin::IID) return "Skin";
  if (AGuid == IGestionCacheImages::IID) return "CacheImages";
  return EnUtf8(AGuid.Texte());
}

// Used both by the application and by DossierDonneesCommunes, so that the folder a test protects
// is the one the start step examines.
IPtr<IInformationApplication> Information() {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
      TypePaysDistribution::FRANCE, uint8_t{0});
}

// What the start meets, one row of the table each.
struct TConditions {
  // The table fills these fields by position, so inserting or moving one changes the meaning of
  // the rows: {"sans dictionnaire", false, true} sets the second flag.
  const char* Nom;
  bool SansPolice = false;
  bool SansDictionnaire = false;
  bool DossierProtege = false;
  bool ThemeRefuse = false;
  int32_t ReponseQuestion = mrOui;
};

// Keeps the journal by reference, so it must not outlive the fixture, and the conditions by value,
// so that a test may pass a temporary.
class TApplicationEssai final : public TApplicationCommuneGraphique {
 public:
  TApplicationEssai(Lignes& AJournal, const TConditions& AConditions, const fs::path& AHunspell)
      : TApplicationCommuneGraphique(Information(), nullptr, false),
        FJournal(AJournal),
        FConditions(AConditions) {
    std::unique_ptr<ISourcesBouclePrincipale> sources;
    EXPECT_EQ(CreerSourcesBouclePrincipale(sources), 0u);
    DefinirBouclePrincipale(Application()->CreerBouclePrincipale(std::move(sources)));
    // The factory captures this and so is usable only during the application's life; it ties the
    // message service to the shared journal and to the row's answer.
    DefinirFabriqueServiceMessage([this] {
      return IPtr<IGestionMessageSimple>(
          CreerReference<TMessagesEssai>(FJournal, FConditions.ReponseQuestion));
    });
    DefinirDossierHunspell(DepuisUtf8(AHunspell.string()));
  }

 protected:
  intptr_t EnregistrerPoliceIcones() override {
    // 0 stands for a font that could not be registered. The start is expected to go on regardless,
    // with "police 0" in the journal.
    return FConditions.SansPolice ? 0 : TApplicationCommuneGraphique::EnregistrerPoliceIcones();
  }
  // Reached only when the earlier start steps succeeded, so a failed start shows by the absence of
  // its lines. AuDemarrage runs while the services are held, and Terminer then lets Execute
  // return.
  void Demarrer() override {
    IPtr<IVeskSpellChecker> correcteur;
    EXPECT_TRUE(TSpellVesk::TryGet(correcteur));
    // A dynamic_cast of a null pointer gives null, so a missing corrector falls through to the
    // last text rather than crashing.
    FJournal.push_back(
        dynamic_cast<TWineVeskSpellChecker*>(correcteur.get()) ? "Demarrer, correcteur inactif"
        : dynamic_cast<TMSVeskSpellChecker*>(correcteur.get()) ? "Demarrer, correcteur Hunspell"
                                                               : "Demarrer, autre correcteur");
    FJournal.push_back("police " + std::string(GetPlimFontHandle() ? "1" : "0"));
    if (AuDemarrage) AuDemarrage();
    GetBouclePrincipale()->Terminer();
  }

 public:
  std::function<void()> AuDemarrage;

 private:
  Lignes& FJournal;
  const TConditions FConditions;
};

class ApplicationCommuneGraphiqueTest : public testing::Test {
 protected:
  // Services, exit code and spelling flag are global to the process, so they are reset before and
  // after each test. The observer comes last, once the files are ready.
  ApplicationCommuneGraphiqueTest() {
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
    DefinirFabriqueOrthographeAbsente(false);
    EcrireFichierEssai(Hunspell() / "fr_FR.aff", "SET UTF-8\n");
    // The first line of a .dic file is its word count, here 2 for the two words that follow.
    EcrireFichierEssai(Hunspell() / "fr_FR.dic", "2\nbonjour\nmonde\n");
    // The folder exists but stays empty: what is missing in that case is the dictionary, not the
    // folder.
    fs::create_directories(SansHunspell());
    // The JSON is well formed, so the refusal concerns its content and not its syntax.
    EcrireFichierEssai(ThemeRefuse(), R"({"nom": "Refus", "couleurs": {"clBtnFace": "rouge"}})");
    TApplicationVesk::DefinirObservateurExtensions([this](bool AAjout, const TGUID& AGuid) {
      FJournal.push_back((AAjout ? "+" : "-") + NomService(AGuid));
    });
  }
  ~ApplicationCommuneGraphiqueTest() override {
    // Withdrawn first: the observer writes to FJournal through this, and the calls below must not
    // reach it during destruction.
    TApplicationVesk::DefinirObservateurExtensions(nullptr);
    DefinirFabriqueOrthographeAbsente(false);
    DefinirCodeSortieProcessus(0);
    TServicesApplication::Reinitialiser();
  }

  static fs::path Hunspell() { return RacineTests() / "hunspell"; }
  static fs::path SansHunspell() { return RacineTests() / "sans-hunspell"; }
  static fs::path ThemeRefuse() { return RacineTests() / "theme-refuse.json"; }
  // The maker's common data folder as the start step names it, ending with "/".
  static std::string DossierDonneesCommunes() {
    return EnUtf8(CreerReference<IDossierSpecial, TDossierSpecial>(Information())
                      ->CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                      TypeNiveauDossierSpecial::NDS_Societe, 0, u""));
  }

  // No file can be made in the folder: 0555, or for root, who writes anyway, a file in its place.
  static void Proteger(const fs::path& ADossier, bool AProteger) {
    // Whatever stands there is removed, file or folder, so the same call also undoes the
    // protection. A 0555 folder that stayed empty can still be deleted, since that depends on the
    // rights of its parent.
    fs::remove_all(ADossier);
    if (AProteger && geteuid() == 0) return EcrireFichierEssai(ADossier, "");
    fs::create_directories(ADossier);
    // The rights are set by chmod after the creation because the mode given by create_directories
    // is reduced by the umask.
    chmod(ADossier.c_str(), AProteger ? 0555 : 0755);
  }

  // The application is local to this method, so its destruction is over when the method returns;
  // the journal is to be read only afterwards.
  void Vie(const TConditions& AConditions) {
    FJournal.clear();
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
    DefinirFabriqueOrthographeAbsente(false);
    TApplicationEssai application(FJournal, AConditions,
                                  AConditions.SansDictionnaire ? SansHunspell() : Hunspell());
    application.Execute();
  }

  Lignes FJournal;
};

// Messages is added first and removed last, so a failure can be told to the user at any step
// between. kFinCommune is the exact reverse of this list and must follow any change made here.
const Lignes kDebutCommun = {"+Messages",    "+Icu",     "+Evenements",     "+DossierSpecial",
                             "+Persistance", "+Attente", "+Interlocuteurs", "+Journal"};
const Lignes kFinCommune = {"-Journal",        "-Interlocuteurs", "-Attente", "-Persistance",
                            "-DossierSpecial", "-Evenements",     "-Icu",     "-Messages"};

Lignes Concatener(std::initializer_list<Lignes> AParties) {
  Lignes resultat;
  for (const Lignes& partie : AParties)
    resultat.insert(resultat.end(), partie.begin(), partie.end());
  return resultat;
}

TEST_F(ApplicationCommuneGraphiqueTest, StartAndStopOverInjectedConditionsLeaveNoServiceBehind) {
  // What the layer's parser says of the refused theme file.
  std::string messageRefus;
  // The expected text is taken from the loader itself, so the test does not depend on its wording.
  try {
    TStyleManager::LoadFromFile(DepuisUtf8(ThemeRefuse().string()));
  } catch (const std::exception& e) {
    messageRefus = EnUtf8(MessageException(e));
  }
  // An empty text would mean that the file was accepted, and the row of the refused theme would
  // then prove nothing.
  ASSERT_FALSE(messageRefus.empty());
  const std::string question =
      "message Vous devez avoir les droits en écriture sur le dossier \"" +
      DossierDonneesCommunes() +
      "\" pour continuer.\r\nVoulez-vous corriger les droits sur ce dossier en tant "
      "qu'administrateur Windows ?";
  struct Cas {
    TConditions Conditions;
    Lignes Journal;
    int32_t Code;
  };
  // The two graphical services come after the common ones and leave before them, again in reverse
  // order.
  const Lignes vieNormale = {"+Skin",    "+CacheImages", "Demarrer, correcteur Hunspell",
                             "police 1", "-CacheImages", "-Skin"};
  // The code is 0 as soon as Demarrer is reached, even without font or dictionary, and 1 when the
  // start fails. The refused theme shows neither "+Skin" nor "+CacheImages": it stops the start
  // before they are added, so only the common services have to be removed.
  const Cas cas[] = {
      {{"normal"}, Concatener({kDebutCommun, vieNormale, kFinCommune}), 0},
      {{"sans police", true},
       Concatener({kDebutCommun,
                   {"+Skin", "+CacheImages", "Demarrer, correcteur Hunspell", "police 0",
                    "-CacheImages", "-Skin"},
                   kFinCommune}),
       0},
      {{"sans dictionnaire", false, true},
       Concatener({kDebutCommun,
                   {"+Skin", "+CacheImages", "Demarrer, correcteur inactif", "police 1",
                    "-CacheImages", "-Skin"},
                   kFinCommune}),
       0},
      // The question is asked, the tool changes nothing: the start fails, told, and the stop
      // step removes everything.
      {{"dossier protégé, oui", false, false, true},
       Concatener({kDebutCommun,
                   {"+Skin", "+CacheImages", question, "message Droits insuffisants",
                    "-CacheImages", "-Skin"},
                   kFinCommune}),
       1},
      {{"dossier protégé, non", false, false, true, false, mrNo},
       Concatener({kDebutCommun,
                   {"+Skin", "+CacheImages", question, "message Droits insuffisants",
                    "-CacheImages", "-Skin"},
                   kFinCommune}),
       1},
      {{"thème refusé", false, false, false, true},
       Concatener({kDebutCommun, {"message " + messageRefus}, kFinCommune}),
       1},
  };
  // The name ends with "/", and parent_path then removes only that ending: "a/b/" gives "a/b", the
  // folder itself, which Proteger can replace by a file.
  const fs::path dossier = fs::path(DossierDonneesCommunes()).parent_path();
  for (const Cas& c : cas) {
    const TOptionsRestaurees options;
    // The style the library options choose is a theme file the layer's parser refuses.
    if (c.Conditions.ThemeRefuse) {
      TypeOptionsLibrairiesGestionThemesVCL& themes = OptionsLibrairies().GestionThemesVCL;
      themes.themeactif = themes.chargementdepuisfichier = true;
      themes.fichier = DepuisUtf8(ThemeRefuse().string());
    }
    Proteger(dossier, c.Conditions.DossierProtege);
    testing::internal::CaptureStderr();
    Vie(c.Conditions);
    // The text is dropped, since journal and exit code decide, but the call is needed: gtest
    // allows one stderr capture at a time, and the next row opens another.
    testing::internal::GetCapturedStderr();
    Proteger(dossier, false);
    // "Information" and "Surcharge" enclose every row, failed starts included, so they are added
    // here rather than repeated in the table.
    EXPECT_EQ(
        FJournal,
        Concatener({{"+Information", "+Surcharge"}, c.Journal, {"-Surcharge", "-Information"}}))
        << c.Conditions.Nom;
    EXPECT_EQ(CodeSortieProcessus(), c.Code) << c.Conditions.Nom;
    IPtr<IVeskSpellChecker> correcteur;
    EXPECT_FALSE(TSpellVesk::TryGet(correcteur)) << c.Conditions.Nom;
    // The largest 32-bit signed value, expected after each life whether the start succeeded or
    // not.
    EXPECT_EQ(Application()->HintHidePause, 2147483647) << c.Conditions.Nom;
  }
}

// The list services nobody asks for here.
class TServicesListeEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe> {
 public:
  // Only the identity of this object matters, as the test compares pointers; its getters have
  // nothing to give.
  TServicesListeEssai() : TImplemente(true) {}
  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override {
    return nullptr;
  }
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override { return nullptr; }
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override {
    return nullptr;
  }
};

TEST_F(ApplicationCommuneGraphiqueTest, TheServiceFactoriesAreHeldFromTheStartStepToTheStop) {
  const IPtr<IInstanciateursServicesComposants> composants(Creer<TToastEssai>());
  const IPtr<IInstanciateursServicesListe> liste(Creer<TServicesListeEssai>());
  int fabrications = 0;
  // The round without a factory comes second, so it also shows that nothing remains from the
  // first. It leaves a null factory behind, which matters because the lambda captures locals of
  // this test.
  for (const bool avecFabrique : {true, false}) {
    DefinirFabriqueInstanciateursServices(avecFabrique ? TypeFabriqueInstanciateursServices([&] {
      ++fabrications;
      return TypeInstanciateursServicesGraphiques{composants, liste};
    })
                                                       : nullptr);
    TApplicationEssai application(FJournal, {"fabriques"}, Hunspell());
    bool tenus = false;
    bool vides = false;
    application.AuDemarrage = [&] {
      // The two flags are not opposites: if only one of the services were held, both would be
      // false and either round would fail.
      tenus = InstanciateursServicesComposants() == composants &&
              InstanciateursServicesListe() == liste;
      vides = !InstanciateursServicesComposants() && !InstanciateursServicesListe();
    };
    application.Execute();
    EXPECT_EQ(tenus, avecFabrique);
    EXPECT_EQ(vides, !avecFabrique);
    // Checked while the application still exists, so the release is the work of the stop step and
    // not of the destructor.
    EXPECT_FALSE(InstanciateursServicesComposants());
    EXPECT_FALSE(InstanciateursServicesListe());
  }
  // Only the first round has a factory, and a single call supplies both services.
  EXPECT_EQ(fabrications, 1);
}

TEST_F(ApplicationCommuneGraphiqueTest, F11ReleasedOpensTheSpyOnlyWithTheOptionAndWhenOneOpens) {
  // The option is global, so it is saved here and put back at the end; the test uses no ASSERT
  // that could leave before that.
  const bool optionAvant = OptionsLibrairies().EspionStructureVesk;
  // Execute is never called: the messages are handed straight to SurMessageApplication, without
  // loop or start step.
  TApplicationEssai application(FJournal, {"F11"}, Hunspell());
  bool ouvre = true;
  int32_t ouvertures = 0;
  // The answer says whether a spy was opened by this call, while the counter records that the call
  // took place.
  application.DefinirOuvertureEspion([&] {
    ++ouvertures;
    return ouvre;
  });
  struct Cas {
    const char* Nom;
    bool Option;
    UINT Message;
    WPARAM Touche;
    bool Ouvre;
    bool Traite;
    int32_t Ouvertures;
  };
  // The codes of the function keys follow one another, so F1 + 10 is F11, and the F1 + 9 used
  // below is F10, its nearest neighbour.
  constexpr WPARAM kF11 = VK_F1 + 10;
  // The last two rows differ only in the answer of the opening: in both it is tried once, but the
  // message counts as handled only when a spy really opened.
  const Cas cas[] = {
      {"option off", false, WM_KEYUP, kF11, true, false, 0},
      {"another key", true, WM_KEYUP, VK_F1 + 9, true, false, 0},
      {"key pressed, not released", true, WM_KEYDOWN, kF11, true, false, 0},
      {"spy opened", true, WM_KEYUP, kF11, true, true, 1},
      {"spy already open", true, WM_KEYUP, kF11, false, false, 1},
  };
  for (const Cas& c : cas) {
    OptionsLibrairies().EspionStructureVesk = c.Option;
    ouvre = c.Ouvre;
    // Reset for each row, so the expected numbers are per message and not a running total.
    ouvertures = 0;
    TMsg message;
    message.message = c.Message;
    message.wParam = c.Touche;
    // Starts false, so a true afterwards can only have been set by the call.
    bool traite = false;
    application.SurMessageApplication(message, traite);
    EXPECT_EQ(traite, c.Traite) << c.Nom;
    EXPECT_EQ(ouvertures, c.Ouvertures) << c.Nom;
  }
  OptionsLibrairies().EspionStructureVesk = optionAvant;
}

}  // namespace

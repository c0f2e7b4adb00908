/*
 * Runs whole application lives, headless and console, inside the test process and checks the order
 * of their steps, what they print and the exit code they leave. The fixture's extension observer
 * and the test applications write to one journal, so registrations, removals and steps appear in
 * their relative order. A scenario string names the steps that throw. Exit code, service state and
 * locale settings belong to the process, not to one application: the fixture or the loops set them
 * back between lives.
 */
#include "CommunProduits/Application/ApplicationVesk.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/ApplicationCommuneVesk.h"
#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/JournalEvenements.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/NomsExtensionsCommunes.h"

namespace {

using Lignes = std::vector<std::string>;

// An extension missing from the name table appears as its GUID text, because building a
// std::string from a null pointer is undefined.
std::string Nom(const TGUID& AGuid) {
  const char* nom = NomExtensionCommune(AGuid);
  return nom ? nom : EnUtf8(AGuid.Texte());
}

// Reading the ".distrib" is off by default because the test program has none beside it; passing
// true makes the start-up fail.
IPtr<IInformationApplication> Information(bool ALireDistrib = false) {
  return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, ALireDistrib,
      TypePaysDistribution::FRANCE, uint8_t{0});
}

IPtr<IContexteExecution> Contexte() {
  return CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"Essai");
}

// Which steps raise (an EConvertError "échec <step>"), and what the test records.
struct TScenario {
  // Searched as a substring, so one string can fail several steps: "initialisation finalisation"
  // raises in both. No step name may contain another, or one would trigger the other.
  std::string Echecs;  // "initialisation", "execution", "finalisation", "demarrer", "abandon"
  // Belongs to the fixture's scenario and so outlives the application, which lets it keep the
  // removals made while the application is destroyed.
  Lignes Journal;
  bool Echoue(const char* AEtape) const { return Echecs.find(AEtape) != std::string::npos; }
  void Lever(const char* AEtape) const {
    if (Echoue(AEtape)) throw EConvertError(DepuisUtf8(std::string("échec ") + AEtape));
  }
};

// Subscribes to the closing notification as soon as the event manager exists.
template <class Base>
class TApplicationEssai : public Base {
 public:
  // Base is built before FScenario is bound. Extensions registered during that time still reach
  // the journal, because the observer goes through the fixture and not through this object.
  TApplicationEssai(TScenario& AScenario, const IPtr<IInformationApplication>& AInformation)
      : Base(AInformation, Contexte(), false), FScenario(AScenario) {}

  void SurFermeture() { FScenario.Journal.push_back("fermeture"); }

 protected:
  // The order matters: the event manager is there only after the base step, and the subscription
  // precedes the throw. A failed initialisation therefore still records its one "fermeture".
  void Initialiser() override {
    Base::Initialiser();
    this->GetGestionGlobaleEvenements(false)
        ->GetGestionnaireInvocateurs()
        ->template GetInvocateur<TNotifFermetureApplication>()
        ->Ajouter(TNotifFermetureApplication(this, &TApplicationEssai::SurFermeture));
    FScenario.Lever("initialisation");
  }
  // Throws only after the base step has done its removals, so a failing finalisation doesn't cut
  // the journal short.
  void Finaliser() override {
    Base::Finaliser();
    FScenario.Lever("finalisation");
  }
  TScenario& FScenario;
};

class TApplicationConsoleEssai final : public TApplicationEssai<TApplicationVeskConsole> {
 public:
  using TApplicationEssai::TApplicationEssai;

 protected:
  // "autre" throws an int, which no handler for the library's exception classes can catch.
  void Executer() override {
    FScenario.Journal.push_back("Executer");
    FScenario.Lever("execution");
    if (FScenario.Echoue("autre")) throw 42;
  }
};

class TApplicationSansFenetreEssai final : public TApplicationEssai<TApplicationCommuneVesk> {
 public:
  TApplicationSansFenetreEssai(TScenario& AScenario, THorlogeManuelle& AHorloge,
                               const IPtr<IInformationApplication>& AInformation = Information())
      : TApplicationEssai(AScenario, AInformation) {
    // The loop gets in-memory sources tied to the test's manual clock. It is set here so that it
    // is in place before Execute runs.
    DefinirBouclePrincipale(std::make_unique<TBouclePrincipaleSansFenetre>(
        std::make_unique<TSourcesBouclePrincipaleMemoire>(AHorloge)));
  }

 protected:
  // The journal line comes first, so a start that fails is still seen to have been reached. EAbort
  // is the silent way out: the "abandon" case expects no message and code 0.
  void Demarrer() override {
    FScenario.Journal.push_back("Demarrer");
    if (FScenario.Echoue("abandon")) throw EAbort(u"");
    FScenario.Lever("demarrer");
    // Ends the loop from the start step, so the life finishes without any outside event.
    GetBouclePrincipale()->Terminer();
  }
  void SurQuitterBouclePrincipale() override { FScenario.Journal.push_back("quitter"); }
  // Records whether a main loop is still published as active; the expected 0 means it was
  // withdrawn before the stop step.
  void Arreter() override {
    FScenario.Journal.push_back(std::string("Arreter, boucle active ") +
                                (TServicesApplication::GetBouclePrincipaleActive() ? "1" : "0"));
  }
  // Throws after the base has run the loop, so "execution" fails a life whose Demarrer has already
  // taken place.
  void Executer() override {
    TApplicationCommuneVesk::Executer();
    FScenario.Lever("execution");
  }
};

class ApplicationVeskTest : public TEnvironnementApplication {
 protected:
  ApplicationVeskTest() {
    DefinirCodeSortieProcessus(0);
    // The observer captures this fixture, so the destructor must remove it before the fixture goes
    // away.
    TApplicationVesk::DefinirObservateurExtensions([this](bool AAjout, const TGUID& AGuid) {
      FScenario.Journal.push_back((AAjout ? "+" : "-") + Nom(AGuid));
    });
  }
  ~ApplicationVeskTest() override {
    TApplicationVesk::DefinirObservateurExtensions(nullptr);
    DefinirCodeSortieProcessus(0);
    // A life rewrites the short date format of the process; the settings saved at construction are
    // put back for the tests that follow.
    DefinirParametresRegionaux(FParametres);
  }

  // Runs a whole life; the lines the application wrote on standard output and error.
  template <class T, class... A>
  std::pair<std::string, std::string> Vie(A&&... AArguments) {
    // Both captures must be read back before another can start, since GoogleTest allows one
    // capturer per stream. An exception leaving Execute would skip that reading, so this helper
    // suits only lives whose Execute returns.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
      // The inner block destroys the application before the captures are read, so output from its
      // destruction is included.
      T application(FScenario, std::forward<A>(AArguments)...);
      application.Execute();
    }
    return {testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  }

  TScenario FScenario;
  // Initialised before the constructor body, and so before any life can change the settings.
  const TParametresRegionaux FParametres = ParametresRegionaux();
};

TEST_F(ApplicationVeskTest, HeadlessLifeRegistersInOrderAndRemovesInReverseAroundOneClosing) {
  Vie<TApplicationSansFenetreEssai>(FHorloge);
  // Removal mirrors registration. "fermeture" falls after the five services registered later than
  // the event manager have gone, but before "-Evenements", since the notification travels through
  // that manager.
  EXPECT_EQ(FScenario.Journal, (Lignes{"+Information",
                                       "+Contexte",
                                       "+Surcharge",
                                       "+Icu",
                                       "+Evenements",
                                       "+DossierSpecial",
                                       "+Persistance",
                                       "+Attente",
                                       "+Interlocuteurs",
                                       "+Journal",
                                       "Demarrer",
                                       "quitter",
                                       "Arreter, boucle active 0",
                                       "-Journal",
                                       "-Interlocuteurs",
                                       "-Attente",
                                       "-Persistance",
                                       "-DossierSpecial",
                                       "fermeture",
                                       "-Evenements",
                                       "-Icu",
                                       "-Surcharge",
                                       "-Contexte",
                                       "-Information"}));
  EXPECT_EQ(CodeSortieProcessus(), 0);
  // The stop state outlives the application: both levels still answer true after its destruction.
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiIdle));
  EXPECT_TRUE(TServicesApplication::GetArretEnCours(dsiBouclePrincApp));
}

TEST_F(ApplicationVeskTest, ConsoleFailuresPrintTheirLineAndLastCodeWins) {
  struct Cas {
    std::string Echecs;
    std::string Sortie;
    int32_t Code;
  };
  // In the console the latest failure overwrites the code: in the last case initialisation gives
  // 1, then finalisation replaces it with 3. The headless application keeps the 1.
  const Cas cas[] = {
      {"", "", 0},
      {"initialisation", "Échec à l'initialisation - [EConvertError] échec initialisation\n", 1},
      {"execution", "Échec - [EConvertError] échec execution\n", 2},
      {"initialisation finalisation",
       "Échec à l'initialisation - [EConvertError] échec initialisation\n"
       "Échec à la finalisation - [EConvertError] échec finalisation\n",
       3},
  };
  for (const Cas& c : cas) {
    DefinirCodeSortieProcessus(0);
    TServicesApplication::Reinitialiser();
    // Replaces the whole scenario, so the journal restarts empty and the "fermeture" count below
    // covers this case alone.
    FScenario = {c.Echecs, {}};
    const auto [sortie, erreurs] = Vie<TApplicationConsoleEssai>(Information());
    EXPECT_EQ(sortie, c.Sortie) << c.Echecs;
    EXPECT_EQ(CodeSortieProcessus(), c.Code) << c.Echecs;
    // The stop step ran whatever failed: the services of the start step are all gone.
    EXPECT_EQ(FScenario.Journal.back(), "-Information") << c.Echecs;
    EXPECT_EQ(std::count(FScenario.Journal.begin(), FScenario.Journal.end(), "fermeture"), 1);
  }
}

TEST_F(ApplicationVeskTest, DeferredInitialisationRunsOnceBeforeTheFirstServiceInBothFlavours) {
  // Static, so that the lambda below can use it without capturing anything.
  static Lignes* journal;
  journal = &FScenario.Journal;
  for (const bool console : {false, true}) {
    FScenario.Journal.clear();
    // Installed again for each flavour, as one installation is good for one run; the count of 1
    // below is per life.
    InstallerInitialisationDifferee([] { journal->push_back("différée"); });
    if (console)
      Vie<TApplicationConsoleEssai>(Information());
    else
      Vie<TApplicationSansFenetreEssai>(FHorloge);
    // Guards the indexes 3 and 4 read below. Entries 0 to 2 are "+Information", "+Contexte" and
    // "+Surcharge", so the deferred step sits just ahead of "+Icu".
    ASSERT_GE(FScenario.Journal.size(), 5u);
    EXPECT_EQ(FScenario.Journal[3], "différée") << console;
    EXPECT_EQ(FScenario.Journal[4], "+Icu") << console;
    EXPECT_EQ(std::count(FScenario.Journal.begin(), FScenario.Journal.end(), "différée"), 1);
  }
}

TEST_F(ApplicationVeskTest, ExceptionOutsideTheFamilyLeavesExecuteAfterTheStopStep) {
  FScenario.Echecs = "autre";
  {
    // Built directly rather than through Vie, because Execute throws and the journal must be read
    // while the application is still alive. At that point "-Icu" is the last line; the first three
    // extensions are still registered.
    TApplicationConsoleEssai application(FScenario, Information());
    EXPECT_THROW(application.Execute(), int);
    EXPECT_EQ(FScenario.Journal.back(), "-Icu");
  }
  // The int sets no exit code: reporting it is left to whoever catches it.
  EXPECT_EQ(CodeSortieProcessus(), 0);
}

TEST_F(ApplicationVeskTest, HeadlessFailuresGoToStandardErrorAndNeverEndWithZero) {
  struct Cas {
    std::string Echecs;
    int32_t CodeAvant;
    std::string Erreurs;
    int32_t Code;
  };
  // Here the first nonzero code stays. A failed execution gives 2 when the code was 0 but leaves
  // 100 untouched, and a finalisation failing after the initialisation leaves the 1.
  const Cas cas[] = {
      {"", 0, "", 0},
      {"initialisation", 0, "Échec à l'initialisation - [EConvertError] échec initialisation\n", 1},
      {"execution", 0, "Échec - [EConvertError] échec execution\n", 2},
      {"demarrer", 0, "Échec - [EConvertError] échec demarrer\n", 2},
      {"abandon", 0, "", 0},
      {"finalisation", 0, "Échec à la finalisation - [EConvertError] échec finalisation\n", 3},
      {"initialisation finalisation", 0,
       "Échec à l'initialisation - [EConvertError] échec initialisation\n"
       "Échec à la finalisation - [EConvertError] échec finalisation\n",
       1},
      {"execution", 100, "Échec - [EConvertError] échec execution\n", 100},
      {"finalisation", 64, "Échec à la finalisation - [EConvertError] échec finalisation\n", 64},
  };
  for (const Cas& c : cas) {
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(c.CodeAvant);
    FScenario = {c.Echecs, {}};
    const auto [sortie, erreurs] = Vie<TApplicationSansFenetreEssai>(FHorloge);
    EXPECT_EQ(erreurs, c.Erreurs) << c.Echecs;
    EXPECT_EQ(sortie, "") << c.Echecs;
    EXPECT_EQ(CodeSortieProcessus(), c.Code) << c.Echecs;
    EXPECT_EQ(std::count(FScenario.Journal.begin(), FScenario.Journal.end(), "fermeture"), 1)
        << c.Echecs;
    const bool demarrer = std::find(FScenario.Journal.begin(), FScenario.Journal.end(),
                                    "Demarrer") != FScenario.Journal.end();
    // A failed initialisation must keep Demarrer from running; all the other failures come once it
    // has been reached.
    EXPECT_EQ(demarrer, c.Echecs.find("initialisation") == std::string::npos) << c.Echecs;
  }
}

TEST_F(ApplicationVeskTest, FailureShownInAWindowStillSetsTheExitCode) {
  const std::pair<const char*, int32_t> cas[] = {
      {"initialisation", 1}, {"execution", 2}, {"demarrer", 2}, {"finalisation", 3}};
  for (const auto& [echec, code] : cas) {
    TServicesApplication::Reinitialiser();
    DefinirCodeSortieProcessus(0);
    FScenario = {echec, {}};
    // The message service: what shows the failure (a window in the console).
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(nullptr));
    const auto [sortie, erreurs] = Vie<TApplicationSansFenetreEssai>(FHorloge);
    // With a message service registered the failure goes there and not to standard error, yet the
    // code is the same as without it.
    EXPECT_EQ(erreurs, "") << echec;
    EXPECT_EQ(CodeSortieProcessus(), code) << echec;
  }
}

TEST_F(ApplicationVeskTest, CommonStartUpRefusesAnIncorrectInstallation) {
  // The test program has no ".distrib" beside it.
  const auto [sortie, erreurs] = Vie<TApplicationSansFenetreEssai>(FHorloge, Information(true));
  EXPECT_EQ(erreurs, "Échec à l'initialisation - [Exception] Installation incorrecte.\n");
  EXPECT_EQ(CodeSortieProcessus(), 1);
}

TEST_F(ApplicationVeskTest, StartStepTakesTheShortDateFormatFromTheLocaleSettings) {
  TParametresRegionaux parametres = ParametresRegionaux();
  // Day first, with one-digit parts, a two-digit year and dots. The start step keeps only the
  // order and writes "dd/mm/yyyy" back into the process settings.
  parametres.FormatDateCourte = u"d.M.yy";
  DefinirParametresRegionaux(parametres);
  Vie<TApplicationSansFenetreEssai>(FHorloge);
  EXPECT_EQ(EnUtf8(ParametresRegionaux().FormatDateCourte), "dd/mm/yyyy");
}

TEST(FormatDateSysteme, DisplayFormatFollowsTheLocaleOrder) {
  // Only the order of day, month and year comes from the locale; widths and separators are
  // normalised, so "yyyy-MM-dd" becomes "yyyy/mm/dd".
  const std::pair<const char16_t*, const char16_t*> table[] = {
      {u"d.M.yy", u"dd/mm/yyyy"},     {u"yyyy-MM-dd", u"yyyy/mm/dd"}, {u"M/d/yyyy", u"mm/dd/yyyy"},
      {u"dd/MM/yyyy", u"dd/mm/yyyy"}, {u"", u"mm/dd/yyyy"},
  };
  for (const auto& [format, attendu] : table) {
    TParametresRegionaux parametres;
    parametres.FormatDateCourte = format;
    EXPECT_EQ(EnUtf8(MasquesSaisieDate(parametres).Format), EnUtf8(attendu)) << EnUtf8(format);
  }
}

}  // namespace

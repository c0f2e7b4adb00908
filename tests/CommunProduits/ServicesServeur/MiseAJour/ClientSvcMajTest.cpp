/*
 * Checks the decisions of the update client that sits above the low-level one: which version it
 * aims at, when it downloads and installs, and which errors reach the caller. The low-level client
 * is replaced by a double that shares its state with the test: the test sets versions,
 * availability, errors and refusals in its public fields, starts a run, then compares the recorded
 * calls. Because the list is compared whole, a call that is missing, extra or out of order fails
 * the test.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Support/Support.h"

namespace {

// A low-level client that records the calls the runs make and answers as told.
class TClientBasNiveauEssai final : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  KZ_CLASSE(TClientBasNiveauEssai, TObjetInterfacable)
  TClientBasNiveauEssai() : TImplemente(true) {}

  IPtr<IInformationApplication> GetInformationApplication() override {
    return CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, Propre,
        TypePlateforme::win64, TypePaysDistribution::FRANCE);
  }
  TypeParamClientSvcMaj GetParametres() override { return Parametres; }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override {
    Parametres = AParametres;
  }
  bool EstConnecte() override { return true; }
  bool EstLanceEnModeMaj() override { return ModeMaj; }
  TypeVersion GetVersionCible() override { return Cible; }
  void SetVersionCible(const TypeVersion& AVersion) override { Cible = AVersion; }
  bool GetNotificationMajProgrammee() override { return Notification; }
  void SetNotificationMajProgrammee(bool AValeur) override {
    Appels.push_back(AValeur ? "notices" : "sans notices");
    Notification = AValeur;
  }
  bool ArretPourMajDemande() override { return Arret; }
  TypeVersion ChercherDerniereVersion(bool AForcer) override {
    Appels.push_back(AForcer ? "chercher forcé" : "chercher");
    // The call is recorded before the error is raised, so a failed search still leaves its trace
    // in Appels.
    if (!Erreur.empty()) throw Exception(Erreur);
    return Derniere;
  }
  bool VersionDisponible(const TypeVersion& AVersion) override {
    Appels.push_back("disponible " + Texte(AVersion));
    // The answer is fixed by the test and does not change after TelechargerVersion, so a run that
    // downloads never sees the version turn available.
    return Disponible;
  }
  void TelechargerVersion(const TypeVersion& AVersion) override {
    Appels.push_back("télécharger " + Texte(AVersion));
  }
  int32_t NombreAutresClientsDeMemeExecutable() override { return 0; }
  void InstallerVersion(const TypeVersion& AVersion) override {
    Appels.push_back("installer " + Texte(AVersion));
    // Installing also raises the stop request that ArretPourMajDemande reports, and it stays
    // raised until the test lowers it.
    Arret = true;
  }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  String GetJournal(const String& ACategories, int32_t AIndice) override {
    Appels.push_back("journal " + EnUtf8(ACategories) + " " + std::to_string(AIndice));
    return Journal;
  }
  bool InstallerVersionAEchoue(const TypeVersion& AVersion, int32_t AIntervalle) override {
    Appels.push_back("échoué " + Texte(AVersion) + " " + std::to_string(AIntervalle));
    // No earlier attempt ever counts as failed here; the tests check only that the question is
    // asked, and with which interval.
    return false;
  }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourMaj(String& ARaisonRefus) override {
    // One field drives both answers: an empty Refus allows the stop, and any other text refuses it
    // and is handed over as the reason.
    ARaisonRefus = Refus;
    return Refus.empty();
  }
  void Demarrer() override {}
  void Arreter() override {}
  void Connecter() override {}
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

  static std::string Texte(const TypeVersion& AVersion) { return EnUtf8(AVersion.EnChaine()); }

  TypeVersion Propre{2026, 2, 6, 3};
  TypeVersion Derniere{2026, 2, 6, 3};
  TypeVersion Cible;
  TypeParamClientSvcMaj Parametres{{osmMajAutomatique}, 0, true};
  bool ModeMaj = false;
  bool Disponible = true;
  bool Notification = false;
  bool Arret = false;
  String Refus;
  String Erreur;
  String Journal;
  std::vector<std::string> Appels;
};

using Appels = std::vector<std::string>;

class ClientSvcMaj : public ::testing::Test {
 protected:
  // Kept beside the client built on it, so a test can change the answers and read the calls during
  // its runs. It has to be declared before FClient, whose initialiser uses it.
  IPtr<TClientBasNiveauEssai> FBas = CreerReference<TClientBasNiveauEssai>();
  IPtr<TClientSvcMajNonGraphiqueSecondaire> FClient =
      CreerReference<TClientSvcMajNonGraphiqueSecondaire>(
          IPtr<IClientBasNiveauSvcMaj>(FBas.get()));
};

// The target of a run on a given version, against the service's latest.
TEST_F(ClientSvcMaj, TargetFollowsTheLatestOfTheSameThreeNumbers) {
  struct TCas {
    TypeVersion Donnee;
    TypeVersion Derniere;
    TypeVersion Cible;
  };
  // A given version takes the service's latest only when their first three numbers agree, a
  // missing one counting as 0: 2026.2 matches 2026.2.0.4, while 2026.2.6 against 2026.3.0.1 stays
  // 2026.2.6. In the last row 2026.2.6.130 is kept although 2026.2.6.3 shares its three numbers.
  const TCas cas[] = {
      {{2026, 2, 6}, {2026, 2, 6, 3}, {2026, 2, 6, 3}},
      {{2026, 2, 6}, {2026, 3, 0, 1}, {2026, 2, 6}},
      {{2026, 2}, {2026, 2, 0, 4}, {2026, 2, 0, 4}},
      {{2026, 2, 6, 130}, {2026, 2, 6, 3}, {2026, 2, 6, 130}},  // preliminary: itself
  };
  // An own version above all the targets in the table; only the target kept by the double is
  // checked here, not the outcome of the run.
  FBas->Propre = {2027};
  for (const TCas& c : cas) {
    FBas->Derniere = c.Derniere;
    FClient->LancerMajVersion(c.Donnee, true, true);
    EXPECT_EQ(FBas->Cible, c.Cible) << TClientBasNiveauEssai::Texte(c.Donnee);
  }
}

// What an update run asks of the low-level client.
struct TCasRun {
  const char* Nom;
  TypeVersion Propre;
  TypeVersion Derniere;
  bool MajDemarrage;
  bool ModeMaj;
  bool Disponible;
  bool SiTelechargee;
  bool Automatique;
  bool Resultat;
  // The calls expected from the run, in order, written as the double records them.
  Appels Attendus;
};

TEST_F(ClientSvcMaj, VersionRunFollowsItsRules) {
  // All rows ask for 2026.2.6, which becomes 2026.2.6.3. When there is nothing to install the
  // notices go off; when an update exists but an automatic run may not take it, they go on and the
  // result is false. The fifth row, automatic and free to download, first asks whether this
  // install failed before, then downloads and installs. Update mode skips that question and
  // downloads even with SiTelechargee set. The interactive row forces the search and needs no
  // download, as the version is already available.
  const TCasRun cas[] = {
      {"same version", {2026, 2, 6, 3}, {2026, 2, 6, 3}, true, false, true, false, true, false,
       {"chercher", "sans notices"}},
      {"preliminary own", {2026, 2, 5, 130}, {2026, 2, 6, 3}, true, false, true, false, true,
       false, {"chercher", "sans notices"}},
      {"automatic without start-up updates", {2026, 2, 6, 1}, {2026, 2, 6, 3}, false, false, true,
       false, true, false, {"chercher", "disponible 2026.2.6.3", "notices"}},
      {"automatic, not downloaded, only if downloaded", {2026, 2, 6, 1}, {2026, 2, 6, 3}, true,
       false, false, true, true, false, {"chercher", "disponible 2026.2.6.3", "notices"}},
      {"automatic, not downloaded", {2026, 2, 6, 1}, {2026, 2, 6, 3}, true, false, false, false,
       true, true,
       {"chercher", "disponible 2026.2.6.3", "échoué 2026.2.6.3 5", "télécharger 2026.2.6.3",
        "installer 2026.2.6.3"}},
      {"update mode", {2026, 2, 6, 1}, {2026, 2, 6, 3}, false, true, false, true, true, true,
       {"chercher", "disponible 2026.2.6.3", "télécharger 2026.2.6.3", "installer 2026.2.6.3"}},
      {"interactive", {2026, 2, 6, 1}, {2026, 2, 6, 3}, false, false, true, true, false, true,
       {"chercher forcé", "disponible 2026.2.6.3", "installer 2026.2.6.3"}},
  };
  for (const TCasRun& c : cas) {
    SCOPED_TRACE(c.Nom);
    FBas->Propre = c.Propre;
    FBas->Derniere = c.Derniere;
    FBas->Parametres.MajDemarrage = c.MajDemarrage;
    FBas->ModeMaj = c.ModeMaj;
    FBas->Disponible = c.Disponible;
    // The double and its client serve all the rows, so the stop request and the calls left by an
    // installing row have to be cleared before the next one.
    FBas->Arret = false;
    FBas->Appels.clear();
    EXPECT_EQ(FClient->MettreAJourVersVersion({2026, 2, 6}, c.SiTelechargee, c.Automatique),
              c.Resultat);
    EXPECT_EQ(FBas->Appels, c.Attendus);
  }
}

TEST_F(ClientSvcMaj, LatestRunInstallsOnlyAHigherVersion) {
  // This option makes LancerMaj follow the latest version. Own and latest are both 2026.2.6.3, so
  // nothing is installed; unlike the version run with equal versions, the notices are put on.
  FBas->Parametres.OptionsMaj.Inclure(osmDerniereVersion);
  EXPECT_FALSE(FClient->LancerMaj());
  EXPECT_EQ(FBas->Appels, (Appels{"chercher forcé", "notices"}));
  EXPECT_EQ(FBas->Cible, (TypeVersion{2026, 2, 6, 3}));

  FBas->Appels.clear();
  FBas->Derniere = {2026, 2, 7, 1};
  // With 2026.2.7.1 above the own version and not yet available, the run downloads it. Here the
  // question about an earlier failure comes before the one about availability, the reverse of the
  // version run.
  FBas->Disponible = false;
  EXPECT_TRUE(FClient->LancerMajDerniereVersion(true));
  EXPECT_EQ(FBas->Appels, (Appels{"chercher", "échoué 2026.2.7.1 5", "disponible 2026.2.7.1",
                                  "télécharger 2026.2.7.1", "installer 2026.2.7.1"}));
}

TEST_F(ClientSvcMaj, InteractiveRunRaisesWhatAnAutomaticOneSwallows) {
  FBas->Erreur = u"La version 2026.2.7 n'est pas disponible.";
  EXPECT_RAISES_MESSAGE(FClient->LancerMajDerniereVersion(false), Exception,
                        u"La version 2026.2.7 n'est pas disponible.");
  // The same error in an automatic run comes out as a plain false.
  EXPECT_FALSE(FClient->LancerMajDerniereVersion(true));
  // The search has to succeed again, or the runs below would stop there and never reach the
  // refusal.
  FBas->Erreur.clear();

  FBas->Propre = {2026, 2, 6, 1};
  FBas->Refus = u"Une saisie est en cours.";
  // A refused stop raises its reason as the message when the run is interactive.
  EXPECT_RAISES_MESSAGE(FClient->MettreAJourVersVersion({2026, 2, 6}, true, false), Exception,
                        u"Une saisie est en cours.");
  FBas->Appels.clear();
  // The automatic run meets the same refusal silently: it returns false and puts the notices on,
  // with no download or install asked for.
  EXPECT_FALSE(FClient->MettreAJourVersVersion({2026, 2, 6}, false, true));
  EXPECT_EQ(FBas->Appels, (Appels{"chercher", "disponible 2026.2.6.3", "notices"}));
}

TEST_F(ClientSvcMaj, JournalIsTheServicesTextAsADocument) {
  FBas->Journal = u"<ROOT><EVENTS/></ROOT>";
  const IDocumentXml document = FClient->GetJournal(u"HIST", 2);
  ASSERT_TRUE(document->Racine());
  EXPECT_EQ(document->Racine().Nom(), u"ROOT");
  // Text that is not well-formed XML gives a document without a root, not an exception.
  FBas->Journal = u"<ROOT";
  EXPECT_FALSE(FClient->GetJournal(u"", 0)->Racine());
  // The second entry has two spaces because its category is empty. ExtraireJournal below is called
  // after this check.
  EXPECT_EQ(FBas->Appels, (Appels{"journal HIST 2", "journal  0"}));
  EXPECT_RAISES_MESSAGE(FClient->ExtraireJournal(u""), Exception,
                        u"Extraction sur ce journal non implémentée");
  EXPECT_FALSE(FClient->TraiterVersionMajeure({2027}));
}

}  // namespace

/*
 * Checks the update-settings page, which is also the low-level client that the update code talks
 * to. The service published on the server records each remote call and gives fixed answers, so a
 * test can tell what the page asks the relay from what it answers by itself. One test runs the
 * client operations one by one through their interface. The other follows a change made on the
 * page, a refresh started by the server, and the page's departure from the refresh service once it
 * is destroyed.
 */
#include "console/application/FrameConfigMajAS.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/console/application/EntitesEssai.h"
#include "tests/console/application/ServeurServicesEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameConfigMajASEssai {

// The relay's update-settings service, recording each call ("SetParam 390").
class TServiceASConfigMajEnregistreur final
    : public TImplemente<TObjetInterfacable, IServiceASConfigMaj> {
 public:
  TServiceASConfigMajEnregistreur() : TImplemente(true) {}

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                       TypeVersion& AMeilleureVersion) override {
    // This one call brings back the settings, the connection state and the best version together;
    // the page then answers GetParametres, EstConnecte and GetVersionCible without calling again.
    Noter("GetInformations");
    AParam = Parametres;
    AConnecte = true;
    AMeilleureVersion = Meilleure;
  }
  void SetParam(const TypeParamClientSvcMaj& AParam) override {
    Noter("SetParam " + std::to_string(AParam.HeureMaj));
    // Stored so that a test can compare the record the relay ended with, and so that a later
    // GetInformations returns it.
    Parametres = AParam;
  }
  void SetMeilleureVersion(const TypeVersion& AVersion) override {
    // Only noted: Meilleure keeps its value, so a target version read back after this call comes
    // from the page's own copy.
    Noter("SetMeilleureVersion " + EnUtf8(AVersion.EnChaine()));
  }
  void ChercherDerniereVersionEx(bool AForcer, TypeVersion& AVersion) override {
    Noter(std::string("ChercherDerniereVersionEx ") + (AForcer ? "1" : "0"));
    // Differs from Meilleure, so the answer of a search can't be mistaken for the version already
    // cached.
    AVersion = {2026, 3};
  }
  // The comma operator notes the call first and then yields the answer; the other one-line answers
  // below work the same way.
  bool VersionDisponible(const TypeVersion&) override { return Noter("VersionDisponible"), true; }
  void TelechargerVersion(const TypeVersion&) override { Noter("TelechargerVersion"); }
  int32_t NombreAutresClientsDeMemeExecutable() override {
    return Noter("NombreAutresClientsDeMemeExecutable"), 2;
  }
  void InstallerVersion(const TypeVersion&) override { Noter("InstallerVersion"); }
  bool ServiceTelechargementAccessible() override {
    return Noter("ServiceTelechargementAccessible"), true;
  }
  bool DroitDEcrireDans(const String& A) override {
    return Noter("DroitDEcrireDans " + EnUtf8(A)), true;
  }
  String GetJournal(const String& ACategories, int32_t AIndice) override {
    Noter("GetJournal " + EnUtf8(ACategories) + " " + std::to_string(AIndice));
    return u"<ROOT/>";
  }
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    Noter("ArretPossiblePourDemandeMaj");
    // A refusal together with its reason, so the test can check that the page passes on both the
    // result and the output text.
    ARaisonRefus = u"Des utilisateurs sont connectés.";
    return false;
  }
  void Demarrer() override { Noter("Demarrer"); }
  void AttendreConnexionServiceMaj() override { Noter("AttendreConnexionServiceMaj"); }
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    // The output arguments are left as the caller set them; only the call and the returned true
    // are of use to the test.
    return Noter("MajProgrammee"), true;
  }

  // The time is a number of minutes since midnight: 390 is 6 x 60 + 30, or 06:30.
  TypeParamClientSvcMaj Parametres{{osmMajAutomatique, osmMajHeureFixe}, 390, true};
  TypeVersion Meilleure{2026, 2, 7};
  std::vector<std::string> Appels;

 private:
  void Noter(std::string AAppel) { Appels.push_back(std::move(AAppel)); }
};

class FrameConfigMajAS : public EntitesEssai {
 protected:
  FrameConfigMajAS() {
    // Published before any page exists, because creating the page already calls this service.
    FServeur->Publier<IServiceASConfigMaj>(IPtr<IServiceASConfigMaj>(FRelais));
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 520, 300);
  }
  // Takes with it a page that is still on the form; a test may also destroy its page earlier, as
  // the refresh test does.
  ~FrameConfigMajAS() override { Detruire(FFiche); }

  // Goes through the instantiator, and so leaves in FRelais->Appels the calls made at creation. A
  // test that counts later calls must clear the list first.
  TFrameConfigMajAS& CreerPage() {
    const IPtr<IInstanciateurFrameAS> instanciateur =
        CreerReference<IInstanciateurFrameAS, TInstanciateurConfigMajAS>(*FServeur);
    auto* page = dynamic_cast<TFrameConfigMajAS*>(instanciateur->CreerFrame(FFiche));
    EXPECT_NE(page, nullptr);
    page->SetParent(FFiche);
    return *page;
  }

  // Declared before the form so that it is ready when the constructor body publishes the relay on
  // it.
  const IPtr<TServeurServicesEssai> FServeur = CreerEntiteAdministrable<TServeurServicesEssai>();
  const IPtr<TServiceASConfigMajEnregistreur> FRelais =
      CreerReference<TServiceASConfigMajEnregistreur>();
  TForm* FFiche = nullptr;
};

TEST_F(FrameConfigMajAS, EachLowLevelOperationIsOneRemoteCallOrTheCachedOrFixedAnswer) {
  TFrameConfigMajAS& page = CreerPage();
  // The creation reads the relay once and connects its client.
  EXPECT_EQ(FRelais->Appels,
            (std::vector<std::string>{"GetInformations", "AttendreConnexionServiceMaj",
                                      "ServiceTelechargementAccessible"}));
  EXPECT_EQ(page.GetAlign(), alClient);
  // The operations are called through the interface, as a user of the client would call them, and
  // not through the page's own type.
  IClientBasNiveauSvcMaj& client = page;
  using TOperation = std::function<void(IClientBasNiveauSvcMaj&)>;
  struct TCas {
    const char* Operation;
    TOperation Appel;
    // The exact remote calls expected, in order; an empty list means that the page must answer
    // without reaching the relay.
    std::vector<std::string> Distants;
  } cas[] = {
      {"GetParametres",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_EQ(C.GetParametres().HeureMaj, 390); },
       {}},
      {"EstConnecte", [](IClientBasNiveauSvcMaj& C) { EXPECT_TRUE(C.EstConnecte()); }, {}},
      {"GetVersionCible",
       [](IClientBasNiveauSvcMaj& C) {
         EXPECT_EQ(C.GetVersionCible(), (TypeVersion{2026, 2, 7}));
       },
       {}},
      {"EstLanceEnModeMaj",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_FALSE(C.EstLanceEnModeMaj()); },
       {}},
      {"ArretPourMajDemande",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_FALSE(C.ArretPourMajDemande()); },
       {}},
      {"MajProgrammeeAutorisee",
       [](IClientBasNiveauSvcMaj& C) {
         // Asking for the notification has no effect here: it still reads false afterwards, and
         // nothing is sent.
         C.SetNotificationMajProgrammee(true);
         EXPECT_FALSE(C.GetNotificationMajProgrammee());
       },
       {}},
      {"InstallerVersionAEchoue",
       [](IClientBasNiveauSvcMaj& C) {
         EXPECT_FALSE(C.InstallerVersionAEchoue({2026, 3}, 1));
       },
       {}},
      {"major versions",
       [](IClientBasNiveauSvcMaj& C) {
         EXPECT_EQ(C.LaVersionEstInstallee({2027}), u"");
         EXPECT_EQ(C.InstallerVersionMajeure({2027}), u"");
       },
       {}},
      {"Demarrer, Arreter",
       [](IClientBasNiveauSvcMaj& C) {
         C.Demarrer();
         C.Arreter();
       },
       {}},
      {"SetParametres",
       [](IClientBasNiveauSvcMaj& C) {
         C.SetParametres({{osmMajAutomatique}, 60, false});
         // The new time is read back with no GetInformations in the expected list, so the page
         // must update its own copy when it sends the record.
         EXPECT_EQ(C.GetParametres().HeureMaj, 60);
       },
       {"SetParam 60"}},
      {"SetVersionCible",
       [](IClientBasNiveauSvcMaj& C) {
         C.SetVersionCible({2026, 3});
         EXPECT_EQ(C.GetVersionCible(), (TypeVersion{2026, 3}));
       },
       {"SetMeilleureVersion 2026.3"}},
      {"ChercherDerniereVersion",
       [](IClientBasNiveauSvcMaj& C) {
         // The argument must reach the relay unchanged, which the final 1 in the expected call
         // shows.
         EXPECT_EQ(C.ChercherDerniereVersion(true), (TypeVersion{2026, 3}));
       },
       {"ChercherDerniereVersionEx 1"}},
      {"VersionDisponible",
       [](IClientBasNiveauSvcMaj& C) {
         EXPECT_TRUE(C.VersionDisponible({2026, 3}));
       },
       {"VersionDisponible"}},
      {"TelechargerVersion",
       [](IClientBasNiveauSvcMaj& C) {
         C.TelechargerVersion({2026, 3});
       },
       {"TelechargerVersion"}},
      {"NombreAutresClientsDeMemeExecutable",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_EQ(C.NombreAutresClientsDeMemeExecutable(), 2); },
       {"NombreAutresClientsDeMemeExecutable"}},
      {"InstallerVersion",
       [](IClientBasNiveauSvcMaj& C) {
         C.InstallerVersion({2026, 3});
       },
       {"InstallerVersion"}},
      {"DroitDEcrireDans",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_TRUE(C.DroitDEcrireDans(u"/opt/vevezoqov")); },
       {"DroitDEcrireDans /opt/vevezoqov"}},
      {"GetJournal",
       [](IClientBasNiveauSvcMaj& C) { EXPECT_EQ(C.GetJournal(u"HIST", 0), u"<ROOT/>"); },
       {"GetJournal HIST 0"}},
      {"ArretPossiblePourMaj",
       [](IClientBasNiveauSvcMaj& C) {
         String raison;
         // The refusal is an ordinary answer and raises nothing; the relay's reason must arrive in
         // the caller's string.
         EXPECT_FALSE(C.ArretPossiblePourMaj(raison));
         EXPECT_EQ(raison, u"Des utilisateurs sont connectés.");
       },
       {"ArretPossiblePourDemandeMaj"}},
      {"Connecter",
       [](IClientBasNiveauSvcMaj& C) { C.Connecter(); },
       {"AttendreConnexionServiceMaj"}},
      {"MajProgrammee",
       [](IClientBasNiveauSvcMaj& C) {
         TypeProduitMorvane produit{};
         TypeGenreApplicationVesk genre{};
         TypeVersion version;
         int32_t secondes = 0;
         TypeNatureDelaiAvantMaj nature{};
         EXPECT_TRUE(C.MajProgrammee(produit, genre, version, secondes, nature));
       },
       {"MajProgrammee"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Operation);
    // Drops the calls of the creation or of the previous case, so each comparison covers one
    // operation.
    FRelais->Appels.clear();
    c.Appel(client);
    EXPECT_EQ(FRelais->Appels, c.Distants);
  }
  EXPECT_EQ(client.GetInformationApplication(), FServeur->GetInformationApplication());
}

TEST_F(FrameConfigMajAS, AChangeOnThePageSendsTheWholeRecordOnceAndARefreshReadsTheRelayAgain) {
  TFrameConfigMajAS& page = CreerPage();
  EXPECT_TRUE(page.cbMajHeureFixe->GetChecked());
  FRelais->Appels.clear();
  // The time is entered as a fraction of a day: 1439.0 / 1440 of 1440 minutes is minute 1439, or
  // 23:59, the last one of the day.
  page.HeureSaisie(1439.0 / 1440);
  EXPECT_EQ(FRelais->Appels, std::vector<std::string>{"SetParam 1439"});
  // The options and the last field must come back as they were, since the page sends the full
  // record and a field left out would be lost on the relay.
  EXPECT_EQ(FRelais->Parametres,
            (TypeParamClientSvcMaj{{osmMajAutomatique, osmMajHeureFixe}, 1439, true}));
  FRelais->Appels.clear();
  // Reading the parameters from the controls must agree with the cached record and cost no remote
  // call.
  EXPECT_EQ(page.LireParametres(), page.GetParametres());
  EXPECT_TRUE(FRelais->Appels.empty());

  // The entity's refresh service calls the page.
  FServeur->SetActualisationActive(true);
  // Changed on the relay alone, so the page can learn of 600 only by reading again.
  FRelais->Parametres.HeureMaj = 600;
  FServeur->GetServiceActualisation()->Actualiser(true);
  EXPECT_EQ(FRelais->Appels, std::vector<std::string>{"GetInformations"});
  EXPECT_EQ(page.GetParametres().HeureMaj, 600);
  // Freed, it leaves the refresh service.
  Detruire(&page);
  FRelais->Appels.clear();
  // A page still registered would be called after its destruction; the empty list shows that the
  // refresh no longer reaches it.
  FServeur->GetServiceActualisation()->Actualiser(true);
  EXPECT_TRUE(FRelais->Appels.empty());
}

}  // namespace FrameConfigMajASEssai

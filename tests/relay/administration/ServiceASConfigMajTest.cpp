#include "relay/administration/ServiceASConfigMaj.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/ClientSvcMajInerte.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

// The low-level client: journals each operation it is asked; raises Erreur when it is set.
class TClientBasNiveauEssai final : public TImplemente<TObjetInterfacable, IClientBasNiveauSvcMaj> {
 public:
  TClientBasNiveauEssai() : TImplemente(true) {}

  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TypeParamClientSvcMaj GetParametres() override {
    Noter("parametres");
    return Parametres;
  }
  void SetParametres(const TypeParamClientSvcMaj& AParametres) override {
    Noter("set parametres");
    Parametres = AParametres;
  }
  bool EstConnecte() override {
    Noter("connecte");
    return false;
  }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetVersionCible() override {
    Noter("version cible");
    return Version;
  }
  void SetVersionCible(const TypeVersion& AVersion) override {
    Noter("set version cible");
    Version = AVersion;
  }
  bool GetNotificationMajProgrammee() override { return false; }
  void SetNotificationMajProgrammee(bool) override {}
  bool ArretPourMajDemande() override { return false; }
  TypeVersion ChercherDerniereVersion(bool AForcer) override {
    Noter(AForcer ? "chercher force" : "chercher");
    return Version;
  }
  bool VersionDisponible(const TypeVersion&) override { return Noter("disponible"), true; }
  void TelechargerVersion(const TypeVersion&) override { Noter("telecharger"); }
  int32_t NombreAutresClientsDeMemeExecutable() override { return Noter("autres"), 3; }
  void InstallerVersion(const TypeVersion&) override { Noter("installer"); }
  bool ServiceTelechargementAccessible() override { return Noter("accessible"), true; }
  bool DroitDEcrireDans(const String& ACheminUnc) override {
    return Noter("droit " + EnUtf8(ACheminUnc)), true;
  }
  String GetJournal(const String& ACategories, int32_t AIndice) override {
    Noter("journal " + EnUtf8(ACategories) + " " + std::to_string(AIndice));
    return u"<ROOT/>";
  }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  String LaVersionEstInstallee(const TypeVersion&) override { return {}; }
  String InstallerVersionMajeure(const TypeVersion&) override { return {}; }
  bool ArretPossiblePourMaj(String& ARaisonRefus) override {
    Noter("arret possible, raison \"" + EnUtf8(ARaisonRefus) + "\"");
    ARaisonRefus = u"Clients connectés";
    return false;
  }
  void Demarrer() override { Noter("demarrer"); }
  void Arreter() override {}
  void Connecter() override { Noter("connecter"); }
  bool MajProgrammee(TypeProduitMorvane&, TypeGenreApplicationVesk&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return Noter("programmee"), false;
  }
  void AjouterAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const IPtr<IAbonneClientSvcMaj>&) override {}

  std::vector<std::string> Appels;
  String Erreur;
  TypeParamClientSvcMaj Parametres;
  TypeVersion Version;

 private:
  void Noter(std::string AAppel) {
    Appels.push_back(std::move(AAppel));
    if (!Erreur.empty()) throw Exception(Erreur);
  }
};

// The update client: only its low-level client is used.
class TClientSvcMajEssai final : public TClientSvcMajInerte {
 public:
  explicit TClientSvcMajEssai(IPtr<IClientBasNiveauSvcMaj> AClient) : FClient(std::move(AClient)) {}
  IPtr<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClient; }

 private:
  const IPtr<IClientBasNiveauSvcMaj> FClient;
};

class ServiceASConfigMaj : public TSessionAdministrationEssai {
 protected:
  const IPtr<TClientBasNiveauEssai> FClient = CreerReference<TClientBasNiveauEssai>();
  const IPtr<TServiceASConfigMaj> FService = CreerServiceInvocable<TServiceASConfigMaj>(
      FListe, FAccesseur, CreerReference<IClientSvcMaj, TClientSvcMajEssai>(FClient));
};

}  // namespace

TEST_F(ServiceASConfigMaj, EveryMethodNeedsThePermissionToAdministerTheApplication) {
  TypeParamClientSvcMaj parametres;
  TypeVersion version;
  bool connecte = false;
  String raison;
  TypeProduitMorvane produit{};
  TypeGenreApplicationVesk genre{};
  int32_t secondes = 0;
  TypeNatureDelaiAvantMaj nature{};
  TServiceASConfigMaj& s = *FService;
  const std::vector<std::pair<const char*, std::function<void()>>> appels = {
      {"GetInformations", [&] { s.GetInformations(parametres, connecte, version); }},
      {"SetParam", [&] { s.SetParam(parametres); }},
      {"SetMeilleureVersion", [&] { s.SetMeilleureVersion(version); }},
      {"ChercherDerniereVersionEx", [&] { s.ChercherDerniereVersionEx(true, version); }},
      {"VersionDisponible", [&] { s.VersionDisponible(version); }},
      {"TelechargerVersion", [&] { s.TelechargerVersion(version); }},
      {"NombreAutresClientsDeMemeExecutable", [&] { s.NombreAutresClientsDeMemeExecutable(); }},
      {"InstallerVersion", [&] { s.InstallerVersion(version); }},
      {"ServiceTelechargementAccessible", [&] { s.ServiceTelechargementAccessible(); }},
      {"DroitDEcrireDans", [&] { s.DroitDEcrireDans(u"//srv/maj"); }},
      {"GetJournal", [&] { s.GetJournal(u"HIST", 0); }},
      {"ArretPossiblePourDemandeMaj", [&] { s.ArretPossiblePourDemandeMaj(raison); }},
      {"Demarrer", [&] { s.Demarrer(); }},
      {"AttendreConnexionServiceMaj", [&] { s.AttendreConnexionServiceMaj(); }},
      {"MajProgrammee", [&] { s.MajProgrammee(produit, genre, version, secondes, nature); }},
  };
  AttendreRefus(appels);
  OuvrirSession(kDroitPeutConfigurerCommunication);
  AttendreRefus(appels);
  EXPECT_TRUE(FClient->Appels.empty());

  OuvrirSession(kDroitsSuperAdministrateur);
  for (const auto& [nom, appel] : appels) appel();
  EXPECT_EQ(FClient->Appels.size(), appels.size() + 2);  // GetInformations asks three values
}

TEST_F(ServiceASConfigMaj, CallsReachTheLowLevelClientUnchangedAndItsErrorsReachTheConsole) {
  OuvrirSession(kDroitsSuperAdministrateur);
  FClient->Parametres = {.OptionsMaj = {osmMajHeureFixe}, .HeureMaj = 150, .MajDemarrage = true};
  FClient->Version = TypeVersion{2026, 512, 3};
  TypeParamClientSvcMaj parametres;
  bool connecte = true;
  TypeVersion version;
  FService->GetInformations(parametres, connecte, version);
  EXPECT_EQ(FClient->Appels, (std::vector<std::string>{"parametres", "connecte", "version cible"}));
  EXPECT_EQ(parametres, FClient->Parametres);
  EXPECT_FALSE(connecte);
  EXPECT_EQ(version, FClient->Version);

  FClient->Appels.clear();
  EXPECT_EQ(FService->GetJournal(u"HIST", 2), u"<ROOT/>");
  // The refusal reason is cleared before the client fills it.
  String raison = u"ancienne raison";
  EXPECT_FALSE(FService->ArretPossiblePourDemandeMaj(raison));
  EXPECT_EQ(raison, u"Clients connectés");
  FService->AttendreConnexionServiceMaj();
  EXPECT_EQ(FClient->Appels, (std::vector<std::string>{
                                 "journal HIST 2", "arret possible, raison \"\"", "connecter"}));

  FClient->Erreur = u"La connexion avec le service de mise à jour n'est pas établie.";
  try {
    FService->TelechargerVersion(version);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), FClient->Erreur);
  }
}

TEST_F(ServiceASConfigMaj, ConsoleCallsAreMarshalledBothWays) {
  OuvrirSession(kDroitsSuperAdministrateur);
  const IPtr<IServiceASConfigMaj> console = ProxyConsole<IServiceASConfigMaj>(128);
  const TypeParamClientSvcMaj parametres{
      .OptionsMaj = {osmMajAutomatique, osmDerniereVersion}, .HeureMaj = -90, .MajDemarrage = true};
  console->SetParam(parametres);
  console->SetMeilleureVersion(TypeVersion{2026, 768, 1, 4});
  TypeParamClientSvcMaj lus;
  bool connecte = true;
  TypeVersion version;
  console->GetInformations(lus, connecte, version);
  EXPECT_EQ(lus, parametres);
  EXPECT_FALSE(connecte);
  EXPECT_EQ(version, (TypeVersion{2026, 768, 1, 4}));

  FClient->Erreur = u"Le service de mise à jour ne parvient pas à écrire dans le dossier /opt.";
  try {
    console->InstallerVersion(version);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), FClient->Erreur);
  }
}

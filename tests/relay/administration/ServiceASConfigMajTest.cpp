/*
 * Checks that the update configuration service guards its methods with one right and otherwise
 * forwards them to a low-level client. The client is a double: a test presets its Parametres,
 * Version or Erreur, calls the service, then reads the log in Appels. The last test goes through a
 * console proxy, so arguments, results and errors also cross the marshalling in both directions.
 */
#include "relay/administration/ServiceASConfigMaj.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "tests/relay/administration/ClientSvcMajEssai.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

class ServiceASConfigMaj : public TSessionAdministrationEssai {
 protected:
  // Kept under its concrete type so tests can preset answers and read the log. The service reaches
  // this same object through the TClientSvcMajEssai built around it.
  const IPtr<TClientBasNiveauEssai> FClient = CreerReference<TClientBasNiveauEssai>();
  const IPtr<TServiceASConfigMaj> FService = CreerServiceInvocable<TServiceASConfigMaj>(
      FListe, FAccesseur, CreerReference<IClientSvcMaj, TClientSvcMajEssai>(FClient));
};

}  // namespace

TEST_F(ServiceASConfigMaj, EveryMethodNeedsThePermissionToAdministerTheApplication) {
  // These locals serve as arguments and as output parameters. The closures capture them by
  // reference, so they must live as long as the list.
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
  // A session with another administration right is refused just like no session, and the log shows
  // that no refused call touched the client.
  OuvrirSession(kDroitPeutConfigurerCommunication);
  AttendreRefus(appels);
  EXPECT_TRUE(FClient->Appels.empty());

  OuvrirSession(kDroitsSuperAdministrateur);
  for (const auto& [nom, appel] : appels) appel();
  // Fifteen methods give 17 entries: fourteen log one each and GetInformations logs three. A
  // method added to the list needs this sum checked again.
  EXPECT_EQ(FClient->Appels.size(), appels.size() + 2);  // GetInformations asks three values
}

TEST_F(ServiceASConfigMaj, CallsReachTheLowLevelClientUnchangedAndItsErrorsReachTheConsole) {
  OuvrirSession(kDroitsSuperAdministrateur);
  // The option, hour and start flag are set away from their defaults, so a field lost on the way
  // would break the equality below.
  FClient->Parametres = {.OptionsMaj = {osmMajHeureFixe}, .HeureMaj = 150, .MajDemarrage = true};
  FClient->Version = TypeVersion{2026, 512, 3};
  TypeParamClientSvcMaj parametres;
  // Starts at true so that the later false proves the output was written.
  bool connecte = true;
  TypeVersion version;
  FService->GetInformations(parametres, connecte, version);
  EXPECT_EQ(FClient->Appels, (std::vector<std::string>{"parametres", "connecte", "version cible"}));
  EXPECT_EQ(parametres, FClient->Parametres);
  EXPECT_FALSE(connecte);
  EXPECT_EQ(version, FClient->Version);

  // Empties the log so that the next comparison covers just the three calls that follow.
  FClient->Appels.clear();
  EXPECT_EQ(FService->GetJournal(u"HIST", 2), u"<ROOT/>");
  // The refusal reason is cleared before the client fills it.
  String raison = u"ancienne raison";
  EXPECT_FALSE(FService->ArretPossiblePourDemandeMaj(raison));
  EXPECT_EQ(raison, u"Clients connectés");
  FService->AttendreConnexionServiceMaj();
  EXPECT_EQ(FClient->Appels, (std::vector<std::string>{
                                 "journal HIST 2", "arret possible, raison \"\"", "connecter"}));

  // From here the double fails with this text; the service must let the exception through with its
  // message unchanged.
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
  // A negative hour and a set of two options check that the sign and the whole set survive
  // marshalling.
  const TypeParamClientSvcMaj parametres{
      .OptionsMaj = {osmMajAutomatique, osmDerniereVersion}, .HeureMaj = -90, .MajDemarrage = true};
  console->SetParam(parametres);
  // Uses four version parts, where the direct test gives three, so the last one is seen to cross
  // as well.
  console->SetMeilleureVersion(TypeVersion{2026, 768, 1, 4});
  TypeParamClientSvcMaj lus;
  bool connecte = true;
  TypeVersion version;
  console->GetInformations(lus, connecte, version);
  // The settings went out through SetParam and came back through GetInformations, so equality
  // covers both directions at once.
  EXPECT_EQ(lus, parametres);
  EXPECT_FALSE(connecte);
  EXPECT_EQ(version, (TypeVersion{2026, 768, 1, 4}));

  // The same error check as in the direct test, but the exception now has to be rebuilt on the
  // console's side with its text intact.
  FClient->Erreur = u"Le service de mise à jour ne parvient pas à écrire dans le dossier /opt.";
  try {
    console->InstallerVersion(version);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), FClient->Erreur);
  }
}

/*
 * Tests the service that hands journals to an administrator: the relay's own journal, filtered by
 * category, and those of annex servers. The relay's journal is a real one written in a test
 * folder. An annex journal is located through a data folder recorded in the application's settings
 * file, which a test writes when it needs it. The service shares the journal and settings list
 * with the fixture, so what a test adds later is seen at the next call.
 */
#include "relay/administration/ServiceFournisseurJournalEvenements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

namespace fs = std::filesystem;

class ServiceFournisseurJournalEvenements : public TSessionAdministrationEssai {
 protected:
  // Runs after the members are built, so the folder is emptied and recreated before the first
  // event is added. Two events in two categories give the filter something to keep and something
  // to drop.
  ServiceFournisseurJournalEvenements() {
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    FJournal->AjouterEvenement({u"HIST"}, 0, u"Mise en service");
    FJournal->AjouterEvenement({u"SECURITE"}, 1, u"Blacklistage");
  }
  ~ServiceFournisseurJournalEvenements() override { fs::remove_all(FDossier); }

  // The settings file of the application level, holding AContenu under its root.
  void EcrireParametres(const std::string& AContenu) {
    const fs::path chemin = FDossier / "VevezoQov.xcfg";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the persistence is created on it.
    std::ofstream(chemin, std::ios::binary)
        << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\">" << AContenu << "</ROOT>";
    // Added to the list the service already holds; the service need not be rebuilt.
    FParametres->AjouterPersistance(
        CreerReference<IPersistanceParametresApplicatif, TPersistanceParametresApplicatif>(
            TypeNiveauDossierSpecial::NDS_Application, DepuisUtf8(chemin.string()), nullptr, u"1"));
  }

  // FDossier comes first because the journal path derives from it, and FService last because it
  // takes both the journal and the settings list.
  const fs::path FDossier = RacineTests() / "journaux-admin";
  const IPtr<IAdminJournalEvenement> FJournal =
      CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(
          DepuisUtf8((FDossier / "relais").string()));
  const IPtr<IListePersistanceParametresApplicatif> FParametres =
      CreerReference<IListePersistanceParametresApplicatif,
                     TListePersistanceParametresApplicatif>();
  const IPtr<TServiceFournisseurJournalEvenements> FService =
      CreerServiceInvocable<TServiceFournisseurJournalEvenements>(FListe, FAccesseur, FJournal,
                                                                  FParametres);
};

}  // namespace

TEST_F(ServiceFournisseurJournalEvenements,
       EveryMethodNeedsThePermissionToAdministerTheApplication) {
  TServiceFournisseurJournalEvenements& s = *FService;
  // The journals are guarded for reading too: no session and the communication right are both
  // refused.
  const std::vector<std::pair<const char*, std::function<void()>>> appels = {
      {"GetJournal", [&] { s.GetJournal({}, 0); }},
      {"GetExtractionJournal", [&] { s.GetExtractionJournal({}); }},
      {"GetJournalServeurAnnexe",
       [&] { s.GetJournalServeurAnnexe(TypeGenreApplicationVesk::GAI_ServeurDonnees, {}, 0); }},
  };
  AttendreRefus(appels);
  OuvrirSession(kDroitPeutConfigurerCommunication);
  AttendreRefus(appels);
}

TEST_F(ServiceFournisseurJournalEvenements, GivesTheOperationsJournalOfTheAskedCategories) {
  OuvrirSession(kDroitsSuperAdministrateur);
  const String securite = FService->GetJournal({u"SECURITE"}, 0);
  EXPECT_NE(securite.find(u"Blacklistage"), String::npos);
  EXPECT_EQ(securite.find(u"Mise en service"), String::npos);
  // The service returns the journal's own text unchanged, without a format of its own.
  EXPECT_EQ(securite, FJournal->GetJournalTexte({u"SECURITE"}, 0));
  // An empty category list means no filter, so the HIST event missing from the SECURITE text is
  // present here.
  EXPECT_NE(FService->GetJournal({}, 0).find(u"Mise en service"), String::npos);
  // Without an extraction hook, extractions are empty.
  EXPECT_TRUE(FService->GetExtractionJournal({u"HIST"}).empty());
}

TEST_F(ServiceFournisseurJournalEvenements, AnAnnexServerJournalComesFromItsRecordedDataFolder) {
  OuvrirSession(kDroitsSuperAdministrateur);
  // No settings file.
  EXPECT_TRUE(FService->GetJournalServeurAnnexe(TypeGenreApplicationVesk::GAI_ServeurDonnees, {}, 0)
                  .empty());

  // The path is only named here; the folder must not exist until the annex journal is written
  // further down.
  const fs::path annexe = FDossier / "annexe";
  // The element under INFOSSERVEURANNEXE gives the data folder of one kind of server, here the
  // data server.
  EcrireParametres("<INFOSSERVEURANNEXE><REPERTOIREDATA_SERVEURDONNEES>" + annexe.string() +
                   "</REPERTOIREDATA_SERVEURDONNEES></INFOSSERVEURANNEXE>");
  // Recorded, but the server has no journal yet: reading writes nothing in its folder.
  EXPECT_TRUE(FService->GetJournalServeurAnnexe(TypeGenreApplicationVesk::GAI_ServeurDonnees, {}, 0)
                  .empty());
  // Guards against a read that would create the journal folder as a side effect.
  EXPECT_FALSE(fs::exists(annexe));

  // Plays the annex server by writing through a separate journal object. The next read finds the
  // event, so the earlier empty answer was not kept.
  CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(DepuisUtf8(annexe.string()))
      ->AjouterEvenement({u"APPLICATION"}, 0, u"Lancement du serveur de données");
  EXPECT_NE(FService
                ->GetJournalServeurAnnexe(TypeGenreApplicationVesk::GAI_ServeurDonnees,
                                          {u"APPLICATION"}, 0)
                .find(u"Lancement du serveur de données"),
            String::npos);
  // The settings record no folder for this kind of server, so the answer is an empty text, not an
  // error.
  EXPECT_TRUE(
      FService->GetJournalServeurAnnexe(TypeGenreApplicationVesk::GAI_ServeurHttp, {}, 0).empty());
  // A number cast straight to the type is handled the same way: it has no recorded folder and
  // gives an empty text.
  EXPECT_TRUE(
      FService->GetJournalServeurAnnexe(static_cast<TypeGenreApplicationVesk>(200), {}, 0).empty());
}

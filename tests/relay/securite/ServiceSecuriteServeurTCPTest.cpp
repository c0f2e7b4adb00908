/*
 * Drives the security service as a console would, over a real security object, a real socket
 * filter and a test journal. Points are recorded straight in the engine, then the service is
 * called and its effect is read in the table of connected machines, in the filter and in the
 * journal. The current session, held by the accessor that the service was built with, decides what
 * a call may do. Tests therefore open a session with the wanted right before any call that needs
 * one.
 */
#include "relay/securite/ServiceSecuriteServeurTCP.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/SessionDroitsAdministration.h"
#include "tests/Support/Support.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

namespace fs = std::filesystem;

// The service over a real security object at level 3, whose settings lie under the test root.
class ServiceSecuriteServeurTCP : public testing::Test {
 protected:
  ServiceSecuriteServeurTCP() {
    // Removes the settings of an earlier test first. With nothing stored, the security object
    // starts at level 3, on which the point counts below depend.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    Securite = CreerReference<TBlackListageServeurTCP>(
        CreerReference<IInformationApplication, TInformationApplication>(
            u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
            TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
            kSourceEnvironnementAucune),
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8((FDossier / "VevezoQov.xcfg").string()), nullptr, u"2026.2.6")),
        IPtr<IFiltreSocketsParAdresseIp>(Filtre.get()), Serveurs, Clients, nullptr, u"",
        u"connexions_vevezo");
    // The journal goes to the service, while the security object above received null in its place.
    // A suspension therefore adds no line to Journal, and the tests can compare the whole list
    // with the service's own entry.
    Service = CreerServiceInvocable<TServiceSecuriteServeurTCP>(
        FListe, FAccesseur, IPtr<IBlackListageServeurTCP>(Securite.get()),
        IPtr<IAdminJournalEvenement>(Journal.get()));
  }

  // A session whose administration right has AMasque.
  void OuvrirSession(uint32_t AMasque) {
    // Replaces the session in the accessor that the service already holds, so rights can change
    // between two calls without building the service again.
    FAccesseur->SetSessionCourante(CreerSessionDroitsAdministration(AMasque));
  }

  // Six protocol errors: 3000 points at level 3, the address is suspended.
  void SuspendreAdresse(StringView AIp) {
    // Goes to the engine and not through the service, so it works before any session is open. The
    // empty machine name puts the points on the address alone, whose limit at level 3 is 3000.
    for (int i = 0; i < 6; ++i)
      Securite->Moteur().EnregistrerResultatEvenement(u"EchangeDonnées", AIp, u"", true, u"Essai");
  }
  bool FiltreAdmet(StringView AIp) {
    // Asks the same filter object that the security object drives, which shows whether a
    // suspension really reached the sockets and not just the table.
    return Filtre->AccepterAdresse(TexteEnAdresseSocket(kFamilleIPv4, AIp));
  }

  // These initialisers run before the constructor's body, which already needs the folder, the
  // filter and the journal.
  const fs::path FDossier = RacineTests() / "service-securite";
  const TypeGenreApplicationVesk Serveurs[1] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk Clients[1] = {TypeGenreApplicationVesk::GAI_Client};
  IPtr<TFiltreSocketsParAdresseIp> Filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  IPtr<TJournalOperationsEssai> Journal = CreerReference<TJournalOperationsEssai>();
  TListeProxiesServicesInvocables FListe;
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur = CreerGestionSessionCourante();
  IPtr<TBlackListageServeurTCP> Securite;
  IPtr<TServiceSecuriteServeurTCP> Service;
};

}  // namespace

TEST_F(ServiceSecuriteServeurTCP, ClearingEmptiesTheTableLiftsTheFilterAndIsJournalled) {
  OuvrirSession(kDroitPeutAdministrerApplicatif);
  SuspendreAdresse(u"10.0.0.5");
  // Both preconditions stop the test when they fail: without a real suspension, the checks after
  // the clearing would pass without proving anything.
  ASSERT_FALSE(FiltreAdmet(u"10.0.0.5"));
  ASSERT_EQ(Service->GetListePostesConnectes().size(), 1u);

  Service->EffacerBlackList();
  EXPECT_TRUE(Service->GetListePostesConnectes().empty());
  EXPECT_TRUE(FiltreAdmet(u"10.0.0.5"));
  // Compares the complete list, so a second entry or an extra one for the suspension would fail
  // too.
  EXPECT_EQ(Journal->Evenements,
            std::vector<std::string>{"HIST,SECURITE/0 Déblocage des IP suspendues"});
}

TEST_F(ServiceSecuriteServeurTCP, AFailedJournalEntryIsRewrappedWithItsMessage) {
  OuvrirSession(kDroitPeutAdministrerApplicatif);
  // Makes the test journal fail with this text, which must come back in brackets after the
  // service's own message, so that the cause is not lost.
  Journal->Erreur = u"disque plein";
  EXPECT_RAISES_MESSAGE(Service->EffacerBlackList(), Exception,
                        u"Echec lors du déblocage des IP suspendues (disque plein)");
}

TEST_F(ServiceSecuriteServeurTCP, SettingTheSameLevelStillClearsTheBlacklist) {
  OuvrirSession(kDroitPeutAdministrerApplicatif);
  SuspendreAdresse(u"10.0.0.5");
  // Level 3 is already in force. A shortcut that returned early on an unchanged level would leave
  // the address suspended and break this test.
  Service->SetNiveauSecurite(3);
  EXPECT_TRUE(Service->GetListePostesConnectes().empty());
  EXPECT_TRUE(FiltreAdmet(u"10.0.0.5"));
}

TEST_F(ServiceSecuriteServeurTCP, EveryChangeNeedsTheRightToAdministerTheRelay) {
  // The name labels a failure and the function makes the call. Arguments such as level 4 against
  // the current 3 differ from the starting state, so a change that slipped past the refusal would
  // show in the comparison.
  const std::pair<const char*, std::function<void(IServiceSecuriteServeurTCP&)>> changements[] = {
      {"SetModePasDeBlackListage", [](auto& S) { S.SetModePasDeBlackListage(true); }},
      {"SetModeBlackListageMachine", [](auto& S) { S.SetModeBlackListageMachine(false); }},
      {"SetNiveauSecurite", [](auto& S) { S.SetNiveauSecurite(4); }},
      {"SetOptionsSecurite", [](auto& S) { S.SetOptionsSecurite(true, false); }},
      {"SetInterdictionApplication",
       [](auto& S) { S.SetInterdictionApplication(TypeParametreInterdictionApplication{0x8}); }},
      {"SetBlocsIpBlacklistage", [](auto& S) { S.SetBlocsIpBlacklistage({}); }},
      {"EffacerBlackList", [](auto& S) { S.EffacerBlackList(); }},
  };
  // Gathers the visible state into one comparable tuple. The two modes are read from the security
  // object because the service's own getters for them need a session, and the first snapshot is
  // taken before one is open.
  const auto etat = [&] {
    int32_t niveau;
    bool filtrage, interdiction, consistant;
    TypeParametreInterdictionApplication applications;
    TypeBlocsIpBlacklistage blocs;
    Service->GetParametres(niveau, filtrage, interdiction, applications, blocs, consistant);
    return std::tuple(niveau, filtrage, interdiction, applications.FValeur,
                      Securite->GetModePasDeBlackListage(), Securite->GetModeBlackListageMachine(),
                      Service->GetListePostesConnectes());
  };
  // Puts a row in the table, without which a clearing that went through would leave the state
  // unchanged.
  SuspendreAdresse(u"10.0.0.5");
  const auto avant = etat();
  // The second mask holds a right, but not the one required: having some administration right must
  // not be enough.
  for (const uint32_t masque : {0u, kDroitPeutConfigurerCommunication}) {
    OuvrirSession(masque);
    for (const auto& [nom, changer] : changements) {
      SCOPED_TRACE(nom);
      EXPECT_RAISES_MESSAGE(changer(*Service), EExceptionDroitsInsuffisants,
                            u"Droits insuffisants");
      // Checked after each refusal, so the right has to be tested before anything is modified, not
      // after.
      EXPECT_EQ(etat(), avant) << nom;
    }
  }
  EXPECT_TRUE(Journal->Evenements.empty());
  // A missing session is refused with the same exception as a session without the right, and must
  // not end in a null access.
  FAccesseur->SetSessionCourante(nullptr);
  EXPECT_RAISES_MESSAGE(Service->SetNiveauSecurite(4), EExceptionDroitsInsuffisants,
                        u"Droits insuffisants");
}

TEST_F(ServiceSecuriteServeurTCP, ModesNeedASessionWhileTheSessionlessReadersDoNot) {
  // No session has been opened yet in this test, so both mode getters must refuse.
  EXPECT_RAISES_MESSAGE(Service->GetModePasDeBlackListage(), EExceptionDroitsInsuffisants,
                        u"Droits insuffisants");
  EXPECT_RAISES_MESSAGE(Service->GetModeBlackListageMachine(), EExceptionDroitsInsuffisants,
                        u"Droits insuffisants");
  EXPECT_EQ(Service->GetNiveauSecurite(), 3);
  EXPECT_TRUE(Service->GetDatesSaturation().empty());
  // A session without any right is enough for these two getters, unlike the changes, which need
  // the administration right.
  OuvrirSession(0);
  EXPECT_FALSE(Service->GetModePasDeBlackListage());
  EXPECT_TRUE(Service->GetModeBlackListageMachine());

  // Those four travel without a session: their flags must say so, or the console's calls fail.
  const IPtr<IInfoServiceInvocable> info =
      As<IAvecInfoServiceInvocable>(FListe.GetProxy(IServiceSecuriteServeurTCP::IID))
          ->GetInfoServiceInvocable();
  // The four methods callable without a session share the bit 0x100, and three of them also carry
  // 0x1000. The methods that need a session have 0.
  const std::pair<const char16_t*, int32_t> drapeaux[] = {
      {u"GetModePasDeBlackListage", 0}, {u"GetListePostesConnectes", 0x1100},
      {u"GetDatesSaturation", 0x1100},  {u"GetNiveauSecurite", 0x100},
      {u"GetParametres", 0x1100},       {u"SetNiveauSecurite", 0},
      {u"EffacerBlackList", 0}};
  for (const auto& [methode, attendu] : drapeaux)
    EXPECT_EQ(info->ChercherMethode(methode)->AutorisationsSpeciales(), attendu) << EnUtf8(methode);
}

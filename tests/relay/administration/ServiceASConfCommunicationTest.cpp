/*
 * Drives the communication settings service against an activation double that logs its calls as
 * strings in Appels. A test opens a session with a mask of rights, calls the service directly or
 * through a console proxy, then compares the log with the expected calls and the values filled by
 * GetInfos. The service and the test hold the same double, so an empty log proves that a refused
 * call never got as far as activation.
 */
#include "relay/administration/ServiceASConfCommunication.h"

#include <gtest/gtest.h>

#include "tests/relay/administration/ActivationEssai.h"
#include "tests/relay/administration/SessionAdministrationEssai.h"

namespace {

class ServiceASConfCommunication : public TSessionAdministrationEssai {
 protected:
  // Declared before FService because members are built in declaration order and the service
  // receives this reference.
  const IPtr<TActivationEssai> FActivation = CreerReference<TActivationEssai>();
  const IPtr<TServiceASConfCommunication> FService =
      CreerServiceInvocable<TServiceASConfCommunication>(FListe, FAccesseur, FActivation);
  const TypeContexteDepublication FContexte =
      TypeContexteDepublication::Create(MDA_Aucun, false, true);
};

}  // namespace

TEST_F(ServiceASConfCommunication,
       ReadingIsFreeAndChangesNeedThePermissionToConfigureCommunication) {
  TServiceASConfCommunication& s = *FService;
  // The same closures run first under insufficient rights and then with the right one, so both
  // halves cover identical calls. Their order matters: the log is compared entry by entry.
  const std::vector<std::pair<const char*, std::function<void()>>> setters = {
      {"SetActiverUDP", [&] { s.SetActiverUDP(true); }},
      {"SetPortUDP", [&] { s.SetPortUDP(55301); }},
      {"SetAdresseGroupeMulticast",
       [&] {
         s.SetAdresseGroupeMulticast({239, 192, 0, 49});
       }},
      {"SetPortTCP", [&] { s.SetPortTCP(49601, FContexte); }},
      {"SetIPv6", [&] { s.SetIPv6(true, FContexte); }},
      {"SetAdresseEcoute",
       [&] {
         s.SetAdresseEcoute({127, 0, 0, 1}, FContexte);
       }},
  };
  TypeParametresConfCommunication parametres;
  TypeEtatActivationCommunication etat;
  FService->GetInfos(parametres, etat);  // no session at all
  AttendreRefus(setters);
  // Administering the application does not imply configuring communication: reading works as it
  // did without a session, and the setters stay refused.
  OuvrirSession(kDroitPeutAdministrerApplicatif);
  FService->GetInfos(parametres, etat);
  AttendreRefus(setters);
  EXPECT_TRUE(FActivation->Appels.empty());

  OuvrirSession(kDroitPeutConfigurerCommunication);
  for (const auto& [nom, appel] : setters) appel();
  // Six setters give six entries in list order; the two earlier reads left none.
  EXPECT_EQ(FActivation->Appels,
            (std::vector<std::string>{"udp 1", "port udp 55301", "groupe 4",
                                      "port tcp 49601 clients 1", "ipv6 1", "adresse"}));
}

TEST_F(ServiceASConfCommunication,
       TheUdpFailureIsReadBackFromGetInfosAndActivationErrorsReachTheConsole) {
  OuvrirSession(kDroitsSuperAdministrateur);
  FService->SetActiverUDP(true);  // returns normally although UDP failed
  FService->SetPortTCP(49700, FContexte);

  TypeParametresConfCommunication parametres;
  // Both fields start with values that GetInfos has to overwrite, so a field it forgot to fill
  // would fail the test.
  parametres.IPv6 = true;
  parametres.ErreurActivationTCP = u"ancienne";
  TypeEtatActivationCommunication etat;
  FService->GetInfos(parametres, etat);
  EXPECT_FALSE(parametres.IPv6);
  EXPECT_EQ(parametres.NomMachineAvecDomaine, u"relais.ecole.test");
  EXPECT_EQ(parametres.PortTCP, 49700);
  EXPECT_EQ(parametres.AdresseEcoute, (TBytes{0, 0, 0, 0}));
  EXPECT_TRUE(parametres.ErreurActivationTCP.empty());
  EXPECT_TRUE(parametres.ActiverUDP);
  // The test sets neither the UDP port nor the group, so these are values the service reports by
  // itself.
  EXPECT_EQ(parametres.PortUDP, 55300);
  EXPECT_EQ(parametres.AdresseGroupeMulticast, (TBytes{239, 192, 0, 48}));
  EXPECT_EQ(parametres.ErreurActivationUDP, u"Échec du signalement sur le réseau en UDP");
  EXPECT_TRUE(etat.ActifTcp);

  try {
    // Three bytes do not form an IP address. Unlike the UDP failure above, this error is thrown to
    // the caller.
    FService->SetAdresseEcoute({1, 2, 3}, FContexte);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Adresse IP invalide.");
  }
}

TEST_F(ServiceASConfCommunication, ConsoleCallsAreMarshalledBothWays) {
  OuvrirSession(kDroitPeutConfigurerCommunication);
  // The adjusting function changes the method description before the proxy is built from it, so
  // GetInfos carries its special authorisation from the first call.
  const IPtr<IServiceASConfCommunication> console =
      ProxyConsole<IServiceASConfCommunication>(128, [](IInfoServiceInvocable& AInfo) {
        AInfo.ChercherMethode(u"GetInfos")->SetAutorisationsSpeciales(256);
      });
  console->SetPortTCP(49650, FContexte);
  console->SetActiverUDP(true);
  TypeParametresConfCommunication parametres;
  TypeEtatActivationCommunication etat;
  console->GetInfos(parametres, etat);
  EXPECT_EQ(parametres.PortTCP, 49650);
  EXPECT_EQ(parametres.NomMachineAvecDomaine, u"relais.ecole.test");
  EXPECT_EQ(parametres.AdresseGroupeMulticast, (TBytes{239, 192, 0, 48}));
  EXPECT_EQ(parametres.ErreurActivationUDP, u"Échec du signalement sur le réseau en UDP");
  EXPECT_TRUE(parametres.ActiverUDP);
  EXPECT_TRUE(etat.ActifTcp);
  // The calls arrive in the order the console made them, and reading adds no entry.
  EXPECT_EQ(FActivation->Appels, (std::vector<std::string>{"port tcp 49650 clients 1", "udp 1"}));
}

/*
 * Runs the console's UDP search form against live relays and follows their rows from the first
 * answer to the purge. The search and the relays share a free UDP port, and a row is recognised by
 * the relay's address and TCP port. One test puts an IPv4 and an IPv6 relay in a network
 * namespace; the other uses the host's own network when its routing allows. FAppels has to be set
 * up before the form starts, since starting makes the sockets and sends the first requests.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "console/application/FicheRechercheServeurParUDP.h"
#include "tests/Support/EspaceReseauMulticast.h"
#include "tests/Support/PortsLibres.h"
#include "tests/Support/SortieCommande.h"
#include "tests/console/application/RechercheServeurParUDPEssai.h"
#include "tests/console/application/RelaisDecouverteEssai.h"

namespace {

class RechercheRelaisReels : public TRechercheUDPEssai {
 protected:

  TFicheRechercheServeurParUDP* Fiche(uint16_t APortUdp) {
    auto* fiche = CreerComposant<TFicheRechercheServeurParUDP>(Application());
    fiche->Demarrer(TypeParametresRechercheUDPClient::Create(APortUdp),
                    TypeParametresRechercheUDPClient::Create(55200), *FInformation, false, 3,
                    TousProduitsEssai(), TousGenresEssai(), u"Sélectionner", {}, {});
    fiche->Show();
    return fiche;
  }
  // The row of the server of that address and TCP port, once listed; requests sent again on a
  // tick while none came (the link may take a moment to carry the first).
  int64_t AttendreLigne(TFicheRechercheServeurParUDP& AFiche, StringView AAdresse, uint16_t APort) {
    const TXiServeurSignaleUDP::TypeCle cle{String(AAdresse), APort};
    // Up to five rounds: a wait of at most 4000 for the answer, then 5000 on the loop's clock, the
    // period of the search's tick, which sends the requests again.
    for (int essai = 0; essai < 5; ++essai) {
      if (AttendreProcessus([&] { return AFiche.Recherche().Serveurs().Rang(cle) >= 0; }, 4000))
        return AFiche.Recherche().Serveurs().Rang(cle);
      Attendre(5000);
    }
    return -1;
  }
};

TEST_F(RechercheRelaisReels, AnIPv4AndAnIPv6RelayAreTwoRowsAndTheStoppedOneLeaves) {
  const TEspaceReseauMulticast espace;
  if (!espace.Raison().empty()) GTEST_SKIP() << espace.Raison();
  // ports[0] is the UDP port shared by the search and both relays, ports[1] and ports[2] the TCP
  // ports of the IPv4 and the IPv6 relay.
  const std::vector<uint16_t> ports = PortsLibresEssai(3);
  const uint16_t portUdp = ports[0];
  std::unique_ptr<TRelaisDecouverteEssai> relaisIPv4, relaisIPv6;
  ASSERT_TRUE(espace.Executer([&] {
    relaisIPv4 = std::make_unique<TRelaisDecouverteEssai>("decouverte-ipv4", false, ports[1], portUdp);
    relaisIPv6 = std::make_unique<TRelaisDecouverteEssai>("decouverte-ipv6", true, ports[2], portUdp);
  }));
  ASSERT_EQ(relaisIPv4->Erreur(), "");
  ASSERT_EQ(relaisIPv6->Erreur(), "");
  // The search's sockets are made in the namespace; the form reads them on this thread.
  FAppels.Transmettre = true;
  // A socket stays in the namespace it was created in, so its creation alone has to run there. If
  // that fails, fd is -1, as from a failed socket call.
  FAppels.Createur = [&espace](int ADomaine, int AType, int AProtocole) {
    int fd = -1;
    espace.Executer([&] { fd = socket(ADomaine, AType, AProtocole); });
    return fd;
  };
  TFicheRechercheServeurParUDP* fiche = Fiche(portUdp);
  ASSERT_GE(AttendreLigne(*fiche, u"10.99.0.1", ports[1]), 0);
  ASSERT_GE(AttendreLigne(*fiche, u"fd99::1", ports[2]), 0);
  ASSERT_EQ(fiche->Recherche().Serveurs().Nombre(), 2u);
  for (const int64_t rang : {0, 1}) {
    const TypeAffichageServeurUDP& serveur = *fiche->Recherche().Serveurs().Ligne(rang);
    EXPECT_FALSE(serveur.Hote.empty());
    EXPECT_FALSE(serveur.StrVersion.empty());
    EXPECT_EQ(serveur.GenreProduit, TypeProduitMorvane::PKW_QOV);
  }
  const TXiServeurSignaleUDP::TypeCle cleIPv6{u"fd99::1", ports[2]};
  // The rank is looked up from the key at each use, as a row's number can change when another
  // arrives or leaves.
  fiche->Selectionner(fiche->Recherche().Serveurs().Rang(cleIPv6));
  EXPECT_TRUE(fiche->BoutonCreer->GetEnabled())
      << static_cast<int>(fiche->ServeurChoisi()->VersionCompatible);
  Capturer(*fiche, "recherche-udp-deux-relais", 96);

  ASSERT_TRUE(relaisIPv4->Arreter());
  // A tick: the IPv6 relay answers again, the IPv4 one no longer.
  const int64_t echeance = fiche->Recherche().Serveurs().Ligne(
      fiche->Recherche().Serveurs().Rang(cleIPv6))->TickcountMax;
  Attendre(5000);
  ASSERT_TRUE(AttendreProcessus([&] {
    return fiche->Recherche().Serveurs().Ligne(fiche->Recherche().Serveurs().Rang(cleIPv6))
               ->TickcountMax > echeance;
  }));
  EXPECT_EQ(fiche->Recherche().Serveurs().Nombre(), 2u) << "not yet past its deadline";
  // A row's deadline is 7000 after its last answer. Had the rows come at 0, the IPv4 one is due at
  // 7000: 2001 after the tick of 5000 it is overdue yet still listed, and 2999 more reach the tick
  // of 10000, which removes it. The IPv6 row answered again at 5000 and holds until 12000.
  Attendre(2001);
  EXPECT_EQ(fiche->Recherche().Serveurs().Nombre(), 2u) << "nothing purges between ticks";
  Attendre(2999);
  EXPECT_EQ(fiche->Recherche().Serveurs().Nombre(), 1u);
  EXPECT_EQ(fiche->Recherche().Serveurs().Rang({u"10.99.0.1", ports[1]}), -1);
  ASSERT_NE(fiche->ServeurChoisi(), nullptr);
  EXPECT_EQ(fiche->ServeurChoisi()->StrAdresseIp, u"fd99::1");
  EXPECT_TRUE(fiche->BoutonCreer->GetEnabled());
  Capturer(*fiche, "recherche-udp-relais-arrete", 96);
  Detruire(fiche);
  // Destroyed inside the namespace it was started in; left to the end of the scope, the relay
  // would be taken down from outside it.
  ASSERT_TRUE(espace.Executer([&] { relaisIPv6.reset(); }));
}

// On the host itself the requests follow its route to the groups; they must stay on the machine.
TEST_F(RechercheRelaisReels, AnIPv4RelayOfTheHostIsFoundWhenTheHostRoutesTheGroupsToItself) {
  const std::string route = SortieCommande("ip route get 239.192.0.48 2>&1");
  if (route.find(" dev lo ") == std::string::npos)
    GTEST_SKIP() << "the host routes 224.0.0.0/4 off the machine, or not at all: " << route;
  const std::vector<uint16_t> ports = PortsLibresEssai(2);
  TRelaisDecouverteEssai relais("decouverte-hote", false, ports[1], ports[0]);
  ASSERT_EQ(relais.Erreur(), "");
  FAppels.Transmettre = true;
  TFicheRechercheServeurParUDP* fiche = Fiche(ports[0]);
  bool trouve = false;
  for (int essai = 0; essai < 5 && !trouve; ++essai) {
    trouve = AttendreProcessus(
        [&] {
          // Matched by TCP port alone: the address the relay answers from depends on the host,
          // while the port was picked free for this relay.
          for (size_t i = 0; i < fiche->Recherche().Serveurs().Nombre(); ++i)
            if (fiche->Recherche().Serveurs().Ligne(static_cast<int64_t>(i))->PortTCP == ports[1])
              return true;
          return false;
        },
        4000);
    if (!trouve) Attendre(5000);
  }
  EXPECT_TRUE(trouve);
  Detruire(fiche);
}

}  // namespace

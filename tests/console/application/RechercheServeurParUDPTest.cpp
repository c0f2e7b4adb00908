/*
 * Checks the UDP search without its form: what it accepts as an answer, where it sends its
 * requests, how long it keeps a server and which failures it raises, shows or merely traces. A
 * typical test starts a search on a recording view, sends datagrams over the loopback, turns the
 * loop until the view is told of a count, then reads the rows. The view's selection is shared
 * state, which the search reads as a key and sets back as a row. Time is the manual clock, so
 * ticks and deadlines fall on exact values.
 */
#include "console/application/RechercheServeurParUDP.h"

#include <gtest/gtest.h>

#include <memory>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

#include "tests/console/application/RechercheServeurParUDPEssai.h"

namespace {

class TVueRechercheEssai final : public IVueRechercheServeurParUDP {
 public:
  TRechercheServeurParUDP* Recherche = nullptr;
  int64_t Selection = -1;
  size_t Nombre = 0;
  // Rises with each count reported, even an unchanged one, so the tests wait on it to know that an
  // answer has been handled.
  int Affichages = 0;
  std::vector<String> Echecs;

  // Gives the selected row as its key, since a row's number changes when the list is reordered.
  // With Selection at -1 there is no row: ACle is left as it was and false is returned.
  bool ServeurSelectionne(TXiServeurSignaleUDP::TypeCle& ACle) override {
    const TypeAffichageServeurUDP* serveur = Recherche->Serveurs().Ligne(Selection);
    if (serveur) ACle = TXiServeurSignaleUDP::Cle(*serveur);
    return serveur != nullptr;
  }
  void AfficherNombreServeurs(size_t ANombre) override {
    Nombre = ANombre;
    ++Affichages;
  }
  void Selectionner(int64_t ARang) override { Selection = ARang; }
  void SignalerEchec(StringView AMessage) override { Echecs.emplace_back(AMessage); }
};

class RechercheServeurParUDP : public TRechercheUDPEssai {
 protected:
  // Makes a search that is not yet started and points FVue at it; a second call moves FVue to the
  // newer one. SurTrace is set before Demarrer so that traces of the start itself are kept.
  std::unique_ptr<TRechercheServeurParUDP> Recherche(uint16_t APort = 55200) {
    auto recherche = std::make_unique<TRechercheServeurParUDP>(
        TypeParametresRechercheUDPClient::Create(APort), u"Vevezo Console 2026.2", 2,
        TousProduitsEssai(), TousGenresEssai(), FVue);
    FVue.Recherche = recherche.get();
    recherche->SurTrace = [this](StringView ATexte) { FTraces.emplace_back(ATexte); };
    return recherche;
  }
  // ADatagramme sent from AEmetteur, then a known answer behind it, waited for: whatever the
  // first did is done when the second is listed.
  void EnvoyerPuisTemoin(TRechercheServeurParUDP& ARecherche, const TEmetteurUDPEssai& AEmetteur,
                         const std::vector<uint8_t>& ADatagramme, uint16_t AFamille = kFamilleIPv4) {
    const uint16_t port = ARecherche.PortLocal(AFamille);
    // Empty means the witness alone; a test that wants an empty datagram on the wire calls Envoyer
    // itself.
    if (!ADatagramme.empty()) AEmetteur.Envoyer(ADatagramme, port);
    // Sent last from the same socket to the same port, so it is read after ADatagramme. A dropped
    // datagram raises no display, which makes the awaited rise the witness's own.
    AEmetteur.Envoyer(ReponseEssai(DescriptionRelaisEssai(u"temoin", 1)), port);
    const int avant = FVue.Affichages;
    TournerJusqua([&] { return FVue.Affichages > avant; });
  }
  static String AdresseBoucle(uint16_t AFamille) {
    return AFamille == kFamilleIPv4 ? u"127.0.0.1" : u"::1";
  }
  std::vector<String> Hotes(const TRechercheServeurParUDP& ARecherche) const {
    std::vector<String> hotes;
    for (size_t i = 0; i < ARecherche.Serveurs().Nombre(); ++i)
      hotes.push_back(ARecherche.Serveurs().Ligne(static_cast<int64_t>(i))->Hote);
    return hotes;
  }

  TVueRechercheEssai FVue;
  std::vector<String> FTraces;
};

TEST(RechercheServeurParUDPLecture, DatagramsAreCheckedBeforeTheirDescriptionIsRead) {
  // An answer is 8 bytes of header, the first being the version, then 4 bytes of check word at 8
  // to 11, then the XML payload from byte 12. The altered bytes below pick these parts: 0 and 1
  // the header, 9 the check word, 20 the payload.
  const std::vector<uint8_t> bonne = ReponseEssai(DescriptionRelaisEssai(u"relais", 49600));
  const auto modifiee = [&](size_t AOctet) {
    std::vector<uint8_t> datagramme = bonne;
    datagramme[AOctet] ^= 1;
    return datagramme;
  };
  const std::string doctype =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"x\">]><Root><Host>&e;</Host></Root>";
  std::vector<uint8_t> grande = ConstruireCorpsVerifie(TBytes(100001 - 12, ' '));
  grande[12] = '<';
  grande[13] = '?';
  struct TCas {
    const char* Nom;
    std::vector<uint8_t> Datagramme;
    bool Lue;
  } cas[] = {
      {"relay's answer", bonne, true},
      {"12 bytes: header and check word of no payload", ConstruireCorpsVerifie({}), false},
      {"11 bytes", std::vector<uint8_t>(bonne.begin(), bonne.begin() + 11), false},
      {"wrong header", modifiee(1), false},
      {"wrong version byte", modifiee(0), false},
      {"wrong check word", modifiee(9), false},
      {"payload changed under its check word", modifiee(20), false},
      {"payload not XML", ConstruireCorpsVerifie(TBytes{'a', 'b', 'c'}), false},
      {"DOCTYPE refused", ConstruireCorpsVerifie(TBytes(doctype.begin(), doctype.end())), false},
      {"100,001 bytes", grande, false},
  };
  for (const TCas& c : cas) {
    TEnvoiHostServeurAncien description;
    EXPECT_EQ(TRechercheServeurParUDP::LireReponse(c.Datagramme, description), c.Lue) << c.Nom;
  }
  TEnvoiHostServeurAncien description;
  ASSERT_TRUE(TRechercheServeurParUDP::LireReponse(bonne, description));
  EXPECT_EQ(description.FHost, u"relais");
  EXPECT_EQ(description.FPortTCP, 49600);
  EXPECT_EQ(description.FNomFichier, u"Base.vvz");
}

// A request has no check word and no XML: 8 header bytes, then the sentence ending with the
// program's name. C3 A9 are the UTF-8 bytes of é.
TEST(RechercheServeurParUDPLecture, TheRequestIsTheHeaderThenTheTextInUtf8) {
  const std::vector<uint8_t> requete = TRechercheServeurParUDP::Requete(u"Vevezo Console 2026.2");
  const std::string attendu =
      std::string("\x50MorvnLx") + "Demande pr\xC3\xA9sence serveur depuis Vevezo Console 2026.2";
  EXPECT_EQ(std::string(requete.begin(), requete.end()), attendu);
}

TEST_F(RechercheServeurParUDP, DroppedDatagramsLeaveNothingAndAnswersOfBothFamiliesAreRows) {
  auto recherche = Recherche();
  recherche->Demarrer();
  ASSERT_NE(recherche->PortLocal(kFamilleIPv4), 0);
  const TEmetteurUDPEssai v4(AF_INET);
  const std::vector<uint8_t> bonne = ReponseEssai(DescriptionRelaisEssai(u"relais", 49600));
  std::vector<uint8_t> mauvaiseEntete = bonne, mauvaisControle = bonne;
  mauvaiseEntete[3] ^= 1;
  mauvaisControle[8] ^= 1;
  const std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE r><Root/>";
  for (const std::vector<uint8_t>& mauvaise :
       {std::vector<uint8_t>(bonne.begin(), bonne.begin() + 12), mauvaiseEntete, mauvaisControle,
        ConstruireCorpsVerifie(TBytes(doctype.begin(), doctype.end()))}) {
    EnvoyerPuisTemoin(*recherche, v4, mauvaise);
    // The witness has the same address and port in each round, so its row is replaced rather than
    // added and the list stays at one.
    EXPECT_EQ(Hotes(*recherche), std::vector<String>{u"temoin"});
  }
  // A datagram longer than the buffer is dropped however good it is.
  FAppels.CouperLecture = true;
  v4.Envoyer(bonne, recherche->PortLocal(kFamilleIPv4));
  // The substitution clears the flag on the first read that brings bytes, so its fall shows that
  // the datagram was read.
  TournerJusqua([&] { return !FAppels.CouperLecture; });
  EnvoyerPuisTemoin(*recherche, v4, {});
  EXPECT_EQ(Hotes(*recherche), std::vector<String>{u"temoin"});
  EXPECT_TRUE(FTraces.empty());
  // An empty datagram is an error of the trace hook; the burst goes on.
  v4.Envoyer({}, recherche->PortLocal(kFamilleIPv4));
  EnvoyerPuisTemoin(*recherche, v4, {});
  EXPECT_EQ(FTraces, std::vector<String>{u"[EXCEPTION] Connexion fermée"});

  if (recherche->PortLocal(kFamilleIPv6) == 0) GTEST_SKIP() << "no IPv6 on this host";
  const TEmetteurUDPEssai v6(AF_INET6);
  EnvoyerPuisTemoin(*recherche, v6, bonne, kFamilleIPv6);
  EXPECT_EQ(Hotes(*recherche), (std::vector<String>{u"temoin", u"temoin", u"relais"}));
  EXPECT_GE(recherche->Serveurs().Rang({u"::1", 49600}), 0);
  // The address in the key is the datagram's sender, not something the description says.
  EXPECT_EQ(recherche->Serveurs().Rang({u"127.0.0.1", 49600}), -1);
}

TEST_F(RechercheServeurParUDP, RequestsAlternateUntilAnIPv4AnswerFollowsAGroupSend) {
  auto recherche = Recherche();
  recherche->Demarrer();
  const bool ipv6 = recherche->PortLocal(kFamilleIPv6) != 0;
  // Picks the IPv4 requests: their destination has dots, the IPv6 group's text has none.
  const auto ipv4 = [&] {
    std::vector<std::string> envois;
    for (const std::string& envoi : FAppels.Envois)
      if (envoi.find('.') != std::string::npos) envois.push_back(envoi);
    return envois;
  };
  EXPECT_EQ(FAppels.Envois.size(), ipv6 ? 2u : 1u);
  if (ipv6) EXPECT_EQ(FAppels.Envois[1], "ff88::30:55200");
  for (int i = 0; i < 3; ++i) Attendre(5000);
  EXPECT_EQ(ipv4(), (std::vector<std::string>{"239.192.0.48:55200", "255.255.255.255:55200",
                                              "239.192.0.48:55200", "255.255.255.255:55200"}));
  // An answer after a broadcast send does not end the turns; one after a group send does.
  const TEmetteurUDPEssai v4(AF_INET);
  EnvoyerPuisTemoin(*recherche, v4, {});
  Attendre(5000);
  EnvoyerPuisTemoin(*recherche, v4, {});
  Attendre(5000);
  Attendre(5000);
  const std::vector<std::string> envois = ipv4();
  // After the four sends up to 15000 come those of 20000, 25000 and 30000. The answer received at
  // 20000 follows a group send, so the broadcast due at 25000 is dropped and the group is kept.
  EXPECT_EQ(std::vector<std::string>(envois.end() - 3, envois.end()),
            (std::vector<std::string>{"239.192.0.48:55200", "239.192.0.48:55200",
                                      "239.192.0.48:55200"}));
}

TEST_F(RechercheServeurParUDP, DeadlinesMoveWithEachAnswerAndTheSelectionFollowsItsServer) {
  auto recherche = Recherche();
  recherche->Demarrer();
  const TEmetteurUDPEssai v4(AF_INET);
  const uint16_t port = recherche->PortLocal(kFamilleIPv4);
  const auto repondre = [&](StringView AHote, uint16_t APortTcp) {
    const int avant = FVue.Affichages;
    v4.Envoyer(ReponseEssai(DescriptionRelaisEssai(AHote, APortTcp)), port);
    TournerJusqua([&] { return FVue.Affichages > avant; });
  };
  repondre(u"alpha", 1000);
  repondre(u"beta", 2000);
  // Host names descending.
  EXPECT_EQ(Hotes(*recherche), (std::vector<String>{u"beta", u"alpha"}));
  FVue.Selection = 1;  // alpha
  // At 3000, before the first tick; alpha's new answer moves its deadline from 7000 to 10000.
  Attendre(3000);
  repondre(u"alpha", 1000);
  // Two ports of one address are two rows; an answer of the same port replaces its row.
  repondre(u"gamma", 2000);
  EXPECT_EQ(Hotes(*recherche), (std::vector<String>{u"gamma", u"alpha"}));
  EXPECT_EQ(FVue.Selection, 1);
  repondre(u"zeta", 3000);
  EXPECT_EQ(Hotes(*recherche), (std::vector<String>{u"zeta", u"gamma", u"alpha"}));
  EXPECT_EQ(FVue.Selection, 2) << "the selection follows alpha to its new row";
  // alpha answered at 3000: its deadline is 10000; zeta's and gamma's are 10000 too.
  Attendre(2000);  // 5000: tick
  // A row goes when its deadline is below the clock: 10000 is not below 10000, so the three stay.
  Attendre(5000);  // 10000: tick, nobody below its deadline
  EXPECT_EQ(recherche->Serveurs().Nombre(), 3u);
  // Moves zeta's deadline to 17000, so it outlives the tick of 15000 that removes the other two.
  repondre(u"zeta", 3000);
  Attendre(1);  // nothing due; the next answer purges
  Attendre(4999);  // 15000: tick, alpha and gamma gone
  EXPECT_EQ(Hotes(*recherche), std::vector<String>{u"zeta"});
  EXPECT_EQ(FVue.Selection, -1) << "alpha left: no row takes its place";
}

TEST_F(RechercheServeurParUDP, ARestartEmptiesTheListAndSendsToTheNewPort) {
  auto recherche = Recherche();
  recherche->Demarrer();
  const TEmetteurUDPEssai v4(AF_INET);
  EnvoyerPuisTemoin(*recherche, v4, {});
  // A selection has to exist for the -1 below to show that the restart dropped it.
  FVue.Selection = 0;
  FAppels.Envois.clear();
  recherche->Redemarrer(TypeParametresRechercheUDPClient::Create(55300));
  EXPECT_EQ(recherche->Serveurs().Nombre(), 0u);
  EXPECT_EQ(FVue.Nombre, 0u);
  EXPECT_EQ(FVue.Selection, -1);
  ASSERT_FALSE(FAppels.Envois.empty());
  EXPECT_EQ(FAppels.Envois[0], "239.192.0.48:55300");
}

TEST_F(RechercheServeurParUDP, SetUpAndSendFailuresGiveTheirMessages) {
  for (const char* etape : {"socket", "bind", "setsockopt"}) {
    // The substitution makes the call of this name fail with EACCES; the search puts the same name
    // in its message, with the error given as 10013.
    FAppels.EchouerA = etape;
    auto recherche = Recherche();
    try {
      recherche->Demarrer();
      ADD_FAILURE() << etape;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Format(u"L'initialisation de la recherche UDP a échoué (%s, 10013) : "
                                    u"%s",
                                    {DepuisUtf8(etape), MessageErreurSysteme(10013)}));
    }
  }
  FAppels.EchouerA.clear();
  // Unreachable host: ignored; another failure at start is raised, on a tick it is shown.
  FAppels.ErreurEnvoi = EHOSTUNREACH;
  auto recherche = Recherche();
  recherche->Demarrer();
  FAppels.ErreurEnvoi = EPERM;
  // Once running, the search reports a failed send through the view instead of raising it. EPERM
  // is given as 10013 too, like EACCES.
  Attendre(5000);
  ASSERT_FALSE(FVue.Echecs.empty());
  EXPECT_EQ(FVue.Echecs[0], Format(u"La recherche UDP a échoué (sendto, 10013) : %s",
                                   {MessageErreurSysteme(10013)}));
  auto autre = Recherche();
  EXPECT_THROW(autre->Demarrer(), Exception);
}

TEST_F(RechercheServeurParUDP, WithoutAnIPv6FamilyTheSearchGoesOnInIPv4) {
  // The family refused as a host without IPv6 refuses it.
  struct TSansIPv6 final : TSubstitutionAppelsSockets {
    int Creer(int ADomaine, int AType, int AProtocole) override {
      if (ADomaine == AF_INET6) {
        errno = EAFNOSUPPORT;
        return -1;
      }
      return TSubstitutionAppelsSockets::Creer(ADomaine, AType, AProtocole);
    }
  } sansIPv6;
  // Made after sansIPv6 and so destroyed before it: the substitution outlives the search.
  auto recherche = Recherche();
  // Does not raise, unlike an IPv4 socket refused with EACCES: a missing IPv6 leaves one trace and
  // a local port of 0.
  recherche->Demarrer();
  EXPECT_NE(recherche->PortLocal(kFamilleIPv4), 0);
  EXPECT_EQ(recherche->PortLocal(kFamilleIPv6), 0);
  ASSERT_EQ(FTraces.size(), 1u);
  Attendre(5000);
  EXPECT_EQ(FTraces.size(), 1u) << "traced once";
}

}  // namespace

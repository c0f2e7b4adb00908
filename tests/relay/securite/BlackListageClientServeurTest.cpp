/*
 * Drives TBlackListageClientServeur on a manual clock and checks how failures become points,
 * suspensions and releases, for an address and for the machines behind it. The fixture sets the
 * limits and declares two events; tests then feed in results through Echec and Succes and read the
 * effect by three routes: the entry table (Entree), the engine's decision (Admis) and the socket
 * filter shared with the engine (FiltreAdmet). The last two are checked apart because they can
 * differ: a suspended machine is refused by the engine while the filter still admits its address.
 */
#include "relay/securite/BlackListageClientServeur.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/Support.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

using enum TypeGenreEntiteABlacklister;

TBytes Ip(StringView ATexte) { return TexteEnAdresseIp(ATexte); }

// A text that does not parse fails the test, but its block is still added, so the result has one
// block per text.
std::vector<TypeBlocIp> Blocs(std::initializer_list<const char16_t*> ATextes) {
  std::vector<TypeBlocIp> blocs;
  for (const char16_t* texte : ATextes) {
    TypeBlocIp bloc;
    EXPECT_TRUE(EssayerTexteEnBlocIp(texte, bloc));
    blocs.push_back(bloc);
  }
  return blocs;
}

// With these settings three failures of 100 points suspend an address or a machine (3 x 100 =
// 300). An address leaves at 200 points after 600000 ms, a machine at 100 points after 60000 ms,
// so the delay and the exit value tell which of the two was released.
class BlackListageClientServeur : public testing::Test {
 protected:
  BlackListageClientServeur() {
    Moteur.SetLimiteBlackListage(EntiteIP, 300);
    Moteur.SetLimiteBlackListage(EntiteMachine, 300);
    Moteur.SetValeurSortieBlacklistage(EntiteIP, 200);
    Moteur.SetValeurSortieBlacklistage(EntiteMachine, 100);
    Moteur.SetDelaiSortieBlackList(EntiteIP, 600000);
    Moteur.SetDelaiSortieBlackList(EntiteMachine, 60000);
    // The flags say whether the event counts for the machine and for the address; then come the
    // points a failure adds and those a success takes off. Connexion touches the address alone and
    // its success takes nothing off, while Authentification touches both, +100 or -50.
    Moteur.DeclarerEvenement(u"Connexion", false, true, 100, 0);
    Moteur.DeclarerEvenement(u"Authentification", true, true, 100, 50);
    Moteur.ReconstruireAssocAdressesIpParamSec();
  }

  void Echec(StringView AEvenement, StringView AIp, StringView AMachine = u"", int AFois = 1) {
    for (int i = 0; i < AFois; ++i)
      Moteur.EnregistrerResultatEvenement(AEvenement, AIp, AMachine, true, u"Essai");
  }
  void Succes(StringView AEvenement, StringView AIp, StringView AMachine = u"") {
    Moteur.EnregistrerResultatEvenement(AEvenement, AIp, AMachine, false, u"Essai");
  }
  // Matches address and machine together, so an empty AMachine finds the address's own entry and
  // not that of a machine behind it. A missing entry fails the test and returns an empty value, so
  // later expectations on it may fail as well.
  TypeIPPosteConnecte Entree(StringView AIp, StringView AMachine = u"") {
    for (const TypeIPPosteConnecte& entree : Moteur.ListeIPPostesConnectes())
      if (entree.IP == Ip(AIp) && entree.IdentifiantMachine == AMachine) return entree;
    ADD_FAILURE() << "no entry " << EnUtf8(AIp) << " " << EnUtf8(AMachine);
    return {};
  }
  // Drops the nature and the remaining delay. The call is more than a read: once a delay has
  // passed, the entry is found released after it.
  bool Admis(StringView AIp, StringView AMachine = u"") {
    TypeGenreEntiteABlacklister nature;
    int64_t delai = 0;
    return Moteur.AutoriserEvenement(Ip(AIp), AMachine, nature, delai);
  }
  // A colon in the text selects the IPv6 family, since the socket address must be built for one
  // family or the other.
  bool FiltreAdmet(StringView AIp) {
    return Filtre->AccepterAdresse(TexteEnAdresseSocket(
        AIp.find(u':') == StringView::npos ? kFamilleIPv4 : kFamilleIPv6, AIp));
  }

  // The order of these members matters: the clock is substituted before Moteur is built, and
  // Moteur, declared last, is destroyed first, while the clock, the filter, the journal and the
  // two arrays still exist.
  THorlogeManuelle Horloge{1000000, 13349793600000};
  TSubstitutionHorloge Substitution{Horloge};
  IPtr<TFiltreSocketsParAdresseIp> Filtre = CreerReference<TFiltreSocketsParAdresseIp>();
  IPtr<TJournalOperationsEssai> Journal = CreerReference<TJournalOperationsEssai>();
  const TypeGenreApplicationVesk Serveurs[1] = {TypeGenreApplicationVesk::GAI_ServeurHttp};
  const TypeGenreApplicationVesk Clients[1] = {TypeGenreApplicationVesk::GAI_Client};
  TBlackListageClientServeur Moteur{IPtr<IFiltreSocketsParAdresseIp>(Filtre.get()), Serveurs,
                                    Clients, IPtr<IAdminJournalEvenement>(Journal.get()), u""};
};

}  // namespace

TEST_F(BlackListageClientServeur, PointsReachingTheLimitSuspendAndASuspendedEntryIgnoresPoints) {
  Echec(u"Connexion", u"10.0.0.1", u"", 2);
  EXPECT_EQ(Entree(u"10.0.0.1").PointBlackList, 200u);
  EXPECT_FALSE(Entree(u"10.0.0.1").EnBlackListe);
  Horloge.Avancer(10);
  Echec(u"Connexion", u"10.0.0.1");  // 300 = the limit
  // A copy taken at the moment of suspension, compared as a whole after the later events. The
  // clock advances in between, so a refreshed tick would show up as a difference.
  TypeIPPosteConnecte suspendue = Entree(u"10.0.0.1");
  EXPECT_TRUE(suspendue.EnBlackListe);
  EXPECT_EQ(suspendue.NombreSuspension, 1u);
  EXPECT_EQ(Journal->Evenements,
            std::vector<std::string>{
                "SECURITE/1 Blacklistage - Essai (ceci concerne l'adresse IP 10.0.0.1)"});
  Horloge.Avancer(10);
  Echec(u"Connexion", u"10.0.0.1");
  Succes(u"Authentification", u"10.0.0.1");
  EXPECT_EQ(Entree(u"10.0.0.1"), suspendue) << "neither points nor tick";
  EXPECT_FALSE(Admis(u"10.0.0.1"));
  EXPECT_FALSE(FiltreAdmet(u"10.0.0.1"));
  EXPECT_TRUE(FiltreAdmet(u"10.0.0.2"));

  // A first malus at the limit suspends a new entry at once; a bonus never wraps.
  Moteur.DeclarerEvenement(u"Lourd", false, true, 300, 0);
  Echec(u"Lourd", u"10.0.0.3");
  EXPECT_TRUE(Entree(u"10.0.0.3").EnBlackListe);
  Echec(u"Connexion", u"10.0.0.4");
  // Each success takes off 50, so 100 - 50 - 50 ends on exactly 0.
  Succes(u"Authentification", u"10.0.0.4");
  Succes(u"Authentification", u"10.0.0.4");
  EXPECT_EQ(Entree(u"10.0.0.4").PointBlackList, 0u);
  // Unknown or empty events change nothing; a wrong address raises.
  const size_t entrees = Moteur.ListeIPPostesConnectes().size();
  Echec(u"Inconnu", u"10.0.0.9");
  Echec(u"", u"10.0.0.9");
  EXPECT_EQ(Moteur.ListeIPPostesConnectes().size(), entrees);
  EXPECT_RAISES_MESSAGE(Echec(u"Connexion", u"10.0.0"), EConvertError,
                        u"\"10.0.0\" n'est pas une adresse IP valide.");
}

TEST_F(BlackListageClientServeur,
       ReleaseAfterTheDelayKeepsTheExitValueAndGivesTheAddressItsPoints) {
  Echec(u"Authentification", u"10.0.0.1", u"PC1 / alice", 3);
  EXPECT_TRUE(Entree(u"10.0.0.1", u"PC1 / alice").EnBlackListe);
  EXPECT_TRUE(Entree(u"10.0.0.1").EnBlackListe) << "the address counted the same three failures";
  // With the address limit at 1000, the second round suspends the machine alone: both reach 300
  // points, which is the machine's limit but not the address's.
  Moteur.SetLimiteBlackListage(EntiteIP, 1000);
  Moteur.EffacerBlacklist();
  Echec(u"Authentification", u"10.0.0.1", u"PC1 / alice", 3);
  EXPECT_EQ(Entree(u"10.0.0.1").PointBlackList, 300u);
  TypeGenreEntiteABlacklister nature;
  int64_t delai = 0;
  EXPECT_FALSE(Moteur.AutoriserEvenement(Ip(u"10.0.0.1"), u"PC1 / alice", nature, delai));
  EXPECT_EQ(nature, EntiteMachine);
  // The clock has not moved since the suspension, so the whole delay remains.
  EXPECT_EQ(delai, 60000);
  EXPECT_TRUE(Admis(u"10.0.0.1")) << "the address alone is not suspended";
  EXPECT_TRUE(FiltreAdmet(u"10.0.0.1")) << "a machine is not refused at accept";

  Horloge.Avancer(60000);
  EXPECT_FALSE(Admis(u"10.0.0.1", u"PC1 / alice")) << "exactly at the delay: still suspended";
  Horloge.Avancer(1);
  // This is the first call past the delay and it brings the release: the machine falls from 300 to
  // its exit value of 100, and the same 200 points leave the address.
  EXPECT_TRUE(Admis(u"10.0.0.1", u"PC1 / alice"));
  EXPECT_EQ(Entree(u"10.0.0.1", u"PC1 / alice").PointBlackList, 100u);
  EXPECT_EQ(Entree(u"10.0.0.1").PointBlackList, 100u) << "300 less the 200 the machine lost";
  EXPECT_EQ(Journal->Evenements.back(),
            "SECURITE/1 Déblacklistage - Délai de blacklistage dépassé (ceci concerne la session "
            "PC1 / alice à l'adresse IP 10.0.0.1)");
}

// At 1001 ms the machine, last touched at 0, is older than the 1000 ms allowed and goes. The
// address was touched again at 500, so it is 501 ms old and stays, with 200 - 100 = 100 points.
TEST_F(BlackListageClientServeur, ForgettingAMachineTakesItsPointsFromItsAddress) {
  Moteur.Reglages().DelaiDePermanenceDansLaBlackListe = 1000;
  Echec(u"Authentification", u"10.0.0.1", u"PC1 / alice");
  Horloge.Avancer(500);
  Echec(u"Connexion", u"10.0.0.1");
  EXPECT_EQ(Entree(u"10.0.0.1").PointBlackList, 200u);
  Horloge.Avancer(501);
  Moteur.PurgerBlackList();
  const TArrayIPsPosteConnecte reste = Moteur.ListeIPPostesConnectes();
  ASSERT_EQ(reste.size(), 1u);
  EXPECT_EQ(reste[0].PointBlackList, 100u);
  EXPECT_TRUE(reste[0].IdentifiantMachine.empty());

  // A full table drops its oldest entry at each insertion.
  Moteur.Reglages().LimiteNombreEnregistrementBlackList = 2;
  Horloge.Avancer(1);
  Echec(u"Connexion", u"10.0.0.2");
  Horloge.Avancer(1);
  Echec(u"Connexion", u"10.0.0.3");
  const TArrayIPsPosteConnecte liste = Moteur.ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0].IP, Ip(u"10.0.0.2"));
  EXPECT_EQ(liste[1].IP, Ip(u"10.0.0.3"));
}

// Authentification counts for both machine and address, so the risk here is charging the address
// twice once the machine has no entry of its own: the expected total is 100, not 200.
TEST_F(BlackListageClientServeur, WithoutMachineModeAFailureCountsOnceOnTheAddress) {
  Moteur.Reglages().ModeBlackListageMachine = false;
  Echec(u"Authentification", u"10.0.0.1", u"PC1 / alice");
  const TArrayIPsPosteConnecte liste = Moteur.ListeIPPostesConnectes();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].PointBlackList, 100u);
  EXPECT_TRUE(liste[0].IdentifiantMachine.empty());
}

TEST_F(BlackListageClientServeur, PrivilegedAddressesNeverGainPointsNorAreRefused) {
  TypeBlocsIpBlacklistage listes;
  listes[ParametreSecurite_AdressePrivilegiee] = Blocs({u"10.0.0.0/24"});
  listes[ParametreSecurite_AdresseInterdite] = Blocs({u"10.0.0.0/8"});
  Moteur.SetBlocsIpBlacklistage(listes);
  Moteur.ReconstruireAssocAdressesIpParamSec();
  Echec(u"Connexion", u"10.0.0.1", u"", 5);
  EXPECT_EQ(Entree(u"10.0.0.1").PointBlackList, 0u);
  EXPECT_TRUE(Admis(u"10.0.0.1"));
  EXPECT_TRUE(FiltreAdmet(u"10.0.0.1"));
  EXPECT_FALSE(Admis(u"10.1.0.1")) << "forbidden";
  EXPECT_FALSE(FiltreAdmet(u"10.1.0.1"));
  EXPECT_TRUE(FiltreAdmet(u"11.0.0.1"));
  EXPECT_TRUE(Moteur.ControlerCoherenceParametres());
}

// With GererParInterdiction off, an address must be listed to get in, the reverse of the fixture's
// other tests where an unlisted address is admitted. Empty lists therefore shut everyone out, and
// the coherence check reports it by returning false.
TEST_F(BlackListageClientServeur, ByControlWithEmptyListsEverythingIsRefused) {
  Moteur.Reglages().GererParInterdiction = false;
  Moteur.ReconstruireAssocAdressesIpParamSec();
  EXPECT_FALSE(Moteur.ControlerCoherenceParametres());
  EXPECT_FALSE(Admis(u"10.0.0.1"));
  EXPECT_FALSE(FiltreAdmet(u"10.0.0.1"));
  EXPECT_FALSE(FiltreAdmet(u"::1"));

  TypeBlocsIpBlacklistage listes;
  listes[ParametreSecurite_AdresseControlee] = Blocs({u"192.168.0.0/16"});
  Moteur.SetBlocsIpBlacklistage(listes);
  Moteur.ReconstruireAssocAdressesIpParamSec();
  EXPECT_TRUE(Moteur.ControlerCoherenceParametres());
  EXPECT_TRUE(Admis(u"192.168.1.1"));
  EXPECT_TRUE(FiltreAdmet(u"192.168.1.1"));
  EXPECT_FALSE(FiltreAdmet(u"10.0.0.1"));
}

TEST_F(BlackListageClientServeur, AnIPv6SuspensionRefusesItsWhole72AtTheFilter) {
  Echec(u"Connexion", u"fd00::1:2:3:4", u"", 3);
  // The first 72 bits: fd00:0:0:0:00xx::/72.
  EXPECT_FALSE(FiltreAdmet(u"fd00::ff:ffff:ffff:ffff"));
  // The fifth group decides. 0001 and 00ff share the high byte 00 that ends the 72 bits, so the
  // range runs from fd00:: to fd00::ff:ffff:ffff:ffff; in fd00::100:0:0:0 that byte is 01, just
  // outside.
  EXPECT_FALSE(FiltreAdmet(u"fd00::"));
  EXPECT_TRUE(FiltreAdmet(u"fd00::100:0:0:0"));
  Horloge.Avancer(600000);
  EXPECT_TRUE(FiltreAdmet(u"fd00::1:2:3:4")) << "the filter releases at its tick by itself";
  Moteur.EffacerBlacklist();
  EXPECT_TRUE(Moteur.ListeIPPostesConnectes().empty());
}

// An address in the HTTP server list is open to that kind and closed to clients because of
// InterdireApplication; outside the list the two answers swap. No rebuild of the address
// association is called here, and the answers still follow the new list.
TEST_F(BlackListageClientServeur, ApplicationKinds) {
  Moteur.Reglages().FiltrageDesApplications = true;
  TypeBlocsIpBlacklistage listes;
  listes[ParametreSecurite_AdresseServeurHttp] = Blocs({u"10.1.0.0/16"});
  Moteur.SetBlocsIpBlacklistage(listes);
  Moteur.InterdireApplication(ParametreSecurite_AdresseServeurHttp,
                              ParametreSecurite_AdresseClient);
  using enum TypeGenreApplicationVesk;
  const struct {
    TypeGenreApplicationVesk Genre;
    const char16_t* Ip;
    bool Autorisee;
  } cas[] = {
      {GAI_ServeurHttp, u"10.1.0.1", true}, {GAI_ServeurHttp, u"10.2.0.1", false},
      {GAI_Client, u"10.1.0.1", false},     {GAI_Client, u"10.2.0.1", true},
      {GAI_Vevezo, u"10.1.0.1", true},      {GAI_AdminVevezo, u"10.1.0.1", true},
      {GAI_Monoposte, u"10.2.0.1", false},  {GAI_Monoposte, u"", true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Moteur.ConnexionClientDuGenreAutorisee(c.Genre, Ip(c.Ip)), c.Autorisee)
        << int(c.Genre) << " " << EnUtf8(c.Ip);
}

// The kind is checked while the object is being built, so the constructor raises and no engine
// exists afterwards.
TEST(BlackListageClientServeurCreation, AKindWithoutAddressListIsRefused) {
  const TypeGenreApplicationVesk serveurs[1] = {TypeGenreApplicationVesk::GAI_Controleur};
  EXPECT_RAISES_MESSAGE(TBlackListageClientServeur(nullptr, serveurs, {}, nullptr, u""), Exception,
                        u"Genre de paramètre de sécurité inconnu.");
}

// The machine name is declared by the remote side and ends up in a page, so its markup characters
// must come out as entities.
TEST_F(BlackListageClientServeur, TheHtmlViewEscapesTheDeclaredMachine) {
  Echec(u"Authentification", u"10.0.0.1", u"<b>&\" / x");
  const String html = Moteur.ProduireChainePourAffichageHTMLBlackListIP();
  EXPECT_NE(html.find(u"10.0.0.1 - &lt;b&gt;&amp;&quot; / x</TD>"), String::npos) << EnUtf8(html);
  EXPECT_TRUE(html.starts_with(u"<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"));
  EXPECT_TRUE(html.ends_with(u"</TD></TR></TABLE>"));
}

/*
 * Checks the search for a proxy configuration file through WPAD, from the host names tried to the
 * effect on the sessions. The first tests call the name and DNS functions directly with a resolver
 * of their own. The later ones replace the detector, run the treatment on the configuration thread
 * and read the sessions' settings, then send a request through a detected proxy.
 */
#include "CommunProduits/Internet/DetectionWpad.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Internet/TraitementWpad.h"
#include "tests/Support/DecouverteProxiesEssai.h"

namespace {

using Tab = std::vector<String>;

struct TCasDomaine {
  StringView Domaine;
  Tab Candidats;
};

TEST(DetectionWpad, CandidatsJusquAuDomaineEnregistrable) {
  const TCasDomaine cas[] = {
      {u"a.b.example.co.uk",
       {u"wpad.a.b.example.co.uk", u"wpad.b.example.co.uk", u"wpad.example.co.uk"}},
      {u"ecole.example.com.", {u"wpad.ecole.example.com", u"wpad.example.com"}},
      {u"example.com", {u"wpad.example.com"}},
      {u"co.uk", {}},
      {u"com", {}},
      {u"lan", {}},
      {u"", {}},
  };
  for (const TCasDomaine& c : cas)
    EXPECT_EQ(CandidatsWpad(c.Domaine), c.Candidats) << EnUtf8(c.Domaine);
}

TEST(DetectionWpad, PremierNomResolu) {
  Tab demandes;
  // Records the names in the order asked and accepts just the last candidate, so the two earlier
  // ones must have been tried and refused.
  const auto resoudre = [&](StringView ANom) {
    demandes.emplace_back(ANom);
    return ANom == u"wpad.example.co.uk";
  };
  EXPECT_EQ(DetecterWpadDns(u"a.b.example.co.uk", resoudre), u"http://wpad.example.co.uk/wpad.dat");
  EXPECT_EQ(demandes,
            (Tab{u"wpad.a.b.example.co.uk", u"wpad.b.example.co.uk", u"wpad.example.co.uk"}));
  // The resolver accepts any name, yet the result is empty because co.uk has no candidate to
  // offer.
  EXPECT_EQ(DetecterWpadDns(u"co.uk", [](StringView) { return true; }), u"");
}

TEST(DetectionWpad, DhcpNeTrouveRien) { EXPECT_EQ(DetecterUrlWpad(CiblesWpad::Dhcp), u""); }

class TraitementWpad : public DecouverteProxiesEssai {};

// What is found joins the PAC addresses; the proxy kind never changes.
TEST_F(TraitementWpad, AdresseTrouvee) {
  // Answers for Dns alone, so the Dhcp run below finds nothing and must leave the address empty.
  DefinirDetecteurWpad([](uint32_t ACibles) {
    return ACibles == CiblesWpad::Dns ? String(u"http://wpad.trouve.test/wpad.dat") : String();
  });
  FSessions->SetGenreConfigProxy(gcpConfigVesk);
  Attendre(CreerReference<ITraitementConfigClientsHttp, TTraitementWpad>(
      FAttente, FSessions->ThreadConfig(), CiblesWpad::Dhcp));
  EXPECT_EQ(FSessions->GetUrlConfigProxies(), u"");

  Attendre(CreerReference<ITraitementConfigClientsHttp, TTraitementWpad>(
      FAttente, FSessions->ThreadConfig(), CiblesWpad::Dns));
  EXPECT_EQ(FSessions->GetUrlConfigProxies(), u"http://wpad.trouve.test/wpad.dat");
  EXPECT_EQ(FSessions->GetGenreConfigProxy(), gcpConfigVesk);

  // An address already chosen is not replaced; the newly found one only joins the list of known
  // addresses.
  FSessions->SetUrlConfigProxies(u"http://deja.test/p.pac");
  DefinirDetecteurWpad([](uint32_t) { return String(u"http://wpad.autre.test/wpad.dat"); });
  Attendre(CreerReference<ITraitementConfigClientsHttp, TTraitementWpad>(
      FAttente, FSessions->ThreadConfig(), CiblesWpad::Dns));
  EXPECT_EQ(FSessions->GetUrlConfigProxies(), u"http://deja.test/p.pac");
  const Tab connues = FSessions->GetTabUrlConfigProxiesConnues();
  EXPECT_NE(std::find(connues.begin(), connues.end(), u"http://wpad.autre.test/wpad.dat"),
            connues.end());
  EXPECT_EQ(FSessions->GetGenreConfigProxy(), gcpConfigVesk);
}

// Kind gcpWpad: the detected PAC file chooses the proxy of every request.
TEST_F(TraitementWpad, RequetesParLeProxyDetecte) {
  TProxyRepondantEssai proxy("detecte");
  TServeurFichiersEssai pac{{{"/wpad.dat", "function FindProxyForURL(u, h) { return 'PROXY " +
                                               EnUtf8(proxy.Adresse()) + "'; }"}}};
  DefinirDetecteurWpad([&](uint32_t) { return pac.Url("/wpad.dat"); });
  FSessions->SetGenreConfigProxy(gcpWpad);
  // The reply text and the count of one request both show that the call went through the detected
  // proxy.
  EXPECT_EQ(Obtenir(u"ailleurs.test", 80), "detecte");
  EXPECT_EQ(proxy.Requetes().size(), 1u);
}

}  // namespace

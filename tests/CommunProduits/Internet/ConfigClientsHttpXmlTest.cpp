/*
 * Checks how the HTTP client settings are written to a Version1 element under a document's root
 * and read back. ConfigRemplie supplies filled settings; one test inspects the XML they produce
 * and another reads it into a new object and compares the fields. The remaining tests pass
 * hand-written XML through Document to show what reading does with elements that are absent, empty
 * or unreadable. Revision() again tells whether a read touched the object.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Internet/ConfigClientsHttp.h"
#include "CommunProduits/Plateforme/TransfertHttp.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

using Tab = std::vector<String>;

// In calls such as Racine(Document(...)) the temporary document lives until the end of the full
// statement, so LireXml can still walk it.
TNoeudXml Racine(const IDocumentXml& ADocument) { return ADocument->Racine(); }

// Wraps the fragment in a root element, because LireXml receives the root and looks for Version1
// beneath it. The text is turned into UTF-8 bytes for the parser, and texte has to outlive the
// span, which merely views it.
IDocumentXml Document(StringView AVersion1) {
  const std::string texte = "<ROOT>" + EnUtf8(AVersion1) + "</ROOT>";
  IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  EXPECT_TRUE(document);
  return document;
}

// The proxies, exception and addresses differ from one another, so a value read into the wrong
// field shows. Repeated calls build equal settings, which lets a test write them twice.
TypeConfigClientsHttp ConfigRemplie() {
  TypeConfigClientsHttp config;
  config.SetAnciennesVersionsTLS(true);
  config.SetGenreConfigProxy(gcpConfigVesk);
  config.SetProxyHttpVesk(u"h:1");
  config.SetProxyHttpsVesk(u"s:2");
  config.SetTabExceptionsProxiesVesk(Tab{u"e.f"});
  config.SetUrlConfigProxies(u"http://pac/");
  config.AjouterUrlTest(u"https://t/");
  config.SetInfoAuthProxy(u"h:1", {SchemasAuthHttp::Digest, TypeLoginOffusque::Create(u"jean"),
                                   TypeMotDePasseOffusque::Create(u"MotSecret")});
  // The system fields are not written; their values join the known lists, which are.
  config.AppliquerConfigSysteme({GenresConfigProxyHttp::Nomme, u"sys:9", u"sys.local"});
  return config;
}

TEST(ConfigClientsHttpXml, EcritureDansLOrdreSansValeursEnClair) {
  IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  ConfigRemplie().EcrireXml(Racine(document));
  ConfigRemplie().EcrireXml(Racine(document));  // replaces, never adds a second Version1
  const String texte = TXMLUtils::DocumentEnChaine(document, false);
  EXPECT_EQ(SelectionnerNoeuds(Racine(document), u"Version1").size(), 1u);
  // Collects the child names in document order, since the order of the elements is checked as well
  // as their presence.
  std::vector<String> noms;
  for (const TNoeudXml& fils : SelectionnerNoeud(Racine(document), u"Version1").Fils())
    noms.push_back(fils.Nom());
  EXPECT_EQ(noms, (Tab{u"UtiliserVersionsTLSDuSysteme", u"GenreConfigProxy", u"ProxyHttpVesk",
                       u"ProxyHttpsVesk", u"ExceptionsProxiesVesk", u"UrlConfigProxies",
                       u"ProxiesConnus", u"ExceptionsProxiesConnues", u"UrlConfigProxiesConnues",
                       u"UrlTest", u"InfoAuthProxies"}));
  // The flag set by SetAnciennesVersionsTLS is stored under this element name. The kind is written
  // by its name, whereas the scheme is written as a number, 8 for Digest.
  EXPECT_EQ(TXMLUtils::ValeurTexte(Racine(document), u"Version1/UtiliserVersionsTLSDuSysteme", {}),
            u"true");
  EXPECT_EQ(TXMLUtils::ValeurTexte(Racine(document), u"Version1/GenreConfigProxy", {}),
            u"gcpConfigVesk");
  EXPECT_EQ(TXMLUtils::ValeurTexte(Racine(document),
                                   u"Version1/InfoAuthProxies/InfoAuthProxy/Schema", {}),
            u"8");
  // The search covers the whole document, so the login and password must not appear in clear
  // anywhere, not just in their own elements.
  EXPECT_EQ(texte.find(u"jean"), String::npos);
  EXPECT_EQ(texte.find(u"MotSecret"), String::npos);
}

TEST(ConfigClientsHttpXml, RelectureDeChaqueChampStocke) {
  IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const TypeConfigClientsHttp ecrite = ConfigRemplie();
  ecrite.EcrireXml(Racine(document));
  // A file whose known proxies lack the program's own.
  TXMLUtils::SupprimerNoeud(SelectionnerNoeud(Racine(document), u"Version1/ProxiesConnus"));

  TypeConfigClientsHttp lue;
  // Reading into a new object has to count as a change.
  const int32_t revision = lue.Revision();
  lue.LireXml(Racine(document));
  EXPECT_NE(lue.Revision(), revision);
  EXPECT_TRUE(lue.AnciennesVersionsTLS());
  EXPECT_EQ(lue.GenreConfigProxy(), gcpConfigVesk);
  EXPECT_EQ(lue.ProxyHttpVesk(), u"h:1");
  EXPECT_EQ(lue.ProxyHttpsVesk(), u"s:2");
  EXPECT_EQ(lue.TabExceptionsProxiesVesk(), ecrite.TabExceptionsProxiesVesk());
  EXPECT_EQ(lue.UrlConfigProxies(), u"http://pac/");
  // sys.local comes back too: the system field is not in the file, but the known exceptions are.
  EXPECT_EQ(lue.TabExceptionsProxiesConnues(), ecrite.TabExceptionsProxiesConnues());
  EXPECT_EQ(lue.TabUrlConfigProxiesConnues(), ecrite.TabUrlConfigProxiesConnues());
  EXPECT_EQ(lue.TabUrlTest(), ecrite.TabUrlTest());
  // With the ProxiesConnus element gone, the list is rebuilt from the proxies in use, h:1 and s:2.
  // sys:9 was known through that element alone, so it is lost.
  EXPECT_EQ(lue.TabProxiesConnus().Elements(), (Tab{u"h:1", u"s:2"}));
  uint32_t retenu = 0;
  TypeInfoAuthHttp info;
  // Stops the test on failure, since the checks below read info, which is meaningful after a
  // success.
  ASSERT_TRUE(lue.TryGetInfoAuthProxy(u"h:1", 0, 0, retenu, info));
  EXPECT_EQ(retenu, SchemasAuthHttp::Digest);
  EXPECT_EQ(info.Identifiant.GetLoginEnClair(), u"jean");
  EXPECT_EQ(info.MotDePasse.GetMotDePasseEnClair(), u"MotSecret");
}

TEST(ConfigClientsHttpXml, SansVersion1OuSansGenre) {
  TypeConfigClientsHttp config = ConfigRemplie();
  const int32_t revision = config.Revision();
  // Without Version1 nothing is read, so the settings and the revision stay as they were.
  config.LireXml(Racine(Document(u"<Version2/>")));
  EXPECT_EQ(config.Revision(), revision);
  EXPECT_EQ(config.ProxyHttpVesk(), u"h:1");

  // An empty Version1 does count as stored settings: what it lacks goes back to its default or to
  // empty, except the TLS flag, which keeps its value. Here the kind falls from gcpConfigVesk to
  // gcpConfigSysteme and the credentials disappear.
  config.LireXml(Racine(Document(u"<Version1/>")));
  EXPECT_EQ(config.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_TRUE(config.AnciennesVersionsTLS());  // no text: kept
  EXPECT_EQ(config.ProxyHttpVesk(), u"");
  EXPECT_TRUE(config.GetTabProxiesAvecInfoAuth().empty());
}

// One unreadable value of the shared file is skipped; the rest is read.
TEST(ConfigClientsHttpXml, LectureIndulgente) {
  // Real encoded values, so that the entries below fail for their intended flaw and not for an
  // unreadable login or password.
  const String login = TypeLoginOffusque::Create(u"l").GetValeurHexa();
  const String mdp = TypeMotDePasseOffusque::Create(u"m").GetValeurHexa();
  // The one valid entry is placed last in the file, which proves that the reading goes on past the
  // bad ones.
  const String bon = u"<InfoAuthProxy Proxy=\"ok:1\"><Schema>1</Schema><Identifiant>" + login +
                     u"</Identifiant><MotDePasse>" + mdp + u"</MotDePasse></InfoAuthProxy>";
  // Four credential entries with one flaw each: a:1 has a scheme that is not a number, the second
  // has no Proxy attribute, b:1 has no password, and the login of c:1 is not hexadecimal.
  const String fichier =
      u"<Version1><UtiliserVersionsTLSDuSysteme>oui</UtiliserVersionsTLSDuSysteme>"
      u"<GenreConfigProxy>gcpInconnu</GenreConfigProxy><ProxyHttpVesk>p:1</ProxyHttpVesk>"
      u"<InfoAuthProxies>"
      u"<InfoAuthProxy Proxy=\"a:1\"><Schema>x</Schema><Identifiant>" +
      login + u"</Identifiant><MotDePasse>" + mdp +
      u"</MotDePasse></InfoAuthProxy>"
      u"<InfoAuthProxy><Schema>1</Schema><Identifiant>" +
      login + u"</Identifiant><MotDePasse>" + mdp +
      u"</MotDePasse></InfoAuthProxy>"
      u"<InfoAuthProxy Proxy=\"b:1\"><Schema>1</Schema><Identifiant>" +
      login +
      u"</Identifiant></InfoAuthProxy>"
      u"<InfoAuthProxy Proxy=\"c:1\"><Schema>1</Schema><Identifiant>zz</Identifiant><MotDePasse>" +
      mdp + u"</MotDePasse></InfoAuthProxy>" + bon + u"</InfoAuthProxies></Version1>";
  TypeConfigClientsHttp config;
  // Both starting values differ from the defaults, to tell kept from reset: the unreadable "oui"
  // leaves the flag true, while the unknown kind replaces gcpWpad with gcpConfigSysteme.
  config.SetAnciennesVersionsTLS(true);
  config.SetGenreConfigProxy(gcpWpad);
  config.LireXml(Racine(Document(fichier)));
  EXPECT_TRUE(config.AnciennesVersionsTLS());
  EXPECT_EQ(config.GenreConfigProxy(), gcpConfigSysteme);
  EXPECT_EQ(config.ProxyHttpVesk(), u"p:1");
  EXPECT_EQ(config.GetTabProxiesAvecInfoAuth(), Tab{u"ok:1"});

  // A flag of 0 reads as false, and the name of the kind is recognized without regard to case.
  config.LireXml(
      Racine(Document(u"<Version1><UtiliserVersionsTLSDuSysteme>0</UtiliserVersionsTLSDuSysteme>"
                      u"<GenreConfigProxy>GCPURLCONFIG</GenreConfigProxy></Version1>")));
  EXPECT_FALSE(config.AnciennesVersionsTLS());
  EXPECT_EQ(config.GenreConfigProxy(), gcpUrlConfig);
}

}  // namespace

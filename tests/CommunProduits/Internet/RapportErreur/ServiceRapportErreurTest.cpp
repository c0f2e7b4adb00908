#include "CommunProduits/Internet/RapportErreur/ServiceRapportErreur.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/InformationApplication.h"
#include "tests/CommunProduits/Internet/RapportErreur/EnvoiRapportErreurEssai.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/ServeursHttpEssai.h"

namespace {

// 13/12/2026 04:45:36.123 in Paris (winter), 03:45:36.123 UTC.
constexpr int64_t kHiverUTCMs = 13441607136123;
// 13/07/2026 04:45:36.123 in Paris (summer).
constexpr int64_t kEteUTCMs = 13428384336123;

TypeIdentificationRapportErreur IdentificationFixe() {
  return {u"VevezoQov", u"VEVEZO", u"FR", TypeVersion{2026, 1, 0, 7}, u"64bit", u"VevezoQov+1a2b"};
}

TypeContexteRapportErreur ContexteFixe() {
  TypeContexteRapportErreur contexte;
  contexte.IdClient = u"";
  contexte.IdMachine = u"hote.exemple.org";
  contexte.Os = u"Linux 6.1.0 Debian 12";
  contexte.NomClasse = u"EConvertError";
  contexte.CauseTechnique = u"« 12a » n'est pas un entier & <rien>";
  contexte.Commentaire = u"J'ai cliqué <Envoyer> & voilà";
  contexte.FormatDecimal = u',';
  contexte.DateMachineUTCMs = kHiverUTCMs;
  contexte.AffichageCourant = u"Grille <A>";
  contexte.FichesOuvertes = u"Fiche<1> & Fiche2";
  contexte.Moniteurs = u"1920x1080";
  contexte.TQui = u"TQuiAdministrateur";
  contexte.ModeConnexion = u"Exclusif";
  contexte.Debug = true;
  contexte.DisqueDistant = false;
  contexte.Admin = true;
  return contexte;
}

TEST(ServiceRapportErreur, DocumentDUnContexteFixe) {
  const TFuseauHoraireTest paris(kFuseauParis);
  EXPECT_EQ(ConstruireXmlRapportErreur(IdentificationFixe(), ContexteFixe()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<RapportErreur version=\"1.0\">"
            "<IdentificationErreur><Produit NomProduit=\"VevezoQov\" NomComposant=\"VEVEZO\" "
            "PaysDistrib=\"FR\" Plateforme=\"64bit\"><TypeVersion><Numero>2026</Numero>"
            "<Numero>1</Numero><Numero>0</Numero><Numero>7</Numero></TypeVersion>"
            "<AdresseErreur>VevezoQov+1a2b</AdresseErreur></Produit></IdentificationErreur>"
            "<IdentificationClient><IdClient/><IdMachine>hote.exemple.org</IdMachine>"
            "<Os>Linux 6.1.0 Debian 12</Os></IdentificationClient>"
            "<ClassName>EConvertError</ClassName>"
            "<CauseTechnique>« 12a » n'est pas un entier &amp; &lt;rien&gt;</CauseTechnique>"
            "<Commentaire>J ai cliqué  Envoyer  &amp; voilà</Commentaire>"
            "<FormatDecimal>,</FormatDecimal>"
            "<DateMachine>2026-12-13T04:45:36.123+01:00</DateMachine>"
            "<AffichageCourant>Grille &lt;A&gt;</AffichageCourant>"
            "<FichesOuvertes>Fiche&amp;lt;1&amp;gt; &amp;amp; Fiche2</FichesOuvertes>"
            "<Moniteurs>1920x1080</Moniteurs><TQui>TQuiAdministrateur</TQui>"
            "<ModeConnexion>Exclusif</ModeConnexion>"
            "<Debug>True</Debug><DisqueDistant>False</DisqueDistant><Admin>True</Admin>"
            "</RapportErreur>\n");
}

TEST(ServiceRapportErreur, DateMachineAvecDecalageSaufEnUTC) {
  const struct {
    const char* Fuseau;
    int64_t UTCMs;
    const char* Attendu;
  } cas[] = {{kFuseauParis, kHiverUTCMs, "<DateMachine>2026-12-13T04:45:36.123+01:00<"},
             {kFuseauParis, kEteUTCMs, "<DateMachine>2026-07-13T04:45:36.123+02:00<"},
             {"UTC0", kHiverUTCMs, "<DateMachine>2026-12-13T03:45:36.123<"},
             {"<-0330>3:30", kHiverUTCMs, "<DateMachine>2026-12-13T00:15:36.123-03:30<"}};
  for (const auto& c : cas) {
    const TFuseauHoraireTest fuseau(c.Fuseau);
    TypeContexteRapportErreur contexte = ContexteFixe();
    contexte.DateMachineUTCMs = c.UTCMs;
    const std::string xml = ConstruireXmlRapportErreur(IdentificationFixe(), contexte);
    EXPECT_NE(xml.find(c.Attendu), std::string::npos) << c.Fuseau << "\n" << xml;
  }
}

// Tells when its request has ended and been dealt with without raising.
class TServiceRapportErreurObserve final : public TServiceRapportErreur {
 public:
  TServiceRapportErreurObserve(ISessionsClientsHttp& ASessionsHttp, bool& AFini)
      : TServiceRapportErreur(ASessionsHttp, IdentificationFixe()), FFini(AFini) {}

 protected:
  void ApresTraitement() override { FFini = true; }

 private:
  bool& FFini;
};

class EnvoiRapportErreur : public TEnvoiRapportErreurEssai {
 protected:
  EnvoiRapportErreur()
      : TEnvoiRapportErreurEssai("HTTP/1.1 500 Panne\r\nContent-Length: 0\r\n\r\n") {}

  // Sends the fixed report; true once its request was dealt with.
  bool Envoyer() {
    bool fini = false;
    const auto service = CreerReference<TServiceRapportErreurObserve>(*FSessions, fini);
    service->Envoyer(ContexteFixe());
    return ServirJusqua([&] { return fini; });
  }
};

TEST_F(EnvoiRapportErreur, AdresseIntegreeSaufAdresseDeTestActivee) {
  OptionsCommunProduits().RapportErreurTest = {false, u"http://ailleurs/"};
  EXPECT_EQ(UrlRapportErreur(), u"https://rapports.morvane.invalid/rapport-erreur.php");
  UrlTest("http://ailleurs/x");
  EXPECT_EQ(UrlRapportErreur(), u"http://ailleurs/x");
}

TEST_F(EnvoiRapportErreur, PostDuDocumentALAdresseDeTestReponseIgnoree) {
  ASSERT_TRUE(Envoyer());
  const std::vector<std::string> requetes = FServeur.Requetes();
  ASSERT_EQ(requetes.size(), 1u);
  const std::string& requete = requetes[0];
  EXPECT_TRUE(requete.starts_with("POST /essai/rapport-erreur.php HTTP/1.1\r\n")) << requete;
  EXPECT_NE(requete.find("\r\nContent-Type: application/xml; charset=\"utf-8\"\r\n"),
            std::string::npos)
      << requete;
  const size_t corps = requete.find("\r\n\r\n");
  ASSERT_NE(corps, std::string::npos);
  EXPECT_EQ(requete.substr(corps + 4),
            ConstruireXmlRapportErreur(IdentificationFixe(), ContexteFixe()));
}

TEST_F(EnvoiRapportErreur, ServeurAbsentRienNeLeve) {
  UrlTest("http://127.0.0.1:" + std::to_string(PortLibreEssai()) + "/rapport-erreur.php");
  EXPECT_TRUE(Envoyer());
}

}  // namespace

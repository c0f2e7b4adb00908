/*
 * Checks the administration of URL reservations and certificate bindings, along with the text form
 * of its parameters. The first tests cover what needs no system service: sorting reservations,
 * deriving the display fields of a binding and putting SDDL into words. Another fixes the
 * behaviour when the HTTP API is absent: reading finds nothing, while writing throws. The last
 * ones send a full parameter record through its CAW3 text and back, then damage that text in one
 * place at a time to see which error comes out.
 */
#include "CommunProduits/Http/AdminConfigHttp.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

TEST(AdminConfigHttp, TriDesReservations) {
  std::vector<TypeReservationUrl> liste;
  for (const char16_t* prefixe :
       {u"http://*:80/", u"https://+:443/", u"http://+:80/", u"http://host:80/", u"http://+:80/b/",
        u"http://+:80/a/", u"http://+:8/"})
    liste.push_back(TypeReservationUrl::Create(prefixe, u"D:(A;;GX;;;WD)"));
  // Expected order: https before http, then the host, with + first, named hosts next and * last,
  // and the path after the host. The input starts with the prefix that must end up last, so
  // leaving the list untouched would fail.
  TAdminConfigHttp::TrierListeReservationsUrl(liste);
  std::vector<String> ordre;
  for (const TypeReservationUrl& r : liste) ordre.push_back(r.PrefixeUrl);
  EXPECT_EQ(ordre, (std::vector<String>{u"https://+:443/", u"http://+:8/", u"http://+:80/",
                                        u"http://+:80/a/", u"http://+:80/b/", u"http://host:80/",
                                        u"http://*:80/"}));
}

TEST(AdminConfigHttp, ChampsCalculesDesLiaisons) {
  TypeLiaisonCertificat liaison;
  ASSERT_EQ(ChaineEnAdresseSocket(u"0.0.0.0:443", kFamilleIPv4, liaison.MasqueReseau), 0u);
  // No certificate with this thumbprint is expected to be found, so the subject falls back to a
  // message ending in its bytes in hexadecimal, AB then 01.
  liaison.EmpreinteCertificat = {0xAB, 0x01};
  MajChampsCalcules(liaison);
  EXPECT_EQ(liaison.StrHote, u"Hôte par défaut pour IP v4");
  EXPECT_EQ(liaison.StrPortTcp, u"443");
  EXPECT_EQ(liaison.ObjetCertificat, u"Certificat introuvable AB01");
  // The same binding is reused on purpose: the fields computed for the IPv4 address must be
  // replaced, not kept.
  ASSERT_EQ(ChaineEnAdresseSocket(u"[fe80::1]:8443", kFamilleIPv6, liaison.MasqueReseau), 0u);
  MajChampsCalcules(liaison);
  EXPECT_EQ(liaison.StrHote, u"Masque réseau IP v6 : fe80::1");
  EXPECT_EQ(liaison.StrPortTcp, u"8443");
  // A host name wins over the address, although MasqueReseau still holds fe80::1.
  liaison.Hote = u"sni.exemple";
  MajChampsCalcules(liaison);
  EXPECT_EQ(liaison.StrHote, u"sni.exemple");
}

TEST(AdminConfigHttp, SddlEnClair) {
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(A;;GX;;;WD)", false), u"S-1-1-0 peut écouter");
  // Entries are joined by a line break, A reading as "peut" and D as "ne peut pas". The second
  // argument adds the raw SDDL after a blank line.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(A;;GA;;;BA)(D;;GR;;;S-1-5-21-1-2-3-1001)", true),
            u"S-1-5-32-544 peut écouter et déléguer\r\nS-1-5-21-1-2-3-1001 ne peut pas lire"
            u"\r\n\r\nSDDL : D:(A;;GA;;;BA)(D;;GR;;;S-1-5-21-1-2-3-1001)");
  // DA stands for a group whose SID depends on the domain, so the alias stays in the text, unlike
  // WD or BA, which have fixed SIDs.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(D;;GW;;;DA)", false), u"DA ne peut pas déléguer");
  // A descriptor without a D: part reads as no rights at all, whereas NO_ACCESS_CONTROL in that
  // part reads as unlimited rights.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"O:BA", false), u"Aucun droit");
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:NO_ACCESS_CONTROL", false), u"Droits illimités");
  // Unknown mask, unknown type and a malformed text all give an empty text.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(A;;GRGX;;;WD)", false), u"");
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(AU;;GX;;;WD)", false), u"");
  // A right written as a number is understood too, and this one gives the same words as GX.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(A;;0x20000000;;;WD)", false), u"S-1-1-0 peut écouter");
  // The malformed text yields no sentence, but the raw SDDL is still appended, so the caller can
  // show what could not be read.
  EXPECT_EQ(TAdminConfigHttp::SddlEnClair(u"D:(A;;", true), u"\r\n\r\nSDDL : D:(A;;");
  EXPECT_EQ(TAdminConfigHttp::DroitsEnClair({TypeReservationUrl::Create(u"http://+:80/", u"D:(A;;GR;;;WD)")},
                                            false),
            std::vector<String>{u"S-1-1-0 peut lire"});
}

TEST(AdminConfigHttp, SansApiHttpRienNExiste) {
  CalculerRestrictionsApiWindows();
  TAdminConfigHttp admin;
  EXPECT_TRUE(admin.SansSupportHttpApi());
  EXPECT_FALSE(admin.SupporteSni());
  EXPECT_FALSE(admin.AccesRefuse());
  EXPECT_TRUE(admin.IpV4Actif());
  EXPECT_TRUE(admin.ListerReservationsUrl().empty());
  EXPECT_TRUE(admin.ListerLiaisonsCertificats().empty());
  EXPECT_FALSE(admin.PrefixeUrlDejaReserve(u"http://+:80/"));
  TypeReservationUrl reservation = TypeReservationUrl::Create(u"http://+:80/x/", u"D:(A;;GX;;;WD)");
  EXPECT_FALSE(admin.ChercherReservationParPrefixe(reservation));
  try {
    admin.CreerReservation(reservation);
    // FAIL records the failure and returns from the test instead of throwing, so the handler below
    // cannot swallow it.
    FAIL();
  } catch (const Exception& e) {
    // The message carries the Windows code in hexadecimal, while its explanation is looked up from
    // EOPNOTSUPP combined with the ErrnoSansCorrespondance flag.
    EXPECT_EQ(e.Message(), u"La réservation du préfixe d'URL http://+:80/x/ a échoué (0x00000032) : " +
                               MessageErreurSysteme(CodesErreur::ErrnoSansCorrespondance | EOPNOTSUPP));
  }
  EXPECT_THROW(admin.SupprimerReservation(reservation), Exception);
  EXPECT_THROW(admin.CreerLiaisonCertificat({}), Exception);
  EXPECT_THROW(admin.SupprimerLiaisonCertificat({}), Exception);
  try {
    admin.VerifierLiaisonsCertificatsAveclePort(443);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Aucune liaison avec un certificat n'a été définie pour le port 443.");
  }
}

// Puts separators, backslashes and quotes into the values, and an empty item at the end of the
// last list, so that a missing escape or a dropped item breaks the round trip.
TypeParamConfigAdminWindows ParametresComplets() {
  TypeParamConfigAdminWindows p;
  p.ModeSilencieux = true;
  p.Affichages = 3;
  p.Titre = u"Titre; avec \\ et ;";
  p.SignalementSvcMiseAJour = true;
  p.DossierConfig = u"/var/lib/v;q";
  p.UrlAReserver = u"https://+:443/x/";
  p.FiltreReservations = u"f";
  p.HotePourLiaisonSni = u"h";
  p.ServiceWindows = {GASW_CreationDemarrage, u"app", u"VevezoQov20260ServiceBD66A6", u"t", u"d",
                      u"/opt/v\\q", u"-Serveur \"C6\"", u"crit;ere", {u"a;b", u"c\\d", u""}};
  return p;
}

TEST(AdminConfigHttp, ParametresCaw3AllerRetour) {
  const TypeParamConfigAdminWindows p = ParametresComplets();
  const String texte = ParamConfigAdminWindowsEnTexte(p);
  // Booleans are written -1 and 0, and Affichages takes two digits. Inside a value, ; becomes \;
  // and a backslash is doubled, so the separators that remain unescaped mark the real fields.
  EXPECT_TRUE(texte.starts_with(u"CAW3;-1;0;03;Titre\\; avec \\\\ et \\;;-1;")) << EnUtf8(texte);
  EXPECT_NE(texte.find(u";GASW_CreationDemarrage;"), String::npos);
  EXPECT_EQ(TexteEnParamConfigAdminWindows(texte), p);
  EXPECT_EQ(TexteEnParamConfigAdminWindows(ParamConfigAdminWindowsEnTexte({})),
            TypeParamConfigAdminWindows{});
}

TEST(AdminConfigHttp, ParametresCaw3Refuses) {
  const String texte = ParamConfigAdminWindowsEnTexte(ParametresComplets());
  // Replaces the first occurrence. ADe must be present in the text: otherwise find returns npos
  // and replace throws std::out_of_range.
  const auto remplacer = [&](StringView ADe, StringView APar) {
    String t = texte;
    t.replace(t.find(ADe), ADe.size(), APar);
    return t;
  };
  const String vide = ParamConfigAdminWindowsEnTexte({});
  // Wrong tag, one element too few, one too many, a number that converts but is not accepted, an
  // unknown action name and an empty one: all must give the same message.
  const String refuses[] = {
      remplacer(u"CAW3;", u"CAW2;"),
      vide.substr(0, vide.size() - 1),  // 19 elements
      texte + u"x;",                                             // 21 elements
      remplacer(u";03;", u";04;"),
      remplacer(u"GASW_CreationDemarrage", u"GASW_Inconnue"),
      remplacer(u"GASW_CreationDemarrage", u""),
  };
  for (const String& t : refuses) {
    try {
      TexteEnParamConfigAdminWindows(t);
      ADD_FAILURE() << EnUtf8(t);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Paramètre incorrect") << EnUtf8(t);
    }
  }
  // Text that is no number or boolean at all fails earlier, in the conversion, and so raises a
  // different exception type.
  EXPECT_THROW(TexteEnParamConfigAdminWindows(remplacer(u";03;", u";zz;")), EConvertError);
  EXPECT_THROW(TexteEnParamConfigAdminWindows(remplacer(u"CAW3;-1;", u"CAW3;oui;")), EConvertError);
}

}  // namespace

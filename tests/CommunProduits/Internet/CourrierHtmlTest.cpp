/*
 * Checks the MIME text that TCourrierHtml produces, in two ways: byte for byte against stored
 * reference mails, and through Python's email parser, which shows what an independent reader
 * understands. The helpers build mails with a fixed date, identifier and content, so the text does
 * not vary between runs. Further tests cover attachment names, HTML character references, line
 * breaks smuggled into headers, long accented values and the date in several time zones. The last
 * one checks the recipient list of TypeCourrierSmtp.
 */
#include "CommunProduits/Internet/CourrierHtml.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/CourrierSmtp.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/CommunProduits/Internet/LecturePython.h"
#include "tests/Support/FuseauHoraire.h"

using namespace std::string_literals;

namespace {

// Given to Finaliser in place of the current time, since the reference mails contain the date.
constexpr StringView kDate = u"Sun, 13 Dec 2026 04:31:07 +0100";

// Leaves AdresseReponse unset, so a test that wants a Reply-To header fills it in itself.
TypeInfoExpediteurSmtp CompteEssai(StringView ANom, StringView AAdresse) {
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse = {ANom, AAdresse};
  return compte;
}

// Everything but the subject is fixed, because the mailer, identifier, date and body all end up in
// the text that is compared.
std::unique_ptr<TCourrierHtml> NouveauCourrier(StringView AObjet) {
  auto courrier = std::make_unique<TCourrierHtml>(u"SEP");
  courrier->SetObjet(String(AObjet));
  courrier->SetNomMailer(u"Morvane");
  courrier->SetIdentifiant(u"202612130431070000.Morvane@poste.lycee.fr");
  courrier->Finaliser(kDate);
  courrier->SetContenuHtml(u"<html><body><p>Bonjour</p>\r\n" + TCourrierHtml::FinHTML());
  return courrier;
}

// The 9-byte signature is followed by 120 arbitrary bytes; the cast wraps modulo 256, so i = 37
// gives 259, stored as 3. The result holds control characters and bytes above 127, which a text
// encoding would damage.
std::vector<uint8_t> Pdf() {
  std::vector<uint8_t> octets = {'%', 'P', 'D', 'F', '-', '1', '.', '4', '\n'};
  for (int i = 0; i < 120; ++i) octets.push_back(static_cast<uint8_t>(i * 7));
  return octets;
}

// The golden mails: no attachment; one PDF with reply-to, sender and a custom header; three
// direct recipients, a copy and a blind copy with accented names and a subject holding "; ".
std::unique_ptr<TCourrierHtml> CourrierReference(StringView ANom) {
  // Names other than "simple" and "pdf" fall through to the mail with several recipients.
  if (ANom == u"simple") {
    auto courrier = NouveauCourrier(u"Conseil de classe");
    courrier->AjouterDestinataireDeGenre({u"", u"parent@famille.fr"},
                                         TypeGenreDestinataireEMail::gdeDirect);
    return courrier;
  }
  if (ANom == u"pdf") {
    auto courrier = NouveauCourrier(u"Compte rendu");
    courrier->AjouterDestinataireDeGenre({u"Jean Dupont", u"jean@famille.fr"},
                                         TypeGenreDestinataireEMail::gdeDirect);
    courrier->SetDeLaPartDe(u"secretariat@lycee.fr");
    courrier->AjouterEntetePersonnalise(u"X-Priority: 3");
    courrier->AjouterPieceJointe(Pdf(), u"compte rendu.pdf");
    return courrier;
  }
  auto courrier = NouveauCourrier(u"Réunion parents-professeurs; salle B12");
  courrier->AjouterDestinatairesDeGenre(
      TypeNomsEtAdressesEMail{{u"Zoé Martin", u"zoe@famille.fr"},
                              {u"", u"paul@famille.fr"},
                              {u"Noël Lefèvre", u"noel@famille.fr"}},
      TypeGenreDestinataireEMail::gdeDirect);
  courrier->AjouterDestinataireDeGenre({u"Directrice", u"direction@lycee.fr"},
                                       TypeGenreDestinataireEMail::gdeEnCopie);
  courrier->AjouterDestinataireDeGenre({u"Archives", u"archives@lycee.fr"},
                                       TypeGenreDestinataireEMail::gdeEnCopieCachee);
  return courrier;
}

TypeInfoExpediteurSmtp CompteReference(StringView ANom) {
  // The accented name forces the From header to be encoded. The reply address is added for the
  // "pdf" mail alone, so Reply-To is expected there and not in the other two.
  TypeInfoExpediteurSmtp compte = CompteEssai(u"Vie scolaire Hélène", u"vie.scolaire@lycee.fr");
  if (ANom == u"pdf") compte.AdresseReponse = u"ne-pas-repondre@lycee.fr";
  return compte;
}

String LireReference(StringView ANom) {
  // Opened in binary so that CR LF pairs survive. A file that cannot be opened reads as empty
  // text, and the comparison then fails.
  std::ifstream flux(std::string(KZ_COURRIERS_REFERENCE "/") + EnUtf8(ANom) + ".eml",
                     std::ios::binary);
  return DepuisUtf8(std::string(std::istreambuf_iterator<char>(flux), {}));
}

// Walks the text from one CR LF to the next and checks each line. With "ab\r\ncd\r\n", debut goes
// 0, 4, 8 and stops at the size.
void VerifierLignesCourtes(const String& ATexte) {
  for (size_t debut = 0, fin; debut < ATexte.size(); debut = fin + 2) {
    fin = ATexte.find(u"\r\n", debut);
    // Leaves this helper at once, because npos + 2 would wrap round to a small position and the
    // loop would start again near the beginning. The calling test carries on.
    ASSERT_NE(fin, String::npos) << "the text ends with CR LF";
    const StringView ligne = StringView(ATexte).substr(debut, fin - debut);
    // The mail limit of 998 counts bytes without the CR LF, hence the conversion: é is one
    // character but two bytes in UTF-8.
    EXPECT_LE(EnUtf8(ligne).size(), 998u);
    EXPECT_EQ(ligne.find_first_of(u"\r\n"), StringView::npos) << "no bare CR or LF";
  }
}

// Python's reading of a message: top-level header names, then From, TO, CC and Subject decoded,
// then each part's type and decoded body in hexadecimal.
constexpr char kScriptCourrier[] =
    "d=lambda h: str(email.header.make_header(email.header.decode_header(m[h]))) if m[h] else "
    "\"\"\n"
    "print(m.keys())\n"
    "for h in (\"From\",\"TO\",\"CC\",\"Subject\"): print(d(h))\n"
    "for p in m.walk():\n"
    " c=p.get_payload(decode=True)\n"
    " print(p.get_content_type(), p.get_filename(), c.hex() if c else \"\")";

// The HTML body as Python decodes it, line ends included.
const std::string kHtmlLuParPython =
    "3c68746d6c3e3c626f64793e3c703e426f6e6a6f75723c2f703e0a20203c2f626f64793e0a3c2f68746d6c3e0a";

// Writes the high half of the byte first, in lower case, to match Python's hex(): '%' is 0x25 and
// gives "25".
std::string Hexa(std::span<const uint8_t> AOctets) {
  static constexpr char kChiffres[] = "0123456789abcdef";
  std::string texte;
  for (const uint8_t octet : AOctets) {
    texte += kChiffres[octet >> 4];
    texte += kChiffres[octet & 15];
  }
  return texte;
}

}  // namespace

TEST(CourrierHtml, CourriersDeReference) {
  for (const StringView nom : {u"simple", u"pdf", u"destinataires"}) {
    SCOPED_TRACE(EnUtf8(nom));
    const String texte = CourrierReference(nom)->EntetesEtContenu(CompteReference(nom));
    const String reference = LireReference(nom);
    EXPECT_EQ(texte, reference);
    // On a mismatch the produced text is kept in the test's temporary directory, in binary, so it
    // can be compared with the reference file.
    if (texte != reference)
      std::ofstream(testing::TempDir() + EnUtf8(nom) + ".recu.eml", std::ios::binary)
          << EnUtf8(texte);
    VerifierLignesCourtes(texte);
  }
}

TEST(CourrierHtml, SansPieceJointeUneSeulePartieHtml) {
  const String texte = CourrierReference(u"simple")->EntetesEtContenu(CompteReference(u"simple"));
  // With no attachment the HTML part's own headers move up to the top level and there is no
  // multipart wrapper. The quotes around the name are inside the encoded word: =22 is the quote,
  // =20 the space and =C3=A9 the two UTF-8 bytes of é.
  EXPECT_TRUE(texte.starts_with(
      u"MIME-Version: 1.0\r\nContent-Type: text/html;\r\n\tcharset=\"us-ascii\"\r\n"
      u"Content-Transfer-Encoding: 7bit\r\nFrom: "
      u"=?utf-8?Q?=22Vie=20scolaire=20H=C3=A9l=C3=A8ne=22?="
      u" <vie.scolaire@lycee.fr>\r\nTO: parent@famille.fr\r\nSubject: Conseil de classe\r\n"));
  // The empty line after the recipient is the missing CC header, for which the script prints an
  // empty string.
  EXPECT_EQ(LuParPython(texte, kScriptCourrier),
            "['MIME-Version', 'Content-Type', 'Content-Transfer-Encoding', 'From', 'TO', "
            "'Subject', 'Date', 'X-Mailer', 'Message-ID']\n"
            "\"Vie scolaire Hélène\" <vie.scolaire@lycee.fr>\nparent@famille.fr\n\n"
            "Conseil de classe\n"
            "text/html None " +
                kHtmlLuParPython + "\n");
}

TEST(CourrierHtml, PdfEtDestinatairesLusParPython) {
  const String pdf = CourrierReference(u"pdf")->EntetesEtContenu(CompteReference(u"pdf"));
  // The multipart line ends with nothing because Python has no decoded body for a container. The
  // attachment's bytes must come back identical, while the space in its name has become an
  // underscore.
  EXPECT_EQ(LuParPython(pdf, kScriptCourrier),
            "['MIME-Version', 'Content-Type', 'From', 'Reply-To', 'Sender', 'TO', 'Subject', "
            "'Date', 'X-Mailer', 'Message-ID', 'X-Priority']\n"
            "\"Vie scolaire Hélène\" <vie.scolaire@lycee.fr>\n\"Jean Dupont\" <jean@famille.fr>\n"
            "\nCompte rendu\n"
            "multipart/mixed None \n"
            "text/html None " +
                kHtmlLuParPython + "\napplication/pdf compte_rendu.pdf " + Hexa(Pdf()) + "\n");

  const String destinataires =
      CourrierReference(u"destinataires")->EntetesEtContenu(CompteReference(u"destinataires"));
  const std::string lu = LuParPython(destinataires, kScriptCourrier);
  // Cut before the first part's line, so this compares just the header names and the decoded
  // addresses and subject.
  EXPECT_EQ(lu.substr(0, lu.find("text/html")),
            "['MIME-Version', 'Content-Type', 'Content-Transfer-Encoding', 'From', 'TO', 'CC', "
            "'Subject', 'Date', 'X-Mailer', 'Message-ID']\n"
            "\"Vie scolaire Hélène\" <vie.scolaire@lycee.fr>\n"
            "\"Zoé Martin\" <zoe@famille.fr>, paul@famille.fr, \"Noël Lefèvre\" <noel@famille.fr>\n"
            "\"Directrice\" <direction@lycee.fr>\n"
            "Réunion parents-professeurs; salle B12\n");
  EXPECT_EQ(destinataires.find(u"archives"), String::npos) << "blind copies stay out of headers";
}

TEST(CourrierHtml, PiecesJointesTypeEtNom) {
  // The extension starts at the first dot, so compte.rendu.pdf has "rendu.pdf" and gets the
  // generic type. The type lookup is case-sensitive, hence JPG differs from jpg. In the name,
  // spaces become underscores, quotes and angle brackets disappear, and Œ becomes OE.
  const struct {
    const char16_t* Nom;
    const char16_t* Extension;
    const char16_t* Entete;
  } cas[] = {
      {u"photo.jpg", u"jpg", u"Content-Type: image/jpeg; name=\"photo.jpg\""},
      {u"PHOTO.JPG", u"JPG", u"Content-Type: application/octet-stream; name=\"PHOTO.JPG\""},
      {u"compte.rendu.pdf", u"rendu.pdf",
       u"Content-Type: application/octet-stream; name=\"compte.rendu.pdf\""},
      {u"sans extension", u"", u"Content-Type: application/octet-stream; name=\"sans_extension\""},
      {u"Œuvre \"finale\" <v2>.html", u"html",
       u"Content-Type: text/html; name=\"OEuvre_finale_v2.html\""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Nom));
    EXPECT_EQ(TCourrierHtml::ExtraireExtension(c.Nom), c.Extension);
    TCourrierHtml courrier(u"SEP");
    EXPECT_FALSE(courrier.AvecAttachement());
    // An empty attachment is accepted: it still counts as one and gets its headers, with an empty
    // body.
    const TObjetMime& partie = courrier.AjouterPieceJointe({}, c.Nom);
    EXPECT_TRUE(courrier.AvecAttachement());
    EXPECT_EQ(partie.Entetes().front(), c.Entete);
    EXPECT_EQ(partie.Contenu(), u"");
  }
}

TEST(CourrierHtml, ContenuHtmlParReferences) {
  TCourrierHtml courrier(u"SEP");
  courrier.SetContenuHtml(u"<p>Élève – 5 €</p>");
  // Accented letters and symbols become named references, which keeps the body within ASCII, while
  // the tags are left as they are. GetContenuHtml turns the references back into characters.
  EXPECT_EQ(courrier.SectionHtml().Contenu(), u"<p>&Eacute;l&egrave;ve &ndash; 5 &euro;</p>");
  EXPECT_EQ(courrier.GetContenuHtml(), u"<p>Élève – 5 €</p>");
}

TEST(CourrierHtml, InjectionDansLesEntetes) {
  // The traps are a CR LF, a bare LF, and a null character followed by a blank line, which would
  // end the headers if it got through. The s suffix builds the string with its length; a plain
  // literal would stop at the null.
  for (const String& piege : {u"x\r\nBcc: espion@ailleurs.fr"s, u"x\nBcc: espion@ailleurs.fr"s,
                              u"x\0\r\n\r\nBcc: espion@ailleurs.fr"s}) {
    TCourrierHtml courrier(u"SEP");
    // The trap goes into the subject, recipient name, custom header, identifier, attachment name,
    // sender name and reply address of one mail, so one reading checks them together.
    courrier.SetObjet(u"Sujet " + piege);
    courrier.AjouterDestinataireDeGenre({u"Nom " + piege, u"a@b.fr"},
                                        TypeGenreDestinataireEMail::gdeDirect);
    courrier.AjouterEntetePersonnalise(u"X-Perso: " + piege);
    courrier.SetIdentifiant(u"id" + piege);
    courrier.AjouterPieceJointe(Pdf(), u"doc" + piege + u".pdf");
    TypeInfoExpediteurSmtp compte = CompteEssai(u"Moi " + piege, u"moi@lycee.fr");
    compte.AdresseReponse = u"r@lycee.fr" + piege;
    const String texte = courrier.EntetesEtContenu(compte);
    VerifierLignesCourtes(texte);
    // No Bcc may appear among the names Python finds. The top-level list is expected twice because
    // walk() starts with the message itself, before the HTML part and the attachment; an extra
    // part would add a line.
    EXPECT_EQ(LuParPython(texte, "print(m.keys())\nfor p in m.walk(): print(p.keys())"),
              "['MIME-Version', 'Content-Type', 'From', 'Reply-To', 'TO', 'Subject', 'Date', "
              "'X-Mailer', 'Message-ID', 'X-Perso']\n"
              "['MIME-Version', 'Content-Type', 'From', 'Reply-To', 'TO', 'Subject', 'Date', "
              "'X-Mailer', 'Message-ID', 'X-Perso']\n"
              "['Content-Type', 'Content-Transfer-Encoding']\n"
              "['Content-Type', 'Content-Transfer-Encoding', 'Content-Description', "
              "'Content-Disposition']\n");
  }
}

TEST(CourrierHtml, LongSujetEtNomAccentues) {
  String long_;
  while (long_.size() < 500) long_ += u"Réunion «été» à 9 h ; ";
  // The phrase has 22 characters, so the loop stops at 506 and the cut to 500 falls inside the
  // last repetition.
  long_.resize(500);
  auto courrier = NouveauCourrier(long_);
  courrier->AjouterDestinataireDeGenre({long_, u"a@b.fr"}, TypeGenreDestinataireEMail::gdeDirect);
  const String texte = courrier->EntetesEtContenu(CompteEssai(u"x", u"x@b.fr"));
  VerifierLignesCourtes(texte);
  // Python writes UTF-8 bytes directly, so its output does not depend on the console's encoding.
  // The subject must come back unchanged, whereas the recipient name is expected after
  // RemplacerCaracteresIndesirables.
  EXPECT_EQ(DepuisUtf8(LuParPython(texte,
                                   "d=lambda h: str(email.header.make_header("
                                   "email.header.decode_header(m[h])))\n"
                                   "sys.stdout.buffer.write((d(\"Subject\")+\"|\"+d(\"TO\"))"
                                   ".encode())")),
            long_ + u"|\"" + TypeNomEtAdresseEMail::RemplacerCaracteresIndesirables(long_) +
                u"\" <a@b.fr>");
}

TEST(CourrierHtml, DateRfc822SelonLeFuseau) {
  // Builds a UTC instant in milliseconds; the year, minutes and seconds are fixed, so the cases
  // vary by month, day and hour.
  const auto instant = [](uint16_t AMois, uint16_t AJour, uint16_t AHeure) {
    TSystemTime t;
    t.wYear = 2026;
    t.wMonth = AMois;
    t.wDay = AJour;
    t.wHour = AHeure;
    t.wMinute = 31;
    t.wSecond = 7;
    return SystemTimeEnUTCMs(t);
  };
  // 03:31:07 UTC on 13 December is 04:31:07 in Paris at +0100, and 22:31:07 the day before at
  // -0500, so the weekday and day must follow local time. The July cases check daylight saving. In
  // these zone strings the sign is reversed: -5:30 means ahead of UTC and prints as +0530.
  const struct {
    const char* Fuseau;
    int64_t UTCMs;
    const char16_t* Date;
  } cas[] = {
      {kFuseauParis, instant(12, 13, 3), u"Sun, 13 Dec 2026 04:31:07 +0100"},
      {kFuseauParis, instant(7, 13, 3), u"Mon, 13 Jul 2026 05:31:07 +0200"},
      {"EST5EDT,M3.2.0,M11.1.0", instant(12, 13, 3), u"Sat, 12 Dec 2026 22:31:07 -0500"},
      {"EST5EDT,M3.2.0,M11.1.0", instant(7, 13, 3), u"Sun, 12 Jul 2026 23:31:07 -0400"},
      {"UTC0", instant(1, 1, 0), u"Thu, 01 Jan 2026 00:31:07 +0000"},
      {"<+0530>-5:30", instant(12, 13, 3), u"Sun, 13 Dec 2026 09:01:07 +0530"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Fuseau);
    // All three objects last for one pass and are destroyed in reverse order, so the substitution
    // ends before the clock it refers to.
    TFuseauHoraireTest fuseau(c.Fuseau);
    THorlogeManuelle horloge(1000, c.UTCMs);
    TSubstitutionHorloge substitution(horloge);
    EXPECT_EQ(TCourrierHtml::GetDateRfc822(), c.Date);
  }
}

TEST(CourrierSmtp, AdressesDestinataires) {
  TypeCourrierSmtp courrier;
  // With no recipient of any kind the call throws. The inner catch checks the message, then
  // rethrows so that EXPECT_THROW still sees the exception.
  EXPECT_THROW(
      {
        try {
          courrier.AdressesDestinataires();
        } catch (const Exception& AErreur) {
          EXPECT_EQ(AErreur.Message(),
                    u"Impossible d'envoyer un courrier électronique sans destinataire.");
          throw;
        }
      },
      Exception);
  courrier.Destinataires[0] = {{u"", u"b@x.fr"}, {u"", u"B@x.fr"}, {u"", u""}};
  courrier.Destinataires[1] = {{u"", u"a@x.fr"}};
  courrier.Destinataires[2] = {{u"Cachée", u"b@x.fr"}, {u"", u"é@x.fr"}};
  EXPECT_EQ(courrier.AdressesDestinataires(),
            (std::vector<String>{u"B@x.fr", u"a@x.fr", u"b@x.fr", u"é@x.fr"}));
  courrier.Destinataires = {};
  // Recipients without an address are not the same as no recipients: the call returns an empty
  // list instead of throwing.
  courrier.Destinataires[2] = {{u"", u""}, {u"x", u""}};
  EXPECT_TRUE(courrier.AdressesDestinataires().empty());
}

/*
 * Builds an HTML mail as a tree of MIME parts and renders it as Internet message text. The
 * constructor lays out the fixed parts, the setters and Ajouter methods fill in fields, recipients
 * and attachments, then Finaliser gives the date and EntetesEtContenu reads it all without
 * changing the mail. Rendering before Finaliser or SetDateRfc822 would leave the Date line empty.
 * Apart from any one mail, static helpers turn a user's address field into recipients, all or
 * nothing, and format the local time.
 */
#include "CommunProduits/Internet/CourrierHtml.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Internet/EncodageEnteteMime.h"
#include "CommunProduits/Internet/TypesMediaPiecesJointes.h"
#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Objets/Temps/DateSysteme.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

KZ_CHAINE_RESSOURCE(CourrierHtml, AdresseMalFormee, u"L'adresse e-mail \"%s\" est mal formée.");

namespace {

// Indexed by wDayOfWeek, where Sunday is 0; mail dates require these English names, whatever the
// system's language.
constexpr StringView kJours[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
constexpr StringView kMois[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// A recipient or sender as a header value: its text form, encoded with its quotes kept paired.
String EnFormeEntete(const TypeNomEtAdresseEMail& ANomEtAdresse) {
  return TEncodageEnteteMime::EncoderEntete(NeutraliserControles(ANomEtAdresse.EnChaine()), true);
}

// "TO: first," then a TAB line for each further one, the last without its comma.
void AjouterLignesDestinataires(StringView ANomEntete,
                                const TypeNomsEtAdressesEMail& ADestinataires,
                                std::vector<String>& ALignes) {
  // An empty list leaves the header out altogether. The leading TAB makes the further lines a
  // continuation of the same header.
  for (size_t i = 0; i < ADestinataires.size(); ++i) {
    String ligne = i == 0 ? String(ANomEntete) + u": " : String(u"\t");
    ligne += EnFormeEntete(ADestinataires[i]);
    if (i + 1 < ADestinataires.size()) ligne += u",";
    ALignes.push_back(std::move(ligne));
  }
}

// With one part blank the other stands alone, without a stray space; both blank give an empty
// name.
String NomAffiche(StringView APrenom, StringView ANom) {
  const StringView prenom = Rogner(APrenom);
  const StringView nom = Rogner(ANom);
  if (!prenom.empty() && !nom.empty()) return String(prenom) + u" " + String(nom);
  return String(prenom.empty() ? nom : prenom);
}

// The addresses of a field in order. Characters inside quotes are dropped; the buffer is not
// emptied at "<", so an unquoted name before "<address>" fails with it.
bool AnalyserChampAdresses(StringView AEmail, std::vector<String>& AAdresses) {
  bool entreGuillemets = false;
  bool entreChevrons = false;
  String tampon;
  const auto ajouter = [&](StringView AAdresse) {
    if (!TOutilsAdresseMail::EstCorrectementFormee(AAdresse)) return false;
    // The copy must be made before the buffer is cleared, since AAdresse can be a view into that
    // buffer.
    AAdresses.emplace_back(AAdresse);
    tampon.clear();
    return true;
  };
  for (const char16_t c : AEmail) {
    if (c == u'"') {
      if (entreChevrons) return false;
      entreGuillemets = !entreGuillemets;
    } else if (entreGuillemets) {
      continue;
    } else if (c == u',' || c == u'/' || c == u';') {
      if (entreChevrons) return false;
      const StringView adresse = Rogner(tampon);
      if (adresse.empty())
        tampon.clear();
      else if (!ajouter(adresse))
        return false;
    } else if (c == u'<') {
      if (entreChevrons) return false;
      entreChevrons = true;
    } else if (c == u'>') {
      if (!entreChevrons) return false;
      entreChevrons = false;
      if (!ajouter(tampon)) return false;
    } else {
      tampon += c;
    }
  }
  // An unclosed quote or bracket fails the whole field. The last address needs no separator after
  // it, and a blank field succeeds with no address.
  if (entreGuillemets || entreChevrons) return false;
  const StringView reste = Rogner(tampon);
  return reste.empty() || ajouter(reste);
}

}  // namespace

bool TCourrierHtml::TryConstruireNomsEtAdressesEMail(StringView APrenom, StringView ANom,
                                                     StringView AEmail,
                                                     TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  ANomsEtAdresses.clear();
  std::vector<String> adresses;
  // Addresses found before the error stay in the local list, so a failure leaves ANomsEtAdresses
  // empty.
  if (!AnalyserChampAdresses(AEmail, adresses)) return false;
  const String nom = NomAffiche(APrenom, ANom);
  for (const String& adresse : adresses) ANomsEtAdresses.emplace_back(nom, adresse);
  return true;
}

TypeNomsEtAdressesEMail TCourrierHtml::ConstruireNomsEtAdressesEMail(StringView APrenom,
                                                                     StringView ANom,
                                                                     StringView AEmail) {
  TypeNomsEtAdressesEMail resultat;
  if (!TryConstruireNomsEtAdressesEMail(APrenom, ANom, AEmail, resultat))
    throw Exception(Format(ChargerChaine(CourrierHtml_RS_AdresseMalFormee), {AEmail}));
  return resultat;
}

TCourrierHtml::TCourrierHtml(StringView ASeparateur)
    : TObjetMime(Format(u"multipart/mixed; boundary=\"%s\"", {ASeparateur}), u"") {
  SetSeparateur(String(ASeparateur));
  SetReduireSiUneSeuleSection(true);
  const String separateurCorps = String(ASeparateur) + u"_Corps";
  // The body is added first and the HTML leaf is its first section: Corps and SectionHtml fetch
  // both by index 0, so attachments must come after.
  TObjetMime& corps = AjouterSection(Format(u"multipart/related; type=\"%0:s\"; boundary=\"%1:s\"",
                                            {u"text/html", separateurCorps}),
                                     u"");
  corps.SetSeparateur(separateurCorps);
  corps.SetReduireSiUneSeuleSection(true);
  corps.AjouterSection(u"text/html; charset=\"us-ascii\"", u"7bit");
}

void TCourrierHtml::AjouterDestinataireDeGenre(const TypeNomEtAdresseEMail& ANomEtAdresse,
                                               TypeGenreDestinataireEMail AGenre) {
  // The kind is the index of its list, with no range check.
  FDestinataires[static_cast<size_t>(AGenre)].push_back(ANomEtAdresse);
}

void TCourrierHtml::AjouterDestinatairesDeGenre(
    std::span<const TypeNomEtAdresseEMail> ANomsEtAdresses, TypeGenreDestinataireEMail AGenre) {
  TypeNomsEtAdressesEMail& liste = FDestinataires[static_cast<size_t>(AGenre)];
  liste.insert(liste.end(), ANomsEtAdresses.begin(), ANomsEtAdresses.end());
}

void TCourrierHtml::AjouterEntetePersonnalise(StringView AEntete) {
  // Passed through NeutraliserControles on entry, because EntetesEtContenu copies these lines as
  // they are.
  FEntetesSup.push_back(NeutraliserControles(AEntete));
}

void TCourrierHtml::SetContenuHtml(StringView AValeur) {
  // The leaf is declared us-ascii with 7bit encoding, so the text has to be ASCII before it is
  // stored.
  SectionHtml().SetContenu(RemplacerCaracteresNonEncodables(AValeur, TEncodageTexte::ASCII(),
                                                            CreerEntitesHtmlParDefaut()));
}

String TCourrierHtml::GetContenuHtml() const {
  return DecoderEntitesNommees(SectionHtml().Contenu(), CreerEntitesHtmlParDefaut(), false);
}

String TCourrierHtml::FinHTML() { return u"  </body>\r\n</html>"; }

TObjetMime& TCourrierHtml::AjouterPieceJointe(std::span<const uint8_t> APieceJointe,
                                              StringView ANomPieceJointe) {
  const StringView type = TypeMediaPieceJointe(ExtraireExtension(ANomPieceJointe));
  const String nom = NormaliserNomFichierSansEspace(NeutraliserControles(ANomPieceJointe));
  TObjetMime& partie =
      AjouterSection(String(type) + u"; " + Format(u"name=\"%s\"", {nom}), u"base64");
  partie.AjouterEntete(Format(u"Content-Description: %s", {nom}));
  partie.AjouterEntete(Format(u"Content-Disposition: attachment; filename=\"%s\"", {nom}));
  // An empty file still yields a named part, without content, and still counts as an attachment.
  if (!APieceJointe.empty()) partie.SetContenu(EncoderEnBase64(APieceJointe));
  FAvecAttachement = true;
  return partie;
}

String TCourrierHtml::EntetesEtContenu(const TypeInfoExpediteurSmtp& AInfoExpediteur) const {
  std::vector<String> lignes;
  lignes.push_back(u"From: " + EnFormeEntete(AInfoExpediteur.NomEtAdresse));
  if (!AInfoExpediteur.AdresseReponse.empty())
    lignes.push_back(u"Reply-To: " + NeutraliserControles(AInfoExpediteur.AdresseReponse));
  if (!FDeLaPartDe.empty()) lignes.push_back(u"Sender: " + NeutraliserControles(FDeLaPartDe));
  // Recipients of a kind other than these two get no header line here, yet Destinataires still
  // returns them for the envelope.
  AjouterLignesDestinataires(
      u"TO", FDestinataires[static_cast<size_t>(TypeGenreDestinataireEMail::gdeDirect)], lignes);
  AjouterLignesDestinataires(
      u"CC", FDestinataires[static_cast<size_t>(TypeGenreDestinataireEMail::gdeEnCopie)], lignes);
  lignes.push_back(u"Subject: " + NeutraliserControles(FObjet));
  lignes.push_back(u"Date: " + NeutraliserControles(FDateRfc822));
  lignes.push_back(u"X-Mailer: " + NeutraliserControles(FNomMailer));
  lignes.push_back(u"Message-ID: <" + NeutraliserControles(FIdentifiant) + u">");
  lignes.insert(lignes.end(), FEntetesSup.begin(), FEntetesSup.end());
  return EnChaineEntetesSurs(lignes, true);
}

String TCourrierHtml::GetDateRfc822() {
  const int64_t utc = Horloge().UTCMs();
  const int64_t locale = UTCMsEnHeureLocale(utc);
  // UTC = local + bias.
  const int64_t biais = (utc - locale) / 60000;
  const TSystemTime t = UTCMsEnSystemTime(locale);
  // For a zone 5 h 30 ahead of UTC the bias is -330, so the gap is 330 and the sign "+": 330 / 60
  // and 330 % 60 print "+0530". Behind UTC the bias is positive and the sign is "-".
  const int64_t ecart = biais <= 0 ? -biais : biais;
  return Format(u"%0:s, %1:.2d %2:s %3:.4d %4:.2d:%5:.2d:%6:.2d",
                {kJours[t.wDayOfWeek], t.wDay, kMois[t.wMonth - 1], t.wYear, t.wHour, t.wMinute,
                 t.wSecond}) +
         (biais <= 0 ? u" +" : u" -") + Format(u"%0:.2d%1:.2d", {ecart / 60, ecart % 60});
}

String TCourrierHtml::ExtraireExtension(StringView ANomCompletFichier) {
  // "a.tar.gz" gives "tar.gz"; a name ending in its only dot gives an empty text, as one without a
  // dot does.
  const size_t point = ANomCompletFichier.find(u'.');
  return point == StringView::npos ? String() : String(ANomCompletFichier.substr(point + 1));
}

TCourrierHtml& CommeCourrierHtml(TObjetMime* AObjet) {
  // A null AObjet gives a null cast result, so it raises the same exception as a part of another
  // class.
  auto* courrier = dynamic_cast<TCourrierHtml*>(AObjet);
  if (!courrier) throw EInvalidCast(u"Transtypage de classe invalide");
  return *courrier;
}

/*
 * Formats name and address pairs as "name" <address> and checks addresses against a PCRE2 pattern.
 * The two-argument constructor replaces the characters that delimit this form in the name, so that
 * EnChaine can add its quotes without escaping. The checks look at the form of an address only and
 * do not contact its domain.
 */
#include "CommunProduits/Internet/AdressesEMail.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/ExpressionsPcre.h"

namespace {

// Compiled once, shared between threads. "$" matches only at the very end: an address followed
// by a line end must not pass into an SMTP command or a header.
const pcre2_code* ExpressionAdresse() {
  static const TPtrExpressionPcre code = [] {
    int erreur = 0;
    PCRE2_SIZE position = 0;
    static constexpr char16_t kMotif[] =
        u"^([^\\s@\\.]+\\.)*[^\\s@\\.]+@([^\\s@\\.]+\\.)+[^\\s@\\.]+$";
    return TPtrExpressionPcre(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kMotif), PCRE2_ZERO_TERMINATED,
                      PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY,
                      &erreur, &position, nullptr));
  }();
  // A failed compilation stays null in the static, so each later call raises again without
  // recompiling.
  if (!code) throw Exception(u"Expression des adresses e-mail incorrecte");
  return code.get();
}

}  // namespace

TypeNomEtAdresseEMail::TypeNomEtAdresseEMail(StringView ANom, StringView AAdresse)
    : Nom(RemplacerCaracteresIndesirables(ANom)), Adresse(AAdresse) {}

String TypeNomEtAdresseEMail::RemplacerCaracteresIndesirables(StringView ANom) {
  String resultat(ANom);
  // Replaced one for one, so the length is kept: a"b becomes a_b.
  for (char16_t& c : resultat)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return resultat;
}

String TypeNomEtAdresseEMail::EnChaine() const {
  if (Nom.empty()) return Adresse;
  return u"\"" + Nom + u"\" <" + Adresse + u">";
}

std::vector<String> NomsEtAdressesEnChaines(const TypeNomsEtAdressesEMail& ANomsEtAdresses) {
  std::vector<String> resultat;
  resultat.reserve(ANomsEtAdresses.size());
  for (const TypeNomEtAdresseEMail& element : ANomsEtAdresses)
    resultat.push_back(element.EnChaine());
  return resultat;
}

std::vector<String> DestinatairesEnChaines(const TypeDestinatairesEMail& ADestinataires) {
  std::vector<String> resultat;
  // The lists are joined in array order, and the texts no longer tell which kind of recipient they
  // came from.
  for (const TypeNomsEtAdressesEMail& genre : ADestinataires)
    for (const TypeNomEtAdresseEMail& element : genre) resultat.push_back(element.EnChaine());
  return resultat;
}

bool TOutilsAdresseMail::EstCorrectementFormee(StringView AAdresseMail) {
  const pcre2_code* code = ExpressionAdresse();
  // Match data is written during a match, so each call has its own, unlike the shared expression.
  TPtrCorrespondancesPcre correspondances(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!correspondances) throw std::bad_alloc();
  // PCRE2 returns a negative code both for no match and for an error, so either one makes the
  // address malformed.
  return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(AAdresseMail.data()), AAdresseMail.size(),
                     0, PCRE2_NOTEMPTY, correspondances.get(), nullptr) >= 0;
}

bool TOutilsAdresseMail::SontCorrectementFormees(StringView AAdresseMail) {
  // One malformed element refuses the whole list.
  for (const String& element : DecouperChaine(AAdresseMail, u";", -1, true))
    if (!EstCorrectementFormee(element)) return false;
  return true;
}

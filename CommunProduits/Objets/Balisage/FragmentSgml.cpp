#include "CommunProduits/Objets/Balisage/FragmentSgml.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/ExpressionsPcre.h"

KZ_CHAINE_RESSOURCE(FragmentSgml, EntiteNonTerminee,
                    u"Une entité n'est pas terminée dans la chaîne \"%0:s\".");
KZ_CHAINE_RESSOURCE(FragmentSgml, ExpressionIncorrecte, u"Expression des balises incorrecte");

namespace {

String Remplacer(StringView ATexte, StringView ACherche, StringView ARemplacement) {
  String resultat;
  resultat.reserve(ATexte.size());
  size_t debut = 0;
  for (size_t trouve; (trouve = ATexte.find(ACherche, debut)) != StringView::npos;
       debut = trouve + ACherche.size()) {
    resultat += ATexte.substr(debut, trouve - debut);
    resultat += ARemplacement;
  }
  resultat += ATexte.substr(debut);
  return resultat;
}

// The tag expression, compiled once; a compiled expression may be shared between threads. It
// works on code units: no UTF mode, whose subject check on every search would cost the square of
// the text's length.
const pcre2_code* ExpressionBalise() {
  static const TPtrExpressionPcre code = [] {
    int erreur = 0;
    PCRE2_SIZE position = 0;
    static constexpr char16_t kMotif[] = u"<\\/?\\w[^>]*>";
    return TPtrExpressionPcre(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kMotif),
                                            PCRE2_ZERO_TERMINATED, 0, &erreur, &position, nullptr));
  }();
  if (!code) throw Exception(ChargerChaine(FragmentSgml_RS_ExpressionIncorrecte));
  return code.get();
}

}  // namespace

String EchapperTexteXml(StringView ATexte, bool AGuillemets) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    switch (c) {
      case u'&':
        resultat += u"&amp;";
        break;
      case u'<':
        resultat += u"&lt;";
        break;
      case u'>':
        resultat += u"&gt;";
        break;
      case u'"':
        resultat += AGuillemets ? StringView(u"&quot;") : StringView(u"\"");
        break;
      default:
        resultat += c;
    }
  }
  return resultat;
}

String DesechapperTexteXml(StringView ATexte, bool AGuillemets) {
  String resultat(ATexte);
  if (AGuillemets) resultat = Remplacer(resultat, u"&quot;", u"\"");
  resultat = Remplacer(resultat, u"&gt;", u">");
  resultat = Remplacer(resultat, u"&lt;", u"<");
  return Remplacer(resultat, u"&amp;", u"&");
}

String DecoderEntitesNommees(StringView ATexte, const TEntitesSgml& AEntites,
                             bool ASeulementAu127) {
  // Each distinct name once: its character, or nothing when the reference stays.
  std::unordered_map<String, std::optional<String>> noms;
  String resultat;
  resultat.reserve(ATexte.size());
  size_t debut = 0;
  for (size_t esperluette; (esperluette = ATexte.find(u'&', debut)) != StringView::npos;) {
    const size_t pointVirgule = ATexte.find(u';', esperluette + 1);
    if (pointVirgule == StringView::npos)
      throw Exception(Format(ChargerChaine(FragmentSgml_RS_EntiteNonTerminee), {ATexte}));
    const StringView nom = ATexte.substr(esperluette + 1, pointVirgule - esperluette - 1);
    auto it = noms.find(String(nom));
    if (it == noms.end()) {
      const IPtr<IEntiteSgml> entite = AEntites.ChercherEntiteParNom(nom);
      std::optional<String> caractere;
      if (!ASeulementAu127 || entite->GetCaractere() > 127) caractere = entite->GetTexteCaractere();
      it = noms.emplace(String(nom), std::move(caractere)).first;
    }
    resultat += ATexte.substr(debut, esperluette - debut);
    if (it->second)
      resultat += *it->second;
    else
      resultat += ATexte.substr(esperluette, pointVirgule + 1 - esperluette);
    debut = pointVirgule + 1;
  }
  resultat += ATexte.substr(debut);
  return resultat;
}

String RemplacerCaracteresNonEncodables(StringView ATexte, const TEncodageTexte& AEncodage,
                                        const TEntitesSgml& AEntites) {
  if (ConvertirViaEncodage(ATexte, AEncodage) == ATexte) return String(ATexte);
  std::unordered_map<char32_t, String> references;
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size();) {
    const size_t debut = i;
    char32_t c;
    U16_NEXT(ATexte.data(), i, ATexte.size(), c);
    const StringView caractere = ATexte.substr(debut, i - debut);
    auto it = references.find(c);
    if (it == references.end()) {
      const bool encodable = ConvertirViaEncodage(caractere, AEncodage) == caractere;
      it = references
               .emplace(c, encodable ? String(caractere)
                                     : AEntites.ChercherEntiteParCaractere(c)->GetReferenceNommee())
               .first;
    }
    resultat += it->second;
  }
  return resultat;
}

String CouperLignesLongues(StringView ATexte, size_t AMaximum) {
  if (AMaximum < 2) return String(ATexte);
  String resultat;
  resultat.reserve(ATexte.size() + ATexte.size() / AMaximum * 2);
  size_t debutLigne = 0;
  while (debutLigne < ATexte.size()) {
    const size_t finLigne = std::min(ATexte.find_first_of(u"\r\n", debutLigne), ATexte.size());
    StringView reste = ATexte.substr(debutLigne, finLigne - debutLigne);
    while (reste.size() > AMaximum) {
      const size_t blanc = reste.substr(0, AMaximum).find_last_of(u" \t");
      size_t coupure = blanc == StringView::npos ? AMaximum : blanc + 1;
      if (blanc == StringView::npos && U16_IS_LEAD(reste[coupure - 1])) --coupure;
      resultat += reste.substr(0, coupure);
      resultat += u"\r\n";
      reste.remove_prefix(coupure);
    }
    resultat += reste;
    // The line's own break, CR LF or a lone CR or LF, as it stands.
    size_t suite = finLigne;
    if (suite < ATexte.size() && ATexte[suite] == u'\r') ++suite;
    if (suite < ATexte.size() && ATexte[suite] == u'\n') ++suite;
    resultat += ATexte.substr(finLigne, suite - finLigne);
    debutLigne = suite;
  }
  return resultat;
}

String SupprimerBalises(StringView AFragment, bool ACompacter) {
  const pcre2_code* code = ExpressionBalise();
  TPtrCorrespondancesPcre correspondances(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!correspondances) throw EOutOfMemory(u"Mémoire insuffisante");
  // No tag ends after the last ">": searching beyond it could only fail, at a cost growing with
  // the square of the text.
  const size_t fin = AFragment.rfind(u'>');
  const size_t longueur = fin == StringView::npos ? 0 : fin + 1;
  String resultat;
  resultat.reserve(AFragment.size());
  size_t position = 0;
  while (position < longueur) {
    const int n = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(AFragment.data()), longueur,
                              position, PCRE2_NOTEMPTY, correspondances.get(), nullptr);
    if (n < 0) break;
    const PCRE2_SIZE* bornes = pcre2_get_ovector_pointer(correspondances.get());
    resultat += AFragment.substr(position, bornes[0] - position);
    resultat += u' ';
    position = bornes[1];
  }
  resultat += AFragment.substr(position);
  if (!ACompacter) return resultat;
  resultat = Remplacer(resultat, u"  ", u" ");
  size_t gauche = 0;
  while (gauche < resultat.size() && resultat[gauche] <= u' ') ++gauche;
  size_t droite = resultat.size();
  while (droite > gauche && resultat[droite - 1] <= u' ') --droite;
  return resultat.substr(gauche, droite - gauche);
}

/*
 * Supports the editing of HTML source: it indents the text with tags on lines of their own, works
 * out the coloured ranges of a line, completes the word at the caret and turns the source into a
 * C++ string. Positions in a line count from 1 and ranges include their last character, while a
 * caret is the number of characters before it. For completion, the bounds from BornesMotCourant
 * delimit the word that SuggestionsPour matches by prefix and InsererSuggestion replaces. Apart
 * from the word list, built once, no state is kept between calls.
 */
#include "console/outils/TexteSourceHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr StringView kDelimiteursMot = u"\n\r \"#(),/:;<>[]{}";
// What closes the word of a tag that is already written.
constexpr StringView kFinsBalise = u" \"/:;>";

void RemplacerTout(String& ATexte, StringView ACherche, StringView ARemplacement) {
  // The search resumes after the text just put in, since a replacement may contain what is sought:
  // putting a line break after each ">" would otherwise loop forever.
  for (size_t i = ATexte.find(ACherche); i != String::npos;
       i = ATexte.find(ACherche, i + ARemplacement.size()))
    ATexte.replace(i, ACherche.size(), ARemplacement);
}

// Lines broken at CR LF, CR or LF.
std::vector<String> LignesDe(StringView ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // Blank lines in the middle are kept as empty strings, but a final line break adds none: "a",
    // two CR LF pairs and "b" give "a", "" and "b", while "a" and LF give just "a".
    if (ATexte[i] != u'\r' && ATexte[i] != u'\n') continue;
    lignes.emplace_back(ATexte.substr(debut, i - debut));
    if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  if (debut < ATexte.size()) lignes.emplace_back(ATexte.substr(debut));
  return lignes;
}

bool EstDelimiteur(char16_t ACaractere) {
  return kDelimiteursMot.find(ACaractere) != StringView::npos;
}

// Pairs AOuvrant ... AFermant after the line's leading blanks, inside one span when spans are
// given, each a coloured range; false when none counted.
bool ColorerEntre(StringView ALigne, char16_t AOuvrant, char16_t AFermant, TColor ACouleur,
                  const std::vector<TypeMatch>* ASpans, std::vector<TypePlageSource>& APlages) {
  // Indentation is skipped so that its blanks are not taken for the blank that opens an attribute.
  size_t position = ALigne.find_first_not_of(u' ');
  bool trouve = false;
  while (position != StringView::npos) {
    const size_t ouvrant = ALigne.find(AOuvrant, position);
    if (ouvrant == StringView::npos) break;
    const size_t fermant = ALigne.find(AFermant, ouvrant + 1);
    if (fermant == StringView::npos) break;
    // The range includes both delimiters and counts from 1: in "<b>" they are at indexes 0 and 2,
    // which gives 1 to 3.
    const auto debut = static_cast<int32_t>(ouvrant) + 1;
    const auto fin = static_cast<int32_t>(fermant) + 1;
    const bool compte =
        !ASpans || std::any_of(ASpans->begin(), ASpans->end(), [&](const TypeMatch& ASpan) {
          return ASpan.Start <= debut && fin <= ASpan.Stop;
        });
    if (compte) {
      APlages.push_back({debut, fin, TypeFormatSource::Couleur, ACouleur});
      trouve = true;
    }
    // Going on after the closing character matters for quotes, where both ends are alike: the
    // closing quote of one value must not open a pair with the first quote of the next.
    position = fermant + 1;
  }
  return trouve;
}

}  // namespace

const std::vector<String>& VocabulaireEditeurHtml() {
  // The tables are joined at the first call, and the list then lasts as long as the program, so
  // callers can keep the reference. Suggestions come out in this order.
  static const std::vector<String> mots = [] {
    std::vector<String> resultat;
    const auto ajouter = [&](TTableMotsCles ATable) {
      for (const StringView mot : ATable) resultat.emplace_back(mot);
    };
    for (const TTableMotsCles table :
         {TTableMotsCles(kBalisesBloc), TTableMotsCles(kBalisesEnLigne),
          TTableMotsCles(kProprietesCss), TTableMotsCles(kAttributsHtml),
          TTableMotsCles(kPrefixesImagesIncorporees), TTableMotsCles(kDecorationsTexte),
          TTableMotsCles(kStylesPolice), TTableMotsCles(kTaillesPolice),
          TTableMotsCles(kGraisPolice), TTableMotsCles(kTypesListeOrdonnee),
          TTableMotsCles(kTypesListe), TTableMotsCles(kTypesSaisie),
          TTableMotsCles(kAlignementsTexte), TTableMotsCles(kAlignementsVerticaux),
          TTableMotsCles(kDebordements), TTableMotsCles(kDebordementsTexte),
          TTableMotsCles(kEspacesBlancs)})
      ajouter(table);
    return resultat;
  }();
  return mots;
}

String CompacterEspaces(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (const char16_t caractere : ATexte)
    if (caractere != u' ' || resultat.empty() || resultat.back() != u' ')
      resultat.push_back(caractere);
  return resultat;
}

// Puts line breaks around the tags, then rebuilds the text line by line, with two blanks for each
// open level. "<p>a</p>" becomes three lines: "<p>" and "</p>" at the margin, and "a" indented by
// two.
String FormaterHtml(StringView ATexte) {
  String texte(ATexte);
  RemplacerTout(texte, u"\t", u"");
  RemplacerTout(texte, u">", u">\r\n");
  RemplacerTout(texte, u"</", u"\r\n</");
  // The "<" of a closing tag gets a second break here; the empty lines this makes are dropped in
  // the loop.
  RemplacerTout(texte, u"<", u"\r\n<");
  String resultat;
  int32_t profondeur = 0;
  for (const String& brute : LignesDe(texte)) {
    const String ligne = CompacterEspaces(Rogner(brute));
    if (ligne.empty()) continue;
    // The indent is read before an opening tag raises the depth, so the tag stays at the outer
    // level and only what follows moves in.
    int32_t retrait = profondeur;
    // The length test protects the reads of the second and the next-to-last character.
    if (ligne.size() > 1 && ligne[0] == u'<') {
      if (ligne[1] == u'/') {
        // A closing tag without its opening one stays at the margin.
        profondeur = std::max(profondeur - 1, 0);
        retrait = profondeur;
      } else if (ligne[ligne.size() - 2] != u'/') {
        ++profondeur;
      }
    }
    if (!resultat.empty()) resultat += u"\r\n";
    resultat.append(static_cast<size_t>(2 * retrait), u' ');
    resultat += ligne;
  }
  return resultat;
}

// Gives one span per "<", reaching to its ">" or, when there is none, to just before the next "<"
// or the end of the line. "a<b<c>" gives 2 to 3 and 4 to 6.
std::vector<TypeMatch> SpansBalises(StringView ALigne) {
  std::vector<TypeMatch> spans;
  const auto longueur = static_cast<int32_t>(ALigne.size());
  for (int32_t i = 1; i <= longueur; ++i) {
    if (ALigne[static_cast<size_t>(i - 1)] == u'<') {
      // A Stop still at the end of the line marks a span not yet closed, which the new "<" cuts
      // short.
      if (!spans.empty() && spans.back().Stop == longueur) spans.back().Stop = i - 1;
      spans.push_back({i, longueur});
    } else if (ALigne[static_cast<size_t>(i - 1)] == u'>' && !spans.empty()) {
      spans.back().Stop = i;
    }
  }
  return spans;
}

// Gives overlapping ranges, the broad ones first. For <p class="x"> these are the whole line, the
// tag at 1 to 13, the attribute at 3 to 9, the value at 10 to 12 and the tag's name at 1 to 3. A
// line without a complete tag keeps just the normal range.
std::vector<TypePlageSource> ColorationLigneHtml(StringView ALigne,
                                                 const std::vector<String>& AMots) {
  std::vector<TypePlageSource> plages;
  const auto longueur = static_cast<int32_t>(ALigne.size());
  if (longueur == 0) return plages;
  plages.push_back({1, longueur, TypeFormatSource::Normal, clBlack});
  if (!ColorerEntre(ALigne, u'<', u'>', kCouleurBaliseSource, nullptr, plages)) return plages;
  const std::vector<TypeMatch> spans = SpansBalises(ALigne);
  // Each step depends on the one before: values are sought only when an attribute was found, and
  // the name is coloured again only when a value was.
  if (ColorerEntre(ALigne, u' ', u'=', kCouleurAttributSource, &spans, plages) &&
      ColorerEntre(ALigne, u'"', u'"', kCouleurValeurSource, &spans, plages))
    ColorerEntre(ALigne, u'<', u' ', kCouleurBaliseSource, &spans, plages);
  for (const TypeMatch& span : spans) {
    const auto debut = static_cast<size_t>(span.Start);  // just after "<"
    size_t fin = ALigne.find_first_of(u" />", debut);
    if (fin == StringView::npos) fin = ALigne.size();
    if (fin <= debut) continue;  // a closing tag: no name before its "/"
    const StringView nom = ALigne.substr(debut, fin - debut);
    // The name must match a listed word exactly, case included. For an unlisted "<foo>" the error
    // range is 2 to 4, the name without its brackets.
    if (std::find(AMots.begin(), AMots.end(), nom) == AMots.end())
      plages.push_back({static_cast<int32_t>(debut) + 1, static_cast<int32_t>(fin),
                        TypeFormatSource::Erreur, kCouleurAttributSource});
  }
  return plages;
}

// Widens from the caret to the nearest delimiter on either side. In "<div cl" with the caret at 7
// the word is 6 to 7. Between delimiters the word is empty and AFin is ADebut - 1, which
// InsererSuggestion takes as a plain insertion. On false the two bounds are left unset.
bool BornesMotCourant(StringView ALigne, int32_t ACaret, int32_t& ADebut, int32_t& AFin) {
  StringView ligne = ALigne;
  while (!ligne.empty() && ligne.back() == u' ') ligne.remove_suffix(1);
  const auto longueur = static_cast<int32_t>(ligne.size());
  if (longueur == 0 || longueur < ACaret || ACaret < 0) return false;
  int32_t debut = ACaret;
  while (debut >= 1 && !EstDelimiteur(ligne[static_cast<size_t>(debut - 1)])) --debut;
  int32_t fin = ACaret + 1;
  while (fin <= longueur && !EstDelimiteur(ligne[static_cast<size_t>(fin - 1)])) ++fin;
  ADebut = debut + 1;
  AFin = fin - 1;
  return AFin >= ADebut - 1;
}

// The nearest bracket before the caret decides. Only this line is read, so a tag opened on an
// earlier line does not count.
bool DansBalise(StringView ALigne, int32_t ACaret) {
  for (int32_t i = std::min<int32_t>(ACaret, static_cast<int32_t>(ALigne.size())); i >= 1; --i) {
    const char16_t caractere = ALigne[static_cast<size_t>(i - 1)];
    if (caractere == u'>') return false;
    if (caractere == u'<') return true;
  }
  return false;
}

std::vector<String> SuggestionsPour(StringView AMot, const std::vector<String>& AMots) {
  std::vector<String> resultat;
  for (const String& mot : AMots)
    if (StringView(mot).starts_with(AMot)) resultat.push_back(mot);
  return resultat;
}

String InsererSuggestion(StringView ALigne, int32_t ADebut, int32_t AFin, StringView AMot,
                         int32_t& ACaret) {
  const auto longueur = static_cast<int32_t>(ALigne.size());
  // Bounds outside the line are brought back into it, and AFin may stop one short of ADebut, which
  // replaces nothing.
  const int32_t debut = std::clamp(ADebut, 1, longueur + 1);
  const int32_t fin = std::clamp(AFin, debut - 1, longueur);
  const StringView apres = ALigne.substr(static_cast<size_t>(fin));
  bool nouvelleBalise = false;
  // A closing tag is added only when the word directly follows "<" and nothing after it already
  // ends a tag. "<di" completed with "div" gives "<div></div>" and puts the caret at 11, after the
  // insertion; in "<p cl" the blank stops the search, so only the word goes in.
  if (apres.find_first_of(kFinsBalise) == StringView::npos) {
    for (int32_t i = debut - 1; i >= 1; --i) {
      const char16_t caractere = ALigne[static_cast<size_t>(i - 1)];
      if (caractere == u'<') nouvelleBalise = true;
      if (caractere == u'<' || kFinsBalise.find(caractere) != StringView::npos) break;
    }
  }
  String insertion(AMot);
  if (nouvelleBalise) insertion += u"></" + String(AMot) + u">";
  String ligne(ALigne.substr(0, static_cast<size_t>(debut - 1)));
  ligne += insertion;
  ACaret = static_cast<int32_t>(ligne.size());
  ligne += apres;
  return ligne;
}

// Each source line becomes its own literal, and the C++ compiler joins neighbouring literals into
// one string. The source's line breaks are therefore not part of its value.
String SourceEnChaineCpp(StringView ATexte) {
  String resultat;
  for (const String& ligne : LignesDe(ATexte)) {
    if (!resultat.empty()) resultat += u"\r\n";
    resultat += u"  u\"";
    for (const char16_t caractere : ligne) {
      // Backslashes and quotes are escaped, as they would otherwise start an escape or end the
      // literal.
      if (caractere == u'\\' || caractere == u'"') resultat.push_back(u'\\');
      resultat.push_back(caractere);
    }
    resultat += u"\"";
  }
  // Empty input still gives a valid expression, an empty literal.
  if (resultat.empty()) resultat = u"  u\"\"";
  return resultat + u";";
}

/*
 * Scores candidates against a typed text in two passes and sorts them. ChercherCandidats
 * normalises the text, looks for it whole in each candidate, then, if too few matched, has
 * NiveauMots look for its separate words. Matching runs on the normalised copies, while the
 * results carry the original text and a mask brought back to its length. First-pass levels are
 * positive and word levels negative, so one sort by level keeps the whole-text matches on top. No
 * state survives a call.
 */
#include "CommunProduits/Affichage/Widgets/ScoresRecherche.h"

#include <algorithm>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"

namespace {

bool EstBlanc(char16_t ACaractere) { return ACaractere <= u' '; }

char16_t MajusculeAscii(char16_t ACaractere) {
  return ACaractere >= u'a' && ACaractere <= u'z' ? static_cast<char16_t>(ACaractere - 32)
                                                  : ACaractere;
}

// 0-based position of AMot in ATexte from ADepuis, else npos.
size_t Trouver(StringView ATexte, StringView AMot, size_t ADepuis) {
  // The in-order search can start past the end: a word that ends a text of 5 characters leaves the
  // next start at 6.
  return ADepuis > ATexte.size() ? StringView::npos : ATexte.find(AMot, ADepuis);
}

// The range must lie inside the mask, which holds for a hit in the text the mask was sized for.
bool MasqueLibre(const std::vector<uint8_t>& AMasque, size_t ADebut, size_t ALongueur) {
  return std::all_of(AMasque.begin() + static_cast<ptrdiff_t>(ADebut),
                     AMasque.begin() + static_cast<ptrdiff_t>(ADebut + ALongueur),
                     [](uint8_t AValeur) { return AValeur == 0; });
}

// The words of the second pass against E; the level, 0 when they do not all match. AMasque has
// E's length.
int32_t NiveauMots(StringView AE, const std::vector<String>& AMots, TypeSearchDepth ADepth,
                   std::vector<uint8_t>& AMasque) {
  // Most candidates lack the first word: they cost one search.
  const size_t premier = AE.find(AMots.front());
  if (premier == StringView::npos) return 0;
  // The caller reuses one mask for all candidates, so the marks of the previous one are wiped
  // first.
  std::fill(AMasque.begin(), AMasque.end(), uint8_t{0});
  int64_t somme = 0;
  bool desordre = false;
  size_t suivant = 0;  // 0-based start of the in-order search
  for (size_t j = 0; j < AMots.size(); ++j) {
    const String& mot = AMots[j];
    // Once a word was found out of order, the later ones skip the in-order search and go straight
    // to the free one.
    size_t p = j == 0 ? premier : desordre ? StringView::npos : Trouver(AE, mot, suivant);
    if (p == StringView::npos) {
      if (ADepth == sdPosDependant) return 0;
      // The first occurrence anywhere whose characters no earlier word has taken, so two equal
      // words need two separate places.
      p = AE.find(mot);
      while (p != StringView::npos && !MasqueLibre(AMasque, p, mot.size())) p = AE.find(mot, p + 1);
      if (p == StringView::npos) return 0;
      desordre = true;
    }
    std::fill_n(AMasque.begin() + static_cast<ptrdiff_t>(p), mot.size(), uint8_t{1});
    somme += static_cast<int64_t>(p) + 1;
    // One character is skipped after the word: "AB" then "CD" in "ABCD" is not in order, as the
    // search resumes at 3 while "CD" starts at 2.
    suivant = p + mot.size() + 1;
  }
  // Positions count from 1, so a match is always below 0 and 0 can mean no match. In "JEAN
  // DUPONT", "JE DU" gives -(1 + 6) = -7 and "DUPONT JEAN" gives -50 - (6 + 1) = -57.
  const int64_t niveau = desordre ? -50 - somme : -somme;
  return static_cast<int32_t>(std::max<int64_t>(niveau, INT32_MIN));
}

// The mask over the candidate's own characters from one over its normalised text (the lengths
// differ only for decomposed accents).
std::vector<uint8_t> MasqueCandidat(const String& ATexte, const std::vector<uint8_t>& ANormalise) {
  // Sized to the candidate: surplus normalised entries are dropped and missing ones stay 0.
  std::vector<uint8_t> masque(ATexte.size(), 0);
  std::copy_n(ANormalise.begin(), std::min(masque.size(), ANormalise.size()), masque.begin());
  return masque;
}

}  // namespace

String NormaliserRecherche(StringView ATexte) {
  return SupprimerAccents(MajusculesInvariantes(ATexte));
}

String RognerRecherche(StringView ATexte) {
  // A text of blanks only brings debut up to fin and gives an empty string.
  size_t debut = 0, fin = ATexte.size();
  while (debut < fin && EstBlanc(ATexte[debut])) ++debut;
  while (fin > debut && EstBlanc(ATexte[fin - 1])) --fin;
  return String(ATexte.substr(debut, fin - debut));
}

std::vector<String> DecouperMots(StringView ATexte) {
  TStringList liste;
  liste.Delimiter = u' ';
  liste.SetDelimitedText(ATexte);
  std::vector<String> mots;
  // Empty parts are dropped because an empty word would be found in every text.
  for (int32_t i = 0; i < liste.GetCount(); ++i)
    if (String mot = liste.Get(i); !mot.empty()) mots.push_back(std::move(mot));
  return mots;
}

String JoindreMots(const std::vector<String>& AMots) {
  TStringList liste;
  liste.Delimiter = u' ';
  for (const String& mot : AMots) liste.Add(mot);
  return liste.GetDelimitedText();
}

bool AvantDansResultats(const TResultInfo& A, const TResultInfo& B) {
  if (A.FMatchLevel != B.FMatchLevel) return A.FMatchLevel > B.FMatchLevel;
  // Code units are compared after ASCII folding, so an accented letter sorts after Z; a text that
  // is the beginning of another comes before it.
  return std::lexicographical_compare(
      A.FString.begin(), A.FString.end(), B.FString.begin(), B.FString.end(),
      [](char16_t X, char16_t Y) { return MajusculeAscii(X) < MajusculeAscii(Y); });
}

TSearchResults ChercherCandidats(StringView ATexteRogne,
                                 const std::vector<TCandidatRecherche>& ACandidats,
                                 TypeSearchDepth ADepth, int32_t AMaxResults) {
  const String t = NormaliserRecherche(ATexteRogne);
  const std::vector<String> mots = DecouperMots(t);
  // The typed words with single blanks: "jean   dupont" is looked for as "JEAN DUPONT". Equality
  // is tested on t, containment on j.
  const String j = JoindreMots(mots);
  TSearchResults resultats;
  // Marks the candidates of the first pass, so that the second does not list them twice.
  std::vector<bool> pris(ACandidats.size(), false);
  for (size_t i = 0; i < ACandidats.size(); ++i) {
    const TCandidatRecherche& candidat = ACandidats[i];
    const String& e = *candidat.Normalise;
    if (e == t) {
      // The candidate's own text is compared with the normalised one: for "paris", "PARIS" gets
      // 100 and "Paris" 99.
      resultats.push_back({candidat.Objet, *candidat.Texte, *candidat.Texte == t ? 100 : 99,
                           mtPerfect, std::vector<uint8_t>(candidat.Texte->size(), 1)});
    } else if (const size_t p = j.empty() ? StringView::npos : e.find(j);
               p != StringView::npos && p + 1 < 50) {
      // Found at index 5, the text scores 50 - 6 = 44; index 48 is the last accepted, with level
      // 1. The mask's end is held to e's length because t can be longer than j.
      std::vector<uint8_t> masque(e.size(), 0);
      std::fill(masque.begin() + static_cast<ptrdiff_t>(p),
                masque.begin() + static_cast<ptrdiff_t>(std::min(e.size(), p + t.size())),
                uint8_t{1});
      resultats.push_back({candidat.Objet, *candidat.Texte, 50 - static_cast<int32_t>(p + 1),
                           mtMediumPos, MasqueCandidat(*candidat.Texte, masque)});
    } else {
      continue;
    }
    pris[i] = true;
  }
  // AMaxResults only decides whether the words are tried; the list is not cut to it and can come
  // back longer.
  if (static_cast<int64_t>(resultats.size()) < AMaxResults && ADepth != sdExactContains &&
      !mots.empty()) {
    std::vector<uint8_t> masque;
    for (size_t i = 0; i < ACandidats.size(); ++i) {
      if (pris[i]) continue;
      const TCandidatRecherche& candidat = ACandidats[i];
      // Resizing keeps old values; NiveauMots clears them before it marks anything.
      masque.resize(candidat.Normalise->size());
      const int32_t niveau = NiveauMots(*candidat.Normalise, mots, ADepth, masque);
      if (niveau == 0) continue;
      resultats.push_back({candidat.Objet, *candidat.Texte, niveau, mtLow,
                           MasqueCandidat(*candidat.Texte, masque)});
    }
  }
  // Stable, so candidates equal in level and text keep the order they were given in.
  std::stable_sort(resultats.begin(), resultats.end(), AvantDansResultats);
  return resultats;
}

// Ranges come word by word, not sorted by position, and may overlap: "ANA" in "BANANA" gives [2,
// 4] and [4, 6].
std::vector<std::pair<int32_t, int32_t>> PlagesMots(StringView ARechercheNormalisee,
                                                    StringView ANormalise) {
  std::vector<std::pair<int32_t, int32_t>> plages;
  for (const String& mot : DecouperMots(ARechercheNormalisee))
    for (size_t p = ANormalise.find(mot); p != StringView::npos; p = ANormalise.find(mot, p + 1))
      plages.emplace_back(static_cast<int32_t>(p) + 1, static_cast<int32_t>(p + mot.size()));
  return plages;
}

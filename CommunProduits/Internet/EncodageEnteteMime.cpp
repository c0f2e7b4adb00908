/*
 * Encodes a header text as RFC 2047 words in UTF-8 with the Q encoding, leaving plain parts
 * readable. The text is cut into alternating blank and non-blank chunks, those with non-ASCII
 * bytes are selected, and the optimiser then selects more chunks wherever joining two encoded
 * words costs no more than keeping them apart. Each run of selected chunks is finally written as
 * encoded words and the rest is copied as is. Selections only grow along the way, so a chunk that
 * must be encoded stays selected.
 */
#include "CommunProduits/Internet/EncodageEnteteMime.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "CommunProduits/Internet/QuotedPrintable.h"

namespace {

// The characters written as they are inside an encoded word. "=", "?" and "_" must stay out,
// because they have a meaning of their own in the Q encoding.
constexpr std::string_view kCaracteresSurs =
    "!*+-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kDebutMot = "=?utf-8?Q?";
constexpr std::string_view kFinMot = "?=";
// What a merge saves: one word's end and the next one's start.
constexpr int64_t kBordsMot = 12;
// RFC 2047: an encoded word has at most 75 characters.
constexpr size_t kLongueurMaxMot = 75;
// Beyond this many gaps a quoted name is optimised by the closed form.
constexpr size_t kLacunesMaxRechercheLitterale = 8;

bool EstBlanc(char AOctet) { return AOctet == ' ' || AOctet == '\t'; }

// Both bounds are included, as chunk indexes.
struct TypeLacune {
  size_t Premier;
  size_t Dernier;
};

// The runs of unselected chunks that lie between two selected ones, left to right.
std::vector<TypeLacune> Lacunes(const TypeSelectionMorceaux& ASelection) {
  std::vector<TypeLacune> lacunes;
  const auto premier = std::find(ASelection.begin(), ASelection.end(), true);
  if (premier == ASelection.end()) return lacunes;
  size_t i = static_cast<size_t>(premier - ASelection.begin());
  while (i < ASelection.size()) {
    while (i < ASelection.size() && ASelection[i]) ++i;
    const size_t debut = i;
    while (i < ASelection.size() && !ASelection[i]) ++i;
    // A run that reaches the end has no selected chunk after it, so it is not a gap. With chunks 1
    // and 4 selected out of six, the only gap is 2 to 3.
    if (i < ASelection.size() && i > debut) lacunes.push_back({debut, i - 1});
  }
  return lacunes;
}

void SelectionnerLacune(TypeSelectionMorceaux& ASelection, TypeLacune ALacune) {
  for (size_t i = ALacune.Premier; i <= ALacune.Dernier; ++i) ASelection[i] = true;
}

// Once one quote is encoded, the chunks holding the others must be too, or a raw quote would be
// left without its pair; parentheses follow the same rule.
void AppliquerRegleGuillemets(const TypeMorceauxEnteteMime& AMorceaux,
                              TypeSelectionMorceaux& ASelection) {
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnGuillemet || AMorceaux[i].ContientUneParenthese)
      ASelection[i] = true;
}

bool LacuneContientUnGuillemet(const TypeMorceauxEnteteMime& AMorceaux, TypeLacune ALacune) {
  for (size_t i = ALacune.Premier; i <= ALacune.Dernier; ++i)
    if (AMorceaux[i].ContientUnGuillemet) return true;
  return false;
}

TypeSelectionMorceaux Fusionner(const TypeMorceauxEnteteMime& AMorceaux,
                                const TypeSelectionMorceaux& ASelection, TypeLacune ALacune) {
  TypeSelectionMorceaux essai = ASelection;
  SelectionnerLacune(essai, ALacune);
  if (LacuneContientUnGuillemet(AMorceaux, ALacune)) AppliquerRegleGuillemets(AMorceaux, essai);
  return essai;
}

// Merges are independent when quotes need not stay paired: each changes the cost by the run's
// encoded minus raw length minus the two word edges. Trying gaps left to right and keeping each
// strictly better trial ends with every saving merge and the free ones left of the last saving
// one.
TypeSelectionMorceaux OptimiserFormeFermee(const TypeMorceauxEnteteMime& AMorceaux,
                                           const TypeSelectionMorceaux& ASelection) {
  const std::vector<TypeLacune> lacunes = Lacunes(ASelection);
  std::vector<int64_t> ecarts;
  ecarts.reserve(lacunes.size());
  for (const TypeLacune lacune : lacunes) {
    // A gap of 4 raw bytes that takes 10 once encoded gives 10 - 4 - 12 = -6, so merging saves 6
    // characters.
    int64_t ecart = -kBordsMot;
    for (size_t i = lacune.Premier; i <= lacune.Dernier; ++i)
      ecart += AMorceaux[i].TailleValeurEncodee - AMorceaux[i].TailleValeur;
    ecarts.push_back(ecart);
  }
  const auto dernierGain =
      std::find_if(ecarts.rbegin(), ecarts.rend(), [](int64_t AEcart) { return AEcart < 0; });
  TypeSelectionMorceaux selection = ASelection;
  if (dernierGain == ecarts.rend()) return selection;
  // The distance from the reverse iterator to rend is the index of the last saving gap plus one.
  // With differences 0, -3, 0 and 5 it is 2: the first two gaps are merged, while the third,
  // although free, is not.
  const size_t fin = static_cast<size_t>(ecarts.rend() - dernierGain);
  for (size_t j = 0; j < fin; ++j)
    if (ecarts[j] <= 0) SelectionnerLacune(selection, lacunes[j]);
  return selection;
}

// The search as it stands, each selection optimised once: the quote rule couples the gaps.
class TRechercheLitterale {
 public:
  explicit TRechercheLitterale(const TypeMorceauxEnteteMime& AMorceaux) : FMorceaux(AMorceaux) {}

  const TypeSelectionMorceaux& Optimiser(const TypeSelectionMorceaux& ASelection) {
    // Different merge orders reach the same selection, so its result is kept. References into a
    // std::map survive later insertions, which the recursion relies on.
    if (const auto trouve = FResultats.find(ASelection); trouve != FResultats.end())
      return trouve->second;
    TypeSelectionMorceaux meilleure = ASelection;
    int64_t meilleurCout = TEncodageEnteteMime::Cout(FMorceaux, ASelection);
    for (const TypeLacune lacune : Lacunes(ASelection)) {
      // The recursion ends because each merge selects at least one more chunk.
      TypeSelectionMorceaux essai = Optimiser(Fusionner(FMorceaux, ASelection, lacune));
      const int64_t cout = TEncodageEnteteMime::Cout(FMorceaux, essai);
      if (cout < meilleurCout) {
        meilleurCout = cout;
        meilleure = std::move(essai);
      }
    }
    return FResultats.emplace(ASelection, std::move(meilleure)).first->second;
  }

 private:
  const TypeMorceauxEnteteMime& FMorceaux;
  std::map<TypeSelectionMorceaux, TypeSelectionMorceaux> FResultats;
};

bool Etendu(uint8_t AOctet) { return AOctet >= 0x80; }

// The encoded words of a run of selected chunks, cut between characters so that none exceeds
// 75 characters.
void EcrireMots(const TypeMorceauxEnteteMime& AMorceaux, size_t APremier, size_t ADernier,
                std::string& ASortie) {
  // 75 - 10 - 2 leaves 63 characters of encoded content in a word.
  constexpr size_t kCharge = kLongueurMaxMot - kDebutMot.size() - kFinMot.size();
  ASortie += kDebutMot;
  size_t charge = 0;
  std::string caractere;
  const auto ecrireCaractere = [&] {
    if (caractere.empty()) return;
    if (charge + caractere.size() > kCharge) {
      ASortie += kFinMot;
      // The fold is a line break and a space; decoders ignore white space between adjacent encoded
      // words, so the cut does not show in the text.
      ASortie += "\r\n ";
      ASortie += kDebutMot;
      charge = 0;
    }
    ASortie += caractere;
    charge += caractere.size();
    caractere.clear();
  };
  for (size_t i = APremier; i <= ADernier; ++i)
    for (const char octet : AMorceaux[i].Valeur) {
      const auto valeur = static_cast<uint8_t>(octet);
      // A continuation byte stays with its character.
      if ((valeur & 0xC0) != 0x80) ecrireCaractere();
      if (kCaracteresSurs.find(octet) != std::string_view::npos)
        caractere += octet;
      else
        AjouterOctetEncode(caractere, valeur);
    }
  ecrireCaractere();
  ASortie += kFinMot;
}

}  // namespace

TypeMorceauEnteteMime::TypeMorceauEnteteMime(std::string AValeur, bool AGuillemetsAparies)
    : Valeur(std::move(AValeur)) {
  // Reads the member, since the parameter has been moved from.
  for (const char octet : Valeur) {
    const auto valeur = static_cast<uint8_t>(octet);
    if (kCaracteresSurs.find(octet) != std::string_view::npos)
      ValeurEncodee += octet;
    else
      AjouterOctetEncode(ValeurEncodee, valeur);
    ContientUnCaractereEtendu |= Etendu(valeur);
    // Without paired quotes both flags stay false, which turns the quote rule off for the chunk.
    if (AGuillemetsAparies) {
      ContientUnGuillemet |= octet == '"';
      ContientUneParenthese |= octet == '(' || octet == ')';
    }
  }
  TailleValeur = static_cast<int32_t>(Valeur.size());
  TailleValeurEncodee = static_cast<int32_t>(ValeurEncodee.size());
}

TypeMorceauxEnteteMime TEncodageEnteteMime::Decouper(StringView AEntete, bool AGuillemetsAparies) {
  const std::string octets = EnUtf8(AEntete);
  TypeMorceauxEnteteMime morceaux;
  size_t debut = 0;
  // The end of the text closes the last chunk, and testing it first keeps octets[i] within bounds.
  // An empty text gives no chunk; otherwise the chunks joined together give back the same bytes.
  for (size_t i = 1; i <= octets.size(); ++i)
    if (i == octets.size() || EstBlanc(octets[i]) != EstBlanc(octets[i - 1])) {
      morceaux.emplace_back(octets.substr(debut, i - debut), AGuillemetsAparies);
      debut = i;
    }
  return morceaux;
}

TypeSelectionMorceaux TEncodageEnteteMime::SelectionInitiale(
    const TypeMorceauxEnteteMime& AMorceaux) {
  TypeSelectionMorceaux selection(AMorceaux.size());
  bool guillemet = false;
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnCaractereEtendu) {
      selection[i] = true;
      guillemet |= AMorceaux[i].ContientUnGuillemet;
    }
  if (guillemet) AppliquerRegleGuillemets(AMorceaux, selection);
  return selection;
}

// The length of the header if each selected run were a single word; the folds added by EcrireMots
// are not counted. For "Café bar" with only the first chunk selected: 10 + 9, then 1 + 2 for the
// space after the closing mark, then 3, which makes 25.
int64_t TEncodageEnteteMime::Cout(const TypeMorceauxEnteteMime& AMorceaux,
                                  const TypeSelectionMorceaux& ASelection) {
  int64_t cout = 0;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    const bool precedent = i > 0 && ASelection[i - 1];
    if (ASelection[i])
      cout += AMorceaux[i].TailleValeurEncodee + (precedent ? 0 : int64_t(kDebutMot.size()));
    else
      cout += AMorceaux[i].TailleValeur + (precedent ? int64_t(kFinMot.size()) : 0);
  }
  if (!ASelection.empty() && ASelection.back()) cout += int64_t(kFinMot.size());
  return cout;
}

TypeSelectionMorceaux TEncodageEnteteMime::Optimiser(const TypeMorceauxEnteteMime& AMorceaux,
                                                     const TypeSelectionMorceaux& ASelection,
                                                     bool AGuillemetsAparies) {
  if (!AGuillemetsAparies) return OptimiserFormeFermee(AMorceaux, ASelection);
  // The search object is a temporary, but its result is copied into the return value before it is
  // destroyed.
  if (Lacunes(ASelection).size() <= kLacunesMaxRechercheLitterale)
    return TRechercheLitterale(AMorceaux).Optimiser(ASelection);
  // A name of that many words comes from a user base: the closed form, then the quote rule.
  TypeSelectionMorceaux selection = OptimiserFormeFermee(AMorceaux, ASelection);
  // The closed form ignores quotes, so a merge may have encoded one. Applying the rule once is
  // enough, as it goes through the whole list.
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (selection[i] && AMorceaux[i].ContientUnGuillemet) {
      AppliquerRegleGuillemets(AMorceaux, selection);
      break;
    }
  return selection;
}

String TEncodageEnteteMime::EncoderEntete(StringView AEntete, bool AGuillemetsAparies) {
  // Pure ASCII text is returned unchanged, without folding.
  if (std::all_of(AEntete.begin(), AEntete.end(), [](char16_t c) { return c < 128; }))
    return String(AEntete);
  const TypeMorceauxEnteteMime morceaux = Decouper(AEntete, AGuillemetsAparies);
  const TypeSelectionMorceaux selection =
      Optimiser(morceaux, SelectionInitiale(morceaux), AGuillemetsAparies);
  std::string sortie;
  for (size_t i = 0; i < morceaux.size();) {
    if (!selection[i]) {
      sortie += morceaux[i++].Valeur;
      continue;
    }
    const size_t premier = i;
    while (i < morceaux.size() && selection[i]) ++i;
    EcrireMots(morceaux, premier, i - 1, sortie);
  }
  // Non-ASCII chunks have been encoded by now, so the output is ASCII and converts byte for byte.
  return DepuisLatin1(sortie);
}

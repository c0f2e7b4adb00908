/*
 * Finds the row on which a typed text should place a sorted list. The text is normalised, then
 * read as a cell to obtain its kind, value and suffix. A first pass over the cells compares values
 * or text according to the column's kind and gathers at most one candidate per method. If none has
 * the full weight of 4, a second pass looks for a plain prefix, and a last comparable cell serves
 * when nothing at all was found. The candidates are then weighed against each other, starting from
 * an answer that points to no row.
 */
#include "CommunProduits/Affichage/Listes/ParseurListe.h"

#include <chrono>
#include <cmath>

#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/FormatDate.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"

namespace {

constexpr size_t kLongueurMaxRecherche = 20;

// At most one candidate per method, in the order they were first offered.
class TCandidats {
 public:
  // For the same method a greater depth wins, then a smaller gap. For "dup", "dahlia" differs at
  // character 2 and "durand" at 3, so "durand" replaces it. On a full tie the newcomer wins only
  // if the one held does not have Avant set.
  void Ajouter(TMatchParse AOffre) {
    AOffre.Distance = std::fabs(AOffre.Distance);
    for (TMatchParse& tenu : FListe) {
      if (tenu.Methode != AOffre.Methode) continue;
      const bool memeProfondeur = AOffre.Profondeur == tenu.Profondeur;
      if (AOffre.Profondeur > tenu.Profondeur ||
          (memeProfondeur && AOffre.Distance < tenu.Distance) ||
          (memeProfondeur && AOffre.Distance == tenu.Distance && !tenu.Avant)) {
        tenu.Distance = AOffre.Distance;
        tenu.Profondeur = AOffre.Profondeur;
        tenu.Avant = AOffre.Avant;
        tenu.Index = AOffre.Index;
        tenu.TypeCell = AOffre.TypeCell;
      }
      return;
    }
    FListe.push_back(AOffre);
  }
  bool AvecPonderation(uint8_t APonderation) const {
    for (const TMatchParse& candidat : FListe)
      if (candidat.Ponderation == APonderation) return true;
    return false;
  }
  bool Vide() const { return FListe.empty(); }
  const std::vector<TMatchParse>& Liste() const { return FListe; }

 private:
  std::vector<TMatchParse> FListe;
};

TMatchParse Offre(TypeMethodeParseur AMethode, uint8_t APonderation, const TypeInfosCell& ACellule,
                  double ADistance, int32_t AProfondeur, bool AAvant) {
  return {AMethode,    APonderation, ACellule.FCellPos.Y, ADistance,
          AProfondeur, AAvant,       ACellule.FDrawCell};
}

// True when ATexte (a cell's search form) begins with ATape. Otherwise, with AOrdre, the first
// character where they differ is offered as a character-order candidate.
bool ComparerDebutTexte(StringView ATexte, StringView ATape, const TypeInfosCell& ACellule,
                        uint8_t APonderation, bool AOrdre, TCandidats& ACandidats) {
  if (ATexte.empty() || ATape.empty()) return false;
  if (ATexte.starts_with(ATape)) {
    ACandidats.Ajouter(Offre(apStartsWith, 4, ACellule, 0, 0, false));
    return true;
  }
  if (!AOrdre) return false;
  // Only the common length is compared. A cell "du" against "dup" shows no difference there and
  // offers nothing.
  const size_t commun = std::min(ATexte.size(), ATape.size());
  for (size_t i = 0; i < commun; ++i) {
    if (ATexte[i] == ATape[i]) continue;
    // The gap is signed here and made absolute by Ajouter: 'r' against 'p' gives 2 at that depth,
    // with Avant true as 'p' sorts first.
    ACandidats.Ajouter(Offre(apOrd, APonderation, ACellule,
                             static_cast<double>(ATexte[i]) - static_cast<double>(ATape[i]),
                             static_cast<int32_t>(i + 1), ATape[i] < ATexte[i]));
    break;
  }
  return false;
}

// The cell's search form, computed once and kept in the cell.
StringView FormeRecherche(TypeInfosCell& ACellule) {
  ACellule.PreparerChaineParseur();
  return ACellule.FStringForParseur;
}

bool EstGenreValeur(TypeDrawCell AGenre) {
  return AGenre == dwNombre || AGenre == dwTime || AGenre == dwDuree || AGenre == dwValTexte;
}

double JourDepuisDate(std::chrono::year_month_day ADate) {
  using namespace std::chrono;
  // Days from 30 December 1899, which is day 0; 1 January 1900 is 2. The result is comparable with
  // the cells' FValue.
  return static_cast<double>((sys_days(ADate) - sys_days(1899y / December / 30)).count());
}

// The date a partial date typed in the column stands for: its missing month and year from the
// first dated cell, else from today; 0 when it reads as no date or names a day that does not exist.
double DateCible(StringView ATape, const std::vector<TypeInfosCell>& ACellules) {
  using namespace std::chrono;
  int32_t annee = 0, mois = 0, jour = 0;
  if (!DecoderDateSaisie(ATape, annee, mois, jour)) return 0;
  year_month_day reference = year_month_day(floor<days>(system_clock::now()));
  for (const TypeInfosCell& cellule : ACellules) {
    if (cellule.FDrawCell != dwDate || cellule.FValue <= 0) continue;
    try {
      const TChampsDateTime champs = DecoderDateTime(cellule.FValue);
      reference = year(champs.Annee) / month(static_cast<unsigned>(champs.Mois)) /
                  day(static_cast<unsigned>(champs.Jour));
    } catch (const std::exception&) {
      // A value beyond the calendar keeps today.
    }
    break;
  }
  if (annee == 0) annee = static_cast<int32_t>(reference.year());
  // Two digits name a year of this century below 50, of the last one from 50 on.
  else if (annee < 100)
    annee += annee < 50 ? 2000 : 1900;
  if (mois == 0) mois = static_cast<int32_t>(static_cast<unsigned>(reference.month()));
  const year_month_day date{year(annee), month(static_cast<unsigned>(mois)),
                            day(static_cast<unsigned>(jour))};
  // Completing the date may name a day that does not exist, such as 31 with a reference in April;
  // the answer is then 0.
  return date.ok() ? JourDepuisDate(date) : 0;
}

}  // namespace

String PreparerTexteParseur(StringView AChaine) {
  String texte = SupprimerAccents(MinusculesInvariantes(AChaine));
  size_t points = 0;
  for (size_t i = 0; i < texte.size(); ++i) {
    // The second half of a surrogate pair is not counted, so the cut falls at the start of the
    // 21st code point and cannot split a pair.
    const bool suiteDePaire = texte[i] >= 0xDC00 && texte[i] <= 0xDFFF && i > 0 &&
                              texte[i - 1] >= 0xD800 && texte[i - 1] <= 0xDBFF;
    if (suiteDePaire) continue;
    if (++points > kLongueurMaxRecherche) {
      texte.resize(i);
      break;
    }
  }
  return texte;
}

TMatchParse ChercherParseur(StringView AChaine, std::vector<TypeInfosCell>& ACellules,
                            TypeDrawCell ATypeCell) {
  TMatchParse reponse;
  const String tape = PreparerTexteParseur(AChaine);
  TypeInfosCell lu;
  lu.CreateDepuisTexte(tape);
  const String suffixeLu = lu.FSuffix.empty() ? String() : PreparerTexteParseur(lu.FSuffix);
  const double cible = ATypeCell == dwDate ? DateCible(tape, ACellules) : 0;
  TCandidats candidats;
  int32_t dernierComparable = -1;

  for (size_t i = 0; i < ACellules.size(); ++i) {
    TypeInfosCell& cellule = ACellules[i];
    const double valeur = cellule.FValue;
    bool arret = false;
    // A value column stops at the first cell equal to or above the typed value. With 10, 20, 30
    // and 25 typed, the first two pass and 30 is offered with a gap of 5; with 40 typed nothing is
    // offered and the last cell passed is kept for the fallback.
    switch (ATypeCell) {
      case dwNombre:
      case dwTime:
      case dwDuree:
        if (valeur == lu.FValue) {
          candidats.Ajouter(Offre(apValeur, 4, cellule, 0, 0, false));
          arret = true;
        } else if (valeur > lu.FValue) {
          candidats.Ajouter(Offre(apValeurPresque, 3, cellule, valeur - lu.FValue, 0, true));
          arret = true;
        } else if (EstGenreValeur(lu.FDrawCell)) {
          dernierComparable = static_cast<int32_t>(i);
        }
        break;
      case dwDate:
        if (valeur == cible) {
          candidats.Ajouter(Offre(apValeur, 4, cellule, 0, 0, false));
          arret = true;
        } else if (valeur > cible) {
          // The gap to the date typed, which a partial date does not hold as its value.
          candidats.Ajouter(Offre(apValeurPresque, 3, cellule, valeur - cible, 0, true));
          arret = true;
        }
        break;
      case dwValTexte:
        if (valeur > lu.FValue) {
          candidats.Ajouter(Offre(apValeurTextePresque, 3, cellule, valeur - lu.FValue, 0, true));
          arret = true;
        } else if (valeur == lu.FValue && suffixeLu.empty()) {
          candidats.Ajouter(Offre(apValeur, 4, cellule, 0, 0, false));
          arret = true;
        } else if (valeur == lu.FValue) {
          // With equal numbers the suffix decides, and the scan stops only if the cell's suffix
          // begins with the typed one.
          arret = ComparerDebutTexte(PreparerTexteParseur(cellule.FSuffix), suffixeLu, cellule, 4,
                                     true, candidats);
        }
        if (!arret && EstGenreValeur(lu.FDrawCell)) dernierComparable = static_cast<int32_t>(i);
        break;
      default:
        arret = ComparerDebutTexte(FormeRecherche(cellule), tape, cellule, 4, true, candidats);
        break;
    }
    if (arret) break;
    if (cellule.FDrawCell == lu.FDrawCell) dernierComparable = static_cast<int32_t>(i);
  }

  // This also runs when a near value was found. With cells 5 and 12 and "1" typed, 5 is near with
  // a gap of 4, but 12 begins with the text, has a distance of 0 and wins.
  if (!candidats.AvecPonderation(4))
    for (TypeInfosCell& cellule : ACellules)
      if (ComparerDebutTexte(FormeRecherche(cellule), tape, cellule, 4, false, candidats)) break;

  const double nombre = static_cast<double>(ACellules.size());
  if (candidats.Vide() && dernierComparable >= 0)
    candidats.Ajouter(Offre(apPire, 1, ACellules[dernierComparable], nombre, 0, false));

  // The start is twice the number of cells so that the fallback, whose distance is that number,
  // beats it: 3 against 6 for three cells. A near value with a larger gap still gets in through
  // its weight. Without candidates, Index stays -1.
  reponse.Distance = 2 * nombre;
  for (const TMatchParse& candidat : candidats.Liste()) {
    const bool memeDistance = reponse.Distance == candidat.Distance;
    if (reponse.Distance > candidat.Distance ||
        (reponse.Profondeur > 0 && reponse.Profondeur < candidat.Profondeur) ||
        (memeDistance && !reponse.Avant && !candidat.Avant) ||
        (!memeDistance && reponse.Ponderation < candidat.Ponderation))
      reponse = candidat;
  }
  return reponse;
}

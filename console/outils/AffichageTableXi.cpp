/*
 * Copies the articles of a TCustomXi into rows of typed values and shows them as a list that can
 * be sorted, filtered and grouped into a tree. TypeAffichableDeType gives each value its kind, and
 * that kind decides which member of TChampInfo is filled by Charger, compared by ComparerValeurs
 * and formatted by FormaterCellule, so the three switches must agree. Group headings are extra
 * rows in the same table, marked by FEstUnPere and linked through FNumeroPere. A column finds its
 * value through the index it received at creation, which must match the order of the row's Champs.
 */
#include "console/outils/AffichageTableXi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Xi/DbgXi.h"

namespace {

constexpr TColor KCouleurTexteBrut = 8388608;  // navy
constexpr TColor KCouleurRefInvalide = 255;
constexpr TColor KFondChampEnglobe = 14540253;
constexpr TColor KFondSousTable = 13421823;
// Stands in for the value when a row has none at the requested column, both in the cell and as a
// group's text.
constexpr StringView KErrField = u"#ErrField";

String Decimal(uint64_t AValeur) { return DepuisLatin1(std::to_string(AValeur)); }

String Hexa(const char* AFormat, uint64_t AValeur) {
  // Large enough for the formats used here: a prefix, at most 16 hexadecimal digits and the final
  // zero take 18 characters.
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, AFormat, static_cast<unsigned long long>(AValeur));
  return DepuisLatin1(tampon);
}

bool NomEst(const TTypeInfo& AType, StringView ANom) { return AType.Nom == ANom; }

template <class T>
T Entier(const TValeurDynamique& AValeur) {
  // The value may be held as signed or unsigned, and either is converted to T. A value of another
  // kind gives 0.
  if (const auto* v = std::get_if<int64_t>(&AValeur)) return static_cast<T>(*v);
  if (const auto* v = std::get_if<uint64_t>(&AValeur)) return static_cast<T>(*v);
  return T{};
}

double Reel(const TValeurDynamique& AValeur) {
  if (const auto* v = std::get_if<double>(&AValeur)) return *v;
  return 0;
}

int Signe(double A, double B) {
  // NaN counts as 0 to keep the order consistent. Left alone it would equal everything: 1 and 2
  // would both equal NaN while 1 is below 2, which a sort cannot handle.
  if (std::isnan(A)) A = 0;
  if (std::isnan(B)) B = 0;
  return A < B ? -1 : (A > B ? 1 : 0);
}

template <class T>
int Signe(T A, T B) {
  return A < B ? -1 : (A > B ? 1 : 0);
}

int ComparerTextes(StringView A, StringView B) {
  // The comparison answers 1, 2 or 3 for less, equal or greater; taking away CSTR_EQUAL, which is
  // 2, gives -1, 0 or 1.
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A, B) - CSTR_EQUAL;
}

// Two values of the same column, by their kind.
int ComparerValeurs(const TChampInfo& A, const TChampInfo& B) {
  // Only A's kind is read, so both values must have the same one. Dates, times, durations and
  // reals reach the default case, as they share the Value member.
  switch (A.TypeAff) {
    case sColor:
    case sInt:
      return Signe(A.IntValue, B.IntValue);
    case sInt64:
    case sPointer:
      return Signe(A.Int64Value, B.Int64Value);
    case sUInt:
      return Signe(A.UIntValue, B.UIntValue);
    case sUInt64:
      return Signe(A.UInt64Value, B.UInt64Value);
    case sString:
    case sDynArray:
    case sOther:
      return ComparerTextes(A.Champ, B.Champ);
    default:
      return Signe(A.Value, B.Value);
  }
}

}  // namespace

TypeAffichable TypeAffichableDeType(const TTypeInfo* ATypeInfo) {
  if (!ATypeInfo) return sOther;
  const TTypeInfo& type = *ATypeInfo;
  switch (type.Genre) {
    case TypeGenre::tkInteger:
      // Several types share the integer genre and only the name separates them, so an integer type
      // with another name is shown as a plain signed number. The real types below are told apart
      // in the same way.
      if (NomEst(type, u"Cardinal")) return sUInt;
      if (NomEst(type, u"TColor")) return sColor;
      return sInt;
    case TypeGenre::tkFloat:
      if (NomEst(type, u"TDate") || NomEst(type, u"TDateTime")) return sDate;
      if (NomEst(type, u"TTime")) return sTime;
      if (NomEst(type, u"TypeDuree")) return sDuree;
      return sFloat;
    case TypeGenre::tkInt64:
      // An unsigned 64-bit type has the same genre as a signed one; its lower bound of 0 gives it
      // away.
      return type.Min == 0 ? sUInt64 : sInt64;
    case TypeGenre::tkChar:
    case TypeGenre::tkWChar:
    case TypeGenre::tkString:
    case TypeGenre::tkLString:
    case TypeGenre::tkWString:
    case TypeGenre::tkUString:
      return sString;
    case TypeGenre::tkDynArray:
      return sDynArray;
    case TypeGenre::tkClassRef:
    case TypeGenre::tkPointer:
      return sPointer;
    default:
      return sOther;
  }
}

std::vector<String> NomsChampsTable(TCustomXi* ATable) {
  std::vector<String> noms;
  // Keeps the description up to its first space. Without a space, find returns npos and substr
  // keeps the whole text.
  for (const String& description : TDbgXi::NomsChampsDbg(ATable))
    noms.push_back(description.substr(0, description.find(u' ')));
  return noms;
}

// ---------------------------------------------------------------------------------------------

void TTableXiData::Progresser(StringView ATexte, int32_t APosition, int32_t ATotal) {
  if (FProgression) FProgression(ATexte, APosition, ATotal);
}

const TChampInfo* TTableXiData::Valeur(const TypeLigneTable& ALigne, int32_t AColonne) {
  // Null for a negative column or one past the row's end; callers rely on this to show KErrField
  // or to leave the comparison undecided.
  if (AColonne < 0 || static_cast<size_t>(AColonne) >= ALigne.Champs.size()) return nullptr;
  return &ALigne.Champs[static_cast<size_t>(AColonne)];
}

String TTableXiData::TexteValeur(const TypeLigneTable& ALigne, int32_t AColonne) {
  const TChampInfo* valeur = Valeur(ALigne, AColonne);
  return valeur ? valeur->Champ : String(KErrField);
}

// Adds rows without emptying the table first: the derived Charger calls Vider beforehand. A null
// or empty source returns before any progress call.
void TTableXiData::Charger(TCustomXi* ATable) {
  FTableSource = ATable;
  if (!ATable || ATable->NombreArticles() == 0) return;
  try {
    Progresser(u"Sérialisation table...", 0, 0);
    const std::vector<uint32_t> numeros = ATable->GetNumerosArticles();
    const TInfosChamps* infos = ATable->InfosChamps();
    const std::vector<const TInfoChamp*>& champs = infos->GetListeChamps();
    const std::vector<String> noms = NomsChampsTable(ATable);
    const int32_t total = static_cast<int32_t>(numeros.size());
    Progresser(u"Découpage des données...", 0, total);
    for (uint32_t numero : numeros) {
      const void* contenu = TCustomXi::ContenuArticle(ATable, numero);
      // An article without content is skipped, so the row count reported as progress may end below
      // the total.
      if (!contenu) continue;
      // The values the debugger shows, with their typed form kept.
      const std::vector<TValueAffichable> valeurs = infos->GetValuesAffichables(contenu, mfRaw);
      TypeLigneTable ligne;
      // This is the article's number in the source table, distinct from the one AjouterArticle
      // gives the row here. ComparerPourTri uses it to separate equal rows.
      ligne.FNumeroDistant = numero;
      TChampInfo colonneNumero;
      colonneNumero.TypeAff = sUInt;
      colonneNumero.UIntValue = numero;
      colonneNumero.Champ = Decimal(numero);
      ligne.Champs.push_back(std::move(colonneNumero));
      // Name 0 belongs to the article number added above, so fields are shifted by one: p = 1
      // reads champs[0] and valeurs[0] and lands in Champs[1]. The bounds tests let the three
      // lists differ in length; a missing field becomes sOther.
      for (size_t p = 1; p < noms.size(); ++p) {
        TChampInfo valeur;
        const TInfoChamp* champ = p - 1 < champs.size() ? champs[p - 1] : nullptr;
        valeur.TypeAff = champ ? TypeAffichableDeType(champ->TypeInfo()) : sOther;
        const TValueAffichable* source = p - 1 < valeurs.size() ? &valeurs[p - 1] : nullptr;
        if (source) {
          switch (valeur.TypeAff) {
            case sColor:
            case sInt:
              valeur.IntValue = Entier<int32_t>(source->Value);
              break;
            case sInt64:
            case sPointer:
              valeur.Int64Value = Entier<int64_t>(source->Value);
              break;
            case sUInt:
              valeur.UIntValue = Entier<uint32_t>(source->Value);
              break;
            case sUInt64:
              valeur.UInt64Value = Entier<uint64_t>(source->Value);
              break;
            case sString:
            case sDynArray:
            case sOther:
              valeur.Champ = source->AsString;
              break;
            default:
              valeur.Value = Reel(source->Value);
          }
        }
        // Typed values have no text yet, so their formatted form is stored: TexteValeur and
        // grouping work on Champ. Kinds that FormaterCellule refuses keep the text they have.
        if (valeur.Champ.empty()) {
          TypeInfosCell cellule;
          if (FormaterCellule(valeur, cellule)) valeur.Champ = cellule.ToString(iceDefault);
        }
        ligne.Champs.push_back(std::move(valeur));
      }
      AjouterArticle(ligne);
      Progresser(u"Découpage des données...", NombreArticles(), total);
    }
  } catch (...) {
    // A developer's view: what was read stays shown.
  }
  // Stands after the catch, so a load that failed midway still sends this closing call and sorts
  // the rows already read.
  Progresser(u"", -1, 0);
  Retrier();
}

bool TTableXiData::FormaterCellule(const TChampInfo& AChamp, TypeInfosCell& ACell) {
  switch (AChamp.TypeAff) {
    case sDate: {
      uint8_t format = dfAnnee4Digits;
      const double jour = std::trunc(AChamp.Value);
      // The time is added only when the fraction of the day reaches one millisecond, less a small
      // tolerance for rounding. A value of 45000.5 gives 43,200,000 ms and shows the time; 45000.0
      // shows the date alone.
      if (std::fabs(AChamp.Value - jour) * 86400000.0 >= 1.0 - 1e-6)
        format |= dfAvecHeures | dfAvecSecondes;
      ACell.CreateDate(AChamp.Value, format, 0);
      return true;
    }
    case sTime:
      ACell.CreateTime(AChamp.Value);
      return true;
    case sDuree:
      ACell.CreateDuree(AChamp.Value, nullptr, azDefaut);
      return true;
    case sColor: {
      const TShapeInfos pastille = TShapeInfos::CreateFull(
          csRect, u"", TCtrlColors::CreateOne(AChamp.IntValue, AChamp.IntValue), u"", pFin);
      // The cast to 32 bits stops a negative colour from being widened to 16 digits: -1 gives
      // "#ffffffff". Small values are padded to six digits, so 255 gives "#0000ff".
      ACell.CreateShapeText(pastille, taLeftJustify, taVerticalCenter,
                            Hexa("#%.6llx", static_cast<uint32_t>(AChamp.IntValue)), taLeftJustify);
      return true;
    }
    case sFloat:
      ACell.CreateNombre(AChamp.Value, 2, azDefaut, false);
      return true;
    case sInt:
      ACell.CreateNombre(AChamp.IntValue, 0, azDefaut, false);
      return true;
    case sInt64:
      ACell.CreateNombre(static_cast<double>(AChamp.Int64Value), 0, azDefaut, false);
      return true;
    case sUInt:
      ACell.CreateNombre(AChamp.UIntValue, 0, azDefaut, false);
      return true;
    case sUInt64: {
      // Converts through the signed type, then adds 2^64 when the result is negative. For 2^63 the
      // signed value is -2^63, and adding 2^64 gives 2^63 back.
      double valeur = static_cast<double>(static_cast<int64_t>(AChamp.UInt64Value));
      if (valeur < 0) valeur += 18446744073709551616.0;
      ACell.CreateNombre(valeur, 0, azDefaut, false);
      return true;
    }
    case sPointer:
      ACell.CreateValTexte(static_cast<double>(AChamp.Int64Value), u"",
                           Hexa("$%llx", static_cast<uint64_t>(AChamp.Int64Value)), 0, azDefaut);
      return true;
    case sString:
      ACell.CreateStd(AChamp.Champ, taLeftJustify, u"");
      return true;
    default:
      // Reached by sDynArray and sOther: false tells the caller to use the raw text in Champ, and
      // ACell is left untouched.
      return false;
  }
}

// ---------------------------------------------------------------------------------------------

TAffichageTableXi::TAffichageTableXi(TOnProgressProc AProgression)
    : TTableXiData(std::move(AProgression)) {
  // The tree fields are named as text, so the compiler will not notice if one of them is renamed
  // in the row type.
  DeclarerChampsArborescence(u"FNumeroPere", u"", u"", u"FEstDeploye", u"FChampTri", u"FVisible");
}

void TAffichageTableXi::Charger(TCustomXi* ATable) {
  Vider();
  // The headings went with Vider, so the list of grouped fields must go too. A field left in it
  // would make the next Grouper on that field take the ungrouping branch.
  FGroupBy.clear();
  // Reset before the load because the base Charger ends by sorting.
  FColonneTri = 0;
  TTableXiData::Charger(ATable);
  RecalculerVisibles();
}

void TAffichageTableXi::SetColonneTri(int32_t AColonne) {
  FColonneTri = AColonne;
  Retrier();
}

void TAffichageTableXi::EffacerFiltre() {
  for (uint32_t numero : GetNumerosArticles()) {
    const TypeLigneTable* ligne = Contenu(numero);
    // Headings are passed over, as in Filtrer: the flag is only changed on data rows. Rows already
    // clear are not rewritten.
    if (!ligne || ligne->FEstUnPere || !ligne->FFiltre) continue;
    TypeLigneTable copie = *ligne;
    copie.FFiltre = false;
    ModifierArticle(numero, copie);
  }
}

void TAffichageTableXi::Filtrer(uint32_t ANumero, bool AValeur) {
  const TypeLigneTable* ligne = Contenu(ANumero);
  if (!ligne || ligne->FEstUnPere || ligne->FFiltre == AValeur) return;
  TypeLigneTable copie = *ligne;
  copie.FFiltre = AValeur;
  ModifierArticle(ANumero, copie);
}

// Works as a toggle: a field not yet in FGroupBy adds an innermost level of headings, and a field
// already there has its level removed. Headings and data rows are listed first, before any heading
// is added.
void TAffichageTableXi::Grouper(const TInfoChamp* AChamp, int32_t AColonne) {
  std::vector<uint32_t> groupes;
  std::vector<uint32_t> donnees;
  for (uint32_t numero : GetNumerosArticles())
    if (const TypeLigneTable* ligne = Contenu(numero))
      (ligne->FEstUnPere ? groupes : donnees).push_back(numero);
  const auto enfantsDe = [this](uint32_t APere) {
    std::vector<uint32_t> enfants;
    for (uint32_t numero : GetNumerosArticles())
      if (const TypeLigneTable* ligne = Contenu(numero); ligne && ligne->FNumeroPere == APere)
        enfants.push_back(numero);
    return enfants;
  };
  const auto position = std::find(FGroupBy.begin(), FGroupBy.end(), AChamp);
  if (position != FGroupBy.end()) {
    // Each child goes back to the parent it had before this field was grouped.
    std::map<uint32_t, uint32_t> peres;
    for (uint32_t groupe : groupes)
      if (const TypeLigneTable* ligne = Contenu(groupe); ligne->FGroupByChamp == AChamp)
        peres[groupe] = ligne->FNumeroPere;
    // Sub-headings are moved as well as data rows. With heading 10 at the top, 11 under it and the
    // rows under 11, removing 10's field gives 11 the parent 0 and leaves the rows under 11.
    for (uint32_t numero : GetNumerosArticles()) {
      const TypeLigneTable* ligne = Contenu(numero);
      const auto pere = peres.find(ligne->FNumeroPere);
      if (pere == peres.end()) continue;
      TypeLigneTable copie = *ligne;
      copie.FNumeroPere = pere->second;
      ModifierArticle(numero, copie);
    }
    // Deleted only now that no row names these headings as its parent.
    for (const auto& [groupe, pere] : peres) SupprimerArticle(groupe);
    FGroupBy.erase(position);
  } else {
    FGroupBy.push_back(AChamp);
    if (groupes.empty()) {
      GrouperSous(donnees, 0, AChamp, AColonne);
    } else {
      // Every heading is offered, but GrouperSous ignores children that are headings, so the new
      // level forms only under the innermost ones. If 10 holds 11 and 11 holds the rows, the call
      // for 10 does nothing and the call for 11 creates the new headings.
      for (uint32_t groupe : groupes) GrouperSous(enfantsDe(groupe), groupe, AChamp, AColonne);
    }
  }
  CompterFils();
}

void TAffichageTableXi::GrouperSous(const std::vector<uint32_t>& ALignes, uint32_t APere,
                                    const TInfoChamp* AChamp, int32_t AColonne) {
  // Groups are keyed by displayed text, so two reals that differ but format alike share one
  // heading, titled with the first one's value. The map is local to the call, so the same text
  // under another parent gets its own heading.
  std::map<String, uint32_t> groupes;
  for (uint32_t numero : ALignes) {
    const TypeLigneTable* ligne = Contenu(numero);
    if (!ligne || ligne->FEstUnPere) continue;
    const String texte = TexteValeur(*ligne, AColonne);
    auto groupe = groupes.find(texte);
    if (groupe == groupes.end()) {
      TypeLigneTable titre;
      titre.FGroupByChamp = AChamp;
      // The whole typed value is kept, not just its text, so that headings sort as numbers or
      // dates and can be formatted again for display.
      if (const TChampInfo* valeur = Valeur(*ligne, AColonne))
        titre.FTitle = *valeur;
      else
        titre.FTitle.Champ = texte;
      titre.FNumeroPere = APere;
      titre.FEstDeploye = true;
      titre.FEstUnPere = true;
      groupe = groupes.emplace(texte, AjouterArticle(titre)).first;
      // The pointer was obtained before a row was added to the table, so it is fetched again
      // before being copied.
      ligne = Contenu(numero);
    }
    TypeLigneTable copie = *ligne;
    copie.FNumeroPere = groupe->second;
    ModifierArticle(numero, copie);
  }
}

void TAffichageTableXi::CompterFils() {
  // Counts direct children only; parent 0 means top level and is not counted. A heading without
  // children gets 0, and a row is rewritten only if its count changed.
  std::map<uint32_t, int32_t> fils;
  const std::vector<uint32_t> numeros = GetNumerosArticles();
  for (uint32_t numero : numeros)
    if (const TypeLigneTable* ligne = Contenu(numero); ligne->FNumeroPere != 0)
      ++fils[ligne->FNumeroPere];
  for (uint32_t numero : numeros) {
    const TypeLigneTable* ligne = Contenu(numero);
    if (!ligne->FEstUnPere || ligne->FCntFils == fils[numero]) continue;
    TypeLigneTable copie = *ligne;
    copie.FCntFils = fils[numero];
    ModifierArticle(numero, copie);
  }
}

int TAffichageTableXi::ComparerPourTri(const void* AArticle1, const void* AArticle2) {
  const auto& a = *static_cast<const TypeLigneTable*>(AArticle1);
  const auto& b = *static_cast<const TypeLigneTable*>(AArticle2);
  const int sens = GetSensTri(1);
  if (a.FEstUnPere) {
    // Headings are ordered by their own title and not by FColonneTri, which only applies to data
    // rows.
    const int resultat = ComparerValeurs(a.FTitle, b.FTitle);
    return resultat * sens;
  }
  // Reference rows stay on top whatever the direction.
  if (a.FReference != b.FReference) return a.FReference ? -1 : 1;
  const TChampInfo* va = Valeur(a, FColonneTri);
  const TChampInfo* vb = Valeur(b, FColonneTri);
  int resultat = 0;
  // When the first row has a replacement text in Vue, the sort follows what the cell shows;
  // otherwise the typed values are compared. A missing value on either side leaves the result at
  // 0.
  if (va && vb)
    resultat = !va->Vue.empty() ? ComparerTextes(va->Vue, vb->Vue) : ComparerValeurs(*va, *vb);
  if (resultat != 0) return resultat * sens;
  // The direction is not applied here: equal rows numbered 7 and 9 keep 7 first in both
  // directions.
  return Signe(a.FNumeroDistant, b.FNumeroDistant);
}

bool TAffichageTableXi::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TypeLigneTable* ligne = Contenu(ANumero);
  if (!ligne || !ligne->FEstUnPere) return false;
  const auto position = std::find(FGroupBy.begin(), FGroupBy.end(), ligne->FGroupByChamp);
  // Levels start at 1, and the total counts one more for the data rows. With two grouped fields, a
  // heading of the second is level 2 of 3.
  const int32_t niveau = static_cast<int32_t>(position - FGroupBy.begin()) + 1;
  AInfosCumul = TypeInfoCumul::CreateLevel(ligne->FEstDeploye, niveau,
                                           static_cast<int32_t>(FGroupBy.size()) + 1, dcLigne);
  AInfosCumul.Texte = ligne->FTitle.Champ;
  return true;
}

// ---------------------------------------------------------------------------------------------

void TInfoColXi::CreateCol(TKzSkinListe& AListe, TAffichageTableXi* AAffichageXi, int32_t AIndex,
                           StringView ALong, const TInfoChamp* AChamp, const TInfoChamp* ATable,
                           const TInfoChamp* AParent) {
  FChamp = AChamp;
  FTable = ATable;
  FParent = AParent;
  FAffichageXi = AAffichageXi;
  // Without a field this is the article number's column, and sUInt matches the kind Charger gives
  // that value.
  FTypeAff = AChamp ? TypeAffichableDeType(AChamp->TypeInfo()) : sUInt;
  String titre(ALong);
  if (AChamp)
    titre += u"\n" + (AChamp->TypeInfo() ? String(AChamp->TypeInfo()->Nom) : String(u"nil"));
  // Read before the column is added, so it equals the new column's rank: the fourth one created
  // gets 3. It also indexes the row's Champs, so columns must be created in that order, the
  // article number first.
  FIndexChamp = AListe.GetNombreColonnes();
  // The index makes the name unique when two columns have the same title and type.
  const String nom = titre + Decimal(static_cast<uint32_t>(FIndexChamp));
  CreateTitre(AListe, {}, nom, u"", titre, 10, u"", AChamp == nullptr, nullptr);
  ChaineLargeurInitialeUC = ChaineTypeCol();
  // Only the position on screen changes; FIndexChamp keeps its value, so the moved column still
  // reads the same field.
  if (AIndex >= 0) AListe.DeplacerColonne(nom, AIndex + 1);
}

// Gives a sample text for the column's starting width, built by the same cell formatters as the
// real values where the kind has one. The samples are wide but not the widest possible: 64-bit
// integers also use the ten digits of 2147483647.
String TInfoColXi::ChaineTypeCol() const {
  TypeInfosCell cellule;
  switch (FTypeAff) {
    case sDate:
      cellule.CreateDate(Maintenant(), dfAnnee4Digits, 0);
      break;
    case sTime: {
      const double maintenant = Maintenant();
      cellule.CreateTime(maintenant - std::trunc(maintenant));
      break;
    }
    case sDuree:
      cellule.CreateDuree(416.6666666666667, nullptr, azDefaut);
      break;
    case sColor:
      return u"___ #AARRGGBB";
    case sFloat:
      cellule.CreateNombre(10000000, 2, azDefaut, false);
      break;
    case sInt:
    case sInt64:
    case sUInt:
    case sUInt64:
      cellule.CreateNombre(2147483647, 0, azDefaut, false);
      break;
    default:
      return u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  }
  return cellule.ToString(iceDefault);
}

bool TInfoColXi::GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfosCell) {
  const TypeLigneTable* ligne = FAffichageXi ? FAffichageXi->Ligne(ANumero) : nullptr;
  // Headings are refused here; their text comes from CompleterInfosCumul.
  if (!ligne || ligne->FEstUnPere) return false;
  const TChampInfo* valeur = TTableXiData::Valeur(*ligne, FIndexChamp);
  // The text is chosen in order: the error mark if the value is missing, then Vue in italics, then
  // the typed format, and last the raw text in its own colour.
  if (!valeur) {
    AInfosCell.CreateStd(KErrField, taLeftJustify, u"");
    AInfosCell.SetFontColor(KCouleurTexteBrut);
  } else if (!valeur->Vue.empty()) {
    AInfosCell.CreateStd(valeur->Vue, taLeftJustify, u"");
    AInfosCell.SetFontStyle(fsItalic);
  } else if (!TTableXiData::FormaterCellule(*valeur, AInfosCell)) {
    AInfosCell.CreateStd(valeur->Champ, taLeftJustify, u"");
    AInfosCell.SetFontColor(KCouleurTexteBrut);
  }
  if (valeur && valeur->RefInvalide) {
    AInfosCell.SetFontColor(KCouleurRefInvalide);
    // Added to the style already set, so an invalid reference shown through Vue is both italic and
    // struck out.
    AInfosCell.SetFontStyle(AInfosCell.FFontStyle | fsStrikeOut);
    AInfosCell.FHint = u"Référence invalide";
  }
  if (FIndexChamp == 0 && ligne->FReference)
    AInfosCell.SetFontStyle(AInfosCell.FFontStyle | fsBold);
  // The parent is tested first, so a column with both a parent and a table takes the parent's
  // background.
  if (FParent)
    AInfosCell.SetCustomBkgColor(KFondChampEnglobe);
  else if (FTable)
    AInfosCell.SetCustomBkgColor(KFondSousTable);
  return true;
}

bool TInfoColXi::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul&, TypeInfosCell& AInfosCell) {
  const TypeLigneTable* ligne = FAffichageXi ? FAffichageXi->Ligne(ANumero) : nullptr;
  if (!ligne || !ligne->FEstUnPere) return false;
  TypeInfosCell typee;
  // Formats the title's typed value afresh and falls back on its stored text for kinds without a
  // format, such as dynamic arrays.
  const String texte = TTableXiData::FormaterCellule(ligne->FTitle, typee)
                           ? typee.ToString(iceDefault)
                           : ligne->FTitle.Champ;
  AInfosCell.CreateStd(texte, taLeftJustify, u"");
  return true;
}

/*
 * Presents the articles of an Xi table as the ranked rows of a list, flat or as a tree.
 * DeclarerChampsArborescence picks the fields and creates the calculations that call EstVisible
 * and ComparerPourTri; the order over the rank field then turns ranks into article numbers and
 * back. A hook passes table changes to the list's handler. The selection is held as reference
 * field values, not ranks, so AppliquerSelection can find the rows again after a sort or deletion.
 * Scratch buffers are shared: 0 for writing the deployed flag, 1 for parent searches, 2 for
 * reference searches.
 */
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

// The adapter's observer on its own table: every change reaches the list's handler, read from the
// adapter at each notification. It keeps no copy for transactions.
class TXiTableAffListe_::THookXiModification final : public THookXi {
 public:
  explicit THookXiModification(TXiTableAffListe_* AAdaptateur)
      : THookXi(AAdaptateur), FAdaptateur(AAdaptateur) {}

  void ApresAjout(uint32_t ANumero) override { FAdaptateur->Annoncer({&ANumero, 1}, 0, mlAjout); }
  void ApresModification(uint32_t ANumero) override {
    FAdaptateur->Annoncer({&ANumero, 1}, 0, mlModification);
  }
  // Articles are released here rather than in ApresSuppression, where only their numbers are still
  // used.
  bool AvantSuppression(std::span<const uint32_t> ANumeros) override {
    FAdaptateur->LibererArticles(ANumeros);
    return true;
  }
  void ApresSuppression(std::span<const uint32_t> ANumeros) override {
    // The handler takes the highest index, not the count: three deleted articles are announced
    // with 2, a single addition with 0.
    FAdaptateur->Annoncer(ANumeros, static_cast<int32_t>(ANumeros.size()) - 1, mlSuppression);
    // Ranks have shifted, and mode 2 also forgets the references that no longer lead to a ranked
    // article.
    FAdaptateur->AppliquerSelection(2);
  }
  void Vidage() override {
    const std::vector<uint32_t> numeros = FAdaptateur->GetNumerosArticles();
    FAdaptateur->LibererArticles(numeros);
    // The high index is -1 however many articles there were, so the handler cannot derive a count
    // from it.
    FAdaptateur->Annoncer(numeros, -1, mlVidage);
  }
  std::unique_ptr<TObject> OuvrirTransactionHook() override { return nullptr; }
  void AnnulerTransactionHook(TObject*) override {}
  void ValiderTransactionHook(TObject*) override {}

 private:
  TXiTableAffListe_* FAdaptateur;
};

namespace {

// Gives null for an empty name, an unknown field or a field of another type, so a mistyped field
// behaves as if it had not been declared. LireChamp relies on this check, since it copies
// sizeof(V) bytes blindly.
const TInfoChamp* ChampDeType(TCustomXi& ATable, StringView ANom, const TTypeInfo& AType) {
  if (ANom.empty()) return nullptr;
  const TInfoChamp* champ = ATable.InfosChamps()->GetInfoChamp(ANom);
  return champ && champ->TypeInfo() == &AType ? champ : nullptr;
}

template <class V>
V LireChamp(const TInfoChamp* AChamp, const void* AArticle) {
  V valeur{};
  // Copied bytewise because the offset inside the article need not be aligned for V.
  std::memcpy(&valeur, static_cast<const char*>(AArticle) + AChamp->Offset(), sizeof(V));
  return valeur;
}

}  // namespace

TXiTableAffListe_::TXiTableAffListe_(const TypeDescriptionContenu& ADescription)
    : TImplemente(ADescription) {
  FSurListeColonnes = TSurListeColonnes(this, &TXiTableAffListe_::SurListeColonnes);
  FHook = Creer<THookXiModification>(this);
  AjouterHook(FHook);
  // With no content size the buffers stay null; NombreFils, GetFils and ArticleDeReference test
  // for that before they search.
  if (Description().TailleContenu > 0)
    for (void*& tampon : FTampons) tampon = AllouerBufferTmp(true);
}

TXiTableAffListe_::~TXiTableAffListe_() = default;

void TXiTableAffListe_::AvantDestruction() {
  // The bound list unbinds, dropping its references, before the table checks it has none.
  if (FSurDestruction) FSurDestruction(this);
  FSurListeColonnes = {};
  // The calculations hold lambdas that capture this adapter, so they are dropped while it is still
  // whole.
  FMajVisibles = nullptr;
  FTriPlat = nullptr;
  FTriArbre = nullptr;
  if (FHook) {
    RetirerHook(FHook);
    Detruire(FHook);
    FHook = nullptr;
  }
  // The hook is already detached, so the remaining articles are released by a direct call.
  LibererArticles(GetNumerosArticles());
  for (void*& tampon : FTampons) {
    if (tampon) LibererBufferTmp(tampon, true);
    tampon = nullptr;
  }
  TImplemente::AvantDestruction();
}

void TXiTableAffListe_::DeclarerChampsArborescence(StringView AParent, StringView ACumul,
                                                   StringView ADeployable, StringView ADeploye,
                                                   StringView ARang, StringView AVisible) {
  const TTypeInfo& booleen = TypeInfoDe<bool>();
  FChampParent = ChampDeType(*this, AParent, TypeInfoDe<uint32_t>());
  FChampCumul = ChampDeType(*this, ACumul, booleen);
  FChampDeployable = ChampDeType(*this, ADeployable, booleen);
  FChampDeploye = ChampDeType(*this, ADeploye, booleen);
  FChampVisible = ChampDeType(*this, AVisible, booleen);
  FChampRang = ARang.empty() ? nullptr : InfosChamps()->GetInfoChamp(ARang);
  // Follows the name given, not the field found. If the parent field is rejected, Parent answers 0
  // for each article and the rows count as roots.
  FArborescent = !AParent.empty();
  if (FChampVisible) {
    const auto visible = [this](uint32_t ANumero, const void*) { return EstVisible(ANumero); };
    FMajVisibles = FChampParent ? CreerCalculChampBoolAvecParente(this, AVisible, AParent, visible)
                                : CreerCalculChampBool(this, AVisible, visible);
  }
  if (FChampRang) {
    const String champs[] = {String(ARang)};
    FOrdreAffichage = DeclarerIndexChampsXi(this, false, champs, AVisible);
    const auto comparer = [this](const void* A, const void* B) { return ComparerPourTri(A, B); };
    FTriPlat = CreerChampTri(this, ARang, comparer);
    // The flat sort exists in both cases and the tree sort is added beside it, so SetArborescent
    // can switch between them without declaring the fields again.
    if (FChampParent) FTriArbre = CreerChampTriAvecParente(this, ARang, AParent, comparer);
  }
}

// 0 means no parent, either because the article is a root or because no parent field is declared.
uint32_t TXiTableAffListe_::Parent(const void* AArticle) const {
  return FChampParent ? LireChamp<uint32_t>(FChampParent, AArticle) : 0;
}

// A flag whose field is not declared reads as false.
bool TXiTableAffListe_::Booleen(const TInfoChamp* AChamp, const void* AArticle) const {
  return AChamp && LireChamp<bool>(AChamp, AArticle);
}

bool TXiTableAffListe_::EstDeploye(const void* AArticle) const {
  return Booleen(FChampDeploye, AArticle);
}

void TXiTableAffListe_::Retrier() {
  // The tree sort is used only while the tree display is on; otherwise the flat one takes over,
  // even if a parent field exists.
  const IPtr<IChampTri>& tri = FArborescent && FTriArbre ? FTriArbre : FTriPlat;
  if (!tri) return;
  tri->Recalculer();
  // Sorting moves the ranks, so the selection is rebuilt from its references; mode 1 keeps those
  // that have no rank at present.
  AppliquerSelection(1);
}

void TXiTableAffListe_::RecalculerVisibles() {
  if (FMajVisibles) FMajVisibles->Recalculer();
  // Lowering the guard lets the next visibility test in tree mode open the ancestors of the
  // selection again.
  FGardeVisibilite = false;
}

// Recalculates without opening the ancestors of the selection. Without the guard, closing a node
// above a selected row would open it again at once through EstVisible. The guard is lowered on an
// exception too.
void TXiTableAffListe_::RecalculerVisiblesGardes() {
  FGardeVisibilite = true;
  try {
    if (FMajVisibles) FMajVisibles->Recalculer();
  } catch (...) {
    FGardeVisibilite = false;
    throw;
  }
  FGardeVisibilite = false;
}

// An article shows if it passes FiltreLigne and, in a tree, if its parent is both deployed and
// flagged visible. Under 2, then 5, article 9 needs 5 deployed and visible, and 5 in turn needs
// the same of 2. The parent's stored flag is read, not computed, so parents have to be calculated
// before their children.
bool TXiTableAffListe_::EstVisible(uint32_t ANumero) {
  if (!FMajVisibles) return true;
  if (FArborescent && !FGardeVisibilite) {
    // Set first: deploying modifies articles, which may test visibility again.
    FGardeVisibilite = true;
    DeployerAncetresSelection();
  }
  const void* article = ContenuArticle(this, ANumero);
  if (!article || !FiltreLigne(article)) return false;
  const uint32_t parent = Parent(article);
  if (parent == 0 || !FArborescent) return true;
  const void* contenuParent = ContenuArticle(this, parent);
  return contenuParent && EstDeploye(contenuParent) && Booleen(FChampVisible, contenuParent);
}

void TXiTableAffListe_::DeployerAncetresSelection() {
  std::vector<uint32_t> ancetres;
  std::set<uint32_t> vus;
  for (const TReference& reference : FReferencesSelection) {
    const uint32_t article = ArticleDeReference(reference);
    const void* contenu = article ? ContenuArticle(this, article) : nullptr;
    if (!contenu || !FiltreLigne(contenu)) continue;
    // Inserting into the set both marks the parent and ends the climb at one already met, so
    // shared ancestors are collected once and a cycle of parents cannot loop. For 9 under 5 under
    // 2, this adds 5, then 2.
    for (uint32_t parent = Parent(contenu); parent != 0 && vus.insert(parent).second;) {
      ancetres.push_back(parent);
      const void* contenuParent = ContenuArticle(this, parent);
      parent = contenuParent ? Parent(contenuParent) : 0;
    }
  }
  if (!FChampDeploye || ancetres.empty() || !FChampParent) return;
  for (const uint32_t numero : GetOrdreParParent()->TrierNumeros(ancetres, true)) {
    const void* article = ContenuArticle(this, numero);
    // Read afresh for each number, because opening an earlier ancestor may have changed or removed
    // this one.
    if (!article || EstDeploye(article)) continue;
    EcrireDeploye(numero, article, true, FTampons[0]);
    // Content is fetched again after the write, since the pointer held before it may no longer be
    // current.
    if (const void* deploye = ContenuArticle(this, numero)) ApresDeploiement(numero, deploye, true);
  }
}

// A declared field decides alone. Without one, only a cumul above the deepest level can open:
// level 1 of 3 can, level 3 of 3 cannot.
bool TXiTableAffListe_::EstDeployable(uint32_t ANumero, const void* AArticle) {
  if (FChampDeployable) return Booleen(FChampDeployable, AArticle);
  if (FDeployableSelectionSeule) return false;
  TypeInfoCumul cumul;
  return GetInfosCumul(ANumero, cumul) && cumul.FLevel != cumul.FLevelMax;
}

bool TXiTableAffListe_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  if (!FChampCumul || !FArborescent) return false;
  const void* article = ContenuArticle(this, ANumero);
  if (!article || !Booleen(FChampCumul, article)) return false;
  RemplirInfosCumul(AInfosCumul, ANumero, article);
  return true;
}

// Compares by the first sort column, then the second, skipping a column of -1, a failed comparison
// or a tie. The direction multiplies the result, so -1 turns 2 into -2. The last comparison, made
// with -2 as column, ignores both directions and leaves 0 if it decides nothing.
int TXiTableAffListe_::ComparerPourTri(const void* AArticle1, const void* AArticle2) {
  const std::pair<int32_t, int8_t> criteres[] = {{FColonne1, FSens1}, {FColonne2, FSens2}};
  for (const auto& [colonne, sens] : criteres) {
    int resultat = 0;
    if (colonne != -1 && ComparerColonne(AArticle1, AArticle2, colonne, resultat) && resultat != 0)
      return resultat * sens;
  }
  int resultat = 0;
  ComparerColonne(AArticle1, AArticle2, -2, resultat);
  return resultat;
}

uint32_t TXiTableAffListe_::GetNumeroDuRang(int32_t ARang) {
  // Ranks run from 1 to the number of rows shown; 0 is returned for anything else, as it is never
  // a row's number here.
  if (!FOrdreAffichage || ARang < 1 || ARang > FOrdreAffichage->Nombre()) return 0;
  return FOrdreAffichage->NumeroAuRang(ARang);
}

int32_t TXiTableAffListe_::RangDansTriCourant(uint32_t ANumero) {
  return FOrdreAffichage ? FOrdreAffichage->RangDe(ANumero) : 0;
}

int32_t TXiTableAffListe_::GetNombreLignes() {
  return FOrdreAffichage ? FOrdreAffichage->Nombre() : 0;
}

// False if the article is missing, cannot be opened or is already in the wanted state. Callers
// check FChampDeploye first, because EcrireDeploye uses its offset without a test.
bool TXiTableAffListe_::ChangerDeploiement(uint32_t ANumero, bool ADeployer) {
  const void* article = ContenuArticle(this, ANumero);
  if (!article || !EstDeployable(ANumero, article) || EstDeploye(article) == ADeployer)
    return false;
  return EcrireDeploye(ANumero, article, ADeployer, FTampons[0]);
}

bool TXiTableAffListe_::EcrireDeploye(uint32_t ANumero, const void* AArticle, bool ADeployer,
                                      void* ATampon) {
  // The whole article is copied and only the flag is patched, so the change goes through
  // ModifierArticle with its other fields intact instead of being written into the stored content.
  Description().ProcCopie(AArticle, ATampon);
  std::memcpy(static_cast<char*>(ATampon) + FChampDeploye->Offset(), &ADeployer, sizeof(bool));
  return ModifierArticle(ANumero, ATampon);
}

bool TXiTableAffListe_::DeployerArticle(uint32_t ANumero, bool ADeployer, bool&,
                                        std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  if (!FChampDeploye) return false;
  const bool change = ChangerDeploiement(ANumero, ADeployer);
  // Called even when the state did not change, unlike in DeployerNumeros, which skips unchanged
  // articles.
  if (const void* article = ContenuArticle(this, ANumero))
    ApresDeploiement(ANumero, article, ADeployer);
  if (change) RecalculerVisiblesGardes();
  return change;
}

bool TXiTableAffListe_::DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                                        bool&, std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  if (!FChampDeploye) return false;
  bool change = false;
  for (const uint32_t numero : ANumeros) {
    if (!ChangerDeploiement(numero, ADeployer)) continue;
    change = true;
    ApresDeploiement(numero, ContenuArticle(this, numero), ADeployer);
  }
  // Visibility is recalculated once after the loop, not for each article, and not at all if
  // nothing changed.
  if (change) RecalculerVisiblesGardes();
  return change;
}

bool TXiTableAffListe_::DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                                     std::vector<uint32_t>& ARangsSelection) {
  return DeployerNumeros(GetNumerosArticles(), ADeployer, ASelectionDonnee, ARangsSelection);
}

bool TXiTableAffListe_::EstToutDeploye() {
  if (!FChampDeploye) return false;
  for (const uint32_t numero : GetNumerosArticles()) {
    const void* article = ContenuNumero(numero);
    // Only articles that can be opened count, so a closed leaf does not make the answer false.
    if (EstDeployable(numero, article) && !EstDeploye(article)) return false;
  }
  // An empty table is not considered deployed.
  return NombreArticles() > 0;
}

void TXiTableAffListe_::GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero,
                                bool ADirectsSeulement, bool ATrier) {
  ANumeros.clear();
  if (!FChampParent || !FTampons[1]) return;
  // Depth first, each child followed by its own descendants; a cycle of parents ends the walk.
  std::set<uint32_t> vus{ANumero};
  const auto descendre = [&](auto& ASoi, uint32_t APere) -> void {
    // Enfants returns its own vector, so the recursive calls may reuse scratch buffer 1 without
    // disturbing this loop.
    for (const uint32_t numero : Enfants(APere)) {
      if (!vus.insert(numero).second) continue;
      ANumeros.push_back(numero);
      if (!ADirectsSeulement) ASoi(ASoi, numero);
    }
  };
  descendre(descendre, ANumero);
  if (!ATrier || !FOrdreAffichage) return;
  // Sorting also filters: articles without a display rank are removed, so a sorted result can be
  // shorter than an unsorted one.
  std::erase_if(ANumeros, [&](uint32_t A) { return FOrdreAffichage->RangDe(A) <= 0; });
  std::sort(ANumeros.begin(), ANumeros.end(), [&](uint32_t A, uint32_t B) {
    return FOrdreAffichage->RangDe(A) < FOrdreAffichage->RangDe(B);
  });
}

uint32_t TXiTableAffListe_::GetPere(uint32_t ANumero) {
  const void* article = ContenuArticle(this, ANumero);
  return article ? Parent(article) : 0;
}

bool TXiTableAffListe_::AFils(uint32_t ANumero) { return NombreFils(ANumero) > 0; }

// Puts the parent number in scratch buffer 1 and counts the articles equal on that one field.
// Children that are filtered out or hidden under a closed node count as well.
int32_t TXiTableAffListe_::NombreFils(uint32_t ANumero) {
  if (!FChampParent || !FTampons[1]) return 0;
  std::memcpy(static_cast<char*>(FTampons[1]) + FChampParent->Offset(), &ANumero, sizeof(uint32_t));
  return GetOrdreParParent()->NbEgaux(FTampons[1], 1);
}

// Needs the parent field and scratch buffer 1; GetFils checks both before the first call.
std::vector<uint32_t> TXiTableAffListe_::Enfants(uint32_t APere) {
  std::memcpy(static_cast<char*>(FTampons[1]) + FChampParent->Offset(), &APere, sizeof(uint32_t));
  return GetOrdreParParent()->ChercherTous(FTampons[1], 1);
}

TIndexComparaison_* TXiTableAffListe_::GetOrdreParParent() {
  // The index is declared on first need and then kept; without a parent field the result is null.
  if (!FOrdreParParent && FChampParent) {
    const String champs[] = {FChampParent->NomChamp()};
    FOrdreParParent = DeclarerIndexChampsXi(this, false, champs, u"");
  }
  return FOrdreParParent;
}

void TXiTableAffListe_::SetArborescent(bool AArborescent) {
  FArborescent = AArborescent;
  // Visibility goes first because it depends on the new mode and decides which rows have a rank
  // when Retrier restores the selection.
  RecalculerVisibles();
  Retrier();
}

void TXiTableAffListe_::GetSensTris(int8_t& ASens1, int8_t& ASens2) {
  ASens1 = FSens1;
  ASens2 = FSens2;
}

// Does not sort again, unlike SetColonnesTris; to change both with a single sort, set the
// directions first.
void TXiTableAffListe_::SetSensTris(int8_t ASens1, int8_t ASens2) {
  FSens1 = ASens1;
  FSens2 = ASens2;
}

void TXiTableAffListe_::GetColonnesTris(int32_t& AColonne1, int32_t& AColonne2) {
  AColonne1 = FColonne1;
  AColonne2 = FColonne2;
}

void TXiTableAffListe_::SetColonnesTris(int32_t AColonne1, int32_t AColonne2) {
  FColonne1 = AColonne1;
  FColonne2 = AColonne2;
  Retrier();
}

void TXiTableAffListe_::Annoncer(std::span<const uint32_t> ANumeros, int32_t AHigh, int32_t AKind) {
  if (FSurModification) FSurModification(ANumeros.data(), AHigh, AKind);
}

void TXiTableAffListe_::DeclarerChampsReference(const std::vector<String>& ANoms) {
  FChampsReference.clear();
  for (const String& nom : ANoms)
    if (const TInfoChamp* champ = ChampDeType(*this, nom, TypeInfoDe<uint32_t>()))
      FChampsReference.push_back(champ);
  FReferencesSelection.clear();
  // One slot per field plus a last one for the whole reference: with two fields, slots 0 and 1
  // search one field each and slot 2 both. Clearing the slots drops indexes made for the former
  // fields.
  FOrdresReference.assign(FChampsReference.size() + 1, nullptr);
}

// Empty when the article is missing or no reference field is declared; AjouterSelection does not
// store an empty one.
TXiTableAffListe_::TReference TXiTableAffListe_::ReferenceDe(uint32_t ANumero) const {
  const void* article = ContenuArticle(this, ANumero);
  TReference reference;
  if (!article) return reference;
  for (const TInfoChamp* champ : FChampsReference)
    reference.push_back(LireChamp<uint32_t>(champ, article));
  return reference;
}

TIndexComparaison_* TXiTableAffListe_::OrdreReference(size_t AIndex) {
  TIndexComparaison_*& ordre = FOrdresReference[AIndex];
  if (!ordre) {
    std::vector<String> champs;
    if (AIndex < FChampsReference.size()) {
      champs.push_back(FChampsReference[AIndex]->NomChamp());
    } else {
      for (const TInfoChamp* champ : FChampsReference) champs.push_back(champ->NomChamp());
      // The rank comes last, after the fields being searched, so articles with equal references
      // are ordered by rank.
      if (FChampRang) champs.push_back(FChampRang->NomChamp());
    }
    ordre = DeclarerIndexChampsXi(this, false, champs, u"");
  }
  return ordre;
}

// Looks for an exact match first, then falls back on one component. For (4, 9) it tries both
// values, then the first filtered-in article whose second field is 9; for (4, 0) the fallback uses
// 4 in the first field. 0 means nothing was found.
uint32_t TXiTableAffListe_::ArticleDeReference(const TReference& AReference) {
  if (AReference.size() != FChampsReference.size() || !FTampons[2]) return 0;
  for (size_t i = 0; i < AReference.size(); ++i)
    std::memcpy(static_cast<char*>(FTampons[2]) + FChampsReference[i]->Offset(), &AReference[i],
                sizeof(uint32_t));
  const auto niveau = static_cast<int32_t>(AReference.size());
  if (const uint32_t numero = OrdreReference(AReference.size())->Chercher(FTampons[2], niveau))
    return numero;
  // With a single component the fallback would repeat the search that has just failed.
  if (AReference.size() < 2) return 0;
  // Else the first article that shows and shares the last component that names something.
  for (size_t i = AReference.size(); i-- > 0;) {
    if (AReference[i] == 0) continue;
    std::memcpy(static_cast<char*>(FTampons[2]) + FChampsReference[i]->Offset(), &AReference[i],
                sizeof(uint32_t));
    for (const uint32_t numero : OrdreReference(i)->ChercherTous(FTampons[2], 1))
      if (const void* article = ContenuArticle(this, numero); article && FiltreLigne(article))
        return numero;
    // Only the last non-zero component is tried; earlier ones are not used if it finds nothing.
    break;
  }
  return 0;
}

void TXiTableAffListe_::AjouterSelection(uint32_t ARang) {
  TReference reference = ReferenceDe(GetNumeroDuRang(static_cast<int32_t>(ARang)));
  if (!reference.empty()) FReferencesSelection.insert(std::move(reference));
}

void TXiTableAffListe_::RetirerSelection(uint32_t ARang) {
  FReferencesSelection.erase(ReferenceDe(GetNumeroDuRang(static_cast<int32_t>(ARang))));
}

void TXiTableAffListe_::RemplacerSelection(const std::vector<uint32_t>& ARangs) {
  FReferencesSelection.clear();
  for (const uint32_t rang : ARangs) AjouterSelection(rang);
}

// Mode 0 takes the ranks from the selection manager; the other modes compute them from the
// references. A reference without a rank is erased in mode 2 and otherwise kept, so its row can be
// selected again once it shows.
void TXiTableAffListe_::AppliquerSelection(int32_t AMode) {
  if (FChampsReference.empty() || !FSelectionManager) return;
  std::vector<uint32_t> rangs;
  if (AMode == 0) {
    FSelectionManager->GetSelection(rangs);
  } else {
    for (auto it = FReferencesSelection.rbegin(); it != FReferencesSelection.rend();) {
      const uint32_t article = ArticleDeReference(*it);
      const int32_t rang = article ? RangDansTriCourant(article) : 0;
      if (rang > 0) {
        rangs.push_back(static_cast<uint32_t>(rang));
        ++it;
      } else if (AMode == 2) {
        // std::next(it).base() is the forward position of the current element. In {A, B, C} at B,
        // erasing returns C, and a reverse iterator made from C designates A, the next one in this
        // backward walk.
        it = std::make_reverse_iterator(FReferencesSelection.erase(std::next(it).base()));
      } else {
        ++it;
      }
    }
  }
  std::sort(rangs.begin(), rangs.end());
  // Two references can reach the same article through the fallback search, so ranks 5, 2, 5 become
  // 2, 5.
  rangs.erase(std::unique(rangs.begin(), rangs.end()), rangs.end());
  FSelectionManager->SetSelection(rangs);
}

/*
 * Keeps a tree in a flat table whose records name their parent and their children in order; number
 * 0 stands for the root, FRacine, which lives outside the table. A change edits the parent's child
 * list and the node's own fields, then calls Rafraichir, which derives rank, level and visibility
 * from those links. The two orders sort on the rank, ChampTri, so display follows the child lists
 * only after that refresh. Handlers may refuse a deletion or a deployment, or alter the tree
 * meanwhile, so nodes are read again after them. DebutMiseAJour and FinMiseAJour bracket bulk
 * changes to refresh once.
 */
#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// Children lists are searched item by item: a list another hand filled need not be sorted, which
// the list's own search would assume.
int32_t PositionDansFils(const TypeListe<uint32_t>& AFils, uint32_t ANumero) {
  const auto it = std::find(AFils.begin(), AFils.end(), ANumero);
  return it == AFils.end() ? -1 : static_cast<int32_t>(it - AFils.begin());
}

void RemplacerFils(TypeListe<uint32_t>& AFils, const std::vector<uint32_t>& ANumeros) {
  AFils = {};
  for (const uint32_t numero : ANumeros) AFils.Ajouter(numero);
}

// AIndex is clipped to the list.
void InsererDansFils(TypeListe<uint32_t>& AFils, int32_t AIndex, uint32_t ANumero) {
  std::vector<uint32_t> numeros(AFils.begin(), AFils.end());
  // The clamp lets a caller pass INT32_MAX for the end, and takes -1 as the front.
  const auto index = std::clamp<int32_t>(AIndex, 0, static_cast<int32_t>(numeros.size()));
  numeros.insert(numeros.begin() + index, ANumero);
  RemplacerFils(AFils, numeros);
}

// A number that is not in the list is ignored.
void RetirerDesFils(TypeListe<uint32_t>& AFils, uint32_t ANumero) {
  const int32_t index = PositionDansFils(AFils, ANumero);
  if (index >= 0) AFils.Supprimer(index, 1);
}

// The existing nodes met on a walk, marked by slot: a table's numbers follow its base closely,
// and a hashed set cost most of the walk.
class TNoeudsVus {
 public:
  TNoeudsVus(uint32_t ABase, int32_t ANombre) : FBase(ABase), FVus(static_cast<size_t>(ANombre)) {}
  // False when it was met already. ANumero names an existing article.
  bool Noter(uint32_t ANumero) {
    // Numbers start one past the base: with a base of 100, article 101 has slot 0.
    const size_t slot = ANumero - FBase - 1;
    // Freed numbers may lie past the count.
    if (slot >= FVus.size()) FVus.resize(std::max(slot + 1, 2 * FVus.size()));
    if (FVus[slot]) return false;
    FVus[slot] = true;
    return true;
  }

 private:
  uint32_t FBase;
  std::vector<bool> FVus;
};

// A level of a transaction keeps the root, a record of the table's own, with its state.
struct TSauvegardeArbre final : TSauvegardeXi {
  TypeTreeNode Racine;
};

}  // namespace

TTableAffTreeList::TTableAffTreeList() {
  const String tri[] = {u"ChampTri"};
  FIndexTri = CreerOrdre(false, tri, u"");
  FIndexVisibles = CreerOrdre(false, tri, u"Visible");
  FCalculVisible = CreerCalculChampBoolAvecParente(
      this, u"Visible", u"NumeroPere", [this](uint32_t, const void* AContenu) {
        // A top node is always visible; any other needs a parent both visible and deployed, so one
        // folded ancestor hides its whole subtree.
        const auto& noeud = *static_cast<const TypeTreeNode*>(AContenu);
        if (noeud.NumeroPere == 0) return true;
        const TypeTreeNode* pere = Noeud(noeud.NumeroPere);
        return pere && pere->Visible && pere->EstDeploye;
      });
  SetOrdreAffichage(FIndexVisibles);
  SetArborescent(true);
  FRacine = TypeTreeNode::DefaultTreeNode(u"", nullptr);
  FRacine.Visible = FRacine.EstDeploye = true;
}

// The calculation's lambda holds this object and the listener may read the tree, so both are
// dropped before the base class tears the table down.
void TTableAffTreeList::AvantDestruction() {
  FCalculVisible = nullptr;
  SurChangement = nullptr;
  TXiTableAffListe_::AvantDestruction();
}

std::unique_ptr<TSauvegardeXi> TTableAffTreeList::Sauvegarder() const {
  auto sauvegarde = std::make_unique<TSauvegardeArbre>();
  // The base class's snapshot is moved into the base part of the larger one, and the root is then
  // added beside it.
  static_cast<TSauvegardeXi&>(*sauvegarde) = std::move(*TXiTableAffListe_::Sauvegarder());
  sauvegarde->Racine = FRacine;
  return sauvegarde;
}

void TTableAffTreeList::CopierEtat(const TSauvegardeXi& ASource) {
  TXiTableAffListe_::CopierEtat(ASource);
  // The cast is unchecked: ASource must come from this class's Sauvegarder.
  FRacine = static_cast<const TSauvegardeArbre&>(ASource).Racine;
}

void TTableAffTreeList::AnnulerTransaction() {
  TXiTableAffListe_::AnnulerTransaction();
  // The path to the last child and the two maxima are not part of the snapshot, so they are
  // derived again from the restored tree.
  Rafraichir(raOrdreNiveaux);
}

void TTableAffTreeList::SetRacine(const TypeTreeNode& ARacine) {
  // An open transaction's level is made first, to keep the root as it was.
  Materialiser();
  FRacine = ARacine;
}

// Gives a copy, for the root as for a node: a change to it counts only once handed to EcrireParent
// under the same number.
bool TTableAffTreeList::LireParent(uint32_t APere, TypeTreeNode& AParent) {
  if (APere != 0) return LireNoeud(APere, AParent);
  AParent = FRacine;
  return true;
}

void TTableAffTreeList::EcrireParent(uint32_t APere, const TypeTreeNode& AParent) {
  if (APere == 0)
    SetRacine(AParent);
  else
    Ecrire(APere, AParent);
}

// For an unknown number ANoeud is reset to a default node, so the caller never keeps its old
// content.
bool TTableAffTreeList::LireNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  ANoeud = noeud ? *noeud : TypeTreeNode{};
  return noeud != nullptr;
}

void TTableAffTreeList::EcrireNoeud(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  if (Noeud(ANumero)) Ecrire(ANumero, ANoeud);
}

// ---------------------------------------------------------------------------------------------
// Refresh.

void TTableAffTreeList::Rafraichir(uint8_t ARafraichissement) {
  // A request made during a bulk update is dropped, not queued, which is why FinMiseAJour asks for
  // the complete refresh.
  if (FMiseAJour) return;
  RafraichirCheminDernierFils();
  if (ARafraichissement & raOrdreNiveaux) RafraichirOrdreNiveaux();
  // The walk is a finished list of numbers, so Cocher may write nodes during the loop; each node
  // is looked up again on its turn.
  if (ARafraichissement & raCoches)
    for (const auto& [numero, niveau] : PreordreNiveaux())
      if (const TypeTreeNode* noeud = Noeud(numero)) Cocher(numero, noeud->Checked, ccConstraints);
  if (ARafraichissement & raVisibles) FCalculVisible->Recalculer();
  // Comes last, so the listener sees ranks, checks and visibility already brought up to date as
  // asked.
  if (SurChangement) SurChangement();
}

// Keeps the nodes met going from the root to its last child, then to that one's last child, and so
// on. The leaf at the end is left out: if 7 is the root's last child and 9, a leaf, is the last
// child of 7, the path holds 7 alone.
void TTableAffTreeList::RafraichirCheminDernierFils() {
  FCheminDernierFils = {};
  const TypeTreeNode* noeud =
      FRacine.NumerosFils.Nombre > 0 ? Noeud(FRacine.NumerosFils.GetItem(-1)) : nullptr;
  // Bounded: a cycle written by hand ends the walk.
  for (int32_t reste = NombreArticles(); noeud && noeud->NumerosFils.Nombre > 0 && reste > 0;
       --reste) {
    FCheminDernierFils.Ajouter(NumeroDeContenu(noeud));
    noeud = Noeud(noeud->NumerosFils.GetItem(-1));
  }
}

// Ranks run from 1 without gaps in preorder, and levels from 1 for the top nodes. FMaxNiveau
// starts at 1, so an empty tree also answers 1.
void TTableAffTreeList::RafraichirOrdreNiveaux() {
  FMaxImagesGauche = 0;
  FMaxNiveau = 1;
  int32_t rang = 1;
  for (const auto& [numero, niveau] : PreordreNiveaux()) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud) continue;
    FMaxImagesGauche = std::max(FMaxImagesGauche, noeud->LeftImageIndex.Nombre);
    FMaxNiveau = std::max(FMaxNiveau, niveau);
    // Only what changed is written: the list hears of each write.
    if (noeud->ChampTri != rang || noeud->Level != niveau) {
      // Changed on a copy and written through the table, so that the orders sorted on ChampTri
      // learn of the new rank.
      TypeTreeNode copie = *noeud;
      copie.ChampTri = rang;
      copie.Level = niveau;
      Ecrire(numero, copie);
    }
    ++rang;
  }
}

// Walks with its own stack, so a deep tree does not use up the call stack. With the root holding 1
// and 2, and 1 holding 3, it gives (1, 1), (3, 2), (2, 1).
std::vector<std::pair<uint32_t, int32_t>> TTableAffTreeList::PreordreNiveaux() const {
  std::vector<std::pair<uint32_t, int32_t>> ordre;
  ordre.reserve(static_cast<size_t>(NombreArticles()));
  TNoeudsVus vus(BaseNumeros(), NombreArticles());
  std::vector<std::pair<uint32_t, int32_t>> pile;
  const auto empiler = [&pile](const TypeListe<uint32_t>& AFils, int32_t ANiveau) {
    // Pushed from last to first, so that the first child is on top and comes out first.
    for (int32_t i = AFils.Nombre - 1; i >= 0; --i) pile.emplace_back(AFils.GetItem(i), ANiveau);
  };
  empiler(FRacine.NumerosFils, 1);
  while (!pile.empty()) {
    const auto [numero, niveau] = pile.back();
    pile.pop_back();
    const TypeTreeNode* noeud = Noeud(numero);
    // Numbers naming no node are skipped, and a node listed twice counts where it is first met,
    // which also ends a cycle.
    if (!noeud || !vus.Noter(numero)) continue;
    ordre.emplace_back(numero, niveau);
    empiler(noeud->NumerosFils, niveau + 1);
  }
  return ordre;
}

// The same walk as PreordreNiveaux from a given node, without levels and without the node itself;
// empty for an unknown number.
std::vector<uint32_t> TTableAffTreeList::Descendants(uint32_t ANumero) const {
  std::vector<uint32_t> descendants;
  const TypeTreeNode* depart = Noeud(ANumero);
  if (!depart) return descendants;
  TNoeudsVus vus(BaseNumeros(), NombreArticles());
  // Marking the start keeps it out of the result even if a child list leads back to it.
  vus.Noter(ANumero);
  std::vector<uint32_t> pile;
  const auto empiler = [&pile](const TypeTreeNode* ANoeud) {
    for (int32_t i = ANoeud->NumerosFils.Nombre - 1; i >= 0; --i)
      pile.push_back(ANoeud->NumerosFils.GetItem(i));
  };
  empiler(depart);
  while (!pile.empty()) {
    const uint32_t numero = pile.back();
    pile.pop_back();
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud || !vus.Noter(numero)) continue;
    descendants.push_back(numero);
    empiler(noeud);
  }
  return descendants;
}

// Does not nest: false means an update is already open, and the caller that gets it must leave
// FinMiseAJour to the one that opened it, or refreshes would resume too early.
bool TTableAffTreeList::DebutMiseAJour() {
  if (FMiseAJour) return false;
  FMiseAJour = true;
  return true;
}

bool TTableAffTreeList::FinMiseAJour() {
  if (!FMiseAJour) return false;
  // Cleared before the refresh, which would otherwise return at once.
  FMiseAJour = false;
  Rafraichir(KRafraichissementComplet);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Adding, deleting, emptying.

uint32_t TTableAffTreeList::AjouterNoeud(uint32_t APere, int32_t APosition,
                                         const TypeTreeNode& ANoeud) {
  TypeTreeNode noeud = ANoeud;
  return AjouterNoeud(APere, APosition, std::move(noeud));
}

// Adds a node as a child of APere: first for position 2, last for position 3. Returns 0 when the
// position or parent is not valid or the table refuses the article. ANoeud is altered and then
// moved from, so the caller must not read it afterwards.
uint32_t TTableAffTreeList::AjouterNoeud(uint32_t APere, int32_t APosition, TypeTreeNode&& ANoeud) {
  // Another position would leave the node attached to no list: counted, never shown.
  if (APosition != 2 && APosition != 3) return 0;
  // Read in place: a copy per added node would copy the parent's children every time.
  const TypeTreeNode* parent = APere == 0 ? &FRacine : Noeud(APere);
  if (!parent) return 0;
  // A new node has no children yet; numbers brought along would name other nodes twice.
  ANoeud.NumerosFils = {};
  // A top node is visible whatever the state of the others, so its flag is right before the
  // refresh.
  if (APere == 0) ANoeud.Visible = true;
  ANoeud.Level = parent->Level + 1;
  ANoeud.NumeroPere = APere;
  // With this control set, an unchecked parent that has a check type disables the new child; in
  // other cases the child takes over the parent's enabled state.
  if (parent->CheckCtrls.Contient(ccDisableCascade))
    ANoeud.Enabled = parent->CheckType != ncNone && !parent->Checked ? false : parent->Enabled;
  // The parent is the root or each of its ancestors' last child: the new last child comes last
  // in preorder, as when a tree is built from the top. Its rank is known then, and the ordering
  // refresh has nothing to write again.
  const auto surCheminDernierFils = [this](uint32_t ANumero) {
    // Bounded: a cycle written by hand ends the walk.
    int32_t reste = NombreArticles();
    // Not entered when APere is 0: the end of the root's own list is always last in preorder.
    for (uint32_t numero = ANumero; numero != 0; --reste) {
      const TypeTreeNode* enfant = Noeud(numero);
      const TypeTreeNode* pere = enfant ? NoeudOuRacine(enfant->NumeroPere) : nullptr;
      if (reste <= 0 || !pere || pere->NumerosFils.Nombre == 0 ||
          pere->NumerosFils.GetItem(-1) != numero)
        return false;
      numero = enfant->NumeroPere;
    }
    return true;
  };
  // With five nodes ranked 1 to 5 the new one gets 6. The count is taken before the article is
  // added; if deletions left gaps in the ranks, the refresh below writes the right one.
  if (APosition == 3 && surCheminDernierFils(APere)) ANoeud.ChampTri = NombreArticles() + 1;
  const uint32_t numero = AjouterArticleDeplace(&ANoeud);
  // The parent is changed only once the node has a number, so a refused article leaves no trace in
  // the child list.
  if (numero == 0) return 0;
  if (EnTransaction()) {
    // A write through the table, whose level keeps the parent's record to take back.
    TypeTreeNode pere;
    LireParent(APere, pere);
    if (APosition == 2)
      InsererDansFils(pere.NumerosFils, 0, numero);
    else
      pere.NumerosFils.Ajouter(numero);
    EcrireParent(APere, pere);
  } else {
    // In place: no index or computed field reads the children, and a copy of the parent would
    // copy all its children for each one added.
    auto* pere = APere == 0 ? &FRacine : static_cast<TypeTreeNode*>(ContenuArticle(this, APere));
    if (APosition == 2)
      InsererDansFils(pere->NumerosFils, 0, numero);
    else
      pere->NumerosFils.Ajouter(numero);
  }
  Rafraichir(KRafraichissementComplet);
  return numero;
}

// Adds a sibling of AReference, where AjouterNoeud adds a child: 0 right before it, 1 right after
// it, 2 first and 3 last among its parent's children.
uint32_t TTableAffTreeList::InsererNoeud(uint32_t AReference, int32_t APosition,
                                         const TypeTreeNode& ANoeud) {
  if (APosition < 0 || APosition > 3) return 0;
  const TypeTreeNode* reference = Noeud(AReference);
  if (!reference) return 0;
  const uint32_t numeroPere = reference->NumeroPere;
  TypeTreeNode noeud = ANoeud;
  noeud.NumerosFils = {};
  noeud.Level = reference->Level;
  noeud.NumeroPere = numeroPere;
  TypeTreeNode pere;
  if (!LireParent(numeroPere, pere)) return 0;
  // Positions 0 and 1 need the reference in its parent's list; this is checked before the article
  // is added, since a later refusal would leave it attached nowhere.
  if (APosition < 2 && PositionDansFils(pere.NumerosFils, AReference) < 0) return 0;
  if (pere.CheckType != ncNone && !pere.Checked) noeud.Enabled = false;
  const uint32_t numero = AjouterArticleDeplace(&noeud);
  if (numero == 0) return 0;
  // Read again after the addition, so that writing the parent back does not undo a change made to
  // it in between.
  LireParent(numeroPere, pere);
  const int32_t index = PositionDansFils(pere.NumerosFils, AReference);
  switch (APosition) {
    case 0:
      InsererDansFils(pere.NumerosFils, index, numero);
      break;
    case 1:
      // Should the reference have left the list meanwhile, the new node goes to the end.
      InsererDansFils(pere.NumerosFils, index < 0 ? INT32_MAX : index + 1, numero);
      break;
    case 2:
      InsererDansFils(pere.NumerosFils, 0, numero);
      break;
    default:
      pere.NumerosFils.Ajouter(numero);
  }
  EcrireParent(numeroPere, pere);
  Rafraichir(KRafraichissementComplet);
  return numero;
}

// Deletes the given nodes with their subtrees, after asking once for the whole set. Unknown
// numbers are passed over.
void TTableAffTreeList::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  std::set<uint32_t> ensemble;
  for (const uint32_t numero : ANumeros) {
    if (!Noeud(numero)) continue;
    // The set counts a node once even when it was given twice or lies under another given node,
    // and lists the numbers in ascending order for the handler.
    ensemble.insert(numero);
    for (const uint32_t descendant : Descendants(numero)) ensemble.insert(descendant);
  }
  if (ensemble.empty()) return;
  const std::vector<uint32_t> numeros(ensemble.begin(), ensemble.end());
  bool accepter = true;
  if (SurSuppression) SurSuppression(this, numeros, accepter);
  if (!accepter) return;
  // Only the nodes asked for are taken off their parents' lists: their descendants go together
  // with the records that list them. Each is looked up again, since the handler has run.
  for (const uint32_t numero : ANumeros) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud) continue;
    const uint32_t numeroPere = noeud->NumeroPere;
    TypeTreeNode pere;
    if (!LireParent(numeroPere, pere)) continue;
    RetirerDesFils(pere.NumerosFils, numero);
    // The root is left out, as it never folds.
    if (numeroPere != 0) RepliSiVide(numeroPere, pere);
    EcrireParent(numeroPere, pere);
  }
  // A handler may have deleted some already.
  std::vector<uint32_t> restants;
  for (const uint32_t numero : numeros)
    if (Noeud(numero)) restants.push_back(numero);
  if (!restants.empty()) SupprimerArticles(restants);
  // Deletion leaves gaps in the ranks, such as 1, 2, 5, but the order still holds, so they are not
  // written again.
  Rafraichir(raVisibles);
}

void TTableAffTreeList::Vider() {
  // The root is no article, so emptying the table would leave its list naming deleted nodes.
  FRacine.NumerosFils = {};
  TCustomXi::Vider();
  // No refresh runs here, so the derived fields are reset by hand to the values an empty tree has.
  FCheminDernierFils = {};
  FMaxImagesGauche = 0;
  FMaxNiveau = 1;
}

// Changes only the caller's copy, which the caller must then write. A handler may refuse, and the
// childless node then stays deployed.
void TTableAffTreeList::RepliSiVide(uint32_t ANumero, TypeTreeNode& ANoeud) {
  if (ANoeud.NumerosFils.Nombre > 0 || !ANoeud.EstDeploye) return;
  bool accepter = true;
  if (SurRepliNoeudVide) SurRepliNoeudVide(this, ANumero, ANoeud, accepter);
  if (accepter) ANoeud.EstDeploye = false;
}

// ---------------------------------------------------------------------------------------------
// Moving and sorting.

bool TTableAffTreeList::EstDansSousArbre(uint32_t ACible, uint32_t ANumero) const {
  uint32_t numero = ACible;
  for (int32_t reste = NombreArticles(); numero != 0 && reste >= 0; --reste) {
    if (numero == ANumero) return true;
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud) return false;
    numero = noeud->NumeroPere;
  }
  return false;
}

// Moves a node with its subtree, either into the target or beside it as a sibling. Only the moved
// node gets its new level here; those of its descendants come from the refresh at the end.
bool TTableAffTreeList::DeplacerNoeud(uint32_t ANumero, uint32_t ACible, TypeDropKind AKind) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* cible = Noeud(ACible);
  // Into its own subtree the node would become its own ancestor.
  if (!noeud || !cible || EstDansSousArbre(ACible, ANumero)) return false;
  const uint32_t ancienPere = noeud->NumeroPere;
  TypeTreeNode ancien;
  if (!LireParent(ancienPere, ancien)) return false;
  if (AKind == dkInside) {
    RetirerDesFils(ancien.NumerosFils, ANumero);
    if (ancienPere != 0) RepliSiVide(ancienPere, ancien);
    EcrireParent(ancienPere, ancien);
    TypeTreeNode nouveau;
    // Read only after the old parent is written, because both may be the same node: an earlier
    // copy would still list the moved node, which would then appear twice.
    LireNoeud(ACible, nouveau);
    if (nouveau.IndexDropIn == idiInsertFirst)
      InsererDansFils(nouveau.NumerosFils, 0, ANumero);
    else
      nouveau.NumerosFils.Ajouter(ANumero);
    Ecrire(ACible, nouveau);
    TypeTreeNode deplace;
    LireNoeud(ANumero, deplace);
    deplace.NumeroPere = ACible;
    deplace.Level = nouveau.Level + 1;
    Ecrire(ANumero, deplace);
    // Opens the target to show what was dropped. A refusal does not undo the move.
    Basculer(ACible, true);
  } else {
    // dkUp right before the target, dkBottom right after it, from whichever side the node comes.
    const uint32_t nouveauPere = cible->NumeroPere;
    // Taken before any write, so that nothing below relies on the pointer to the target.
    const int32_t niveau = cible->Level;
    const int32_t decalage = AKind == dkUp ? 0 : 1;
    if (nouveauPere == ancienPere) {
      // Removed before the target is located, so the index holds from either side. Moving 1 below
      // 3 in {1, 2, 3} leaves {2, 3}, finds 3 at index 1, inserts at 2 and gives {2, 3, 1}.
      RetirerDesFils(ancien.NumerosFils, ANumero);
      const int32_t index = PositionDansFils(ancien.NumerosFils, ACible);
      // Nothing has been written yet, so the tree stays as it was; the same goes for the other
      // branch's test.
      if (index < 0) return false;
      InsererDansFils(ancien.NumerosFils, index + decalage, ANumero);
      EcrireParent(ancienPere, ancien);
    } else {
      TypeTreeNode nouveau;
      if (!LireParent(nouveauPere, nouveau)) return false;
      const int32_t index = PositionDansFils(nouveau.NumerosFils, ACible);
      if (index < 0) return false;
      InsererDansFils(nouveau.NumerosFils, index + decalage, ANumero);
      EcrireParent(nouveauPere, nouveau);
      // The copy taken at the start predates the write of the new parent, so the old parent is
      // read afresh.
      LireParent(ancienPere, ancien);
      RetirerDesFils(ancien.NumerosFils, ANumero);
      if (ancienPere != 0) RepliSiVide(ancienPere, ancien);
      EcrireParent(ancienPere, ancien);
      TypeTreeNode deplace;
      LireNoeud(ANumero, deplace);
      deplace.NumeroPere = nouveauPere;
      deplace.Level = niveau;
      Ecrire(ANumero, deplace);
    }
  }
  Rafraichir(raOrdreNiveaux | raVisibles);
  return true;
}

// Swaps the node with its neighbour; only the sign of ADirection counts. In {4, 5, 6}, moving 5 by
// +1 gives {4, 6, 5}, while moving 6 by +1 returns false.
bool TTableAffTreeList::MonterDescendre(uint32_t ANumero, int32_t ADirection) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud) return false;
  const uint32_t numeroPere = noeud->NumeroPere;
  TypeTreeNode pere;
  if (!LireParent(numeroPere, pere)) return false;
  std::vector<uint32_t> fils(pere.NumerosFils.begin(), pere.NumerosFils.end());
  const int32_t index = PositionDansFils(pere.NumerosFils, ANumero);
  const int32_t autre = index + (ADirection > 0 ? 1 : -1);
  // The index is tested on its own: for a node not in the list, -1 plus 1 would look like a valid
  // neighbour at 0.
  const bool bouge =
      index >= 0 && ADirection != 0 && autre >= 0 && autre < static_cast<int32_t>(fils.size());
  if (bouge) {
    std::swap(fils[static_cast<size_t>(index)], fils[static_cast<size_t>(autre)]);
    RemplacerFils(pere.NumerosFils, fils);
    EcrireParent(numeroPere, pere);
  }
  Rafraichir(raOrdreNiveaux);
  return bouge;
}

void TTableAffTreeList::PeutMonterDescendre(uint32_t ANumero, bool& APeutDescendre,
                                            bool& APeutMonter) {
  // Both answers stay false for an unknown node or one its parent does not list.
  APeutDescendre = APeutMonter = false;
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  if (!pere) return;
  const int32_t index = PositionDansFils(pere->NumerosFils, ANumero);
  if (index < 0) return;
  APeutMonter = index > 0;
  APeutDescendre = index < pere->NumerosFils.Nombre - 1;
}

// Sorts the direct children by CustomSortIndex; 0 sorts the top nodes. When ANotifier is false the
// ranks stay as they were, and the caller must refresh once its sorting is done.
void TTableAffTreeList::TrierFils(uint32_t ANumero, bool ANotifier) {
  TypeTreeNode noeud;
  if (!LireParent(ANumero, noeud)) return;
  if (noeud.NumerosFils.Nombre > 1) {
    std::vector<uint32_t> fils(noeud.NumerosFils.begin(), noeud.NumerosFils.end());
    const auto cle = [this](uint32_t AFils) {
      const TypeTreeNode* enfant = Noeud(AFils);
      // Numbers naming no node go to the end.
      return enfant ? enfant->CustomSortIndex : INT32_MAX;
    };
    // A stable sort, so children with equal keys keep their present order.
    std::stable_sort(fils.begin(), fils.end(),
                     [&cle](uint32_t A, uint32_t B) { return cle(A) < cle(B); });
    RemplacerFils(noeud.NumerosFils, fils);
    EcrireParent(ANumero, noeud);
  }
  if (ANotifier) Rafraichir(raOrdreNiveaux);
}

// ---------------------------------------------------------------------------------------------
// Deployment.

bool TTableAffTreeList::AccepterBascule(uint32_t ANumero, const TypeTreeNode& ANoeud) {
  // A node without children, loaded or announced by HasChildren, is refused without asking any
  // handler.
  if (ANoeud.NumerosFils.Nombre == 0 && !ANoeud.HasChildren) return false;
  bool accepter = true;
  // The question follows the node's state, not the wanted one.
  const TSurQuestionNoeud& question = ANoeud.EstDeploye ? SurRepli : SurDeploiement;
  if (question) question(this, ANumero, ANoeud, accepter);
  return accepter;
}

// Returns whether the toggle was accepted, not whether the state changed: a node already in the
// wanted state still gives true.
bool TTableAffTreeList::Basculer(uint32_t ANumero, bool ADeployer) {
  TypeTreeNode noeud;
  if (!LireNoeud(ANumero, noeud) || !AccepterBascule(ANumero, noeud)) return false;
  // A lazy node announces children it does not hold yet and counts on the handler to add them.
  // This is worked out from the copy made before the question; if no child came, the node is not
  // toggled.
  const bool paresseux = noeud.HasChildren && noeud.NumerosFils.Nombre == 0 && SurDeploiement;
  // The question may have added children, or changed the node otherwise.
  if (!LireNoeud(ANumero, noeud) || (paresseux && noeud.NumerosFils.Nombre == 0)) return false;
  if (noeud.EstDeploye != ADeployer) {
    noeud.EstDeploye = ADeployer;
    Ecrire(ANumero, noeud);
  }
  Rafraichir(raVisibles);
  return true;
}

// The first node decides: if it refuses, nothing below it is tried. Further down, a refusal stops
// only that branch.
bool TTableAffTreeList::BasculerRecursif(uint32_t ANumero, bool ADeployer, bool ARecursif) {
  if (!Basculer(ANumero, ADeployer)) return false;
  if (!ARecursif) return true;
  std::unordered_set<uint32_t> vus{ANumero};
  std::vector<uint32_t> pile;
  const auto empiler = [this, &pile](uint32_t APere) {
    if (const TypeTreeNode* pere = Noeud(APere))
      for (int32_t i = pere->NumerosFils.Nombre - 1; i >= 0; --i)
        pile.push_back(pere->NumerosFils.GetItem(i));
  };
  empiler(ANumero);
  while (!pile.empty()) {
    const uint32_t numero = pile.back();
    pile.pop_back();
    // Children are stacked after the toggle, because a lazy node may have received them during it.
    // The set keeps a node listed twice, or a cycle, from being toggled again.
    if (vus.insert(numero).second && Basculer(numero, ADeployer)) empiler(numero);
  }
  return true;
}

bool TTableAffTreeList::Replier(uint32_t ANumero, bool ARecursif) {
  return BasculerRecursif(ANumero, false, ARecursif);
}

bool TTableAffTreeList::Deployer(uint32_t ANumero, bool ARecursif) {
  return BasculerRecursif(ANumero, true, ARecursif);
}

// Opens the ancestors from the nearest one up. At the first refusal it stops, the ones already
// opened staying open and the node still hidden.
void TTableAffTreeList::RendreVisible(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud || noeud->Visible) return;
  uint32_t pere = noeud->NumeroPere;
  for (int32_t reste = NombreArticles(); pere != 0 && reste > 0; --reste) {
    if (!Basculer(pere, true)) return;
    const TypeTreeNode* deploye = Noeud(pere);
    pere = deploye ? deploye->NumeroPere : 0;
  }
}

void TTableAffTreeList::SetEnabled(uint32_t ANumero, bool AEnabled) {
  TypeTreeNode noeud;
  if (!LireNoeud(ANumero, noeud)) return;
  noeud.Enabled = AEnabled;
  // Enabling also lifts the lock, whereas disabling leaves it as it is.
  if (AEnabled) noeud.LockEnableCheck = false;
  Ecrire(ANumero, noeud);
}

bool TTableAffTreeList::DeployerArticle(uint32_t ANumero, bool ADeployer, bool&,
                                        std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  return Basculer(ANumero, ADeployer);
}

bool TTableAffTreeList::DeployerNumeros(const std::vector<uint32_t>& ANumeros, bool ADeployer,
                                        bool&, std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  bool change = false;
  // The toggle stands first in the expression: after the `||`, it would be skipped for the
  // remaining nodes once one had succeeded.
  for (const uint32_t numero : ANumeros) change = Basculer(numero, ADeployer) || change;
  return change;
}

bool TTableAffTreeList::DeployerTout(bool ADeployer, bool&,
                                     std::vector<uint32_t>& ARangsSelection) {
  ARangsSelection.clear();
  // Refusals are ignored, those of leaves included, so the method always answers true.
  for (const uint32_t numero : GetNumerosArticles()) Basculer(numero, ADeployer);
  return true;
}

// True when at least one node has children and all such nodes are deployed. A lazy node not loaded
// yet has an empty list and is passed over like a leaf.
bool TTableAffTreeList::EstToutDeploye() {
  bool avecFils = false;
  for (const uint32_t numero : GetNumerosArticles()) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (noeud->NumerosFils.Nombre == 0) continue;
    if (!noeud->EstDeploye) return false;
    avecFils = true;
  }
  return avecFils;
}

// ---------------------------------------------------------------------------------------------
// Reading the tree.

bool TTableAffTreeList::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  if (!noeud) return false;
  AInfosCumul = TypeInfoCumul::CreateLevel(noeud->EstDeploye, noeud->Level, GetProfondeur(ANumero),
                                           dcLigneCustom);
  AInfosCumul.AvecCouleurs = false;
  return true;
}

void TTableAffTreeList::GetFils(std::vector<uint32_t>& ANumeros, uint32_t ANumero, bool, bool) {
  ANumeros.clear();
  const TypeTreeNode* noeud = NoeudOuRacine(ANumero);
  if (!noeud) return;
  ANumeros.assign(noeud->NumerosFils.begin(), noeud->NumerosFils.end());
  // A lazy node not loaded yet.
  if (ANumeros.empty() && noeud->HasChildren) ANumeros.push_back(0);
}

uint32_t TTableAffTreeList::GetPere(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud ? noeud->NumeroPere : 0;
}

// True for a lazy node too, thanks to the 0 GetFils puts in its list, while GetNombreFils answers
// 0 for that same node.
bool TTableAffTreeList::AFils(uint32_t ANumero) {
  std::vector<uint32_t> fils;
  GetFils(fils, ANumero, true, false);
  return !fils.empty();
}

int32_t TTableAffTreeList::GetIndexDansPere(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? Noeud(noeud->NumeroPere) : nullptr;
  return pere ? PositionDansFils(pere->NumerosFils, ANumero) : -1;
}

int32_t TTableAffTreeList::GetNombreFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  return noeud ? noeud->NumerosFils.Nombre : 0;
}

// Counts the node and its ancestors, plus one: 2 for a top node, 3 for its child, and 1 for 0 or
// an unknown number.
int32_t TTableAffTreeList::GetProfondeur(uint32_t ANumero) {
  int32_t profondeur = 1;
  uint32_t numero = ANumero;
  for (int32_t reste = NombreArticles(); numero != 0 && reste >= 0; --reste) {
    const TypeTreeNode* noeud = Noeud(numero);
    if (!noeud) break;
    ++profondeur;
    numero = noeud->NumeroPere;
  }
  return profondeur;
}

// Number 0 asks for the first top node; a result of 0 means there is none.
uint32_t TTableAffTreeList::GetPremierFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = NoeudOuRacine(ANumero);
  return noeud && noeud->NumerosFils.Nombre > 0 ? noeud->NumerosFils.GetItem(0) : 0;
}

uint32_t TTableAffTreeList::GetDernierFils(uint32_t ANumero) {
  const TypeTreeNode* noeud = NoeudOuRacine(ANumero);
  return noeud && noeud->NumerosFils.Nombre > 0 ? noeud->NumerosFils.GetItem(-1) : 0;
}

uint32_t TTableAffTreeList::GetPremierNoeud() {
  // Ranks in an order start at 1. This order also holds the nodes hidden under a folded parent.
  return FIndexTri->Nombre() > 0 ? FIndexTri->NumeroAuRang(1) : 0;
}

uint32_t TTableAffTreeList::GetDernierNoeud() {
  const int32_t nombre = FIndexTri->Nombre();
  return nombre > 0 ? FIndexTri->NumeroAuRang(nombre) : 0;
}

uint32_t TTableAffTreeList::GetFrereSuivant(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  const int32_t index = pere ? PositionDansFils(pere->NumerosFils, ANumero) : -1;
  // An index of -1 also covers a null parent, so the parent is read only when it exists. The last
  // child gives 0.
  return index >= 0 && index + 1 < pere->NumerosFils.Nombre ? pere->NumerosFils.GetItem(index + 1)
                                                            : 0;
}

uint32_t TTableAffTreeList::GetFrerePrecedent(uint32_t ANumero) {
  const TypeTreeNode* noeud = Noeud(ANumero);
  const TypeTreeNode* pere = noeud ? NoeudOuRacine(noeud->NumeroPere) : nullptr;
  const int32_t index = pere ? PositionDansFils(pere->NumerosFils, ANumero) : -1;
  // Above 0 rules out both the first child and a node that was not found.
  return index > 0 ? pere->NumerosFils.GetItem(index - 1) : 0;
}

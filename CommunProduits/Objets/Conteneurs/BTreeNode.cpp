#include "CommunProduits/Objets/Conteneurs/BTreeNode.h"

#include <cassert>
#include <cstring>

namespace {

int ComparerNaturel(void*, uint32_t AVal1, uint32_t AVal2) {
  return AVal1 < AVal2 ? -1 : (AVal1 > AVal2 ? 1 : 0);
}

void AjouterTaille(PNode ANode, int32_t ADelta) {
  for (PNode n = ANode; n; n = n->pParent) n->size += ADelta;
}

// The separator naming ANode (in the nearest ancestor where its subtree is not the leftmost)
// becomes ANode's first value.
void MajSeparateur(PNode ANode) {
  PNode node = ANode;
  while (node->pParent && node->pParent->children[0] == node) node = node->pParent;
  if (!node->pParent) return;
  PNode parent = node->pParent;
  parent->keys()[parent->IndexEnfant(node) - 1] = ANode->keys()[0];
}

void InsererEnfant(PNode AParent, PNode AEnfant, int32_t APos) {
  PPNode c = AParent->children;
  std::memmove(c + APos + 1, c + APos, sizeof(PNode) * (AParent->keysCount + 1 - APos));
  c[APos] = AEnfant;
  AEnfant->pParent = AParent;
}

PNode RetirerEnfant(PNode AParent, int32_t APos, int32_t ANbEnfants) {
  PPNode c = AParent->children;
  PNode enfant = c[APos];
  std::memmove(c + APos, c + APos + 1, sizeof(PNode) * (ANbEnfants - APos - 1));
  return enfant;
}

// Node ANode fell below minkeys: borrow from a sibling or merge with one.
void Reequilibrer(const TreeParams& AParams, PNode ANode) {
  if (!ANode->pParent || ANode->keysCount >= AParams.minkeys) return;
  PNode parent = ANode->pParent;
  const int32_t i = parent->IndexEnfant(ANode);
  PNode gauche = i > 0 ? parent->children[i - 1] : nullptr;
  PNode droite = i < parent->keysCount ? parent->children[i + 1] : nullptr;
  const int32_t nbGauche = gauche ? gauche->keysCount : 0;
  const int32_t nbDroite = droite ? droite->keysCount : 0;
  if (nbGauche > AParams.minkeys) {
    if (ANode->isLeaf()) {
      const uint32_t v = gauche->removeKey(gauche->keysCount - 1);
      ANode->InsertKey(v, 0);
      parent->keys()[i - 1] = v;
      --gauche->size;
      ++ANode->size;
    } else {
      PNode enfant = gauche->children[gauche->keysCount];
      const uint32_t monte = gauche->removeKey(gauche->keysCount - 1);
      InsererEnfant(ANode, enfant, 0);
      ANode->InsertKey(parent->keys()[i - 1], 0);
      parent->keys()[i - 1] = monte;
      gauche->size -= enfant->size;
      ANode->size += enfant->size;
    }
    return;
  }
  if (nbDroite > AParams.minkeys) {
    if (ANode->isLeaf()) {
      const uint32_t v = droite->removeKey(0);
      ANode->InsertKey(v, ANode->keysCount);
      parent->keys()[i] = droite->keys()[0];
      --droite->size;
      ++ANode->size;
    } else {
      PNode enfant = RetirerEnfant(droite, 0, droite->keysCount + 1);
      const uint32_t monte = droite->removeKey(0);
      ANode->children[ANode->keysCount + 1] = enfant;
      enfant->pParent = ANode;
      ANode->InsertKey(parent->keys()[i], ANode->keysCount);
      parent->keys()[i] = monte;
      droite->size -= enfant->size;
      ANode->size += enfant->size;
    }
    return;
  }
  if (gauche && nbGauche == AParams.minkeys)
    parent->MergeChildren(AParams, i - 1);
  else if (droite && nbDroite == AParams.minkeys)
    parent->MergeChildren(AParams, i);
}

// A new inner root over the old one, which is then split.
void EclaterVersLeHaut(const TreeParams& AParams, PNode& ARacine) {
  PNode racine = AllouerNoeud(AParams, false);
  racine->children[0] = ARacine;
  racine->size = ARacine->size;
  ARacine->pParent = racine;
  ARacine = racine;
  racine->SplitChild(AParams, 0);
}

}  // namespace

void* TAllocNodes::ZeroAlloc() {
  void* bloc = AllouerElement();
  std::memset(bloc, 0, TailleElement());
  return bloc;
}

TreeParams TreeParams::Creer(int32_t ADegree, NodeComparer AComparer) {
  assert(ADegree >= 3 && "a leaf must keep a first value through a deletion");
  TreeParams params{};
  params.leafSize = static_cast<int32_t>(sizeof(Node)) + 8 * ADegree;
  params.innerSize = params.leafSize + (2 * ADegree + 1) * static_cast<int32_t>(sizeof(PNode));
  params.minkeys = ADegree - 1;
  params.maxkeys = 2 * ADegree - 1;
  params.comparer = AComparer ? AComparer : NodeComparer{&ComparerNaturel, nullptr};
  return params;
}

uint32_t LeafNodeRef::Value() const { return IsValid() ? node->keys()[index] : 0; }

bool LeafNodeRef::Next() {
  if (index == -1) return false;
  ++index;
  if (index < node->keysCount) return true;
  if (node->pRight) {
    node = node->pRight;
    index = 0;
    return true;
  }
  index = -1;
  return false;
}

void LeafNodeRef::NextRealRef() {
  if (index == node->keysCount && node->pRight) {
    node = node->pRight;
    index = 0;
  }
}

bool LeafNodeRef::IsValid() const { return node && index >= 0 && index < node->keysCount; }

bool LeafNodeRef::AfterLastElemFromInnerNode() const {
  return index >= node->keysCount && node->pRight;
}

bool LeafNodeRef::IsMaxElem() const { return !node->pRight && index >= node->keysCount; }

int32_t LeafNodeRef::GetOrder(int32_t ARootSize) const {
  if (!node->pRight) return ARootSize - node->size + index + 1;
  int32_t ordre = index + 1;
  for (PNode n = node; n->pParent; n = n->pParent) {
    PNode parent = n->pParent;
    for (int32_t i = 0; parent->children[i] != n; ++i) ordre += parent->children[i]->size;
  }
  return ordre;
}

void Node::InsertKey(uint32_t AVal, int32_t APos) {
  uint32_t* k = keys();
  std::memmove(k + APos + 1, k + APos, sizeof(uint32_t) * (keysCount - APos));
  k[APos] = AVal;
  ++keysCount;
}

uint32_t Node::removeKey(int32_t APos) {
  uint32_t* k = keys();
  const uint32_t valeur = k[APos];
  std::memmove(k + APos, k + APos + 1, sizeof(uint32_t) * (keysCount - APos - 1));
  --keysCount;
  return valeur;
}

int32_t Node::IndexEnfant(PNode AEnfant) const {
  int32_t i = 0;
  while (children[i] != AEnfant) ++i;
  return i;
}

void Node::SplitChild(const TreeParams& AParams, int32_t AIndex) {
  const int32_t d = AParams.Degre();
  PNode enfant = children[AIndex];
  PNode nouveau = AllouerNoeud(AParams, enfant->isLeaf());
  const uint32_t monte = enfant->keys()[d];
  if (enfant->isLeaf()) {
    std::memcpy(nouveau->keys(), enfant->keys() + d, sizeof(uint32_t) * d);
    nouveau->keysCount = d;
    nouveau->size = d;
    enfant->keysCount = d;
    enfant->size = d;
  } else {
    std::memcpy(nouveau->keys(), enfant->keys() + d + 1, sizeof(uint32_t) * (d - 1));
    nouveau->keysCount = d - 1;
    int32_t taille = 0;
    for (int32_t i = 0; i < d; ++i) {
      PNode petit = enfant->children[d + 1 + i];
      nouveau->children[i] = petit;
      petit->pParent = nouveau;
      taille += petit->size;
    }
    nouveau->size = taille;
    enfant->size -= taille;
    enfant->keysCount = d;
  }
  nouveau->pParent = this;
  nouveau->pLeft = enfant;
  nouveau->pRight = enfant->pRight;
  if (enfant->pRight) enfant->pRight->pLeft = nouveau;
  enfant->pRight = nouveau;
  InsererEnfant(this, nouveau, AIndex + 1);
  InsertKey(monte, AIndex);
}

void Node::MergeChildren(const TreeParams& AParams, int32_t AIndex) {
  PNode gauche = children[AIndex];
  PNode droite = RetirerEnfant(this, AIndex + 1, keysCount + 1);
  const uint32_t separateur = removeKey(AIndex);
  gauche->pRight = droite->pRight;
  if (droite->pRight) droite->pRight->pLeft = gauche;
  if (gauche->isLeaf()) {
    std::memcpy(gauche->keys() + gauche->keysCount, droite->keys(),
                sizeof(uint32_t) * droite->keysCount);
    gauche->keysCount += droite->keysCount;
  } else {
    for (int32_t i = 0; i <= droite->keysCount; ++i) {
      PNode petit = droite->children[i];
      gauche->children[gauche->keysCount + 1 + i] = petit;
      petit->pParent = gauche;
    }
    gauche->keys()[gauche->keysCount] = separateur;
    std::memcpy(gauche->keys() + gauche->keysCount + 1, droite->keys(),
                sizeof(uint32_t) * droite->keysCount);
    gauche->keysCount += droite->keysCount + 1;
  }
  gauche->size += droite->size;
  droite->keysCount = -1;
  LibererSousArbre(AParams, droite);
  Reequilibrer(AParams, this);
}

PNode Node::PremiereFeuille() {
  PNode n = this;
  while (!n->isLeaf()) n = n->children[0];
  return n;
}

PNode Node::DerniereFeuille() {
  PNode n = this;
  while (!n->isLeaf()) n = n->children[n->keysCount];
  return n;
}

std::vector<uint32_t> Node::GetItems() {
  std::vector<uint32_t> valeurs;
  valeurs.reserve(size);
  for (PNode feuille = PremiereFeuille(); feuille && static_cast<int32_t>(valeurs.size()) < size;
       feuille = feuille->pRight)
    valeurs.insert(valeurs.end(), feuille->keys(), feuille->keys() + feuille->keysCount);
  return valeurs;
}

uint32_t Node::GetMin() {
  PNode feuille = PremiereFeuille();
  return feuille->keysCount ? feuille->keys()[0] : 0;
}

uint32_t Node::GetMax() {
  PNode feuille = DerniereFeuille();
  return feuille->keysCount ? feuille->keys()[feuille->keysCount - 1] : 0;
}

uint32_t Node::FindNThElement(int32_t AN) {
  if (AN < 1 || AN > size) return 0;
  return FindNThRef(AN).Value();
}

LeafNodeRef Node::FindNThRef(int32_t AN) {
  if (AN < 1) return {PremiereFeuille(), -1, false};
  if (AN > size) {
    PNode feuille = DerniereFeuille();
    return {feuille, feuille->keysCount, false};
  }
  PNode node = this;
  int32_t n = AN;
  while (!node->isLeaf()) {
    int32_t i = 0;
    while (n > node->children[i]->size) n -= node->children[i++]->size;
    node = node->children[i];
  }
  return {node, n - 1, true};
}

LeafNodeRef Node::FindNThRefForInsert(int32_t AN, bool AIsLast) {
  if (!AIsLast) return FindNThRef(AN);
  LeafNodeRef curseur = FindNThRef(AN - 1);
  ++curseur.index;
  return curseur;
}

LeafNodeRef Node::FindLastRefForInsert() {
  PNode feuille = DerniereFeuille();
  return {feuille, feuille->keysCount, false};
}

PNode AllouerNoeud(const TreeParams& AParams, bool AIsLeaf) {
  if (AIsLeaf) return static_cast<PNode>(AParams.AllocLeaf->ZeroAlloc());
  auto* node = static_cast<PNode>(AParams.AllocInner->ZeroAlloc());
  node->children = reinterpret_cast<PPNode>(reinterpret_cast<char*>(node) + AParams.leafSize);
  return node;
}

void LibererSousArbre(const TreeParams& AParams, PNode ANode) {
  if (ANode->isLeaf()) {
    AParams.AllocLeaf->LibererElement(ANode);
    return;
  }
  for (int32_t i = 0; i <= ANode->keysCount; ++i) LibererSousArbre(AParams, ANode->children[i]);
  AParams.AllocInner->LibererElement(ANode);
}

void InsererValeur(const TreeParams& AParams, PNode& ARacine, const LeafNodeRef& ACurseur,
                   uint32_t AVal) {
  PNode feuille = ACurseur.node;
  feuille->InsertKey(AVal, ACurseur.index);
  AjouterTaille(feuille, 1);
  if (ACurseur.index == 0 && feuille->pParent) MajSeparateur(feuille);
  PNode node = feuille;
  while (node->keysCount > AParams.maxkeys) {
    if (!node->pParent) {
      EclaterVersLeHaut(AParams, ARacine);
    } else {
      PNode parent = node->pParent;
      parent->SplitChild(AParams, parent->IndexEnfant(node));
    }
    node = node->pParent;
  }
}

void SupprimerValeur(const TreeParams& AParams, PNode& ARacine, const LeafNodeRef& ACurseur) {
  if (!ACurseur.found) return;
  PNode feuille = ACurseur.node;
  feuille->removeKey(ACurseur.index);
  AjouterTaille(feuille, -1);
  if (ACurseur.index == 0 && feuille->keysCount > 0 && feuille->pParent) MajSeparateur(feuille);
  Reequilibrer(AParams, feuille);
  while (!ARacine->isLeaf() && ARacine->keysCount == 0) {
    PNode ancienne = ARacine;
    ARacine = ancienne->children[0];
    ARacine->pParent = nullptr;
    ancienne->keysCount = -1;
    LibererSousArbre(AParams, ancienne);
  }
}

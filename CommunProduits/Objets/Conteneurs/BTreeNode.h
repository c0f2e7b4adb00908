#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/AllocateurParBloc.h"
#include "CommunProduits/Objets/Conteneurs/Dichotomie.h"

// Order-statistic B+ tree of 32-bit unsigned values: values sit in leaves linked left to right,
// inner nodes hold separators (each equal to the smallest value of the subtree on its right) and
// child references, and every node knows how many values its subtree holds. The order of the
// values comes from a comparer given from outside.
//
// A node is one allocator block: this header, room for 2 x degree keys, and in inner nodes room
// for 2 x degree + 1 child references at offset leafSize. Every node but the root holds minkeys
// to maxkeys entries after each operation; a node holds one entry more while it is being split.

struct Node;
using PNode = Node*;
using PPNode = Node**;

// Compares two stored values: negative, zero or positive.
struct NodeComparer {
  int (*Fonction)(void* AContexte, uint32_t AVal1, uint32_t AVal2) = nullptr;
  void* Contexte = nullptr;

  int operator()(uint32_t AVal1, uint32_t AVal2) const { return Fonction(Contexte, AVal1, AVal2); }
  explicit operator bool() const { return Fonction != nullptr; }
};

// Block allocator of nodes; ZeroAlloc hands out zero-filled blocks.
class TAllocNodes : public TAllocateurParBloc {
 public:
  using TAllocateurParBloc::TAllocateurParBloc;
  void* ZeroAlloc();
};

struct TreeParams {
  TAllocNodes* AllocInner;
  TAllocNodes* AllocLeaf;
  int32_t innerSize;
  int32_t leafSize;
  int32_t minkeys;  // degree - 1
  int32_t maxkeys;  // 2 x degree - 1
  NodeComparer comparer;

  static TreeParams Creer(int32_t ADegree, NodeComparer AComparer);
  int32_t Degre() const { return minkeys + 1; }
};

// Cursor on a leaf position; index -1 means before the first value or exhausted.
struct LeafNodeRef {
  PNode node = nullptr;
  int32_t index = -1;
  bool found = false;

  uint32_t Value() const;
  bool Next();
  void NextRealRef();
  bool IsValid() const;
  bool AfterLastElemFromInnerNode() const;
  bool IsMaxElem() const;
  // 1-based position among the rootSize values of the tree.
  int32_t GetOrder(int32_t ARootSize) const;
};

struct Node {
  PPNode children;    // null in a leaf
  int32_t size;       // values in the subtree
  int32_t keysCount;  // -1 on a node being discarded, whose children are not freed with it
  PNode pParent;
  PNode pLeft;
  PNode pRight;

  uint32_t* keys() { return reinterpret_cast<uint32_t*>(this + 1); }
  const uint32_t* keys() const { return reinterpret_cast<const uint32_t*>(this + 1); }
  bool isLeaf() const { return children == nullptr; }

  // ASearcher(stored value) is negative when the stored value lies below the one looked for.
  template <class S>
  bool Search(S&& ASearcher, int32_t& AIndex) const;
  template <class S>
  LeafNodeRef FindRef(S&& ASearcher);

  void InsertKey(uint32_t AVal, int32_t APos);
  uint32_t removeKey(int32_t APos);
  void SplitChild(const TreeParams& AParams, int32_t AIndex);
  void MergeChildren(const TreeParams& AParams, int32_t AIndex);

  std::vector<uint32_t> GetItems();
  uint32_t GetMin();
  uint32_t GetMax();
  uint32_t FindNThElement(int32_t AN);
  LeafNodeRef FindNThRef(int32_t AN);
  LeafNodeRef FindNThRefForInsert(int32_t AN, bool AIsLast);
  LeafNodeRef FindLastRefForInsert();

  // Position of AEnfant among the children.
  int32_t IndexEnfant(PNode AEnfant) const;
  PNode PremiereFeuille();
  PNode DerniereFeuille();
};
static_assert(sizeof(Node) == 40, "header size is part of the block layout");

template <class S>
bool Node::Search(S&& ASearcher, int32_t& AIndex) const {
  const uint32_t* k = keys();
  return ChercherParDichotomie(
      0, keysCount - 1, [&](int32_t AIndice) { return ASearcher(k[AIndice]); }, AIndex);
}

template <class S>
LeafNodeRef Node::FindRef(S&& ASearcher) {
  PNode node = this;
  for (;;) {
    int32_t index;
    const bool trouve = node->Search(ASearcher, index);
    if (node->isLeaf()) return {node, index, trouve};
    if (trouve) {
      // The separator is the smallest value of the subtree on its right.
      node = node->children[index + 1];
      while (!node->isLeaf()) node = node->children[0];
      return {node, 0, true};
    }
    node = node->children[index];
  }
}

// Tree-level operations; ARacine is updated when the root changes.
PNode AllouerNoeud(const TreeParams& AParams, bool AIsLeaf);
void LibererSousArbre(const TreeParams& AParams, PNode ANode);
void InsererValeur(const TreeParams& AParams, PNode& ARacine, const LeafNodeRef& ACurseur,
                   uint32_t AVal);
// Nothing when the cursor's found is false.
void SupprimerValeur(const TreeParams& AParams, PNode& ARacine, const LeafNodeRef& ACurseur);

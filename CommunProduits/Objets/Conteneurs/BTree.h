#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/BTreeNode.h"
#include "CommunProduits/Objets/Conteneurs/JournalRollback.h"

// Journal of a B-tree set: records hold ordinal positions (not node addresses), so undoing newest
// first restores the exact order of values whatever splits and merges happened meanwhile; Clear
// keeps the whole old tree as the level's full backup.
class TJournalRollbackTree : public TJournalRollback {
 public:
  TJournalRollbackTree() : TJournalRollback(16) {}
  void AddClearRestore(PNode ARacine);
};

// Set of numbers in a B+ tree, ordered by a comparer (natural unsigned order by default), with
// access by ordinal position and nested transactions.
class BTreeSet {
 public:
  static constexpr int32_t DegreSysteme = 32;
  static constexpr int32_t NbBlocsPremierChunk = 16;

  explicit BTreeSet(int32_t ADegre = DegreSysteme, NodeComparer AComparer = {});
  virtual ~BTreeSet();
  BTreeSet(const BTreeSet&) = delete;
  BTreeSet& operator=(const BTreeSet&) = delete;

  int32_t Count() const { return FRoot->size; }
  bool Contains(uint32_t AVal) const;
  bool Add(uint32_t AVal);
  bool Remove(uint32_t AVal);
  LeafNodeRef FindNodeRef(uint32_t ASearchVal) const;
  template <class S>
  LeafNodeRef FindRef(S&& ASearcher) const {
    return FRoot->FindRef(ASearcher);
  }
  uint32_t FindNThElement(int32_t AN) const;
  LeafNodeRef FindNThElementNodeRef(int32_t AN) const { return FRoot->FindNThRef(AN); }
  LeafNodeRef FindLastRefForInsert() const { return FRoot->FindLastRefForInsert(); }
  std::vector<uint32_t> GetItems() const { return FRoot->GetItems(); }
  // Insertion and removal at a cursor found beforehand (bulk insertion in order).
  void InsererA(uint32_t AVal, const LeafNodeRef& ACurseur);
  void RetirerA(uint32_t AVal, const LeafNodeRef& ACurseur);
  void Clear();

  void InitTrans();
  void Commit();
  void Rollback();
  bool EnTransaction() const { return FJournal != nullptr; }
  const TJournalRollbackTree* Journal() const { return FJournal.get(); }

  PNode Racine() const { return FRoot; }
  const TreeParams& Params() const { return FParams; }

 protected:
  // Called at the start of every change.
  virtual void Modification() {}

 private:
  void Inserer(uint32_t AVal, const LeafNodeRef& ACurseur);
  void Retirer(uint32_t AVal, const LeafNodeRef& ACurseur);

  std::unique_ptr<TAllocNodes> FAllocInner;
  std::unique_ptr<TAllocNodes> FAllocLeaf;
  TreeParams FParams;
  PNode FRoot;
  std::unique_ptr<TJournalRollbackTree> FJournal;
};

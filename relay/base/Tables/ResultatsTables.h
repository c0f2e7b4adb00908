#pragma once

#include "CommunProduits/Serialisation/Resultats.h"
#include "relay/base/Fichier/InfosNetBase.h"

// The refusals of the operations on a persisted table: serialisable errors, so that a remote
// caller gets them back and raises them. The table is known only where the refusal was made; a
// refusal read back from a stream has none.

class TResultatBase : public TErreur_ {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBase, TErreur_)
  TResultatBase() : TErreur_(TCreationVirtuelle{true}) {}
  explicit TResultatBase(TCreationVirtuelle) : TResultatBase() {}
};

class TResultatBaseOperationTable : public TResultatBase {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseOperationTable, TResultatBase)
  using TResultatBase::TResultatBase;
  // ATable is not owned and must outlive the result, or be null.
  explicit TResultatBaseOperationTable(INetDonnee* ATable) : FTable(ATable) {}

  INetDonnee* GetTable() const { return FTable; }

 private:
  INetDonnee* FTable = nullptr;
};

class IBaseArticleInexistant : public IInterface {
 public:
  static constexpr TGUID IID{"{9FB55C4A-5A37-429F-B84B-40BDEACD8CC8}"};
  using Parent = IInterface;
};

class TResultatBaseArticleInexistant
    : public TImplemente<TResultatBaseOperationTable, IBaseArticleInexistant> {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseArticleInexistant, TResultatBaseOperationTable)
  TResultatBaseArticleInexistant() : TImplemente(nullptr) {}
  explicit TResultatBaseArticleInexistant(TCreationVirtuelle) : TResultatBaseArticleInexistant() {}
  explicit TResultatBaseArticleInexistant(INetDonnee* ATable) : TImplemente(ATable) {}

  String GetMessage() override { return u"Article Inexistant"; }
};

// A refusal with the text of the object that refused, if any: then it is a cancellation, and under
// the debug option its message names that text and the table.
class TResultatBaseInfosIndex : public TResultatBaseOperationTable {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseInfosIndex, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;

  const String& GetDetail() const { return FDetail; }
  void SetDetail(String ADetail) { FDetail = std::move(ADetail); }

  bool EstAnnulation() override { return !FDetail.empty(); }
  // The sub-results, then the detail text.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  String MessageAvecDetail(StringView AMessage);

 private:
  String FDetail;
};

class TResultatBaseCreationImpossible : public TResultatBaseInfosIndex {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseCreationImpossible, TResultatBaseInfosIndex)
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;

  String GetMessage() override { return MessageAvecDetail(u"Cet article existe déjà"); }
};

class TResultatBaseModificationImpossible : public TResultatBaseInfosIndex {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseModificationImpossible, TResultatBaseInfosIndex)
  using TResultatBaseInfosIndex::TResultatBaseInfosIndex;

  String GetMessage() override { return MessageAvecDetail(u"Modification impossible"); }
};

class TResultatBaseSuppressionImpossible : public TResultatBaseOperationTable {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseSuppressionImpossible, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;

  String GetMessage() override { return u"Suppression impossible"; }
};

class TResultatBaseArticleParDefaut : public TResultatBaseOperationTable {
 public:
  KZ_OBJET_SERIALISABLE(TResultatBaseArticleParDefaut, TResultatBaseOperationTable)
  using TResultatBaseOperationTable::TResultatBaseOperationTable;

  String GetMessage() override {
    return u"Le traitement n'est pas autorisé sur un article par défaut";
  }
};

// At start-up: the class meta-information of the results a stream may hold.
void EnregistrerResultatsTables();

#pragma once

#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"
#include "relay/base/Tables/XiClientServeur.h"

// A value that is an article number (4 bytes in memory) of one in-memory table, travelling as the
// article's Ident: number 0 is Ident 0 both ways; a number or an Ident of no article raises
// EExceptionArticleInexistant. The table outlives the serialiser.
class TSerialisateurNumeroArticle : public TSerialisateurParametreRaw {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurNumeroArticle, TSerialisateurParametreRaw)

  explicit TSerialisateurNumeroArticle(TCreationVirtuelle ACreation)
      : TSerialisateurParametreRaw(ACreation) {}
  explicit TSerialisateurNumeroArticle(TXiClientServeur_* ATable)
      : TSerialisateurParametreRaw(4, 4, KOperationsValeur<uint32_t>), FTable(ATable) {}

  using TSerialisateurParametreRaw::Deserialiser;
  using TSerialisateurParametreRaw::Serialiser;

  TXiClientServeur_* Table() const { return FTable; }

  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;

 private:
  TXiClientServeur_* FTable = nullptr;
};

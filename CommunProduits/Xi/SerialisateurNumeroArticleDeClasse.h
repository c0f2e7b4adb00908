#pragma once

#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

// The database a formatter's context holds under "BaseXi", as the article-number serialisers see
// it: the Ident of an article of the table of a class, and back. A table it does not hold or an
// article of none raises EExceptionArticleInexistant.
class TBaseNumerosArticles : public TObject {
 public:
  KZ_CLASSE(TBaseNumerosArticles, TObject)

  virtual uint32_t IdentParNumeroArticle(const TClasse& ATable, uint32_t ANumero) = 0;
  virtual uint32_t NumeroArticleParIdent(const TClasse& ATable, uint32_t AIdent) = 0;
};

// The number parameters of remote methods, made once for every database: an article number of the
// table of class ATable, travelling as the article's Ident, found at each call in the database of
// the formatter's context. Number 0 is Ident 0 both ways. Without context or database (a peer that
// only reads the description, as the console does) it raises EExceptionArticleInexistant for a
// number other than 0. Here rather than with the tables so that every peer knows its meta name.
class TSerialisateurNumeroArticleDeClasse : public TSerialisateurParametreRaw {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurNumeroArticleDeClasse, TSerialisateurParametreRaw)

  explicit TSerialisateurNumeroArticleDeClasse(TCreationVirtuelle ACreation)
      : TSerialisateurParametreRaw(ACreation) {}
  explicit TSerialisateurNumeroArticleDeClasse(const TClasse& ATable)
      : TSerialisateurParametreRaw(4, 4, KOperationsValeur<uint32_t>), FTable(&ATable) {}

  using TSerialisateurParametreRaw::Deserialiser;
  using TSerialisateurParametreRaw::Serialiser;

  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;

 private:
  TBaseNumerosArticles* Base(IFormatter& AFormateur) const;

  const TClasse* FTable = nullptr;
};

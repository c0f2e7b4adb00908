#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/base/Fichier/CommandeModification.h"

class TConteneurParametre;

// The article of an elementary command: its Ident, then its file record as the table writes it
// (clear, or ciphered as one byte block). The record is a buffer of the table's own, given back
// when the payload goes. The table outlives it.
class TArticleNetXiSerialise {
 public:
  // With the number of an existing article, its record and Ident; else Ident 0.
  TArticleNetXiSerialise(TNetXi& ATable, uint32_t ANumero);
  ~TArticleNetXiSerialise();
  TArticleNetXiSerialise(const TArticleNetXiSerialise&) = delete;
  TArticleNetXiSerialise& operator=(const TArticleNetXiSerialise&) = delete;

  uint32_t Ident() const { return FIdent; }
  const void* Enregistrement() const;

  void Ecrire(IBinaryFormatter& AFormateur);
  void Lire(IBinaryFormatter& AFormateur);

 private:
  TNetXi& FTable;
  TConteneurParametre* FEnregistrement;
  uint32_t FIdent = 0;
};

// "MA": the creation (mode 0) or modification (mode 1) of one article. After the target's name:
// the mode on 4 bytes, then the payload as a stream value (4-byte length, the Ident, the record).
// A command read keeps the payload's bytes and decodes them, with the table's cipher, only when
// it is first used.
class TCommandeModificationArticleElementaire : public TCommandeModificationArticle {
 public:
  KZ_COMMANDE(TCommandeModificationArticleElementaire, TCommandeModificationArticle)

  static constexpr int32_t kModeCreation = 0;
  static constexpr int32_t kModeModification = 1;

  explicit TCommandeModificationArticleElementaire(TCreationVirtuelle ACreation)
      : TCommandeModificationArticle(ACreation) {}
  // The command of the article ANumero of ATable, as it stands.
  TCommandeModificationArticleElementaire(TNetXi& ATable, int32_t AMode, uint32_t ANumero);

  static IPtr<IMetaInfo> MetaInfoAlias();

  int32_t Mode() const { return FMode; }
  bool ArticleDecode() const { return FArticle != nullptr; }
  // The payload, decoded on first use; the target must be a persisted table (else EInvalidCast).
  TArticleNetXiSerialise& Article();

  void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A mode other than 0 or 1 is a read error.
  void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  IPtr<IResultat> ExecuterSurTable(TNetXi& ATable) override;

 protected:
  ~TCommandeModificationArticleElementaire() override = default;

 private:
  int32_t FMode = kModeCreation;
  std::unique_ptr<TArticleNetXiSerialise> FArticle;
  std::unique_ptr<TFluxMemoire> FOctetsDifferes;  // the payload read, until it is decoded
  const TEncodage* FEncodage = nullptr;           // of the formatter it was read with
};

// "SB": the deletion of articles. After the target's name: the count, then the Idents. Writing
// raises EExceptionArticleInexistant for a number no article has; reading keeps, in order, the
// numbers of the Idents still present.
class TCommandeSuppressionArticles : public TCommandeModificationArticle {
 public:
  KZ_COMMANDE(TCommandeSuppressionArticles, TCommandeModificationArticle)

  explicit TCommandeSuppressionArticles(TCreationVirtuelle ACreation)
      : TCommandeModificationArticle(ACreation) {}
  TCommandeSuppressionArticles(TNetXi& ATable, std::vector<uint32_t> ANumeros);

  static IPtr<IMetaInfo> MetaInfoAlias();

  const std::vector<uint32_t>& Numeros() const { return FNumeros; }

  void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // An empty command deletes nothing.
  IPtr<IResultat> ExecuterSurTable(TNetXi& ATable) override;

 protected:
  ~TCommandeSuppressionArticles() override = default;

 private:
  std::vector<uint32_t> FNumeros;
};

// Registers the four commands ("MA", "SB", "MP", "NO") with their aliases.
void EnregistrerCommandesModification();

#pragma once

#include <cstdint>
#include <memory>

#include "relay/base/Fichier/CommandeModification.h"
#include "relay/base/Parametres/ParametresBase.h"

// "MP": a set of named typed parameters for a parameters data item, which gives the name and the
// code their meaning. After the target's name: the name, the code (4 bytes), the count, then per
// parameter its name and its value with its class meta-information ("TPARAMETREINTEGER") in the
// value-only form. Reading builds only typed-parameter classes (else EInvalidCast, before
// anything is made); a name read twice raises the dictionary's error.
class TCommandeModificationParametreBase : public TCommandeModification {
 public:
  KZ_COMMANDE(TCommandeModificationParametreBase, TCommandeModification)

  explicit TCommandeModificationParametreBase(TCreationVirtuelle ACreation)
      : TCommandeModification(ACreation) {}
  TCommandeModificationParametreBase(TCustomNetDonnee& ACible, String ANom, int32_t ACode);

  static IPtr<IMetaInfo> MetaInfoAlias();

  const String& Nom() const { return FNom; }
  int32_t Code() const { return FCode; }
  // Made on first use.
  TDictionnaireParametres& Parametres();

  void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  ~TCommandeModificationParametreBase() override = default;

 private:
  String FNom;
  int32_t FCode = 0;
  std::unique_ptr<TDictionnaireParametres> FParametres;
};

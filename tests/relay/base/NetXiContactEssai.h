#pragma once

#include "relay/base/Fichier/ChainesChiffrees.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"

// The persisted contact table: its record holds a ciphered name, stored as its ciphered bytes (the
// count, then the bytes).
class TNetXiContactEssai : public TNetXi {
 public:
  KZ_CLASSE(TNetXiContactEssai, TNetXi)

  TNetXiContactEssai(IInfosNetBase* ABase, TXiContact* ATable, String ANom, bool AChiffree)
      : TNetXi(ABase, ATable, std::move(ANom),
               CreerSerialisateur<TNetXiContactEssai, TypeContactEssai>(),
               IPtr<IChiffreurBase>(ATable->Chiffreur()), AChiffree,
               TypeSensibiliteDonnees::SD_Normale) {}

  static IPtr<ISerialisateurParametre> SerialisateurPourType(const TTypeInfo& AType) {
    if (&AType == &TypeInfoDe<TypeChaineChiffree>())
      return CreerSerialisateurAuto<TypeChaineChiffree>(nullptr);
    return TNetXi::SerialisateurPourType(AType);
  }
};

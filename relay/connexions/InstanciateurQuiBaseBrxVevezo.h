#pragma once

#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"

// The identity of the relay's own client sessions: the built-in administrator "Admin", ident 0,
// no user of the user database.
class TQuiBaseBrxVevezo final : public TQuiAdminServeur {
 public:
  KZ_CLASSE(TQuiBaseBrxVevezo, TQuiAdminServeur)
  TQuiBaseBrxVevezo() : TQuiAdminServeur(0) {}
};

// Accepts the sessions of a client executable (kind 1) whose user genre (the instantiation code)
// is 1 or 2.
class TInstanciateurQuiBaseBrxVevezo final
    : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurQuiBaseBrxVevezo, TObjetInterfacable)
  TInstanciateurQuiBaseBrxVevezo() : TImplemente(true) {}

  bool Accepte(TypeGenreSession AGenre, const TypeIdSession&, const void*,
               uint8_t ACodeInstanciation, uint32_t) override {
    return AGenre == gsClientExecutable && (ACodeInstanciation == 1 || ACodeInstanciation == 2);
  }
  TPossede<TQui> Instancier(TypeGenreSession, const TypeIdSession&, const void*, uint8_t, uint32_t,
                            int32_t) override {
    return CreerPossede<TQuiBaseBrxVevezo>();
  }
};

#pragma once

#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"

// The identities and rights of administrative sessions: executable and HTTP clients (kinds 1 and
// 2) that log in administratively (instantiation code 0). Identity 0xFFFFFFFE is the anonymous
// administrator, 0xFFFFFFFF the super administrator still to be created.

// Any administrator but the two reserved identities.
class TInstanciateurQuiAdministratifAS : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurQuiAdministratifAS, TObjetInterfacable)
  TInstanciateurQuiAdministratifAS() : TImplemente(true) {}

  bool Accepte(TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
               uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur) override;
  // A TQuiAdminServeur of AIdentUtilisateur.
  TPossede<TQui> Instancier(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                            const void* AComplement, uint8_t ACodeInstanciation,
                            uint32_t AIdentUtilisateur, int32_t AValeurAssociee) override;
};

// The anonymous administrator alone.
class TInstanciateurQuiAdminServeurAnonyme
    : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurQuiAdminServeurAnonyme, TObjetInterfacable)
  TInstanciateurQuiAdminServeurAnonyme() : TImplemente(true) {}

  bool Accepte(TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
               uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur) override;
  // A TQuiAdminServeur of 0xFFFFFFFE.
  TPossede<TQui> Instancier(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                            const void* AComplement, uint8_t ACodeInstanciation,
                            uint32_t AIdentUtilisateur, int32_t AValeurAssociee) override;
};

// Gives the super administrator's rights (mask 15) to the sessions of an administrator other than
// 0 and the two reserved identities, while the session's state flag 0 is clear.
class TRemplisseurSessionAdministratifAS
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
 public:
  KZ_CLASSE(TRemplisseurSessionAdministratifAS, TObjetInterfacable)
  TRemplisseurSessionAdministratifAS() : TImplemente(true) {}

  bool Accepte(ISessionUtilisateur& ASession) override;
  bool EstActif() override { return true; }
  void Remplir(ISessionUtilisateur& ASession) override;
};

// Gives the anonymous administrator's sessions the one right PeutAdministrerApplicatif (mask 8),
// while the session's state flag 0 is clear. The relay hands that identity out only while no
// super administrator with a password exists.
class TRemplisseurSessionAdminServeurAnonyme
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
 public:
  KZ_CLASSE(TRemplisseurSessionAdminServeurAnonyme, TObjetInterfacable)
  TRemplisseurSessionAdminServeurAnonyme() : TImplemente(true) {}

  bool Accepte(ISessionUtilisateur& ASession) override;
  bool EstActif() override { return true; }
  void Remplir(ISessionUtilisateur& ASession) override;
};

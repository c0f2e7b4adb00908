#pragma once

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/RemplisseurSessionUtilisateur.h"

// The identities and rights of administrative sessions: executable and HTTP clients (kinds 1 and
// 2) that log in administratively (instantiation code 0). Identity 0xFFFFFFFE is the anonymous
// administrator, 0xFFFFFFFF the super administrator still to be created.

// Accepts the administrative sessions of the identities AccepteIdent accepts and makes them a
// TQuiAdminServeur.
class TInstanciateurQuiAdminServeur : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurQuiAdminServeur, TObjetInterfacable)
  TInstanciateurQuiAdminServeur() : TImplemente(true) {}

  bool Accepte(TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
               uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur) final;
  TPossede<TQui> Instancier(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                            const void* AComplement, uint8_t ACodeInstanciation,
                            uint32_t AIdentUtilisateur, int32_t AValeurAssociee) final;

 protected:
  virtual bool AccepteIdent(uint32_t AIdentUtilisateur) = 0;
  // The identity number of the TQuiAdminServeur made for AIdentUtilisateur.
  virtual uint32_t IdentInstancie(uint32_t AIdentUtilisateur) { return AIdentUtilisateur; }
};

// Any administrator but the two reserved identities.
class TInstanciateurQuiAdministratifAS final : public TInstanciateurQuiAdminServeur {
 public:
  KZ_CLASSE(TInstanciateurQuiAdministratifAS, TInstanciateurQuiAdminServeur)

 protected:
  bool AccepteIdent(uint32_t AIdentUtilisateur) override;
};

// The anonymous administrator alone, always made as 0xFFFFFFFE.
class TInstanciateurQuiAdminServeurAnonyme final : public TInstanciateurQuiAdminServeur {
 public:
  KZ_CLASSE(TInstanciateurQuiAdminServeurAnonyme, TInstanciateurQuiAdminServeur)

 protected:
  bool AccepteIdent(uint32_t AIdentUtilisateur) override;
  uint32_t IdentInstancie(uint32_t AIdentUtilisateur) override;
};

// Accepts, while the session's state flag 0 is clear, the sessions of a TQuiAdminServeur whose
// identity AccepteIdent accepts, and registers CreerDroit under IDroitAdministrationServeur.
class TRemplisseurSessionAdminServeur
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
 public:
  KZ_CLASSE(TRemplisseurSessionAdminServeur, TObjetInterfacable)
  TRemplisseurSessionAdminServeur() : TImplemente(true) {}

  bool Accepte(ISessionUtilisateur& ASession) final;
  bool EstActif() final { return true; }
  void Remplir(ISessionUtilisateur& ASession) final;

 protected:
  virtual bool AccepteIdent(uint32_t AIdent) = 0;
  virtual IPtr<IDroitAdministrationServeur> CreerDroit() = 0;
};

// The super administrator's rights (mask 15) to an administrator other than 0 and the two
// reserved identities.
class TRemplisseurSessionAdministratifAS final : public TRemplisseurSessionAdminServeur {
 public:
  KZ_CLASSE(TRemplisseurSessionAdministratifAS, TRemplisseurSessionAdminServeur)

 protected:
  bool AccepteIdent(uint32_t AIdent) override;
  IPtr<IDroitAdministrationServeur> CreerDroit() override;
};

// The one right PeutAdministrerApplicatif (mask 8) to the anonymous administrator, whom the relay
// hands out only while no super administrator with a password exists.
class TRemplisseurSessionAdminServeurAnonyme final : public TRemplisseurSessionAdminServeur {
 public:
  KZ_CLASSE(TRemplisseurSessionAdminServeurAnonyme, TRemplisseurSessionAdminServeur)

 protected:
  bool AccepteIdent(uint32_t AIdent) override;
  IPtr<IDroitAdministrationServeur> CreerDroit() override;
};

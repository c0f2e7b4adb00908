#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

// What the session registry asks, in registration order, when it creates a session: the first
// instantiator that accepts creates the session's identity. AComplement is kept for the slot:
// every caller passes null and no instantiator reads it. ACodeInstanciation is the session
// descriptor's byte (0: administrative login).
class IInstanciateurQui : public IInterface {
 public:
  static constexpr TGUID IID{"{0727C338-B8C5-47A7-9479-DD38626040C3}"};
  using Parent = IInterface;

  virtual bool Accepte(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                       const void* AComplement, uint8_t ACodeInstanciation,
                       uint32_t AIdentUtilisateur) = 0;
  // The identity, owned by the caller until the session takes it.
  virtual TPossede<TQui> Instancier(TypeGenreSession AGenre, const TypeIdSession& AIdSession,
                                    const void* AComplement, uint8_t ACodeInstanciation,
                                    uint32_t AIdentUtilisateur, int32_t AValeurAssociee) = 0;
};

// Completes the sessions it concerns, typically by attaching rights to them; the registry calls
// Remplir once EstActif (the data it needs is there).
class IRemplisseurSessionUtilisateur : public IInterface {
 public:
  static constexpr TGUID IID{"{FB978C08-984B-40D0-9800-9D06A2F2F4EE}"};
  using Parent = IInterface;

  virtual bool Accepte(ISessionUtilisateur& ASession) = 0;
  virtual bool EstActif() = 0;
  virtual void Remplir(ISessionUtilisateur& ASession) = 0;
};

#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// The identity of the party behind a user session. Not freed by its last interface reference:
// the session that holds it frees it.
class TQui : public TObjetInterfacable {
 public:
  KZ_CLASSE(TQui, TObjetInterfacable)

  TQui() : TObjetInterfacable(false) {}

  virtual uint32_t GetIdent() = 0;
  // The number of the identity's record in the user table, 0 when none.
  virtual uint32_t GetNumero() = 0;
  // The kind of individual.
  virtual uint8_t GetCategorie() = 0;
  // Drops cached data.
  virtual void Reinitialiser() {}
  // AStyle chooses the form of the name (the users' table formats names by style).
  virtual String GetNom(uint8_t AStyle) = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual String GetTexte() { return String(); }
  virtual bool EstSuperAdministrateur() { return false; }
};

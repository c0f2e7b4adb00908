#pragma once

#include "CommunProduits/Securite/Droits/Qui.h"

// The reserved identities of server administration: the anonymous administrator, whose sessions
// the relay opens while no super administrator with a password exists, and the super
// administrator still to be created. The administrative instantiator and filler refuse both.
inline constexpr uint32_t kIdentAdministrateurAnonyme = 0xFFFFFFFE;
inline constexpr uint32_t kIdentSuperAdministrateurACreer = 0xFFFFFFFF;

inline constexpr uint8_t kCategorieAdminServeur = 255;

// The identity of a server-administration session: "Admin", with an empty login and password.
class TQuiAdminServeur : public TQui {
 public:
  KZ_CLASSE(TQuiAdminServeur, TQui)

  explicit TQuiAdminServeur(uint32_t AIdent) : FIdent(AIdent) {}

  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumero() override { return 0; }
  uint8_t GetCategorie() override { return kCategorieAdminServeur; }
  String GetNom(uint8_t AStyle) override;
  TypeLoginOffusque GetLogin() override;
  TypeMotDePasseOffusque GetMotDePasse() override;

 private:
  const uint32_t FIdent;
};

// Whether AObjet is a TQuiAdminServeur, or of a class derived from it; false for null.
bool EstQuiAdminServeur(const TObject* AObjet);

#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "relay/base/Fichier/ChainesChiffrees.h"
#include "relay/utilisateurs/PolitiquesSecurite.h"

// A user's login and password data, and its second-factor data. Secrets stay obfuscated or
// ciphered in memory; the routines wipe the clear texts they make.

enum TypeStatutMotDePasse : uint8_t {
  SMDP_Initial,
  SMDP_Personnalise,
  SMDP_ForcerModif,
  SMDP_PersonnaliseProjete
};
KZ_DECRIRE_ENUMERATION(TypeStatutMotDePasse, SMDP_Initial, SMDP_Personnalise, SMDP_ForcerModif,
                       SMDP_PersonnaliseProjete)

struct TypeSecretAuthentification {
  TypeStatutMotDePasse StatutMDP_ = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteMotDePasse_;  // 64 upper-case hexadecimal digits
  TypeMotDePasseOffusque Alea_;                 // the digest's salt
  TDateTime DateModif_;
  TDateTime DateSignalementMDPExpire_;  // 0: never
  // The password an administrator gave (SMDP_Initial), else five U+25CC.
  TypeMotDePasseOffusque MotDePasseInitial_;
  TypeLoginOffusque Login;
  TBytes EmpreinteEmpreinteLogin;  // empty for an empty login
};
KZ_DECRIRE_ENREGISTREMENT(TypeSecretAuthentification, KZ_CHAMP(StatutMDP_),
                          KZ_CHAMP(EmpreinteMotDePasse_), KZ_CHAMP(Alea_), KZ_CHAMP(DateModif_),
                          KZ_CHAMP(DateSignalementMDPExpire_), KZ_CHAMP(MotDePasseInitial_),
                          KZ_CHAMP(Login), KZ_CHAMP(EmpreinteEmpreinteLogin))

struct TypeGestionDoubleAuthentification {
  TypeChaineChiffreeSensible Alea_;
  TDateTime DateModif_;
  bool Temporaire_ = false;
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeChaineChiffreeSensible EmpreinteCodePIN;
  TypeChaineChiffreeSensible Secret_MFA_TOTP;
};
KZ_DECRIRE_ENREGISTREMENT(TypeGestionDoubleAuthentification, KZ_CHAMP(Alea_), KZ_CHAMP(DateModif_),
                          KZ_CHAMP(Temporaire_), KZ_CHAMP(Mode), KZ_CHAMP(EmpreinteCodePIN),
                          KZ_CHAMP(Secret_MFA_TOTP))

// What a user who chose the password keeps as its initial password.
inline constexpr StringView kMotDePasseMasque = u"\u25CC\u25CC\u25CC\u25CC\u25CC";

// SHA-256 of the 32 bytes of the login digest (HacherLogin); empty for an empty login.
TBytes EmpreinteEmpreinteLogin(StringView ALogin);

// Everything cleared, empty obfuscated values, DateModif_ = now (local time of Horloge()).
void InitialiserSecretAuthentification(TypeSecretAuthentification& ASecret);
void AffecterLogin(TypeSecretAuthentification& ASecret, const TypeLoginOffusque& ALogin);
// A new secret for a login and a password. AMasquerMotDePasse: the user chose the password, which
// is then kept only as its digest. The salt is random (never derived from the password).
void CreerSecretAuthentification(TypeSecretAuthentification& ASecret,
                                 const TypeLoginOffusque& ALogin,
                                 const TypeMotDePasseOffusque& AMotDePasse, bool AMasquerMotDePasse,
                                 int32_t AIdent);
// EmpreinteMotDePasse_ from the secret's salt and the password, folded when ANormaliser.
void CalculerEmpreinteMotDePasse(TypeSecretAuthentification& ASecret,
                                 const TypeMotDePasseOffusque& AMotDePasse, bool ANormaliser);
bool StatutPersonnalise(const TypeSecretAuthentification& ASecret);
bool MotDePasseDefini(const TypeSecretAuthentification& ASecret);
inline bool SansMotDePasse(const TypeSecretAuthentification& ASecret) {
  return !MotDePasseDefini(ASecret);
}
inline TypeMotDePasseOffusque GetEmpreinteMotDePasse(const TypeSecretAuthentification& ASecret) {
  return ASecret.EmpreinteMotDePasse_;
}
// A new password digest's salt: 16 random bytes in hexadecimal.
TypeMotDePasseOffusque AleaNouveau();
inline TypeMotDePasseOffusque GetAlea(const TypeSecretAuthentification& ASecret) {
  return ASecret.Alea_;
}
// The options a typed password is compared under.
TCompareOptions ModeComparaisonMotDePasse(const TypeSecretAuthentification& ASecret);

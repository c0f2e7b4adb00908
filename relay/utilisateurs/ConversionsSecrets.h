#pragma once

#include "CommunProduits/Objets/Declarations/Telephone.h"
#include "relay/utilisateurs/SecretAuthentification.h"

// The stored forms of a user's secret and second-factor data, and their conversions to and from
// memory, for the persisted users table and the readers of older files.

struct TypeNetSecretAuthentificationAvantExpirationMDP {
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetSecretAuthentificationAvantExpirationMDP, KZ_CHAMP(StatutMDP),
                          KZ_CHAMP(EmpreinteNumerique), KZ_CHAMP(Alea), KZ_CHAMP(DateModif),
                          KZ_CHAMP(MotDePasseInitial), KZ_CHAMP(Login))

struct TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin {
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif;
  TDateTime DateSignalementMDPExpire;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin,
                          KZ_CHAMP(StatutMDP), KZ_CHAMP(EmpreinteNumerique), KZ_CHAMP(Alea),
                          KZ_CHAMP(DateModif), KZ_CHAMP(DateSignalementMDPExpire),
                          KZ_CHAMP(MotDePasseInitial), KZ_CHAMP(Login))

struct TypeNetGestionDoubleAuthentificationAvantPINTemporaire {
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetGestionDoubleAuthentificationAvantPINTemporaire, KZ_CHAMP(Mode),
                          KZ_CHAMP(Alea), KZ_CHAMP(EmpreinteCodePIN), KZ_CHAMP(DateModif))

struct TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp {
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TDateTime DateModif;
  bool Temporaire = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp, KZ_CHAMP(Mode),
                          KZ_CHAMP(Alea), KZ_CHAMP(EmpreinteCodePIN), KZ_CHAMP(DateModif),
                          KZ_CHAMP(Temporaire))

struct TypeNetGestionDoubleAuthentification {
  TypeModeGestionDoubleAuthentification Mode = MGDA_PasEncoreChoisi;
  TypeNetChaineChiffreeSensible Alea;
  TypeNetChaineChiffreeSensible EmpreinteCodePIN;
  TypeNetChaineChiffreeSensible Secret_MFA_TOTP;
  TDateTime DateModif;
  bool Temporaire = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetGestionDoubleAuthentification, KZ_CHAMP(Mode), KZ_CHAMP(Alea),
                          KZ_CHAMP(EmpreinteCodePIN), KZ_CHAMP(Secret_MFA_TOTP),
                          KZ_CHAMP(DateModif), KZ_CHAMP(Temporaire))

// The same values; DateSignalementMDPExpire_ 0; the login digest computed from the login.
TypeSecretAuthentification ConvertirSecretAuthentificationAvantExpirationMDP(
    const TypeNetSecretAuthentificationAvantExpirationMDP& AStocke);
// The same with DateSignalementMDPExpire_ copied.
TypeSecretAuthentification ConvertirSecretAuthentificationAvantEmpreinteEmpreinteLogin(
    const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& AStocke);

// The three strings through ConvertirChaineChiffreeSensibleNet with ASourceSensible.
TypeGestionDoubleAuthentification LireGestionDoubleAuthentification(
    const TypeNetGestionDoubleAuthentification& AStocke, IChiffreurBase& ABase,
    bool ASourceSensible);
// The strings copied as they are in memory.
TypeNetGestionDoubleAuthentification EcrireGestionDoubleAuthentification(
    const TypeGestionDoubleAuthentification& AGestion);
// From the ordinary ciphered form; not temporary, no shared secret.
TypeGestionDoubleAuthentification ConvertirGestionDoubleAuthentificationAvantPINTemporaire(
    const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& AStocke, IChiffreurBase& ABase);
// With the given sensitive-source flag; no shared secret.
TypeGestionDoubleAuthentification ConvertirGestionDoubleAuthentificationAvant14(
    const TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp& AStocke, IChiffreurBase& ABase,
    bool ASourceSensible);

// A clear telephone of an older record, ciphered as two sensitive values (not as a reading).
TypeTelephoneChiffre ChiffrerTelephone(const TypeTelephone& ATelephone,
                                       IFournisseurChiffreurs& ABase);

#pragma once

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The SMTP configuration and the sender account as values of the user's own key
// "\Software\Morvane\Parametres SMTP" in the key store (the user's hive, 0600). Secrets are kept
// as their obfuscated bytes, never in clear. The settings of other mail programs, which a first
// configuration could be taken from elsewhere, have no counterpart here: a missing or unreadable
// key reads as the defaults.

inline constexpr StringView kCleParametresSmtp = u"\\Software\\Morvane\\Parametres SMTP";

class TStrategieConfigSmtpRegistre : public TImplemente<TObjetInterfacable, IStrategieConfigSmtp> {
 public:
  KZ_CLASSE(TStrategieConfigSmtpRegistre, TObjetInterfacable)
  TStrategieConfigSmtpRegistre() : TImplemente(true) {}

  // Never raises. Confirmed only when the key holds the login and the password; otherwise port
  // 587, 10000 ms, unconfirmed, completed by CompleterValeursParDefaut.
  TypeConfigSmtp LireConfigSmtp() override;
  // Every value in one change of the hive; the token values are deleted while no token is held.
  // A store error raises EOSError.
  void EcrireConfigSmtp(const TypeConfigSmtp& AConfig) override;
};

class TStrategieComptesExpediteurRegistre
    : public TImplemente<TObjetInterfacable, IStrategieComptesExpediteur> {
 public:
  KZ_CLASSE(TStrategieComptesExpediteurRegistre, TObjetInterfacable)
  TStrategieComptesExpediteurRegistre() : TImplemente(true) {}

  // One account, the one in use; never raises.
  TypeComptesExpediteur LireComptesExpediteur() override;
  // The first account (the default one without any). A store error raises EOSError.
  void EcrireComptesExpediteur(const TypeComptesExpediteur& AComptes) override;
};

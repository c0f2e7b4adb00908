#pragma once

#include <cstdint>

#include "CommunProduits/Securite/Droits/Droit.h"
#include "relay/utilisateurs/QuiUTI.h"

// The administration right of a connected administrative user.
class IDroitsAdministration : public IInterface {
 public:
  static constexpr TGUID IID{"{1857E434-45B4-4456-8F9D-8A271E0E2BD2}"};
  using Parent = IInterface;

  virtual bool AdministrationAutorisee() = 0;
};

// The right to work with the base's exchanges, carried by every administrative session.
class IDroitBEE : public IInterface {
 public:
  static constexpr TGUID IID{"{1D13134F-3D08-4AD5-96DD-262A0D0C9F54}"};
  using Parent = IInterface;
};

class TDroitBEE final : public TImplemente<TDroit, IDroitBEE> {
 public:
  KZ_CLASSE(TDroitBEE, TDroit)
};

// Only the first field is read: the user a notification targets.
struct TypeCibleDroitNotification {
  uint32_t NumeroUtilisateur = 0;
};

class IDroitGestionNotifsApplicatives : public IInterface {
 public:
  static constexpr TGUID IID{"{701CD231-8E63-4CC7-A45C-79817769F54C}"};
  using Parent = IInterface;

  virtual bool PeutGererNotification(const TypeCibleDroitNotification& ACible, int64_t AToutes) = 0;
  virtual bool PeutGererToutesNotifications() = 0;
  virtual bool PeutGererNotificationsServeur() = 0;
  virtual bool EstUtilisateurConnecte(uint32_t ANumeroUtilisateur) = 0;
};

// Both rights ask the manager at each call, so they answer from the current pair.
class TDroitsAdministrationAdministratifConnecte final
    : public TImplemente<TDroit, IDroitsAdministration> {
 public:
  KZ_CLASSE(TDroitsAdministrationAdministratifConnecte, TDroit)

  // AQui is the session's identity, which outlives its rights.
  TDroitsAdministrationAdministratifConnecte(IPtr<IGestionBaseUtilisateurs> AGestion, TQuiUTI& AQui)
      : FGestion(std::move(AGestion)), FQui(AQui) {}

  // False without table set.
  bool AdministrationAutorisee() override;

 private:
  const IPtr<IGestionBaseUtilisateurs> FGestion;
  TQuiUTI& FQui;
};

class TDroitGestionNotifsApplicativesAdministratif final
    : public TImplemente<TDroit, IDroitGestionNotifsApplicatives> {
 public:
  KZ_CLASSE(TDroitGestionNotifsApplicativesAdministratif, TDroit)

  TDroitGestionNotifsApplicativesAdministratif(IPtr<IGestionBaseUtilisateurs> AGestion,
                                               IPtr<IQuiUtilisateurUTI> AQui)
      : FGestion(std::move(AGestion)), FQui(std::move(AQui)) {}

  // A potential base administrator manages any; another user only his own (AToutes 0).
  bool PeutGererNotification(const TypeCibleDroitNotification& ACible, int64_t AToutes) override;
  bool PeutGererToutesNotifications() override;
  bool PeutGererNotificationsServeur() override { return false; }
  bool EstUtilisateurConnecte(uint32_t ANumeroUtilisateur) override {
    return ANumeroUtilisateur == FQui->GetNumeroUtilisateur();
  }

 private:
  const IPtr<IGestionBaseUtilisateurs> FGestion;
  const IPtr<IQuiUtilisateurUTI> FQui;
};

// Gives administrative sessions their rights once the replica is loaded and current.
class TRemplisseurSessionAdministratifBaseUTI final
    : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
 public:
  KZ_CLASSE(TRemplisseurSessionAdministratifBaseUTI, TObjetInterfacable)

  explicit TRemplisseurSessionAdministratifBaseUTI(IPtr<IGestionBaseUtilisateurs> AGestion)
      : TImplemente(true), FGestion(std::move(AGestion)) {}

  // A TQuiUTI identity, while the session's first flag is clear.
  bool Accepte(ISessionUtilisateur& ASession) override;
  // A loaded table set that is not waiting for its reload.
  bool EstActif() override;
  void Remplir(ISessionUtilisateur& ASession) override;

 private:
  const IPtr<IGestionBaseUtilisateurs> FGestion;
};

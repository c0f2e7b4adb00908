#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"

// Told when a server of a role becomes reachable through the watched interlocutor (true with
// it) or goes (false; no interlocutor when the watch ends).
class IAbonneNotifCS : public IInterface {
 public:
  static constexpr TGUID IID{"{5D0F3C6A-8E21-4B7C-9A43-2F6E1D8B7C05}"};
  using Parent = IInterface;

  virtual void SurChangementConnexion(bool AConnecte,
                                      const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
};

class IAbonneurInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{B3E7A915-4C2D-4F60-8E1B-7A9D0C5F2E48}"};
  using Parent = IInterface;

  // Adds the subscriber to ARole (twice when added twice), and tells it at once of an
  // interlocutor of ARole already reachable (published, else through the one of ARoleRepli).
  virtual void Abonner(int32_t ARole, int32_t ARoleRepli, const IPtr<IAbonneNotifCS>& AAbonne) = 0;
  // Removes its first occurrence; the role's entry stays, empty or not.
  virtual void Desabonner(int32_t ARole, const IPtr<IAbonneNotifCS>& AAbonne) = 0;
  // Leaves the watched interlocutor and tells every subscriber of a disconnection.
  virtual void Detacher() = 0;
};

// Passes the connections and disconnections the watched interlocutor reports to the subscribers
// of each role whose every bit the interlocutor has, once per matching role. Application thread.
class TAbonneurInterlocuteur final
    : public TImplemente<TObjetInterfacable, IAbonneurInterlocuteur> {
 public:
  KZ_CLASSE(TAbonneurInterlocuteur, TObjetInterfacable)

  explicit TAbonneurInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  ~TAbonneurInterlocuteur() override;

  void Abonner(int32_t ARole, int32_t ARoleRepli, const IPtr<IAbonneNotifCS>& AAbonne) override;
  void Desabonner(int32_t ARole, const IPtr<IAbonneNotifCS>& AAbonne) override;
  void Detacher() override;

 private:
  // Among the watched interlocutor's subscribers; it holds its owner plainly.
  using TAbonne = TAbonneInterlocuteurDelegue<TAbonneurInterlocuteur>;

  struct TypeAbonnesParRole {
    int32_t RoleServeur;
    std::vector<IPtr<IAbonneNotifCS>> Abonnes;
  };

  void Transmettre(bool AConnecte, const IPtr<IInterlocuteur>& AInterlocuteur);

  IPtr<IInterlocuteur> FInterlocuteur;  // none once detached
  IPtr<TAbonne> FAbonne;
  std::vector<TypeAbonnesParRole> FAbonnesParRole;  // in the order roles were first subscribed
};

// The base of the subscribers: remembers the interlocutor last told as connected, so that the end
// of the watch reports the disconnection of that one, and nothing to who was never connected.
class TAbonneNotifCS : public TImplemente<TObjetInterfacable, IAbonneNotifCS> {
 public:
  KZ_CLASSE(TAbonneNotifCS, TObjetInterfacable)
  TAbonneNotifCS() : TImplemente(true) {}

  void SurChangementConnexion(bool AConnecte, const IPtr<IInterlocuteur>& AInterlocuteur) override;

 protected:
  virtual void TraiterChangementConnexion(bool AConnecte,
                                          const IPtr<IInterlocuteur>& AInterlocuteur) = 0;

 private:
  IPtr<IInterlocuteur> FConnecte;
};

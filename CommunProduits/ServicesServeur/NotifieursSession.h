#pragma once

// The two session notifiers: one carries the registry's session events to any subscriber; the
// other carries events that affect sessions, and impersonation sections, to the registry. Each
// program makes one of each. Thread: the application's.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

enum TypeEventImpactantSession : uint8_t { EIS_ChargementBase };
KZ_DECRIRE_ENUMERATION(TypeEventImpactantSession, EIS_ChargementBase)

// The level an entry returns, to hand back on leaving; INT32_MAX: the entry changed nothing.
struct TypeContexteImpersonnalisation {
  int32_t NiveauImpersonnalisation = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeContexteImpersonnalisation, 4, (NiveauImpersonnalisation, 0))

KZ_INTERFACE_INVOCABLE(INotifSession, "{B735F2A3-1154-4141-B0E6-FF63AF2F78BD}", IInterface,
                       (NouvelleSession, void, (Const, IPtr<ISessionUtilisateur>, ASession)),
                       (ChangementSessionCourante, void,
                        (Const, IPtr<ISessionUtilisateur>, ASession),
                        (Valeur, int32_t, ANiveauImpersonnalisation)),
                       (FermetureSession, void, (Const, IPtr<ISessionUtilisateur>, ASession)),
                       (SuppressionSession, void, (Const, IPtr<ISessionUtilisateur>, ASession)));

KZ_INTERFACE_INVOCABLE(
    INotifImpactSessionsUtilisateur, "{37417EDD-CA17-4BDB-8828-6AA4A11216F2}", IInterface,
    (SurEvenementImpactantSessions, void, (Valeur, TypeEventImpactantSession, AEvenement)),
    (EntrerSectionImpersonnalisationEnTantQueApp, void,
     (Var, TypeContexteImpersonnalisation, AContexte)),
    (EntrerSectionImpersonnalisationEnTantQueClientLocale, void,
     (Var, TypeContexteImpersonnalisation, AContexte), (Valeur, bool, ATolererAbsenceSession)),
    (SortirSectionImpersonnalisation, void, (Const, TypeContexteImpersonnalisation, AContexte)),
    (BasculerSurLaSessionApplicative, void));

class INotifieurChangementSession : public IInterface {
 public:
  static constexpr TGUID IID{"{7F00CF3C-C63D-4367-BB73-D198B3503666}"};
  using Parent = IInterface;

  // Of INotifSession subscribers.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateur() = 0;
};

class INotifieurEventImpactantSession : public IInterface {
 public:
  static constexpr TGUID IID{"{BD42DB71-76A4-49D6-A729-2EAE90E3CF8D}"};
  using Parent = IInterface;

  // Of INotifImpactSessionsUtilisateur subscribers.
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateur() = 0;
};

// Every subscriber hears every event, even after one raised: a failing subscriber never leaves
// the registry half-way through a close.
class TNotifieurChangementSession final
    : public TImplemente<TObjetInterfacable, INotifieurChangementSession> {
 public:
  KZ_CLASSE(TNotifieurChangementSession, TObjetInterfacable)
  TNotifieurChangementSession();

  IPtr<IInvocateurMultipleInterface> GetInvocateur() override { return FInvocateur; }

 private:
  const IPtr<IInvocateurMultipleInterface> FInvocateur;
};

class TNotifieurEventImpactantSession final
    : public TImplemente<TObjetInterfacable, INotifieurEventImpactantSession> {
 public:
  KZ_CLASSE(TNotifieurEventImpactantSession, TObjetInterfacable)
  TNotifieurEventImpactantSession();

  IPtr<IInvocateurMultipleInterface> GetInvocateur() override { return FInvocateur; }

 private:
  const IPtr<IInvocateurMultipleInterface> FInvocateur;
};

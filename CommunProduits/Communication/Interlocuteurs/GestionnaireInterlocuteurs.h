#pragma once

// The interlocutors a program publishes by role, in one manager registered in the extension
// dictionary, and the lookups of an interlocutor by role, directly or through a published relay
// interlocutor. Thread: the application's.

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"

class IGestionnaireInterlocuteurs : public IInterface {
 public:
  static constexpr TGUID IID{"{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}"};
  using Parent = IInterface;

  // Refuses an interlocutor sharing a role bit with one already published.
  virtual void Publier(const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
  // The first published, in publication order, sharing a bit with ARoles; null when none.
  virtual IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARoles) = 0;
  // Forgets the published interlocutors, then closes them in publication order.
  virtual void Vider() = 0;
};

class TGestionnaireInterlocuteurs
    : public TImplemente<TObjetInterfacable, IGestionnaireInterlocuteurs> {
 public:
  KZ_CLASSE(TGestionnaireInterlocuteurs, TObjetInterfacable)

  TGestionnaireInterlocuteurs() : TImplemente(true) {}
  ~TGestionnaireInterlocuteurs() override;

  void Publier(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  IPtr<IInterlocuteur> GetInterlocuteur(int32_t ARoles) override;
  void Vider() override;

 private:
  std::vector<IPtr<IInterlocuteur>> FPublies;
};

// The registered manager's interlocutor for ARoles; null without a registered manager.
IPtr<IInterlocuteur> GetInterlocuteurPublie(int32_t ARoles);
// The published interlocutor for ARoles, else one for ARoles reachable through the published
// interlocutor of ARolesVevezo (the relay's role); null when none.
IPtr<IInterlocuteur> GetInterlocuteurParRole(int32_t ARoles, int32_t ARolesVevezo);
// As GetInterlocuteurParRole, raising CreerExceptionInterlocuteurNonTrouve when none.
IPtr<IInterlocuteur> GetInterlocuteurParRoleOuErreur(int32_t ARoles, int32_t ARolesVevezo);
// The first interlocutor reachable from AInterlocuteur (may be null) sharing a bit with ARoles.
IPtr<IInterlocuteur> ChercherInterlocuteurParRole(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                  int32_t ARoles);
// Returned for the caller to raise.
Exception CreerExceptionInterlocuteurNonTrouve();

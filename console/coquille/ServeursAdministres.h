#pragma once

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

// What the shell uses of the console's managed-servers manager and of its managed-server
// entities, which the console's application implements above it. An entity is handed as its
// object; each user asks it for the interface it needs. Thread: main thread.

// The lock state of one managed-server entity.
class IEntiteVerrouillable : public IInterface {
 public:
  static constexpr TGUID IID{"{0AA163B5-9E8D-4EA1-8830-A5CF9770AD08}"};
  using Parent = IInterface;

  virtual bool EstVerrouille() = 0;
  // Locking tells the entity's own subscribers and makes it forget the login it kept.
  virtual void SetVerrouille(bool AVerrou) = 0;
};

// The manager's notices: an entity added, removed, or now the one active in the main window
// (null: none).
KZ_INTERFACE_INVOCABLE(IAbonneGestionServeursAdministres, "{B54BB71D-42B0-4B0D-90BD-9377D5E05AC5}",
                       IInterface, (SurAjoutServeur, void, (Const, IPtr<IInterface>, AEntite)),
                       (SurSuppressionServeur, void, (Const, IPtr<IInterface>, AEntite)),
                       (SurChangementServeurActif, void, (Const, IPtr<IInterface>, AEntite)));

class IGestionServeursAdministres : public IInterface {
 public:
  static constexpr TGUID IID{"{1E412EBD-736D-4C8E-AC91-E9BFB625DFD4}"};
  using Parent = IInterface;

  // The multicast invoker of its subscribers (IAbonneGestionServeursAdministres).
  virtual IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() = 0;
  // The managed-server entities, in the list's order.
  virtual std::vector<IPtr<IInterface>> GetServeurs() = 0;
  // The entity of the server administered at a distance that the command line names; null when
  // none.
  virtual IPtr<IInterface> GetServeurADistanceLigneDeCommande() = 0;
};

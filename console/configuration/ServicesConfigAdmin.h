#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/GestionServices/ServiceControlManager.h"

// The services tab of the administration tool without its window: the maker's services, the
// rows selected, the three actions (start, stop, delete) with their captions, confirmations and
// work, and the detail box. Main thread.

enum TypeActionListeServices : uint8_t { alsLancer, alsArreter, alsSupprimer };

struct TypeEtatActionListeServices {
  bool Enabled = false;
  String Caption;
};

struct TypeDetailServiceSelectionne {
  String Executable;
  bool ExecutableEnabled = false;
  String Description;
};

class TServicesConfigAdmin {
 public:
  // Changes one service's state (4 started, 1 stopped, 0 deleted), showing its own failure: true
  // on success.
  using TypeChangementEtat =
      std::function<bool(const TypeInfosServiceNT& AService, uint32_t AEtatDemande)>;
  // AAdministrateur: the actions may change services (otherwise the list only shows).
  TServicesConfigAdmin(TypeChangementEtat AChanger, bool AAdministrateur);

  // The services listed anew; the rows selected before stay selected while their service exists.
  void Actualiser();
  const std::vector<TypeInfosServiceNT>& Services() const { return FServices; }
  // Rows in selection order.
  void Selectionner(std::vector<size_t> ALignes);
  const std::vector<size_t>& Selection() const { return FSelection; }

  TypeEtatActionListeServices EtatAction(TypeActionListeServices AAction) const;
  // Asks the confirmation (true: Yes), then changes the counted rows in selection order, up to
  // the first failure. True when every change succeeded.
  bool ExecuterAction(TypeActionListeServices AAction,
                      const std::function<bool(StringView AQuestion)>& AConfirmer);
  TypeDetailServiceSelectionne Detail() const;

  // The kind of colour of a state: 0 the list's font, 1 red, 2 green, 3 orange.
  static uint8_t CouleurEtat(uint32_t AEtat);

 private:
  std::vector<const TypeInfosServiceNT*> LignesComptees(TypeActionListeServices AAction) const;

  TypeChangementEtat FChanger;
  const bool FAdministrateur;
  std::vector<TypeInfosServiceNT> FServices;
  std::vector<size_t> FSelection;
};

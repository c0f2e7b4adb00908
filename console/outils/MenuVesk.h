#pragma once

#include <span>

#include "CommunProduits/Affichage/Plateforme/Actions.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Application/InformationApplication.h"

// The internal-use menu of the maker's staff: shown only on machines whose machine hive carries
// the internal-use marker (MarqueurUsageInterne.h), or when the common option
// VerifRegistreMenuVesk is off. Main thread.

// An action of the menu, created with its owner and its caption.
class TActionMenuVesk : public TAction {
 public:
  KZ_CLASSE(TActionMenuVesk, TAction)
  TActionMenuVesk(TCleComposant ACle, TComponent* AOwner, StringView ACaption);
};

// Selects one deployment environment; checked while it is the application's.
class TActionMenuVeskEnvironnement : public TActionMenuVesk {
 public:
  KZ_CLASSE(TActionMenuVeskEnvironnement, TActionMenuVesk)
  TActionMenuVeskEnvironnement(TCleComposant ACle, TComponent* AOwner,
                               TypeEnvironnementDeploiement AEnvironnement,
                               IPtr<IInformationApplication> AInformation);

  TypeEnvironnementDeploiement GetEnvironnement() const { return FEnvironnement; }

 private:
  void MettreAJour(TObject* ASender);
  void Executer(TObject* ASender);

  TypeEnvironnementDeploiement FEnvironnement;
  IPtr<IInformationApplication> FInformation;
};

// An item that owns its action: freed with the item, after being detached from it.
class TMenuItemVesk : public TMenuItem {
 public:
  KZ_CLASSE(TMenuItemVesk, TMenuItem)
  using TMenuItem::TMenuItem;

 protected:
  void AvantDestruction() override;
};

// Class operations only.
class TMenuVesk {
 public:
  TMenuVesk() = delete;

  // Computed once per process while the option is on (a marker written later changes nothing).
  static bool EstVisible();
  // When visible, inserts at the top of AItem: the three environments (when AInformation offers
  // the choice), a separator when AActions is not empty, AActions in their order, a separator when
  // AItem had children. The items own the actions given. Answers the visibility; when hidden,
  // AItem is left as it was and the actions stay the caller's.
  static bool Configurer(TMenuItem* AItem, IPtr<IInformationApplication> AInformation,
                         std::span<TActionMenuVesk* const> AActions);
  static void AjouterSeparateur(TMenuItem* AItem);
  static void AjouterMenuAction(TMenuItem* AItem, TActionMenuVesk* AAction);

  // For tests: the visibility is computed again at the next call.
  static void ReinitialiserVisibilite();
};

// The marker test on the value read from the machine hive: de-obfuscated, longer than the marker
// and beginning with it.
bool EstValeurUsageInterne(const std::vector<uint8_t>& AValeur);

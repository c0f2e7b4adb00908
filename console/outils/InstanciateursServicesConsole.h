#pragma once

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What the console's GUI start-up puts in the two process-wide holders: each request makes a new
// factory, which the caller uses at once and drops. Stateless. Main thread.

class TInstanciateursServicesComposants final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants> {
 public:
  KZ_CLASSE(TInstanciateursServicesComposants, TObjetInterfacable)
  TInstanciateursServicesComposants() : TImplemente(true) {}

  IPtr<IInstanciateurToast> GetInstanciateurToast() override;
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override;
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override;
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override;
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override;
};

class TInstanciateursServicesListe final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe> {
 public:
  KZ_CLASSE(TInstanciateursServicesListe, TObjetInterfacable)
  TInstanciateursServicesListe() : TImplemente(true) {}

  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override;
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override;
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override;
};

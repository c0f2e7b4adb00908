#pragma once

#include "CommunProduits/Affichage/Listes/StatsListe.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"

// The statistics window of a list in its spreadsheet mode, and each of its pages, as the list and
// the window see them; the list never names their classes. The forms implement it without
// reference counting: a reference does not keep a form alive, its owner frees it. Main thread.
class IFicheStats : public IInterface {
 public:
  static constexpr TGUID IID{"{D9B48DDB-5A05-4AEC-B21E-E0C05AB43D6F}"};
  using Parent = IInterface;

  // Computed again from the source's current selection.
  virtual void Actualiser() = 0;
  // Back to the state where no cell is selected.
  virtual void Reinitialiser() = 0;
  // A selection is being made: the figures shown are no longer those of the selection.
  virtual void SignalerSelectionEnCours() = 0;
  virtual bool AvecDonnees() = 0;
};

// Handed out by the application's list-services factory.
class IInstanciateurStatistiquesListe : public IInterface {
 public:
  static constexpr TGUID IID{"{372E50A6-B275-4D43-A2F3-AE7CBA8C337E}"};
  using Parent = IInterface;

  // A window over ASource, owned by the form holding AControl (the main form when none does);
  // neither placed nor shown.
  virtual IPtr<IFicheStats> CreerFicheStatistiques(TControl* AControl,
                                                    IPtr<IDataSourceListe> ASource) = 0;
};

#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/I_FicheCPColonne.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"
#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"

class TKzCustomSkinListe;
class TKzSkinData;

// The services a list reaches only through the application's list-services factory: the column
// chooser, the table viewer and the statistics window. Without the factory the buttons and menu
// items that open them do nothing. Main thread.

// The viewer's report of the article the user chose in it.
class IHandlerEventFicheVisuTableAff : public IInterface {
 public:
  static constexpr TGUID IID{"{99F6D751-42D3-4A75-ACF3-31D072947BAB}"};
  using Parent = IInterface;

  // True when the list found the article and selected its row.
  virtual bool SurChoixArticle(uint32_t ANumero) = 0;
};

// The table viewer window; it also offers IWindowForm.
class IFicheVisuTableAff : public IInterface {
 public:
  static constexpr TGUID IID{"{2C544C3B-0BE1-4031-A253-276C3FF16709}"};
  using Parent = IInterface;

  // The article of the list's selected row.
  virtual void SetArticleCourant(uint32_t ANumero) = 0;
};

class IInstanciateurVisuTableAff : public IInterface {
 public:
  static constexpr TGUID IID{"{D6064EDB-CD6C-4F17-9C0A-56AEFBDE0985}"};
  using Parent = IInterface;

  // The viewer of AHote's adapter, placed at APoint (screen coordinates).
  virtual IPtr<IFicheVisuTableAff> CreerFicheVisuTableAff(
      TKzCustomSkinListe* AHote, TPoint APoint, IPtr<IInterfaceurListe> AInterfaceur,
      IPtr<IHandlerEventFicheVisuTableAff> AHandler, TKzSkinData* ASkinData, bool AAvecOptions) = 0;
};

class IInstanciateursServicesListe : public IInterface {
 public:
  static constexpr TGUID IID{"{E672EB3E-E06B-46C1-9CF4-F311A67AE6D6}"};
  using Parent = IInterface;

  virtual IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() = 0;
  virtual IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() = 0;
  virtual IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() = 0;
};

// The process-wide holder, set by the program's graphical start-up and cleared at its end; may be
// unset (null). Main thread.
IPtr<IInstanciateursServicesListe> InstanciateursServicesListe();
void DefinirInstanciateursServicesListe(IPtr<IInstanciateursServicesListe> AValeur);

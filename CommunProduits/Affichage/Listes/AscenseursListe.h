#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Listes/TypesHoteListe.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

class TKzCustomSkinListe;
class TKzFlatBoutonImage;
class TKzLabel;
class TKzScrollBar;
class TKzSkinListeBoutonImage;
class TVeskListe;

// A skinned scroll-bar panel of the list's host: one bar and a strip of small square buttons.
// The bar scrolls the grid by whole columns or rows. The host places the panel; the panel places
// its children. Main thread.
class TKzAscenseurListe : public TKzCustomSkinPanel {
 public:
  KZ_CLASSE(TKzAscenseurListe, TKzCustomSkinPanel)
  TKzAscenseurListe(TCleComposant ACle, TComponent* AOwner, TKzCustomSkinListe& ASkinListe,
                    TScrollBarKind AKind);

  TKzScrollBar* GetAscenseur() const { return FAscenseur; }
  // Places the children.
  virtual void Disposer() = 0;
  // The bar's range and page from the grid's layout, after the grid's first visible column and
  // row were brought back so that no room is left after the last ones.
  virtual void MettreAJourBornes(const TListQovDrawInfo& ADrawInfo);
  // The bar's position from the grid's first visible column or row.
  virtual void MettreAJourPosition();
  // Enabled only when AMax exceeds the page; a disabled bar keeps its range.
  void AjusterAscenseur(int32_t AMax, int32_t APage);
  // The panel shows when something on it shows; deferred inside the host's update bracket.
  void MettreAJourVisibilite();
  // A button of the application's, without tab stop; a negative or too large position appends.
  void AjouterBouton(TKzFlatBoutonImage* ABouton, int32_t APosition);
  const std::vector<TKzFlatBoutonImage*>& GetBoutons() const { return FBoutons; }

 protected:
  // Whether the panel should show.
  virtual bool VisibiliteVoulue() const = 0;
  // The visible length of the scrolling part along the bar.
  virtual int32_t LongueurVisible(const TListQovDrawInfo& ADrawInfo) const = 0;
  // The bar scrolls the grid by whole columns or rows; while a cell is edited it stays.
  void SurDefilement(TObject* ASender, TScrollCode ACode, int32_t& AScrollPos);
  void CreateWnd() override;
  void DoPostResize() override;
  // The one-pixel gaps between the children show the separator colour.
  void Paint() override;

  TKzCustomSkinListe& FSkinListe;
  TVeskListe* FListe;
  TKzScrollBar* FAscenseur = nullptr;         // owned by the panel component
  std::vector<TKzFlatBoutonImage*> FBoutons;  // owned by the panel component, in display order

 private:
  void BrancherAscenseur();
  void AvantChangement(TObject* ASender, bool& AAccept);
  void DebutDefilement(TObject* ASender);
  void FinDefilement(TObject* ASender);
};

// Along the host's bottom edge: the two counters, the application's buttons, the zoom buttons and
// the bar, which scrolls by columns.
class TKzAscenseurHListe : public TKzAscenseurListe {
 public:
  KZ_CLASSE(TKzAscenseurHListe, TKzAscenseurListe)
  TKzAscenseurHListe(TCleComposant ACle, TComponent* AOwner, TKzCustomSkinListe& ASkinListe);

  TKzLabel* GetLabelExtraction() const { return FLabelExtraction; }
  TKzLabel* GetLabelSelection() const { return FLabelSelection; }
  TKzFlatBoutonImage* GetBoutonZoomPlus() const { return FBoutonZoomPlus; }
  TKzFlatBoutonImage* GetBoutonZoomMoins() const { return FBoutonZoomMoins; }
  // Written by the host's layout: where the bar may begin, and whether it stops one pixel short.
  int32_t LargeurPartieFixe = 0;
  bool Compact = false;
  void Disposer() override;
  // The host's width less the vertical panel and the fixed columns.
  int32_t GetLargeurVisible(const TListQovDrawInfo& ADrawInfo) const;

 protected:
  bool VisibiliteVoulue() const override;
  int32_t LongueurVisible(const TListQovDrawInfo& ADrawInfo) const override {
    return GetLargeurVisible(ADrawInfo);
  }
  // Between the last child and the bar, a light strip.
  void Paint() override;

 private:
  TKzLabel* FLabelExtraction = nullptr;  // the panel's components, as the three below
  TKzLabel* FLabelSelection = nullptr;
  TKzFlatBoutonImage* FBoutonZoomPlus = nullptr;
  TKzFlatBoutonImage* FBoutonZoomMoins = nullptr;
};

// Along the host's right edge: the internal buttons, the level buttons, the application's buttons
// and the bar, which scrolls by rows.
class TKzAscenseurVListe : public TKzAscenseurListe {
 public:
  KZ_CLASSE(TKzAscenseurVListe, TKzAscenseurListe)
  TKzAscenseurVListe(TCleComposant ACle, TComponent* AOwner, TKzCustomSkinListe& ASkinListe);

  // Made hidden on the first request, named "_" and the button's identifier; the host owns it.
  TKzSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne ABouton);
  // Nil until asked for.
  TKzSkinListeBoutonImage* BoutonInterneExistant(TypeBoutonInterne ABouton) const {
    return FBoutonsInternes[ABouton];
  }
  // One button a level of the host's NombreNiveaux, the deepest first; the button without cumul
  // goes too.
  void CreerBoutonsNiveau();
  // Entry 9 is the button of the level without cumul.
  TKzSkinListeBoutonImage* GetBoutonNiveau(int32_t AIndex) const { return FBoutonsNiveau[AIndex]; }
  bool GetAvecBoutonSansCumul() const;
  // Nothing while the host has no level; the button is made when first shown.
  void SetAvecBoutonSansCumul(bool AValeur);
  // From the top: the first internal buttons, the levels (without cumul first), the
  // application's buttons, the last internal buttons, then the bar.
  void Disposer() override;
  // Its buttons and twice the bar's width: the least height the host leaves it.
  int32_t GetHauteurMinimale() const;
  // The grid's height less its fixed rows and footers.
  int32_t GetHauteurVisible(const TListQovDrawInfo& ADrawInfo) const;

 protected:
  bool VisibiliteVoulue() const override;
  int32_t LongueurVisible(const TListQovDrawInfo& ADrawInfo) const override {
    return GetHauteurVisible(ADrawInfo);
  }

 private:
  TKzSkinListeBoutonImage* CreerBouton(StringView ANom, bool AFocus);
  // The shown buttons, top to bottom.
  std::vector<TWinControl*> BoutonsMontres() const;
  void ClicBoutonInterne(TObject* ASender);
  void ClicBoutonNiveau(TObject* ASender);
  void LibererBoutonsNiveau();

  std::array<TKzSkinListeBoutonImage*, kNombreBoutonsInternes> FBoutonsInternes{};
  std::array<TKzSkinListeBoutonImage*, 10> FBoutonsNiveau{};
};

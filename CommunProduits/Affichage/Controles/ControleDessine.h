#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/ActionCmd.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The light controls without a window of their own, painted on a host window's canvas and fed
// with its mouse events: the host creates, owns, places, paints and routes; the control decides its
// look, its preferred size, its cursor and hint, and what a click does. Main thread.

using TEtatsControleDessine = uint8_t;
// The mouse is over it or a command runs.
inline constexpr TEtatsControleDessine kEtatChaud = 2;
// Always painted hot, set at creation.
inline constexpr TEtatsControleDessine kEtatModeChaud = 4;

class TDrawControl;
using TPeutControleDessine = std::function<bool(TDrawControl* ASender)>;
using TZoomControleDessine = std::function<double(TDrawControl* ASender)>;

// Made by its host with CreerPossede, which frees it; interface references never free it.
class TDrawControl : public TImplemente<TObjetInterfacable, IActionCmd> {
 public:
  KZ_CLASSE(TDrawControl, TObjetInterfacable)
  // Hidden, enabled, neither hot nor pressed; ACanvasSurvol may be ACanvas.
  TDrawControl(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol, bool AModeSurvol,
               TCursor ACurseur);

  void SetCanvas(TCanvas* ACanvas, TCanvas* ACanvasSurvol);
  TWinControl* GetHote() const { return FHote; }
  // The hot canvas while hot, else the normal one.
  TCanvas* GetCanvasCourant() const;

  virtual TPoint GetPosition() const { return FPosition; }
  // Unless FOnPeutDeplacer refuses; a control whose client colour was never set takes the canvas
  // brush's. Repainted unless hot.
  virtual void SetPosition(TPoint APosition);
  // The explicit width, else the preferred one, or the fixed width at the font's scale.
  virtual int32_t GetWidth();
  virtual int32_t GetHeight() { return FHauteur; }
  virtual void SetWidth(int32_t ALargeur) { FLargeur = ALargeur; }
  virtual void SetHeight(int32_t AHauteur) { FHauteur = AHauteur; }
  TRect GetBoundsRect();
  void SetBoundsRect(const TRect& ARect);
  virtual int32_t GetPreferredWidth() = 0;
  void SetLargeurFixe(int32_t ALargeur) { FLargeurFixe = ALargeur; }
  int32_t Zoom(int32_t AValeur);
  bool ContientPoint(TPoint APoint);
  // Whether the point lies in the control; a subclass may move it into its area.
  virtual bool AjusterPoint(int32_t& AX, int32_t& AY);
  // The host's client origin on the screen.
  void SetOrigine(TPoint AOrigine) { FOrigine = AOrigine; }

  const String& GetCaption() const { return FCaption; }
  // A new text is measured and repainted.
  virtual void SetCaption(StringView ACaption);
  const String& GetHint() const { return FHint; }
  bool GetEnabled() const { return FEnabled; }
  bool GetVisible() const { return FVisible; }
  bool GetEnfonce() const { return FEnfonce; }
  TEtatsControleDessine GetEtat() const { return FEtat; }
  const TCtrlColors& GetCouleurs() const { return FCouleurs; }
  // clNone: the theme's; a background of 0 fills nothing.
  void SetCouleurs(const TCtrlColors& ACouleurs);
  TColor GetCouleurTexteEffective(bool AActif) const;
  void SetLargeurAuto(bool AValeur) { FLargeurAuto = AValeur; }
  void SetMesurerAChaquePeinture(bool AValeur) { FMesurerAChaquePeinture = AValeur; }
  void SetDisposition(uint8_t AValeur) { FDisposition = AValeur; }
  const TRect& GetRectTexte() const { return FRectTexte; }

  virtual TCursor GetCursor() { return FCurseur; }
  virtual TCursor GetCursorAt(int32_t AX, int32_t AY, TCursor ADefaut);
  // The explicit hint, else the caption when the last paint truncated it.
  virtual String GetHintAt(int32_t AX, int32_t AY);
  // The host keeps a pressed control's mouse until release.
  virtual bool CaptureSouris() { return true; }

  // The host's way to paint: hot or not, with its character size.
  void SetSurvol(bool AChaud, TSize ATailleCar);
  // Erased and painted again when visible and allowed; hot only in hot mode.
  void Redraw();

  virtual void MouseDown(TShiftState AShift, int32_t AX, int32_t AY);
  virtual void MouseMove(TShiftState AShift, int32_t AX, int32_t AY);
  // Whether it was pressed.
  virtual bool MouseUp(TShiftState AShift, int32_t AX, int32_t AY);
  virtual void MouseEnter() {}
  virtual void MouseLeave();
  // The handler when enabled and pressed (between AvantClic and SuiteClic), then the release even
  // when a step raises.
  virtual void Click();

  // IActionCmd.
  void SetEnabled(bool AValeur) override;
  void SetVisible(bool AValeur) override;
  void SetOnClick(const TNotifyEvent& AEvenement) override { FOnClick = AEvenement; }
  void SetHint(StringView AHint) override { FHint = String(AHint); }
  void SetShowHint(bool) override {}
  void SetOnDestruction(const TNotifyEvent& AEvenement) override { FOnDestruction = AEvenement; }
  void DebutCommande() override;
  void FinCommande() override;
  TRect GetRectEcran() override;
  TPoint GetPointMenu() override;

  // Read by the host: the name it finds the control by, and how it places it in a cell (across
  // the room left, half a margin around it).
  String Nom;
  bool Remplissage = false;
  bool AvecMarge = false;
  TPeutControleDessine OnPeutDessiner;
  TPeutControleDessine OnPeutDeplacer;
  // Called after each repaint made by Redraw.
  TNotifyEvent OnDessine;
  TZoomControleDessine OnGetZoom;
  // Sets the current canvas's font; unassigned: Arial 8 points.
  TNotifyEvent OnPreparerPolice;

 protected:
  void AvantDestruction() override;

  virtual void MesurerTexte() {}
  // Around the click handler, before the release.
  virtual void AvantClic() {}
  virtual void SuiteClic() {}
  // The brush colour of the current canvas, clNone under a clear brush.
  virtual TColor GetCouleurFondCanvas();
  virtual void Paint() = 0;
  virtual void PaintBackground();
  virtual void Erase();
  // Font, colours and pen of the current canvas from the control's; a new font size re-measures.
  void PreparerCanvas();
  void RelacherAppui();
  // AHint when given, else ATexte when wider than ARect on the current canvas.
  String TexteInfoBulle(const String& AHint, const String& ATexte, const TRect& ARect);

  TCanvas* FCanvasNormal;
  TCanvas* FCanvasSurvol;
  TEtatsControleDessine FEtat;
  TPoint FPosition;
  TPoint FOrigine;
  int32_t FTaillePolice = 0;
  TRect FRectTexte;
  TRect FRectPicto;
  TSize FTailleTexte;
  // The extent of "0" on the host's canvas.
  TSize FTailleCar;
  String FCaption;
  String FHint;
  TNotifyEvent FOnClick;
  bool FEnabled = true;
  bool FVisible = false;
  TWinControl* FHote;
  TCtrlColors FCouleurs;
  bool FCouleurClientFixee = false;
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  int32_t FLargeurFixe = 0;
  TCursor FCurseur;
  bool FEnfonce = false;
  TPoint FPointAppui{-1, -1};
  bool FCommandeEnCours = false;
  bool FLargeurAuto = true;
  bool FMesurerAChaquePeinture = false;
  TNotifyEvent FOnDestruction;
  uint8_t FDisposition = 0;
};

// The host's routing of the mouse to its draw controls, in list order: the press to the first
// visible, enabled control under the point, the hot control followed and painted hot, the click
// and release, the hint, and the leaving of the host.
class TRoutageControlesDessines {
 public:
  explicit TRoutageControlesDessines(TWinControl& AHote) : FHote(AHote) {}

  std::vector<TDrawControl*> Controles;
  // The cursor the host shows over no control or a disabled one.
  TCursor CurseurDefaut = crDefault;
  // Remember a pressed control even when it does not capture the mouse.
  bool RetenirToutAppui = false;
  // After a control left hot or released: a buffered host copies its buffer back.
  std::function<void()> ApresChangement;

  TDrawControl* ControleEn(TPoint APoint, bool AActifSeulement) const;
  // The pressed control released first.
  void SourisBas(TShiftState AShift, TPoint APoint);
  // The cursor to show.
  TCursor SourisDeplacee(TShiftState AShift, TPoint APoint, TSize ATailleCar);
  void SourisHaut(TShiftState AShift, TPoint APoint);
  void SourisSortie();
  String HintEn(TPoint APoint, bool AActifSeulement) const;
  void RelacherEnfonce();
  // A control the host frees is forgotten first.
  void Oublier(TDrawControl* AControle);

  TDrawControl* GetEnfonce() const { return FEnfonce; }
  TDrawControl* GetChaud() const { return FChaud; }

 private:
  void PlacerOrigines();
  void Changement() const {
    if (ApresChangement) ApresChangement();
  }

  TWinControl& FHote;
  TDrawControl* FEnfonce = nullptr;
  TDrawControl* FChaud = nullptr;
};

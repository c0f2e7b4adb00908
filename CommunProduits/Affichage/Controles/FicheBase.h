#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/InterfaceBoutonPlat.h"
#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Controles/InterfacesToast.h"
#include "CommunProduits/Affichage/Controles/MinuterieFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Animation.h"
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"

// The base of every window of the console: it places itself at its first showing (centred on the
// window it belongs to, beside a rectangle or at a requested point, always inside a monitor's
// work area), fits into its monitor with scroll bars when larger than the work area, keeps a
// minimum size of 100 x 100 at 96 dpi, paints a caption inside its client area, tells once when a
// burst of size changes ends, offers borderless and resizable variants, closes on Escape, and
// carries a toast and a help key. Main thread.

// Posted to itself: keep inside the work area after showing; fit the monitor again.
inline constexpr UINT WM_GARDER_ZONE_TRAVAIL = 0x3400;
inline constexpr UINT WM_REAJUSTER_MONITEUR = 0x3401;
inline constexpr UINT_PTR kTimerPostResize = 1;
inline constexpr UINT_PTR kTimerToast = 10;
// What AjusterAuMoniteur did.
inline constexpr uint8_t kAjusteDeplaceX = 1;
inline constexpr uint8_t kAjusteDeplaceY = 2;
inline constexpr uint8_t kAjusteLargeur = 4;
inline constexpr uint8_t kAjusteHauteur = 8;

class TPanel;

class TKzCustomForm : public TImplemente<TCustomForm, IKzForm> {
 public:
  KZ_CLASSE(TKzCustomForm, TCustomForm)
  // Made from the descriptions of its classes below TKzCustomForm; the application as owner
  // stands for the main form when there is one, which the form is then transient for.
  TKzCustomForm(TCleComposant ACle, TComponent* AOwner);
  TKzCustomForm(TCleComposant ACle, TComponent* AOwner, TCreateNew);

  TNotifyEvent OnPostResize;
  TNotifyEvent OnHide;
  TNotifyEvent OnBoutonAideTitreClick;
  // Not published: each WM_HSCROLL or WM_VSCROLL first, which may change the position.
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;

  TPosition GetPosition() const { return Position; }
  bool GetResizeable() const { return FResizeable; }
  void SetResizeable(bool AValeur);
  bool GetSansBordure() const { return FSansBordure; }
  void SetSansBordure(bool AValeur);
  bool GetMaximiser() const { return FMaximiser; }
  // The maximise icon of a resizable window.
  void SetMaximiser(bool AValeur);
  bool GetCadre() const { return FCadre; }
  bool GetPlacee() const { return FPlacee; }
  TPoint GetPositionDemandee() const { return FPositionDemandee; }
  TCustomForm* GetFicheReference() const { return FFicheReference; }
  const String& GetShowCaption() const { return FShowCaption; }
  TRect GetRectLegende() const { return FRectLegende; }

  // The help key; a help button's click opens its tip message, and the button shows "?".
  void DefinirCleAide(const String& ACle, IKzFlatBoutonImage* ABouton);
  const String& GetCleAide() const { return FCleAide; }
  void AfficherAide(TObject* ASender);
  // The form's toast, made on first use through the component-services makers.
  void AfficherToast(uint8_t AGenre, const String& ATexte, uint8_t APosition);
  // The same, hidden after ADuree ms (timer 10).
  void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, uint8_t APosition,
                               uint32_t ADuree);
  void VerifierToast();
  // The busy notice: a panel over the whole client area, above every child, with ATexte centred;
  // made on first showing.
  void AfficherNotice(StringView ATexte);
  void MasquerNotice();
  bool NoticeAffichee() const;
  // Null until first shown.
  TPanel* GetNotice() const { return FNotice; }
  // VK_LBUTTON lets the user drag the window; other buttons do nothing.
  void DeplacerAvecSouris(uint16_t ABouton);
  void AfficherAnime(uint32_t AFlags);
  void MasquerAnime(uint32_t AFlags);
  void AfficherEnFondu() { AfficherAnime(AW_BLEND); }
  void MasquerEnFondu() { MasquerAnime(AW_BLEND); }
  // Centred on AFiche (null: the main form); in the work area when there is none shown.
  void CentrerSur(TCustomForm* AFiche);
  void CentrerSurParent() { CentrerSur(PopupParent); }
  // At (X, Y) moved inside the work area of the reference form's monitor, else the main form's,
  // else its own.
  void PlacerDansZoneTravail(int32_t AX, int32_t AY);
  // False for (0, 0).
  bool AppliquerPositionDemandee(TPoint APoint);

  // IWindowForm
  void SetPosition(TPosition APosition) override;
  void Free() override { Detruire(this); }
  void Release() override { TCustomForm::Release(); }
  void Show() override { TCustomForm::Show(); }
  void Hide() override { TCustomForm::Hide(); }
  void SetOnClose(const TCloseEvent& AEvenement) override { OnClose = AEvenement; }
  void SetOnHide(const TNotifyEvent& AEvenement) override { OnHide = AEvenement; }
  bool GetVisible() const override { return TCustomForm::GetVisible(); }
  int32_t GetWidth() const override { return TCustomForm::GetWidth(); }
  // A change of size (re)starts timer 1, whose end tells OnPostResize: every size change, the
  // window manager's too, comes through here before its WM_SIZE.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // IKzForm
  void DefinirRectangleAffichage(const TRect& ARect) override;
  void PlacerPresDeRectangle(const TRect& ARect) override;
  void SetFermetureSansQuestion(bool AValeur) override { FFermetureSansQuestion = AValeur; }
  bool GetFermetureSansQuestion() override { return FFermetureSansQuestion; }
  bool EstModale() override { return (GetFormState() & fsModal) != 0; }
  void SetShowCaptionFormat(TypePCaptionFormat AValeur) override;
  void SetShowCaption(const String& AValeur) override;
  void SetShowCaptionHAlign(TAlignment AValeur) override;
  void SetShowCaptionVAlign(TVerticalAlignment AValeur) override;
  void SetCadre(bool AValeur) override;

  bool CloseQuery() override;
  void SetParent(TWinControl* AParent) override;

  // Bits kAjuste...: what fitting into the monitor moved or shrank.
  virtual uint8_t AjusterAuMoniteur();
  // Fits again at the next turn ($3401).
  virtual void DemanderAjustement();

 protected:
  virtual void DoPostResize();
  // The skin's colour, Escape through KeyPreview, designed position, fixed border.
  virtual void InitialiserFiche();
  // Before each showing; may move the form, which then counts as a requested position.
  virtual void SurAffichage() {}
  virtual void ApresCreation() {}
  virtual void PositionnerFiche();
  // Without the styled border, the wheel scrolls the vertical bar itself.
  virtual void RetirerBordureStyle();
  void RetirerAscenseurVertical() { RetirerAscenseur(sbVertical); }
  virtual bool ReferenceEstModale();
  // False: the form is never given scroll bars.
  virtual bool AutoriserAscenseurs() { return GetWindowState() != wsMaximized; }
  // After the layer's painting, before the windowless children: the frame of a borderless form
  // and the caption.
  virtual void Peindre(TCanvas& ACanvas);
  void PaintWindow(HDC ADc) override;

  void AfterConstruction() override;
  void AvantDestruction() override;
  void DoCreate() override;
  void WndProc(TMessage& AMessage) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  static TComponent* Proprietaire(TComponent* AOwner);
  void Initialiser(TComponent* AOwner);
  void AvantAffichage();
  void MemoriserPlacement();
  void ApresAffichage();
  void GarderDansZoneTravail();
  TRect ZoneTravailReference() const;
  void RetirerAscenseur(TScrollBarKind AKind);
  void DefinirFicheReference(TCustomForm* AFiche);

  TPostResize FPostResize{*this, kTimerPostResize, [this] { DoPostResize(); }};
  TMinuterieFenetre FExpirationToast{*this, kTimerToast};
  bool FDefilementMolette = false;
  bool FResizeable = false;
  bool FSansBordure = false;
  bool FMaximiser = false;
  bool FPlacee = false;
  bool FCadre = false;
  TPosition FPositionMemorisee = poDesigned;
  TCustomForm* FFicheReference = nullptr;
  TPoint FPositionDemandee{0, 0};
  bool FPositionEstDemandee = false;
  bool FFermetureSansQuestion = false;
  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  String FShowCaption;
  TRect FRectLegende;
  IPtr<IToast> FToast;
  TPanel* FNotice = nullptr;  // owned as a component
  String FCleAide;
};

// The shown form of the screen's list whose name is AName, case ignored; null when none.
TComponent* TrouverFicheGlobale(StringView AName);

#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/ActionCmd.h"
#include "CommunProduits/Affichage/Controles/InterfaceBoutonPlat.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

// The flat button of every screen: a picture (a resource PNG with an image per visual state, an
// icon-font glyph and its down glyph, a glyph string, or three dots) and an optional caption below,
// beside or centred with it; a toggle within a group, a click repeated while held, a drop-down menu
// under its picture, and a click on its picture told apart. It sizes and lays itself out and
// repaints at once on each change of its visual state. Main thread.

enum TypeFlatTextLayout : uint8_t { ftlBottom, ftlRight, ftlLeft, ftlCenter };
enum TypeButtonStates : uint8_t { bs1Etat, bs6Etats };

// The state flags, one bit per EnumFBITypeImage.
using TEtatsBouton = uint8_t;
inline constexpr TEtatsBouton BitEtat(EnumFBITypeImage AEtat) {
  return static_cast<TEtatsBouton>(1u << AEtat);
}

// The private message that frees the button at its turn.
inline constexpr UINT WM_LIBERER_BOUTON = 0x3400;
// The repeat timer's identifier and period.
inline constexpr UINT_PTR kTimerRepetition = 1;
inline constexpr UINT kPeriodeRepetition = 150;
// The picture kinds.
inline constexpr uint8_t kImageGlyphes = 0;
inline constexpr uint8_t kImagePng = 1;
inline constexpr uint8_t kImageChaineGlyphes = 2;
inline constexpr uint8_t kImageTroisPoints = 3;

class TKzFlatBoutonImage;
using TOnHint = TDelegue<void(THintInfo&)>;
using TPrcCustomBkg = TDelegue<void(TKzFlatBoutonImage*, TCanvas*, EnumFBITypeImage)>;

class TKzFlatBoutonImage : public TImplemente<TCustomControl, IKzFlatBoutonImage, IActionCmd> {
 public:
  KZ_CLASSE(TKzFlatBoutonImage, TCustomControl)
  enum TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };

  TKzFlatBoutonImage(TCleComposant ACle, TComponent* AOwner);

  TypeFlatTextLayout GetCaptionLayout() const { return FCaptionLayout; }
  void SetCaptionLayout(TypeFlatTextLayout AValeur);
  int32_t GetCaptionLineCount() const { return FCaptionLineCount; }
  void SetCaptionLineCount(int32_t AValeur);
  TypeButtonStates GetButtonStates() const { return FButtonStates; }
  void SetButtonStates(TypeButtonStates AValeur);
  bool GetAutosize() const { return FAutosize; }
  // True adjusts the size now.
  void SetAutosize(bool AValeur);
  TColor GetFaceColor() const { return FFaceColor; }
  // Also the control's Color.
  void SetFaceColor(TColor AValeur);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  // Shared by the group: a change is told to its members.
  void SetAllowAllUp(bool AValeur);
  bool GetDrawButtonFace() const { return FDrawButtonFace; }
  void SetDrawButtonFace(bool AValeur);
  TypeFaceStyle GetFaceStyle() const { return FFaceStyle; }
  void SetFaceStyle(TypeFaceStyle AValeur);
  bool GetAutoRepeat() const { return FAutoRepeat; }
  // False stops a running repetition.
  void SetAutoRepeat(bool AValeur);
  TypePlimFontRatio GetPlimFontRatio() const { return FPlimFontRatio; }
  void SetPlimFontRatio(TypePlimFontRatio AValeur);

  // The group the button toggles in; 0: none.
  int32_t GroupIndex = 0;
  TNotifyEvent OnImageClick;
  TNotifyEvent OnPaint;
  TPrcCustomBkg OnCustomBkg;
  TOnHint OnHint;
  // A left or right button released over the button, after its own handling.
  TMouseEvent OnMouseUp;
  // Hints shown instead of Hint when the button is down, resp. up; empty: Hint.
  String HintDown;
  String HintUp;
  // The glyph drawn white in the quiet states and in FaceColor in the others.
  bool GlypheInverse = false;

  bool GetDown() const { return (FEtats & BitEtat(FBITI_Down)) != 0; }
  // True acts only in a group: the button goes down and the group is told.
  void SetDown(bool AValeur);
  // Not owned; a glyph-less button gets the drop-down arrow.
  void SetMenuDeroulant(TKzPopupMenu* AMenu);
  TKzPopupMenu* GetMenuDeroulant() const { return FMenuDeroulant; }
  // The down state toggled per group, then OnClick (dropped once after a press during a running
  // command), then, with the pointer over the picture, OnImageClick and the drop-down menu.
  void Click() override;

  TEtatsBouton GetEtats() const { return FEtats; }
  EnumFBITypeImage GetEtatImage() const { return FEtatImage; }
  uint8_t GetTypeImage() const { return FTypeImage; }
  const TypeInfoChar& GetInfoChar() const { return FInfoChar; }
  const TypeInfoChar& GetInfoCharDown() const { return FInfoCharDown; }
  const String& GetNomRessource() const { return FNomRessource; }
  const TKzPngImage* GetPng() const { return FPng.get(); }
  bool GetCommandeEnCours() const { return FCommandeEnCours; }
  // Where the picture lies in the client area.
  TRect RectImage();
  // Whether the caption counts: not empty and not the component's name.
  bool AUneLegende() const;
  bool TailleAutoApplicable() const;

  // IKzFlatBoutonImage
  // A name the resources do not hold keeps the name and shows the error strip.
  void SetImageRessource(const String& ANom) override;
  void SetGlyphe(TypeCodeChar ACode, TColor ACouleur) override;
  void SetGlyphes(TypeCodeChar ACode, TypeCodeChar ACodeDown, TColor ACouleur,
                  TColor ACouleurDown) override;
  void SetChaineGlyphes(const String& AChaine) override;
  void SetInfoChar(const TypeInfoChar& AInfo) override;
  void SetInfosChar(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoDown) override;
  void SetSuperposition(TypePlimFontSuperposition ASuperposition, TypePlimFontColor ACouleur,
                        TVerticalAlignment AVAlign) override;
  void SetSuperpositionTexte(const String& ATexte, TypePlimFontColor ACouleur,
                             TVerticalAlignment AVAlign) override;
  void SetTroisPoints() override;
  void PrendreFocus() override;
  void SetDownSansClic(bool AValeur) override;
  TPoint GetPointMenu() override;
  TNotifyEvent GetOnClick() override { return OnClick; }
  void SetOnClick(const TNotifyEvent& AEvenement) override { OnClick = AEvenement; }

  // IActionCmd
  void SetEnabled(bool AValeur) override { TCustomControl::SetEnabled(AValeur); }
  void SetVisible(bool AValeur) override { TCustomControl::SetVisible(AValeur); }
  void SetHint(StringView AHint) override { TCustomControl::SetHint(AHint); }
  void SetShowHint(bool AValeur) override { TCustomControl::SetShowHint(AValeur); }
  void SetOnDestruction(const TNotifyEvent& AEvenement) override { FOnDestruction = AEvenement; }
  void DebutCommande() override;
  void FinCommande() override;
  TRect GetRectEcran() override;

 protected:
  // The erase-background message goes to the inherited handler only when true.
  virtual bool EffacementFondAutorise() { return true; }
  // Not pressed, not a rounded drawn face, and a tab stop: the focus is drawn and repaints.
  virtual bool FocusVisible();
  // The inner margin.
  virtual int32_t GetMarge();
  // OnCustomBkg, when set; whether it was.
  virtual bool DoCustomBkg(EnumFBITypeImage AEtat);
  // After every change of the state flags.
  virtual void EtatsModifies() {}

  void WndProc(TMessage& AMessage) override;
  void Paint() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void AvantDestruction() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  void ModifierEtats(TEtatsBouton AEtats);
  // EtatImage from the flags, then a repaint at once.
  void MettreAJourEtat();
  void DireAuGroupe();
  void RecevoirGroupe(const TMessage& AMessage);
  void Presser();
  void Relacher();
  void DemarrerRepetition();
  void ArreterRepetition();
  void Repeter();
  bool CurseurDansClient();
  void MontrerIndication(THintInfo& AInfo);
  void SignalerRelachement(const TMessage& AMessage, TMouseButton ABouton);

  // Layout and painting (BoutonPlatImageDessin.cpp).
  void CalculerTailles();
  void AjusterTaille();
  void TailleAuto();
  void MargesLaterales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const;
  TKzPngImage* ImageEtat(EnumFBITypeImage AEtat);
  void ReconstruireImagesEtats();
  int32_t PPI() const;
  TRect RectFace();
  void DessinerFace(TCanvas& ACanvas, const TRect& AFace, EnumFBITypeImage AEtat);
  void DessinerImage(TCanvas& ACanvas, const TRect& AFace, const TRect& AImage,
                     EnumFBITypeImage AEtat);
  void DessinerGlypheBouton(TCanvas& ACanvas, const TRect& AImage, EnumFBITypeImage AEtat,
                            TColor ACouleur);
  void DessinerLegende(TCanvas& ACanvas, const TRect& AImage, TColor ACouleur);

  TypeFlatTextLayout FCaptionLayout = ftlBottom;
  int32_t FCaptionLineCount = 2;
  TypeButtonStates FButtonStates = bs6Etats;
  bool FAutosize = true;
  TColor FFaceColor = clNone;
  bool FAllowAllUp = false;
  bool FDrawButtonFace = true;
  TypeFaceStyle FFaceStyle = fsRect;
  bool FAutoRepeat = false;
  TypePlimFontRatio FPlimFontRatio = rNormal;

  UINT_PTR FTimerRepetition = 0;
  int32_t FCompteurRepetition = 0;
  bool FCommandeEnCours = false;
  bool FClicIgnore = false;
  std::unique_ptr<TKzPngImage> FPng;
  std::array<std::unique_ptr<TKzPngImage>, 6> FImagesEtats;
  EnumFBITypeImage FEtatImage = FBITI_Normal;
  String FNomRessource;
  TypeInfoChar FInfoChar;
  TypeInfoChar FInfoCharDown;
  TEtatsBouton FEtats = BitEtat(FBITI_Normal);
  uint8_t FTypeImage = kImagePng;
  TSize FTailleTexte;
  int32_t FTailleGlyphe = 0;
  TNotifyEvent FOnDestruction;
  TKzPopupMenu* FMenuDeroulant = nullptr;
};

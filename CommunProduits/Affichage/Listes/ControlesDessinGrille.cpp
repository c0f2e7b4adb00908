// The grid's draw controls: the three owning lists, the controls the manager makes with the hooks
// the grid gives them, their placement in a cell, the hit test, the press and click routed from
// the grid's mouse, and the removals, deferred while a control's click runs.
#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

constexpr TypeCodeChar kGlypheParametres = 0xF013;
constexpr TypeCodeChar kGlypheOptions = 0xE96C;
// These two hints serve when the caller declares a title button with an empty hint.
constexpr StringView kHintParametres = u"Ouvrir les paramètres";
constexpr StringView kHintOptions = u"Afficher les options";

// The answer becomes the control's overlay mode at creation, which GenreControle later reads back
// from its state.
bool EstGenreSuperpose(TypeDrawCtrlKind AKind) {
  return AKind == dckInnerCellsOverlay || AKind == dckFixedCellsOverlay;
}

// Code 0 means no glyph, which lets a button be made with one glyph, two or none through the same
// path.
TypeInfoChar GlypheDeCode(TypeCodeChar ACode) {
  return ACode ? TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal)
               : TypeInfoChar::Empty();
}

}  // namespace

// --- Creation

template <class T>
T* TVeskListe::CreerControle(TypeDrawCtrlKind AKind, StringView ANom, StringView AHint) {
  // The frame's bitmap, or the canvas lent for a paint; never a capture's, which goes with it.
  TCanvas* canvas = FCanvasDessin && !EstEnExport() ? FCanvasDessin : FTrame.GetCanvas();
  auto controle =
      CreerPossede<T>(this, canvas, GetCanvas(), EstGenreSuperpose(AKind), crCurseurClic);
  // The plain pointer is taken before ownership moves into the list. Callers get a reference to a
  // control the grid owns, good until the control is removed.
  T* resultat = controle.get();
  resultat->Nom = String(ANom);
  resultat->SetHint(AHint);
  EnregistrerControle(std::move(controle), GetListeControlesParZone(AKind));
  return resultat;
}

// Takes ownership and ties the control to the grid: whether it may draw, what follows a change,
// the zoom and the font are all asked of the grid through these hooks.
void TVeskListe::EnregistrerControle(TPossede<TDrawControl> AControle, int32_t AListe) {
  TDrawControl& controle = *AControle;
  controle.OnPeutDessiner = [this](TDrawControl* AEmetteur) { return ControleActif(*AEmetteur); };
  controle.OnDessine = TNotifyEvent(this, &TVeskListe::ControleChange);
  controle.OnGetZoom = [this](TDrawControl*) { return GetRatioZoom(); };
  controle.OnPreparerPolice = TNotifyEvent(this, &TVeskListe::PreparerPoliceControleDessin);
  // Controls stay in creation order, so the earliest one wins when ChercherControleEn finds two
  // under the same point.
  FControlesDessin[static_cast<size_t>(AListe)].push_back(std::move(AControle));
}

// Gives the index in FControlesDessin: 0 for the central cells, simple or overlay, 1 for the right
// fixed cells, 2 for the bottom ones and the fixed overlay. ChercherControleEn relies on the same
// numbering.
int32_t TVeskListe::GetListeControlesParZone(TypeDrawCtrlKind AKind) {
  switch (AKind) {
    case dckFixedRightCells:
      return 1;
    case dckFixedBottomCells:
    case dckFixedCellsOverlay:
      return 2;
    default:
      return 0;
  }
}

TCellButton* TVeskListe::CreerBoutonImage(StringView ANom, StringView AImage, StringView AHint,
                                          const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) {
  auto* bouton = CreerControle<TCellButton>(AKind, ANom, AHint);
  bouton->SetImageRessource(AImage);
  bouton->SetOnClick(AOnClick);
  return bouton;
}

TCellGroupedButton* TVeskListe::CreerGroupeBoutons(StringView ANom,
                                                   const TClicBoutonGroupe& AOnClick,
                                                   TypeDrawCtrlKind AKind) {
  auto* groupe = CreerControle<TCellGroupedButton>(AKind, ANom, u"");
  groupe->OnClicBouton = AOnClick;
  // Groups, zones and edits start at the rGrand height, which is also the most PlacerControle
  // allows.
  groupe->SetHeight(GetTailleControle(rGrand).cy);
  return groupe;
}

TDrawZoneRects* TVeskListe::CreerZoneRects(const TZoneMouseUp& AOnClick, TypeDrawCtrlKind AKind) {
  auto* zones = CreerControle<TDrawZoneRects>(AKind, u"", u"");
  zones->OnZoneMouseUp = AOnClick;
  zones->SetHeight(GetTailleControle(rGrand).cy);
  return zones;
}

TCellComboBox* TVeskListe::CreerComboBox(StringView ANom, StringView AHint,
                                         const TChangementCombo& AOnChange,
                                         TypeDrawCtrlKind AKind) {
  auto* combo = CreerControle<TCellComboBox>(AKind, ANom, AHint);
  combo->OnChange = AOnChange;
  // The drop-down list comes from the grid instead of being made by each combo.
  combo->SetListeDeroulante(ListeDeroulanteCombos());
  return combo;
}

TCellButton* TVeskListe::CreerBoutonPoints(StringView ANom, StringView AHint,
                                           const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) {
  // Code 0 leaves the button without a glyph, as the suspension points take its place; the zero
  // sizes ask for the default ones.
  TCellButton* bouton = CreerBoutonCode(ANom, 0, AHint, AOnClick, 0, 0, AKind);
  bouton->SetPointsSuspension(true);
  return bouton;
}

TCellButton* TVeskListe::CreerBoutonCode(StringView ANom, TypeCodeChar ACode, StringView AHint,
                                         const TNotifyEvent& AOnClick, int32_t AWidth,
                                         int32_t AHeight, TypeDrawCtrlKind AKind) {
  // Codes are turned into glyph descriptions here, so the code-based makers share the sizing done
  // in CreerBoutonGlyphes.
  return CreerBoutonGlyphes(ANom, GlypheDeCode(ACode), TypeInfoChar::Empty(), AHint, AOnClick,
                            AWidth, AHeight, AKind);
}

TCellButton* TVeskListe::CreerBoutonCodes(StringView ANom, TypeCodeChar ACode,
                                          TypeCodeChar ACodeBas, StringView AHint,
                                          const TNotifyEvent& AOnClick, int32_t AWidth,
                                          int32_t AHeight, TypeDrawCtrlKind AKind) {
  return CreerBoutonGlyphes(ANom, GlypheDeCode(ACode), GlypheDeCode(ACodeBas), AHint, AOnClick,
                            AWidth, AHeight, AKind);
}

TCellButton* TVeskListe::CreerBoutonGlyphes(StringView ANom, const TypeInfoChar& AInfo,
                                            const TypeInfoChar& AInfoBas, StringView AHint,
                                            const TNotifyEvent& AOnClick, int32_t AWidth,
                                            int32_t AHeight, TypeDrawCtrlKind AKind) {
  auto* bouton = CreerControle<TCellButton>(AKind, ANom, AHint);
  const TSize defaut = GetTailleControle(AInfo.FRatio);
  // Height comes before width in this call. Each zero is replaced on its own: width 40 with height
  // 0 gives 40 by the default height for the glyph's ratio.
  bouton->SetPictos(AInfo, AInfoBas, AHeight ? AHeight : defaut.cy, AWidth ? AWidth : defaut.cx);
  bouton->SetOnClick(AOnClick);
  return bouton;
}

TCellButton* TVeskListe::CreerBoutonGlyphe(StringView ANom, const TypeInfoChar& AInfo,
                                           StringView AHint, const TNotifyEvent& AOnClick,
                                           int32_t AWidth, int32_t AHeight,
                                           TypeDrawCtrlKind AKind) {
  return CreerBoutonGlyphes(ANom, AInfo, TypeInfoChar::Empty(), AHint, AOnClick, AWidth, AHeight,
                            AKind);
}

TCellCheckbox* TVeskListe::CreerCaseACocher(StringView ANom, StringView ACaption, StringView AHint,
                                            const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) {
  auto* caseACocher = CreerControle<TCellCheckbox>(AKind, ANom, AHint);
  caseACocher->SetCaption(ACaption);
  caseACocher->SetOnClick(AOnClick);
  return caseACocher;
}

TCellRadioButton* TVeskListe::CreerBoutonRadio(StringView ANom, StringView ACaption,
                                               StringView AHint, int32_t AGroupe,
                                               const TNotifyEvent& AOnClick,
                                               TypeDrawCtrlKind AKind) {
  auto* radio = CreerControle<TCellRadioButton>(AKind, ANom, AHint);
  radio->SetCaption(ACaption);
  radio->SetGroupe(AGroupe);
  radio->SetOnClick(AOnClick);
  // The grid, not the button, unchecks the others of the group, because only the grid can reach
  // all the controls.
  radio->OnChange = TNotifyEvent(this, &TVeskListe::AppliquerGroupeRadio);
  return radio;
}

TCellToggleSwitch* TVeskListe::CreerInterrupteur(StringView ANom, StringView ATexteActif,
                                                 StringView ATexteInactif, StringView AHint,
                                                 const TNotifyEvent& AOnClick,
                                                 TypeDrawCtrlKind AKind) {
  auto* interrupteur = CreerControle<TCellToggleSwitch>(AKind, ANom, AHint);
  // The active text is the one on the side the switch goes to when on.
  interrupteur->SetTextes(ATexteInactif, ATexteActif);
  interrupteur->SetOnClick(AOnClick);
  return interrupteur;
}

TCellImage* TVeskListe::CreerImage(StringView ANom, StringView AImage, StringView AHint,
                                   TypeDrawCtrlKind AKind) {
  auto* image = CreerControle<TCellImage>(AKind, ANom, AHint);
  image->SetImageRessource(AImage);
  return image;
}

TCellImage* TVeskListe::CreerImageGlyphe(StringView ANom, const TypeInfoChar& AInfo,
                                         StringView AHint, int32_t ATaille,
                                         TypeDrawCtrlKind AKind) {
  auto* image = CreerControle<TCellImage>(AKind, ANom, AHint);
  // A zero size stands for the rNormal control size.
  image->SetPictoInfo(AInfo, 0, ATaille ? ATaille : GetTailleControle(rNormal).cx);
  return image;
}

TCellZoneClick* TVeskListe::CreerZoneClic(StringView ANom, StringView AHint,
                                          const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) {
  auto* zone = CreerControle<TCellZoneClick>(AKind, ANom, AHint);
  zone->SetOnClick(AOnClick);
  return zone;
}

TDrawEdit* TVeskListe::CreerEdit(StringView ANom, StringView AHint, const TNotifyEvent& AOnChange,
                                 TypeDrawCtrlKind AKind) {
  auto* saisie = CreerControle<TDrawEdit>(AKind, ANom, AHint);
  saisie->OnChange = AOnChange;
  saisie->SetHeight(GetTailleControle(rGrand).cy);
  return saisie;
}

// The side is the row icon size less the margin on both sides: an icon of 24 with a scaled margin
// of 3 gives 18. A nonzero ReglageTaille adds one unit to the margin before scaling, and the
// result never falls below zero.
TSize TVeskListe::GetTailleControle(TypePlimFontRatio ARatio) const {
  const int32_t marge =
      ValeurSelonDPI(static_cast<int32_t>(ARatio) + (ReglageTaille != 0 ? 1 : 0), GetDPI());
  const int32_t cote = std::max(TailleIconeLigne() - 2 * marge, 0);
  return {cote, cote};
}

// --- Title buttons

void TVeskListe::DeclarerBoutonTitreAction(const TypeInfoChar& AInfo, StringView AHint,
                                           const TNotifyEvent& AOnClick, StringView ATexte,
                                           TDrawButton*& ABouton) {
  // A button already declared is kept: its hint, caption and size are refreshed, while its glyph
  // and click handler stay those of the first call. A new one is written to the caller's pointer,
  // but the grid owns it.
  if (ABouton)
    ABouton->SetHint(AHint);
  else
    ABouton = CreerBoutonGlyphe(u"", AInfo, AHint, AOnClick, 0, 0, dckInnerCells);
  ABouton->SetCaption(ATexte);
  DimensionnerBoutonTitre(*ABouton);
}

void TVeskListe::DeclarerBoutonTitreParametre(StringView AHint, const TNotifyEvent& AOnClick,
                                              TDrawButton*& ABouton) {
  const String hint = AHint.empty() ? String(kHintParametres) : String(AHint);
  // As for the action button, a second declaration changes the hint and size, not the click
  // handler.
  if (ABouton)
    ABouton->SetHint(hint);
  else
    ABouton = CreerBoutonCode(u"", kGlypheParametres, hint, AOnClick, 0, 0, dckInnerCells);
  DimensionnerBoutonTitre(*ABouton);
}

void TVeskListe::DeclarerBoutonTitrePopup(TObject* APopupMenu, StringView AHint,
                                          const TNotifyEvent& AOnClick, TDrawButton*& ABouton) {
  const String hint = AHint.empty() ? String(kHintOptions) : String(AHint);
  if (ABouton) {
    ABouton->SetHint(hint);
  } else {
    ABouton = CreerBoutonCode(u"", kGlypheOptions, hint, AOnClick, 0, 0, dckInnerCells);
    // The menu is attached only at creation; a later call with another menu leaves the first in
    // place.
    ABouton->SetMenuDeroulant(APopupMenu);
  }
  DimensionnerBoutonTitre(*ABouton);
}

void TVeskListe::DimensionnerBoutonTitre(TDrawButton& ABouton) {
  // Computed again at each declaration, so the button follows the current dpi and size setting.
  // SetTaille takes the height first.
  const TSize taille = GetTailleControle(rMoyen);
  ABouton.SetTaille(taille.cy, taille.cx);
}

// --- Look-ups

TDrawControl* TVeskListe::ChercherControle(StringView ANom, const TClasse& AClass) const {
  // Searches the three lists in turn and answers the first control with both the name and the
  // class. Derived classes match too, and hidden or disabled controls are not skipped.
  for (const TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (controle->ClasseType().HeriteDe(AClass) && controle->Nom == ANom) return controle.get();
  return nullptr;
}

TDrawButton* TVeskListe::ChercherBouton(StringView ANom) const {
  // The class asked for makes the cast valid: whatever is found is a TDrawButton or derives from
  // it.
  return static_cast<TDrawButton*>(ChercherControle(ANom, TDrawButton::Classe()));
}

// The kind is not stored on the control; it is worked out from the overlay flag in its state and
// from the region being searched.
TypeDrawCtrlKind TVeskListe::GenreControle(const TDrawControl& AControle, TypeCadran ARegion) {
  const bool superpose = (AControle.GetEtat() & kEtatModeChaud) != 0;
  if (ARegion == cCentral) return superpose ? dckInnerCellsOverlay : dckInnerCells;
  if (superpose) return dckFixedCellsOverlay;
  return ARegion == cBottom ? dckFixedBottomCells : dckFixedRightCells;
}

TDrawControl* TVeskListe::ChercherControleEn(int32_t AX, int32_t AY, TypeCadran ARegion,
                                             uint8_t ASuperposes, bool AInactifsAussi) const {
  // Must agree with GetListeControlesParZone, which chose the list when the control was made.
  const size_t liste = ARegion == cCentral ? 0 : ARegion == cBottom ? 2 : 1;
  const TypeDrawCtrlKind simple = ARegion == cCentral  ? dckInnerCells
                                  : ARegion == cBottom ? dckFixedBottomCells
                                                       : dckFixedRightCells;
  const TypeDrawCtrlKind superpose =
      ARegion == cCentral ? dckInnerCellsOverlay : dckFixedCellsOverlay;
  for (const auto& controle : FControlesDessin[liste]) {
    const TypeDrawCtrlKind genre = GenreControle(*controle, ARegion);
    // ASuperposes 0 accepts simple controls only, 1 simple and overlay ones, 2 overlay ones only.
    const bool accepte = ASuperposes == 2
                             ? genre == superpose
                             : genre == simple || (ASuperposes == 1 && genre == superpose);
    // A hidden control is never hit; a disabled one only when the caller asks for it with
    // AInactifsAussi.
    if (accepte && controle->GetVisible() && (controle->GetEnabled() || AInactifsAussi) &&
        controle->ContientPoint({AX, AY}))
      return controle.get();
  }
  return nullptr;
}

bool TVeskListe::ListeDeroulanteVisible() const {
  // The list may not have been made yet, hence the pointer test before asking whether it is open.
  return FListeDeroulanteCombos && FListeDeroulanteCombos->DroppedDown();
}

// --- Placement

TRect TVeskListe::PlacerControle(TDrawControl& AControle, const TRect& ACellRect, uint8_t AAlignH,
                                 bool AAvecMarge, uint8_t AAlignV, bool ASansMarge) {
  const int32_t margeCellule = MargeCelluleZoomee();
  // ASansMarge overrides AAvecMarge, which overrides the control's own AvecMarge, worth half a
  // cell margin.
  const int32_t m = ASansMarge   ? 0
                    : AAvecMarge ? margeCellule
                                 : (AControle.AvecMarge ? margeCellule / 2 : 0);
  const int32_t largeurCellule = ACellRect.Width();
  // A cell too narrow for both margins gives its whole width, and a negative width counts as zero.
  int32_t w = largeurCellule < 2 * m ? std::max(0, largeurCellule) : largeurCellule - 2 * m;
  const TSize petit = GetTailleControle(rPetit);
  // The control is brought up to the rPetit size first, because its width serves below when it has
  // no preferred one.
  AControle.SetWidth(std::max(AControle.GetWidth(), petit.cx));
  AControle.SetHeight(std::max(AControle.GetHeight(), petit.cy));
  uint8_t alignH = AAlignH;
  if (AControle.Remplissage) {
    alignH = 2;
  } else {
    const int32_t preferee = AControle.GetPreferredWidth();
    // A control that does not fill the cell takes its preferred width, cut to the room left. In a
    // cell of 100 with a margin of 4, a preferred 60 stays 60, while a preferred 120 becomes 92.
    w = std::min(w, preferee > 0 ? preferee : AControle.GetWidth());
  }
  AControle.SetWidth(w);
  // 1 aligns right, 2 centres, anything else aligns left. With a cell of 100, a width of 60 and a
  // margin of 4, the offset from the left edge is 36, 20 or 4. A filling control is always
  // centred, which gives it equal margins.
  const int32_t x = alignH == 1   ? ACellRect.Right - w - m
                    : alignH == 2 ? ACellRect.Left + (largeurCellule - w) / 2
                                  : ACellRect.Left + m;
  // The vertical margin depends on the control's AvecMarge alone; AAvecMarge and ASansMarge act on
  // the width only.
  const int32_t v = AControle.AvecMarge ? margeCellule / 2 : 0;
  // The height is capped at the rGrand size, not at the cell's height, so a centred control taller
  // than its cell overflows equally above and below.
  const int32_t h = std::min(AControle.GetHeight(), GetTailleControle(rGrand).cy);
  AControle.SetHeight(h);
  const int32_t y = AAlignV == 1   ? ACellRect.Bottom - h - v
                    : AAlignV == 2 ? ACellRect.Top + (ACellRect.Height() - h) / 2
                                   : ACellRect.Top + v;
  const TRect rect{x, y, x + w, y + h};
  // Placing is also what shows the control again after MasquerControlesCellules.
  AControle.SetVisible(true);
  AControle.SetBoundsRect(rect);
  return rect;
}

// Hides the simple controls, which come back when PlacerControle places them. Overlay controls
// keep their visibility.
void TVeskListe::MasquerControlesCellules() {
  for (TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (!(controle->GetEtat() & kEtatModeChaud)) controle->SetVisible(false);
}

// --- Hooks

bool TVeskListe::HebergeControle(const TDrawControl& AControle) const {
  // A control belongs here when its host is the grid itself or the grid's list host.
  // FHoteSansGestionnaire is ruled out, so a grid attached to it accepts only its own controls.
  if (AControle.GetHote() == this) return true;
  return FListeHote != &FHoteSansGestionnaire &&
         dynamic_cast<THoteListe*>(AControle.GetHote()) == FListeHote;
}

bool TVeskListe::ControlePeutReagir(const TDrawControl& AControle) {
  // The grid's own controls stay still during a host callback, a paint or an export; those of the
  // list host are held back only by an export.
  if (AControle.GetHote() == this) return !FDansRappelHote && !FEnPeinture && !EstEnExport();
  return HebergeControle(AControle) && !EstEnExport();
}

bool TVeskListe::ControleActif(const TDrawControl& AControle) {
  // A control draws only for its own grid or host, and not while cell information is being
  // computed.
  return HebergeControle(AControle) && !EnCalculInfoCell();
}

// Presents the frame again only for the grid's own controls, and only once the window handle
// exists.
void TVeskListe::ControleChange(TObject* AEmetteur) {
  // While the frame is painted, the frame's presentation shows the control.
  if (static_cast<TDrawControl*>(AEmetteur)->GetHote() == this && !FEnPeinture && HandleAllocated())
    Presenter();
}

void TVeskListe::PreparerPoliceControleDessin(TObject* AEmetteur) {
  auto* controle = static_cast<TDrawControl*>(AEmetteur);
  TCanvas* canvas = controle->GetCanvasCourant();
  if (!canvas) return;
  // The grid's own controls that start above the bottom of the title band get the bold font; all
  // others get the standard one.
  const bool titre =
      controle->GetHote() == this && controle->GetPosition().Y < GetHauteurBandeTitre(FDrawInfo);
  if (titre)
    SetPoliceGras();
  else
    SetPoliceStandard();
  // The font chosen above is the one on the grid's drawing canvas, so a control drawing elsewhere
  // needs a copy of it.
  if (canvas != GetCanvasDessin()) canvas->GetFont()->Assign(*GetCanvasDessin()->GetFont());
  // Set after the copy, on the canvas the control really draws on.
  canvas->GetFont()->SetColor(GetCouleurTexte(true));
}

void TVeskListe::AppliquerGroupeRadio(TObject* AEmetteur) {
  auto* radio = static_cast<TDrawRadioButton*>(AEmetteur);
  // Only a button that has just been checked clears the others of its group, in all three lists.
  // Should unchecking one of them call this hook again, that call finds its sender unchecked and
  // stops at the repaint.
  if (radio->GetChecked())
    for (TListeControlesDessin& liste : FControlesDessin)
      for (const auto& controle : liste)
        if (controle.get() != radio &&
            controle->ClasseType().HeriteDe(TDrawRadioButton::Classe())) {
          auto* autre = static_cast<TDrawRadioButton*>(controle.get());
          if (autre->GetGroupe() == radio->GetGroupe() && autre->GetChecked())
            autre->SetChecked(false);
        }
  Invalidate();
}

// --- The mouse

bool TVeskListe::PresserControle(TShiftState AShift, int32_t AX, int32_t AY) {
  // Simple and overlay controls are both candidates, disabled ones are not.
  TDrawControl* controle = ChercherControleEn(AX, AY, GetCadranPoint({AX, AY}), 1, false);
  if (!controle || !ControlePeutReagir(*controle)) return false;
  // The origin is the grid's client corner on the screen, refreshed at each press because the
  // window may have moved.
  controle->SetOrigine(ClientToScreen({0, 0}));
  controle->MouseDown(AShift, AX, AY);
  // Only a control that captures the mouse is remembered as pressed. A true answer means
  // FControlePresse is set, which RelacherControle needs.
  if (!controle->CaptureSouris()) return false;
  FControlePresse = controle;
  return true;
}

// Call only while FControlePresse is set, as the control is used without a null test. False tells
// the caller that the grid was freed during the click and that no member may be touched.
bool TVeskListe::RelacherControle(TShiftState AShift, int32_t AX, int32_t AY) {
  // Cleared before any handler runs, so a click that presses or removes controls does not meet the
  // old pointer.
  TDrawControl* controle = std::exchange(FControlePresse, nullptr);
  // A release outside the control, or when it may not react, goes to MouseUp and skips the Click
  // call.
  if (!controle->ContientPoint({AX, AY}) || !ControlePeutReagir(*controle)) {
    controle->MouseUp(AShift, AX, AY);
    return true;
  }
  // The click may free the grid, or remove the control and its row.
  const TGardeLiberation garde(this);
  // While this count is above zero, Retirer keeps removed controls alive, so the clicked one can
  // remove itself from its own handler.
  ++FClicsControles;
  try {
    controle->Click();
  } catch (...) {
    // The grid's members are touched only if it still exists; the exception goes on to the caller
    // either way.
    if (!garde.Liberee()) TerminerClicControle();
    throw;
  }
  if (garde.Liberee()) return false;
  TerminerClicControle();
  return true;
}

// Clicks can nest, for example when a handler runs another click. Going from 2 to 1 frees nothing;
// going from 1 to 0 frees all the controls set aside.
void TVeskListe::TerminerClicControle() {
  if (--FClicsControles == 0) FControlesRetires.clear();
}

// --- Removal

void TVeskListe::Retirer(TPossede<TDrawControl> AControle) {
  // The press and hover pointers own nothing, so they are cleared before the control can be
  // destroyed.
  if (FControlePresse == AControle.get()) FControlePresse = nullptr;
  if (FControleSurvol == AControle.get()) FControleSurvol = nullptr;
  // With no click running, the control is destroyed when this by-value parameter goes out of
  // scope.
  if (FClicsControles == 0) return;
  // A control set aside is no longer in the lists but still exists until the click ends, so it is
  // hidden at once.
  AControle->SetVisible(false);
  FControlesRetires.push_back(std::move(AControle));
}

void TVeskListe::ViderControles() {
  for (TListeControlesDessin& liste : FControlesDessin) {
    // The list is emptied before its controls are retired, so nothing called during a destruction
    // finds them in the grid.
    TListeControlesDessin retires = std::move(liste);
    liste.clear();
    for (auto& controle : retires) Retirer(std::move(controle));
  }
  FControlePresse = nullptr;
}

// Answers the index the control had within its own list, not across the three, or -1 when the grid
// does not hold it.
int32_t TVeskListe::RetirerControle(TDrawControl* AControl) {
  if (FControlePresse == AControl) FControlePresse = nullptr;
  for (TListeControlesDessin& liste : FControlesDessin) {
    const auto trouve = std::find_if(liste.begin(), liste.end(), [AControl](const auto& AItem) {
      return AItem.get() == AControl;
    });
    if (trouve == liste.end()) continue;
    const auto index = static_cast<int32_t>(trouve - liste.begin());
    // Ownership leaves the list before the erase; otherwise erasing the entry would destroy the
    // control and Retirer could not keep it for a running click.
    TPossede<TDrawControl> controle = std::move(*trouve);
    liste.erase(trouve);
    Retirer(std::move(controle));
    return index;
  }
  return -1;
}

void TVeskListe::RetirerControlesDeClasse(const TClasse& AClass) {
  // Each list is walked from its end so that an erase moves only entries already visited: with
  // matches at 0 and 2 of three, erasing 2 leaves index 0 as it was.
  for (TListeControlesDessin& liste : FControlesDessin)
    for (auto i = static_cast<ptrdiff_t>(liste.size()) - 1; i >= 0; --i) {
      // Derived classes go too, so asking for TDrawButton also removes each TCellButton.
      if (!liste[static_cast<size_t>(i)]->ClasseType().HeriteDe(AClass)) continue;
      TPossede<TDrawControl> controle = std::move(liste[static_cast<size_t>(i)]);
      liste.erase(liste.begin() + i);
      Retirer(std::move(controle));
    }
}

/*
 * Wraps a TListeSelec frame in a form that is shown modally, or as a popup beside a protected
 * rectangle. An execute method loads the content into the frame, Afficher shows the form, and the
 * frame reports back through the Notifier methods and DemanderTaille. Buttons and notifications
 * that end the dialog go through Fermer, which sets the ModalResult that Afficher waits for. Sizes
 * are computed from the frame outwards, adding margins, buttons and an optional parallel control.
 * While the code resizes the form itself, OnCanResize and FSuivreTaille are switched off and then
 * restored, so that its own changes are not taken for the user's.
 */
#include "CommunProduits/Affichage/Selection/KzSelec.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/DialogueEnumeration.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// Only stores the rectangle and the skin: the controls come from InitialiserFiche, and
// AfterConstruction applies the skin.
TKzSelec::TKzSelec(TCleComposant ACle, TComponent* AOwner, StringView ATitre,
                   TKzSkinData* ASkinData, const TRect& ARectProtege)
    : TImplemente(ACle, AOwner, CreateNew, ATitre, 1),
      FRectProtege(ARectProtege),
      FDonneesSkin(ASkinData) {}

TKzSelec* TKzSelec::CreerAvecRect(StringView ATitre, const TRect& ARectProtege) {
  return CreerComposant<TKzSelec>(GetFicheParenteDialogue(), ATitre, SkinDataDuService(1),
                                  ARectProtege);
}

// Bounds are relative to the parent, so they are converted to the screen through it; a control
// without a parent is taken to be in screen coordinates already. A control at (10, 20) sized 100
// by 24, in a parent whose client area starts at (300, 200), gives the rectangle (310, 220, 410,
// 244). A null control gives an empty rectangle, which means no placement beside anything.
TKzSelec* TKzSelec::CreerSousControle(StringView ATitre, TControl* AControle) {
  TRect rect{};
  if (AControle) {
    const TPoint coin = AControle->GetParent()
                            ? AControle->GetParent()->ClientToScreen(AControle->GetBoundsRect().TopLeft())
                            : AControle->GetBoundsRect().TopLeft();
    rect = Bounds(coin.X, coin.Y, AControle->GetWidth(), AControle->GetHeight());
  }
  return CreerAvecRect(ATitre, rect);
}

TKzButton* TKzSelec::CreerBouton(StringView ACaption, TNotifyEvent AClic) {
  auto* bouton = CreerComposant<TKzButton>(this);
  bouton->SetParent(PanelBoutons);
  bouton->SetCaption(ACaption);
  bouton->SetAlignWithMargins(true);
  bouton->OnClick = AClic;
  return bouton;
}

void TKzSelec::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  PanelBoutons = CreerComposant<TPanel>(this);
  PanelBoutons->SetName(u"PanelBoutons");
  PanelBoutons->BevelOuter = bvNone;
  PanelBoutons->ShowCaption = false;
  PanelBoutons->SetStyleElements(0);
  PanelBoutons->SetParent(this);
  PanelBoutons->SetHeight(30);
  PanelBoutons->SetMargins({3, 0, 3, 3});
  PanelBoutons->SetAlignWithMargins(true);
  PanelBoutons->SetAlign(alBottom);
  // At the right, "Annuler" then "Valider" after a gap; the custom button on the left.
  BoutonFermer = CreerBouton(u"Annuler", TNotifyEvent(this, &TKzSelec::BoutonFermerClick));
  BoutonFermer->SetMargins({0, 4, 0, 4});
  BoutonFermer->SetAlign(alRight);
  BoutonValider = CreerBouton(u"Valider", TNotifyEvent(this, &TKzSelec::BoutonValiderClick));
  BoutonValider->SetMargins({6, 4, 0, 4});
  // Controls with the same alignment are ordered by position: left 0 puts this button before
  // BoutonFermer, towards the inside of the panel.
  BoutonValider->SetLeft(0);
  BoutonValider->SetAlign(alRight);
  BoutonCustom = CreerBouton(u"Nouveau", TNotifyEvent(this, &TKzSelec::BoutonCustomClick));
  BoutonCustom->SetMargins({6, 4, 0, 4});
  BoutonCustom->SetAlign(alLeft);
  BoutonAide = CreerComposant<TKzFlatBoutonImage>(this);
  BoutonAide->SetParent(PanelBoutons);
  BoutonAide->SetVisible(false);
  PanelPrincipal = CreerComposant<TKzSkinPanel>(this);
  PanelPrincipal->SetName(u"PanelPrincipal");
  PanelPrincipal->BevelOuter = bvNone;
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetMargins({3, 3, 3, 3});
  PanelPrincipal->SetAlignWithMargins(true);
  // The frame receives the form as its container, through which it sends its notifications and
  // size requests.
  FListeSelection =
      CreerComposant<TListeSelec>(this, static_cast<IContainerListeSelec*>(this));
  FListeSelection->SetParent(PanelPrincipal);
  OnActivate = TNotifyEvent(this, &TKzSelec::KzSkinFormActivate);
  OnDeactivate = TNotifyEvent(this, &TKzSelec::KzSkinFormArrondieDeactivate);
  OnHide = TNotifyEvent(this, &TKzSelec::KzSkinFormArrondieDeactivate);
  OnClose = TCloseEvent(this, &TKzSelec::KzSkinFormArrondieClose);
  OnConstrainedResize =
      TConstrainedResizeEvent(this, &TKzSelec::KzSkinFormConstrainedResize);
}

void TKzSelec::AfterConstruction() {
  TImplemente::AfterConstruction();
  if (FDonneesSkin) SetKzSkinData(FDonneesSkin);
}

void TKzSelec::ApresCreation() {
  TImplemente::ApresCreation();
  BoutonFermer->SetCaption(u"Annuler");
  BoutonValider->SetCaption(u"Valider");
  BoutonCustom->SetCaption(u"");
  BoutonCustom->SetVisible(false);
  BoutonAide->SetVisible(false);
  PanelPrincipal->SetLeft(0);
  PanelPrincipal->ShowCaption = true;
  // Computed after BoutonCustom is hidden, so that its width is not counted.
  SetClientWidth(GetLargeurBoutons() + GetLargeurBordures());
  // With a rectangle, the form starts 5 pixels right of and below its corner: for one ending at
  // (410, 244), at (415, 249). PlacerPresDuRect corrects this once the final size is known.
  if (IsRectEmpty(FRectProtege))
    Position = poDesigned;
  else
    DefinirRectangleAffichage(
        Bounds(FRectProtege.Right + 5, FRectProtege.Bottom + 5, GetWidth(), GetHeight()));
}

void TKzSelec::AvantDestruction() {
  // The parallel control is the caller's: it leaves with its parent, not with the form.
  if (FControleParallele && FControleParallele->GetParent() == this &&
      FControleParallele->GetOwner() != this)
    FControleParallele->SetParent(nullptr);
  // The content is detached first so that the frame does not take it along, and is released only
  // once the frame is gone. The field is emptied before the frame is destroyed, so size handlers
  // running meanwhile see null and return.
  if (FListeSelection) {
    TContenuSelec* contenu =
        FOptionsSelec.Contient(cSelecDetruireContenu) ? FListeSelection->DetacherContenu() : nullptr;
    // The frame holds the form as its container: it goes first.
    Detruire(std::exchange(FListeSelection, nullptr));
    if (contenu) contenu->Liberer();
  }
  TImplemente::AvantDestruction();
}

// Reached when the parallel control is destroyed elsewhere, thanks to the FreeNotification made
// when it was added. The measured sizes stay as they are until MesurerControleParallele runs
// again.
void TKzSelec::Notification(TComponent* AComponent, TOperation AOperation) {
  TImplemente::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FControleParallele) {
    FControleParallele = nullptr;
    FAlignControle = alNone;
  }
}

bool TKzSelec::ReferenceEstModale() { return IsRectEmpty(FRectProtege); }

// Once PlacerPresDuRect has placed the form, the base positioning would undo it.
void TKzSelec::PositionnerFiche() {
  if (!FPlaceePresDuRect) TImplemente::PositionnerFiche();
}

// An empty caption hides the button. The action's return value tells BoutonCustomClick whether to
// reload the list.
void TKzSelec::DefinirActionCustom(StringView ACaption, TypeActionCustom AAction) {
  BoutonCustom->SetCaption(ACaption);
  BoutonCustom->SetVisible(!ACaption.empty());
  FActionCustom = std::move(AAction);
}

// The control keeps its owner and only changes parent. Without AMesurer its size is taken at
// showing time, when SurAffichage calls Redimensionner.
void TKzSelec::AjouterControleParallele(TControl* AControle, TAlign AAlign, bool AMesurer) {
  FControleParallele = AControle;
  FAlignControle = AControle ? AAlign : alNone;
  if (AControle) {
    AControle->FreeNotification(this);
    AControle->SetParent(this);
  }
  if (AMesurer) MesurerControleParallele();
}

// --- Showing

int32_t TKzSelec::Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions,
                           TypeOptionsListeSelec AOptionsListe) {
  // Kept false while the content loads, so that size requests made meanwhile may shrink the frame;
  // once it is true, DemanderTaille only lets the height grow.
  FChargee = false;
  FOptionsSelec = AOptions;
  if (AOptions.Contient(cSelecResizeable)) SetResizeable(true);
  if (FListeSelection->SetContenu(AContenu, AOptionsListe)) {
    FChargee = true;
    return Afficher();
  }
  // The content could not be set: the form closes without being shown, and the caller gets mrAbort
  // whatever ModalResult the close handler stores.
  Close();
  return mrAbort;
}

std::vector<int32_t> TKzSelec::ExecuterEnumeration(TContenuSelecEnum* AContenu, int32_t ANombre,
                                                   const std::vector<int32_t>& ASelection,
                                                   int32_t& AModalResult,
                                                   TypeOptionsSelec AOptionsFiche,
                                                   TypeOptionsListeSelec AOptionsListe) {
  FOptionsSelec = AOptionsFiche;
  // These two options cannot apply here. The checked lines are read from the frame after Afficher,
  // so the form must not free itself and the call must wait; a popup must also close when it loses
  // the focus.
  FOptionsSelec.Exclure(cSelecResterSurPerteFocus);
  FOptionsSelec.Exclure(cSelecAutodetruire);
  // The wider of the frame's ideal width and the room in the form: a client width of 400 less
  // margins of 6 leaves 394.
  const int32_t largeur = std::max(FListeSelection->GetLargeurIdeale(),
                                   GetClientWidth() - GetTailleEncadrement().cx);
  FListeSelection->SetContenuEnumeration(AContenu, ANombre, ASelection, AOptionsListe, largeur);
  BoutonValider->Default = true;
  if (FOptionsSelec.Contient(cSelecResizeable)) SetResizeable(true);
  FChargee = true;
  AModalResult = Afficher();
  // An empty result can also be a validated empty selection, so callers must look at AModalResult
  // to tell them apart.
  if (AModalResult == mrCancel) return {};
  return FListeSelection->GetLignesCochees();
}

int32_t TKzSelec::Afficher() {
  if (FOptionsSelec.Contient(cSelecModale)) {
    FormStyle = fsNormal;
    return ShowModal();
  }
  ModalResult = mrNone;
  Show();
  // A form that destroys itself may vanish at any message, so there is nothing to wait for and
  // mrNone is returned at once.
  if (FOptionsSelec.Contient(cSelecAutodetruire)) return mrNone;
  // Imitates a modal wait without disabling the other windows: messages are pumped until a handler
  // sets ModalResult, or the application ends.
  while (ModalResult == mrNone) {
    if (Application()->GetTerminated()) return mrAbort;
    Application()->HandleMessage();
  }
  return ModalResult;
}

// For a modal form, setting ModalResult is enough to end ShowModal. Otherwise the form must be
// closed explicitly, and the result has to be set first or the close handler would turn it into
// mrCancel.
void TKzSelec::Fermer(int32_t AModalResult) {
  ModalResult = AModalResult;
  if (!FOptionsSelec.Contient(cSelecModale)) Close();
}

void TKzSelec::SurAffichage() {
  TImplemente::SurAffichage();
  // Emptied so that the sizing below does not pass for a resize by the user; KzSkinFormActivate
  // sets it again for resizeable forms.
  OnCanResize = {};
  FSuivreTaille = true;
  TListeSelec& cadre = *FListeSelection;
  if (cadre.GetContenu()) BoutonValider->SetEnabled(cadre.EstValidable());
  PanelPrincipal->SetAlign(alClient);
  // The frame is sized by hand in KzSkinFormResize, so alignment must not compete with it.
  cadre.SetAlign(alNone);
  cadre.SetAlignWithMargins(true);
  const TypeOptionsListeSelec options = cadre.GetOptions();
  // Nothing can be checked, edited or highlighted, so there is nothing to validate and a single
  // closing button remains.
  const bool sansChoix = options.Contient(cSelecSansColorierSelection) &&
                         !options.Contient(cSelecAvecCheck) &&
                         !options.Contient(cSelecEditableDoubleClic) &&
                         !options.Contient(cSelecEditableCrayon);
  if (options.Contient(cSelecEditionPure) || FOptionsSelec.Contient(cSelecAvecBoutonFermer) ||
      sansChoix) {
    BoutonValider->SetVisible(false);
    BoutonFermer->SetCaption(u"Fermer");
  }
  // Rows fitted to their contents are measured again now that the list lays out as shown.
  if (options.Contient(cSelecAdapterHauteurLignes)) cadre.AdapterHauteursLignes();
  Redimensionner(true, false);
  AjusterHauteurEcran(cadre.GetHeight());
  // Comes after the sizing, since overflow is judged on the final width and height.
  PlacerPresDuRect();
  FocaliserControle(cadre.GetGrille());
}

void TKzSelec::KzSkinFormActivate(TObject*) {
  if (GetResizeable()) OnCanResize = TCanResizeFormEvent(this, &TKzSelec::SelecCanResize);
}

// A popup closes when it loses the focus. OnHide arrives here too, and a form being destroyed must
// not be closed again.
void TKzSelec::KzSkinFormArrondieDeactivate(TObject*) {
  if (FOptionsSelec.Contient(cSelecResterSurPerteFocus) || FOptionsSelec.Contient(cSelecModale) ||
      (GetComponentState() & csDestroying))
    return;
  Close();
}

void TKzSelec::KzSkinFormArrondieClose(TObject*, TCloseAction& AAction) {
  // Covers closings that did not go through Fermer, such as a loss of focus. It also ends the wait
  // in Afficher; a result already set is kept.
  if (ModalResult == mrNone) ModalResult = mrCancel;
  // The caller still reads the form after the wait, so it is hidden rather than released.
  if (!FOptionsSelec.Contient(cSelecAutodetruire)) {
    AAction = caHide;
    return;
  }
  // Hiding tells OnHide, which closes again: the form is released once.
  AAction = FLiberationDemandee ? caNone : caFree;
  FLiberationDemandee = true;
}

// The base class handles the message first, so the client sizes read afterwards are the new ones.
void TKzSelec::WndProc(TMessage& AMessage) {
  TImplemente::WndProc(AMessage);
  if (AMessage.Msg == WM_SIZE && FSuivreTaille) KzSkinFormResize();
}

void TKzSelec::KzSkinFormResize() {
  // The frame may be gone during destruction, and before SurAffichage aligns the panel its client
  // area is not yet the room to fill.
  if (!FListeSelection || PanelPrincipal->GetAlign() != alClient) return;
  FListeSelection->SetBounds(FListeSelection->GetLeft(), FListeSelection->GetTop(),
                             PanelPrincipal->GetClientWidth(), PanelPrincipal->GetClientHeight());
}

// --- Buttons

void TKzSelec::BoutonValiderClick(TObject*) { FListeSelection->Valider(); }

void TKzSelec::BoutonFermerClick(TObject*) {
  // With BoutonValider hidden this is the only button that can confirm, so the frame is asked to
  // validate before closing, except in pure edition.
  if (!BoutonValider->GetVisible() &&
      !FListeSelection->GetOptions().Contient(cSelecEditionPure))
    FListeSelection->Valider();
  Fermer(mrCancel);
}

void TKzSelec::BoutonCustomClick(TObject*) {
  if (!FActionCustom) return;
  switch (FActionCustom(FListeSelection->ListeChoix->GetClientRect())) {
    case cActionMajGarderSelection:
      ActualiserListe(true);
      break;
    case cActionMajOublierSelection:
      ActualiserListe(false);
      break;
    default:
      break;
  }
}

void TKzSelec::ActualiserListe(bool AGarderSelection) {
  // If the list cannot be reloaded there is nothing left to show, and the dialog ends with
  // mrAbort.
  if (!FListeSelection->Recharger(AGarderSelection, {}, {})) Fermer(mrAbort);
}

// --- The frame's container

void TKzSelec::NotifierChangementSelection(IListeSelec*) {
  BoutonValider->SetEnabled(FListeSelection->EstValidable());
}

// Any other state leaves the form open.
void TKzSelec::NotifierValidation(IListeSelec*, TypeEtatValidation AEtat) {
  if (AEtat == cValidationAbort)
    Fermer(mrAbort);
  else if (AEtat == cValidationOk)
    Fermer(mrOk);
}

// During an edit the buttons are blocked. Afterwards BoutonValider depends on the selection again,
// which the edit may have changed.
void TKzSelec::NotifierEdition(IListeSelec*, bool AEnEdition) {
  BoutonCustom->SetEnabled(!AEnEdition);
  BoutonFermer->SetEnabled(!AEnEdition);
  BoutonValider->SetEnabled(!AEnEdition && FListeSelection->EstValidable());
}

void TKzSelec::DemanderTaille(IListeSelec* AListe, int32_t ALargeur, int32_t AHauteur) {
  TListeSelec& cadre = *AListe->GetListeSelec();
  // The frame is never made narrower than the buttons unless the width is fixed: a request for 120
  // with 180 of buttons gives 180.
  int32_t largeur = FOptionsSelec.Contient(cSelecSansAdapterLargeur)
                        ? cadre.GetWidth()
                        : std::max(ALargeur, GetLargeurBoutons());
  if (FControleParallele && (FAlignControle == alTop || FAlignControle == alBottom) &&
      ALargeur < FLargeurInitialeControle)
    largeur = FLargeurInitialeControle;
  int32_t hauteur = AHauteur;
  if (FOptionsSelec.Contient(cSelecSansAdapterHauteur))
    hauteur = cadre.GetHeight();
  else if (FChargee)
    hauteur = std::max(hauteur, cadre.GetHeight());  // a loaded list never shrinks on request
  const int32_t avant = cadre.GetHeight();
  cadre.SetBounds(cadre.GetLeft(), cadre.GetTop(), largeur, hauteur);
  // A form not yet visible is left alone; SurAffichage sizes it later from FLargeurDemandee. The
  // former height serves as the floor if the screen forces a cut.
  if (GetVisible()) AjusterTailleClient(avant, largeur, hauteur);
  FLargeurDemandee = largeur;
  // An empty list gives way to the panel's caption when there is one.
  cadre.SetVisible(cadre.GetNombreLignes() > 0 || PanelPrincipal->GetCaption().empty());
}

// --- Sizes

TSize TKzSelec::GetTailleEncadrement() const {
  // What surrounds the frame inside the client area. With the margins and the 30-pixel button
  // panel set in InitialiserFiche, and no parallel control, that is 6 wide and 6 + 30 + 3 = 39
  // high.
  const TMargins& principal = PanelPrincipal->GetMargins();
  int32_t hauteur = FHauteurControle + principal.Top + principal.Bottom;
  if (PanelBoutons->GetVisible()) {
    const TMargins& boutons = PanelBoutons->GetMargins();
    hauteur += PanelBoutons->GetHeight() + boutons.Top + boutons.Bottom;
  }
  return {FLargeurControle + principal.Left + principal.Right, hauteur};
}

// Difference between the outer width and the frame's: a window of 416 with a client width of 400
// and surroundings of 6 gives 22.
int32_t TKzSelec::GetLargeurBordures() const {
  return GetWidth() + GetTailleEncadrement().cx - GetClientWidth();
}

int32_t TKzSelec::GetHauteurBordures() const {
  return GetHeight() + GetTailleEncadrement().cy - GetClientHeight();
}

int32_t TKzSelec::GetLargeurBoutons() const {
  int32_t largeur =
      BoutonFermer->GetWidth() + BoutonValider->GetWidth() + BoutonValider->GetMargins().Left;
  if (BoutonCustom->GetVisible())
    largeur += BoutonCustom->GetWidth() + BoutonCustom->GetMargins().Left;
  return largeur;
}

// Takes the size wanted for the frame and derives the window's. With a window of 416 by 339, a
// client area of 400 by 300 and surroundings of 6 by 39, a frame of 300 by 200 gives 16 + 300 + 6
// = 322 by 39 + 200 + 39 = 278.
void TKzSelec::AjusterTailleClient(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur) {
  const TCanResizeFormEvent surRedimensionnement = std::exchange(OnCanResize, {});
  const bool suivre = std::exchange(FSuivreTaille, false);
  const TSize encadrement = GetTailleEncadrement();
  SetBounds(GetLeft(), GetTop(), GetWidth() - GetClientWidth() + ALargeur + encadrement.cx,
            GetHeight() - GetClientHeight() + AHauteur + encadrement.cy);
  // Must be restored before AjusterHauteurEcran, which does nothing while OnCanResize is empty.
  OnCanResize = surRedimensionnement;
  FSuivreTaille = suivre;
  AjusterHauteurEcran(AHauteurMin);
  // Size messages were ignored during SetBounds, so the frame is fitted once here.
  if (FSuivreTaille) KzSkinFormResize();
}

void TKzSelec::Redimensionner(bool AMesurer, bool AGarderHauteur) {
  TListeSelec& cadre = *FListeSelection;
  // Read before anything is resized, to serve as the minimum height for the screen adjustment.
  const int32_t hauteur = cadre.GetHeight();
  if (AMesurer) MesurerControleParallele();
  const int32_t largeur =
      FOptionsSelec.Contient(cSelecSansAdapterLargeur) ? cadre.GetWidth() : FLargeurDemandee;
  const int32_t voulue = AGarderHauteur || FOptionsSelec.Contient(cSelecSansAdapterHauteur)
                             ? cadre.GetHeight()
                             : cadre.GetHauteurIdeale();
  AjusterTailleClient(hauteur, largeur, voulue);
}

void TKzSelec::MesurerControleParallele() {
  TListeSelec& cadre = *FListeSelection;
  int32_t base = cadre.GetHauteurMin();
  FLargeurControle = 0;
  FHauteurControle = 0;
  if (FControleParallele) {
    TControl& controle = *FControleParallele;
    // Recorded before the alignment, which may stretch the control; the width and height limits
    // need its own size.
    FLargeurInitialeControle = controle.GetWidth();
    FHauteurInitialeControle = controle.GetHeight();
    controle.SetAlign(FAlignControle);
    controle.SetAlignWithMargins(true);
    const TMargins& marges = controle.GetMargins();
    // A control above or below adds to the height, one at a side to the width. At a side, its
    // height also becomes the frame's minimum: a control of 120 by 200 with margins of 3 gives 126
    // of width and a minimum height of 200.
    if (FAlignControle == alTop || FAlignControle == alBottom) {
      FHauteurControle = controle.GetHeight() + marges.Top + marges.Bottom;
    } else if (FAlignControle == alLeft || FAlignControle == alRight) {
      FLargeurControle = controle.GetWidth() + marges.Left + marges.Right;
      base = controle.GetHeight();
    }
  }
  cadre.SetHauteurMin(base);
}

// --- Placement

TRect TKzSelec::ZoneTravailSelec() const {
  // The monitor is looked up in order: the form that hosts this one, the protected rectangle, the
  // dialog's parent form, then this form's own bounds. PlacerPresDuRect clears the rectangle, so
  // later calls skip that step.
  TMonitor* moniteur = nullptr;
  if (GetParent()) {
    if (TCustomForm* fiche = GetParentForm(GetParent()))
      moniteur = Screen()->MonitorFromRect(fiche->GetBoundsRect());
  } else if (!IsRectEmpty(FRectProtege)) {
    moniteur = Screen()->MonitorFromRect(FRectProtege);
  } else if (TCustomForm* parente = GetFicheParenteDialogue()) {
    moniteur = Screen()->MonitorFromRect(parente->GetBoundsRect());
  }
  if (!moniteur) moniteur = Screen()->MonitorFromRect(GetBoundsRect());
  return moniteur ? moniteur->WorkareaRect() : Screen()->GetWorkAreaRect();
}

void TKzSelec::PlacerPresDuRect() {
  if (IsRectEmpty(FRectProtege)) return;
  const TCanResizeFormEvent surRedimensionnement = std::exchange(OnCanResize, {});
  const TRect zone = ZoneTravailSelec();
  const int32_t largeur = GetWidth();
  int32_t hauteur = GetHeight();
  int32_t x = FRectProtege.Right + 5;
  int32_t y = FRectProtege.Bottom + 5;
  const int32_t depassementX = x + largeur - zone.Right;
  const int32_t depassementY = y + hauteur - zone.Bottom;
  // In a work area ending at (1920, 1040), a 400 by 300 form beside the rectangle (1700, 900,
  // 1800, 924) would start at (1805, 929), overflowing by 285 and 189. Being wider than tall, it
  // goes to the left, at x = 1700 - 400 - 5 = 1295, and rises to y = 740.
  if (depassementX > 0 && depassementY > 0) {
    // Both ways out: beside the rectangle for a wide form, above it for a tall one.
    if (hauteur < largeur) {
      x = std::max(zone.Left, FRectProtege.Left - largeur - 5);
      y -= depassementY;
    } else {
      y = std::max(zone.Top, FRectProtege.Top - hauteur - 5);
      x -= depassementX;
    }
  } else if (depassementX > 0) {
    x -= depassementX;
  } else if (depassementY > 0) {
    y -= depassementY;
  }
  // The part above the work area is cut from the height, down to 20 at least: y = -30 with a top
  // of 0 turns a height of 300 into 270.
  if (y < zone.Top) {
    hauteur = std::max(20, hauteur + y - zone.Top);
    y = zone.Top;
  }
  SetBounds(x, y, largeur, hauteur);
  // Before the first showing, the place the base form keeps.
  if (!GetPlacee()) DefinirRectangleAffichage(GetBoundsRect());
  // Cleared so that the placement happens once: further calls return at once unless
  // AjusterHauteurEcran sets a new rectangle.
  FRectProtege = {};
  FPlaceePresDuRect = true;
  OnCanResize = surRedimensionnement;
}

// True means that an adjustment was made and the form now fits. False is also returned when
// nothing overflowed or when the form is not ready.
bool TKzSelec::AjusterHauteurEcran(int32_t AHauteurMin) {
  if (!GetVisible() || !PanelPrincipal->GetParent() || !FListeSelection || !OnCanResize)
    return false;
  TListeSelec& cadre = *FListeSelection;
  const TCanResizeFormEvent surRedimensionnement = std::exchange(OnCanResize, {});
  const TRect zone = ZoneTravailSelec();
  const int32_t depassement = GetTop() + GetHeight() - zone.Bottom;
  if (depassement <= 0) {
    OnCanResize = surRedimensionnement;
    return false;
  }
  bool tient = false;
  // The first overflow moves the form; later ones shorten the list, if it stays at AHauteurMin or
  // more. A height of 400 overflowing by 50 with a minimum of 300 becomes 350.
  if (FHauteurAjustee && cadre.GetHeight() - depassement >= AHauteurMin) {
    const int32_t hauteur = cadre.GetHeight() - depassement;
    cadre.SetHeight(hauteur);
    SetClientHeight(hauteur + GetTailleEncadrement().cy);
    tient = GetTop() + GetHeight() <= zone.Bottom;
  }
  if (!tient) {
    // Moved up by its overflow, then shortened where the top leaves the work area.
    if (IsRectEmpty(FRectProtege))
      FRectProtege = Bounds(GetLeft() - 6, GetTop() - depassement - 6, 1, 1);
    // The 1 by 1 rectangle is offset by 6 so that its corner plus 5 lands on the wanted place:
    // left 200, top 800 and an overflow of 60 give (200, 740).
    PlacerPresDuRect();
    // The placement may have cut the window, so the frame's height is derived back from it.
    const int32_t hauteur = GetHeight() - GetHauteurBordures();
    if (hauteur != cadre.GetHeight()) cadre.SetHeight(hauteur);
    tient = GetTop() + GetHeight() <= zone.Bottom;
  }
  FHauteurAjustee = true;
  OnCanResize = surRedimensionnement;
  return tient;
}

// --- The form's size events

void TKzSelec::SelecCanResize(TObject*, int32_t& ALargeur, int32_t& AHauteur, bool&) {
  // The sizes received are proposals for the whole window, not yet applied. Until a content is
  // loaded there are no columns or lines to adjust.
  if (!FChargee || !PanelPrincipal->GetParent()) return;
  const bool change = ALargeur != GetWidth() || AHauteur != GetHeight();
  if (change) FRedimensionnee = true;
  if (AHauteur != GetHeight()) FListeSelection->AjusterNombreLignesVisibles();
  // The borders are taken off because the columns share the frame's width, not the window's.
  if (change && !FListeSelection->GetOptions().Contient(cSansAjusterLargeurAuto))
    FListeSelection->RepartirLargeurColonnes(ALargeur - GetLargeurBordures(), false, 0);
}

void TKzSelec::KzSkinFormConstrainedResize(TObject*, int32_t& AMinLargeur, int32_t& AMinHauteur,
                                           int32_t&, int32_t&) {
  if (!FListeSelection) return;
  const TListeSelec& cadre = *FListeSelection;
  // With grouping, the right edge of the sort box must stay visible, so it counts in the minimum
  // width.
  const int32_t regroupement =
      cadre.AvecRegroupement() ? cadre.ComboBoxTri->GetLeft() + cadre.ComboBoxTri->GetWidth() : 0;
  if (FControleParallele && (FAlignControle == alTop || FAlignControle == alBottom)) {
    AMinLargeur = std::max({FLargeurInitialeControle, GetLargeurBoutons(), regroupement}) +
                  GetLargeurBordures();
    // A control above or below is already included in GetHauteurBordures and is not added again.
    // In the other branch the control stands beside the list, so the taller of the two decides.
    AMinHauteur = cadre.GetHauteurMin() + GetHauteurBordures();
  } else {
    AMinHauteur =
        std::max(FHauteurInitialeControle, cadre.GetHauteurMin()) + GetHauteurBordures();
    AMinLargeur = std::max(GetLargeurBoutons(), regroupement) + GetLargeurBordures();
  }
}

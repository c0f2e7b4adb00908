/*
 * Runs a panel that paints its own caption, looks up its skin among its parents, shows a toast and
 * receives dropped files. WndProc sorts the messages: timer ticks go to the post-resize and toast
 * timers, a background erase fetches the skin, a change of enabled state goes down to the
 * descendants. The drop registration follows the window, made in CreateWnd and given back in
 * DestroyWnd or AvantDestruction. OLE then calls DragEnter, DragOver, DragLeave and Drop, which
 * ask the virtual DoFile hooks, which ask the event handlers. The file list, the zone and the
 * verdict last from one of these calls to the next.
 */
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

#include "CommunProduits/Affichage/Controles/CadreConception.h"
#include "CommunProduits/Affichage/Controles/FicheBase.h"
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

constexpr uint32_t kMkAlt = 0x20;
constexpr uint32_t kLongueurNomFichier = 2048;
constexpr int32_t kGenreZoneAcceptee = 1;
constexpr int32_t kGenreZoneRefusee = 0;

TShiftState EtatTouchesOle(uint32_t AKeyState) {
  TShiftState etat = 0;
  if (AKeyState & MK_SHIFT) etat |= ssShift;
  if (AKeyState & kMkAlt) etat |= ssAlt;
  if (AKeyState & MK_CONTROL) etat |= ssCtrl;
  if (AKeyState & MK_LBUTTON) etat |= ssLeft;
  return etat;
}

DROPEFFECT EffetOle(TKzCustomSkinPanel::TDragCursor ACurseur) {
  switch (ACurseur) {
    case TKzCustomSkinPanel::dcLink:
      return DROPEFFECT_LINK;
    case TKzCustomSkinPanel::dcMove:
      return DROPEFFECT_MOVE;
    case TKzCustomSkinPanel::dcCopy:
      break;
  }
  return DROPEFFECT_COPY;
}

HRESULT CodeResultat(bool AAccepte) { return AAccepte ? S_OK : S_FALSE; }

// Zero means the message is no press, and WndProc then skips OnMouseDown. Double-click messages
// fall in that case too.
uint16_t BoutonSouris(UINT AMessage) {
  switch (AMessage) {
    case WM_LBUTTONDOWN:
      return VK_LBUTTON;
    case WM_RBUTTONDOWN:
      return VK_RBUTTON;
    case WM_MBUTTONDOWN:
      return VK_MBUTTON;
    default:
      return 0;
  }
}

}  // namespace

TKzCustomSkinPanel::TKzCustomSkinPanel(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  // SkinInitialise passes this event to the virtual DoPostInitSkinData, so a derived panel can
  // react when its skin data arrives.
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzCustomSkinPanel::SkinInitialise));
  InitialiserStyleControle(this, seClient | seBorder);
  InitialiserPoliceDefaut(PoliceA96(*this));
  SetColor(GetCouleurFond());
  BevelOuter = bvNone;
  BevelInner = bvNone;
  BevelWidth = 1;
  BorderStyle = bsNone;
  SetBorderWidth(0);
  SetParentFont(false);
  ShowCaption = false;
  SetParentColor(true);
  // Last: the font set above must leave the default format.
  TPanel::SetCaption(u"");
  FCaptionPanneau.clear();
  FRectCaption = {};
  // A font change switches the format to pcfCustomized in WndProc, so the default is put back once
  // the font is set.
  FCaptionFormat = pcfDefault;
}

// The drop registration, the toast and both timers all refer to this panel or its window, so they
// are let go before the base class tears the control down.
void TKzCustomSkinPanel::AvantDestruction() {
  RevoquerDepot();
  FToast = nullptr;
  FPostResize.Arreter();
  FMinuterieToast.Arreter();
  TImplemente::AvantDestruction();
}

void TKzCustomSkinPanel::SetCaption(StringView ACaption) {
  // The window text is emptied before the early returns, so it stays empty even when the new
  // caption is ignored. For a panel named Panneau1, the caption "Panneau1" leaves FCaptionPanneau
  // as it was.
  TPanel::SetCaption(u"");
  if (!GetName().empty() && ACaption == GetName()) return;
  if (ACaption == FCaptionPanneau) return;
  FCaptionPanneau = String(ACaption);
  Invalidate();
}

void TKzCustomSkinPanel::SetCaptionFormat(TypePCaptionFormat AValeur) {
  FCaptionFormat = AValeur;
  Invalidate();
}

void TKzCustomSkinPanel::CreateWnd() {
  TImplemente::CreateWnd();
  // These two calls belong to the window, not the panel, so they run again each time the window is
  // recreated.
  FPostResize.ApresCreationFenetre();
  MettreAJourInscriptionDepot();
  if (FFenetreCreee) return;
  // Set before the hook runs, so a window recreated from inside ApresCreationFenetre does not run
  // the hook a second time.
  FFenetreCreee = true;
  GetCanvas()->GetFont()->Assign(*GetFont());
  ApresCreationFenetre();
}

void TKzCustomSkinPanel::DestroyWnd() {
  // Revoking needs the handle, so it comes before the base destroys the window; CreateWnd
  // registers the next window.
  RevoquerDepot();
  TImplemente::DestroyWnd();
}

void TKzCustomSkinPanel::Paint() {
  TPanel::Paint();
  TCanvas& canvas = *GetCanvas();
  if (ShowCaption)
    DessinerTexteSurFond(canvas, GetColor(), GetClientRect(), FCaptionPanneau, Alignment,
                         VerticalAlignment, FCaptionFormat, FRectCaption);
  else
    FRectCaption = {};
  // The handler draws over the caption, and the design frame below is drawn over both.
  if (OnPaint) OnPaint(this);
  if (GetComponentState() & csDesigning)
    DessinerCadreConception(
        canvas, *this, kConceptionNomEtClasse | kConceptionLimites | kConceptionSansTexteSiEnfants,
        2, 2);
}

void TKzCustomSkinPanel::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const TSize avant{GetWidth(), GetHeight()};
  const bool change = avant.cx != AWidth || avant.cy != AHeight;
  // Called before the base applies the size, so a handler still reads the old one: going from
  // 200x100 to 300x100, GetWidth() gives 200. A plain move or a panel being loaded raises no
  // event.
  if (change && !(GetComponentState() & csLoading)) DoPreResize();
  TImplemente::SetBounds(ALeft, ATop, AWidth, AHeight);
  FPostResize.ApresRedimensionnement(avant);
}

void TKzCustomSkinPanel::DoPreResize() {
  if (OnPreResize) OnPreResize(this);
}

void TKzCustomSkinPanel::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  // The caption is placed within the client area, so a new size calls for painting it again, after
  // the handler has had its say.
  if (ShowCaption) Invalidate();
}

void TKzCustomSkinPanel::WndProc(TMessage& AMessage) {
  if (const uint16_t bouton = BoutonSouris(AMessage.Msg); bouton && OnMouseDown)
    OnMouseDown(this, bouton, TPoint{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
  switch (AMessage.Msg) {
    case WM_TIMER:
      // The post-resize timer looks at the tick first, then the toast's; a tick that belongs to
      // neither goes on to the base.
      if (FPostResize.TraiterTimer(AMessage)) return;
      if (AMessage.WParam == kTimerToast) return VerifierToast();
      break;
    case WM_ERASEBKGND:
      // Fetches the skin just before the background is painted, which covers a panel whose
      // SetParent could not do it.
      InitialiserSkin();
      break;
    case CM_FONTCHANGED:
      // A caption format other than pcfCustomized must therefore be set after the font, not
      // before.
      FCaptionFormat = pcfCustomized;
      break;
    case CM_VISIBLECHANGED:
      // The base goes first here and for CM_ENABLEDCHANGED, so what follows acts on the state
      // already updated.
      TImplemente::WndProc(AMessage);
      FPostResize.ApresVisibilite(AMessage);
      return;
    case CM_ENABLEDCHANGED:
      TImplemente::WndProc(AMessage);
      if (GestionActivation) FTransmetteur.MAJActivationDesDescandants(GetEnabled());
      return;
    default:
      break;
  }
  TImplemente::WndProc(AMessage);
}

void TKzCustomSkinPanel::SetParent(TWinControl* AParent) {
  TImplemente::SetParent(AParent);
  // Any component state, such as loading or designing, puts the lookup off; InitialiserSkin tries
  // again at the next background erase.
  if (GetComponentState() == 0) FSkin.InitSiNecessaire();
}

bool TKzCustomSkinPanel::InitialiserSkin() { return FSkin.IsInitialized() || FSkin.Init(); }

void TKzCustomSkinPanel::DoPostInitSkinData(TObject* ASender) {
  if (OnPostInitSkinData) OnPostInitSkinData(ASender);
}

// --- Toast

bool TKzCustomSkinPanel::CreerToast() {
  // The toast is made at the first request and kept. When no service or maker is there, the
  // callers show nothing and the next request tries again.
  if (!FToast)
    if (const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants())
      if (const IPtr<IInstanciateurToast> instanciateur = services->GetInstanciateurToast())
        FToast = instanciateur->Creer(this);
  return FToast != nullptr;
}

void TKzCustomSkinPanel::AfficherToast(uint8_t AGenre, const String& ATexte, uint8_t APlacement) {
  if (CreerToast()) FToast->Afficher(AGenre, ATexte, APlacement);
}

void TKzCustomSkinPanel::AfficherToastTemporaire(uint8_t AGenre, const String& ATexte,
                                                 uint8_t APlacement, uint32_t ADelai) {
  AfficherToast(AGenre, ATexte, APlacement);
  // AfficherToast may have found no toast maker, so the pointer is tested before the timer starts.
  if (FToast) FMinuterieToast.Demarrer(ADelai);
}

void TKzCustomSkinPanel::AfficherToastDansRect(uint8_t AGenre, const String& ATexte,
                                               const TRect& ARect, uint32_t ADelai) {
  if (!CreerToast()) return;
  // The rectangle must be given before Afficher, since placement 3 shows the toast in it.
  FToast->DefinirRectangleAffichage(ARect);
  FToast->Afficher(AGenre, ATexte, 3);
  FMinuterieToast.Demarrer(ADelai);
}

void TKzCustomSkinPanel::MasquerToast() {
  if (!ToastVisible()) return;
  FToast->Masquer();
  FMinuterieToast.Arreter();
}

bool TKzCustomSkinPanel::ToastVisible() { return FToast && FToast->GetVisible(); }

// A toast hidden by other means stops the timer too.
void TKzCustomSkinPanel::VerifierToast() {
  MasquerToast();
  // MasquerToast returns early when the toast is already hidden, without stopping the timer, so
  // the stop is repeated here.
  FMinuterieToast.Arreter();
}

// --- Debug

std::unique_ptr<TDbgCommandList> TKzCustomSkinPanel::GetCommandesDebug() {
  auto commandes = std::make_unique<TDbgCommandList>();
  // One procedure serves both commands through the tag: 1 shows the caption, 0 hides it. It
  // captures the panel, so the list must not be run after the panel is gone.
  const TCmdProc afficher = [this](const TDbgCommand& ACmd) {
    ShowCaption = ACmd.Tag > 0;
    Invalidate();
  };
  commandes->AjouterCommande(u"ShowCaption := True", afficher, 1);
  commandes->AjouterCommande(u"ShowCaption := False", afficher, 0);
  return commandes;
}

std::unique_ptr<TypeDicoDebug> TKzCustomSkinPanel::GetInfosDebug(TypeEnsembleDebug /*AGenres*/) {
  auto infos = std::make_unique<TypeDicoDebug>();
  if (const TKzSkinData* donnees = FSkin.GetKzSkinData())
    infos->Ajouter(dgInfos, Format(u"<div>JeuCouleur: %s</div>", {donnees->JeuCouleurs.Nom}));
  else
    infos->Ajouter(dgErreur, FormaterErreurDebug(u"KzSkinInformations.KzSkinData NIL"));
  if (ShowCaption) infos->Ajouter(dgInfos, u"LabelRect: " + RectVersTexteDebug(FRectCaption));
  return infos;
}

// --- Files dropped by other programs

void TKzCustomSkinPanel::SetOnFileDragEnter(TFileDragAction AEvenement) {
  FOnFileDragEnter = std::move(AEvenement);
  MettreAJourInscriptionDepot();
}

void TKzCustomSkinPanel::SetOnFileDragOver(TFileDragOver AEvenement) {
  FOnFileDragOver = std::move(AEvenement);
  MettreAJourInscriptionDepot();
}

void TKzCustomSkinPanel::SetOnFileDrop(TFileDragAction AEvenement) {
  FOnFileDrop = std::move(AEvenement);
  MettreAJourInscriptionDepot();
}

// Called at each window creation and each handler change, in whichever order they come: it waits
// until there is both a window and a handler. A failed registration leaves the flag false, so the
// next call tries again. Once registered, clearing the handlers does not undo it; only
// RevoquerDepot does.
void TKzCustomSkinPanel::MettreAJourInscriptionDepot() {
  if (FInscritDepot || !HandleAllocated()) return;
  if (!FOnFileDragEnter && !FOnFileDragOver && !FOnFileDrop) return;
  FInscritDepot = RegisterDragDrop(GetHandle(), this) == S_OK;
}

// The drag-and-drop service holds a reference on the panel: given back before the window goes.
void TKzCustomSkinPanel::RevoquerDepot() {
  if (FInscritDepot && HandleAllocated()) RevokeDragDrop(GetHandle());
  // Cleared even without a handle, otherwise the next window would be taken as registered already.
  FInscritDepot = false;
}

void TKzCustomSkinPanel::LireFichiers(IDataObject* ADataObj) {
  // Emptied first, so a missing object, another data format or a failed read leaves no file, which
  // DragEnter and Drop treat as a refusal.
  FFichiersDeposes.clear();
  FORMATETC format;
  format.cfFormat = CF_HDROP;
  STGMEDIUM support;
  if (!ADataObj || ADataObj->QueryGetData(format) != S_OK ||
      ADataObj->GetData(format, support) != S_OK)
    return;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const uint32_t nombre = DragQueryFile(support.hGlobal, 0xFFFFFFFF, nullptr, 0);
  std::vector<char16_t> tampon(kLongueurNomFichier);
  for (uint32_t i = 0; i < nombre; ++i) {
    const uint32_t longueur = DragQueryFile(support.hGlobal, i, tampon.data(), kLongueurNomFichier);
    if (longueur == 0) continue;
    // The length is capped at 2047, one less than the buffer, which keeps the place of the final
    // null.
    const String nom(tampon.data(), std::min(longueur, kLongueurNomFichier - 1));
    if (FichierExiste(nom)) FFichiersDeposes.push_back(nom);
  }
  // GetData handed over the medium, so it must be released on every path past that call; add no
  // return in the loop above.
  ReleaseStgMedium(support);
}

bool TKzCustomSkinPanel::DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos,
                                         TDragCursor& ACursor) {
  // The cursor is preset to copy, so a handler changes it only for a link or a move. Without a
  // handler the drag is accepted; the drop and drag-over hooks follow the same rule.
  ACursor = dcCopy;
  return !FOnFileDragEnter || FOnFileDragEnter(this, AShiftState, AMousePos, ACursor);
}

bool TKzCustomSkinPanel::DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos,
                                    TDragCursor& ACursor) {
  ACursor = dcCopy;
  return !FOnFileDrop || FOnFileDrop(this, AShiftState, AMousePos, ACursor);
}

bool TKzCustomSkinPanel::DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos,
                                        TDragCursor& ACursor, bool& /*ADessinerZone*/) {
  ACursor = dcCopy;
  return !FOnFileDragOver || FOnFileDragOver(this, AShiftState, AMousePos, ACursor);
}

bool TKzCustomSkinPanel::DoFileDragLeave() { return !OnFileDragLeave || OnFileDragLeave(this); }

HRESULT TKzCustomSkinPanel::DragEnter(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
                                      DROPEFFECT& AEffect) {
  LireFichiers(ADataObj);
  TDragCursor curseur = dcCopy;
  // Without an existing file the hook is not asked.
  if (FFichiersDeposes.empty())
    FDepotAccepte = false;
  else
    FDepotAccepte = DoFileDragEnter(EtatTouchesOle(AKeyState), ScreenToClient(APoint), curseur);
  AEffect = EffetOle(curseur);
  return FFichiersDeposes.empty() ? S_FALSE : CodeResultat(FDepotAccepte);
}

HRESULT TKzCustomSkinPanel::DragOver(uint32_t AKeyState, TPoint APoint, DROPEFFECT& AEffect) {
  const TPoint point = ScreenToClient(APoint);
  TDragCursor curseur = dcCopy;
  bool dessinerZone = true;
  const bool accepte = DoFileDragOver(EtatTouchesOle(AKeyState), point, curseur, dessinerZone);
  if (dessinerZone) {
    // The zone starts as the whole panel, in client coordinates, and the handler may change it
    // before it is compared and painted.
    TRect zone{0, 0, GetWidth(), GetHeight()};
    if (OnFileCustomDrag) OnFileCustomDrag(this, point, zone);
    // OLE calls this over and over during a drag, so painting happens only on a change. On a
    // 300x80 panel the first call finds FZoneDepot empty and tints {0,0,300,80}; the next, with
    // the same verdict, paints nothing.
    if (zone != FZoneDepot || accepte != FDepotAccepte) {
      // Wipes the former tint first, as translucent fills laid over each other would darken the
      // zone.
      Repaint();
      FZoneDepot = zone;
      if (!IsRectEmpty(zone))
        RemplirTranslucideSelonEtat(*GetCanvas(), zone,
                                    accepte ? kGenreZoneAcceptee : kGenreZoneRefusee);
    }
    FDepotAccepte = accepte;
  } else if (!IsRectEmpty(FZoneDepot)) {
    // The hook has chosen to draw its own zone, so a tint left by an earlier call is removed once
    // and forgotten.
    Repaint();
    FZoneDepot = {};
    FDepotAccepte = false;
  }
  AEffect = EffetOle(curseur);
  return CodeResultat(accepte);
}

HRESULT TKzCustomSkinPanel::DragLeave() {
  const bool accepte = DoFileDragLeave();
  if (!IsRectEmpty(FZoneDepot)) {
    // The zone is emptied before the repaint, so an OnPaint handler that reads GetZoneDepot no
    // longer finds it.
    FZoneDepot = {};
    FDepotAccepte = false;
    Repaint();
  }
  return CodeResultat(accepte);
}

HRESULT TKzCustomSkinPanel::Drop(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
                                 DROPEFFECT& AEffect) {
  // The list is rebuilt from the object dropped, so the handler sees the files that exist now, not
  // those found when the drag entered.
  LireFichiers(ADataObj);
  TDragCursor curseur = dcCopy;
  HRESULT resultat = S_FALSE;
  if (!FFichiersDeposes.empty())
    resultat = CodeResultat(DoFileDrop(EtatTouchesOle(AKeyState), ScreenToClient(APoint), curseur));
  AEffect = EffetOle(curseur);
  return resultat;
}

/*
 * Implements an edit box that searches a candidate list as the user types and shows the matches in
 * a popup. A text change restarts a timer; when it fires, the box has the popup search, fill its
 * list and show or hide itself. Highlight moves travel as SSM_SETHIGHLIGHT to the popup, which
 * answers the box with SSM_HIGHLIGHTCHANGED, and the box turns them into a selection. Without
 * AutoComplete a choice replaces the text; with it the typed text stays and the row only supplies
 * the object. Keyboard focus is meant to stay in the box, so mouse and focus handling work around
 * the list's usual behaviour.
 */
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/CrochetsEditions.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

namespace {

constexpr int32_t kHauteurLigneMin = 16;  // at 96 dpi
constexpr int32_t kMarge = 2;

}  // namespace

// --- The rows

TListeRechercheIntelligente::TListeRechercheIntelligente(TCleComposant ACle, TComponent* AOwner,
                                                         TKzListBoxForm* AFenetre)
    : TKzListBox(ACle, AOwner), FFenetre(AFenetre) {
  // Owner drawing is what makes the list raise OnDrawItem, which the popup connects to
  // DessinerLigne.
  SetStyle(lbOwnerDrawFixed);
  ExtendedSelect = false;
  SetTabStop(false);
}

void TListeRechercheIntelligente::CreateParams(TCreateParams& AParams) {
  TKzListBox::CreateParams(AParams);
  // The popup around the list already has WS_BORDER; a second border here would double it.
  AParams.Style &= ~WS_BORDER;
}

void TListeRechercheIntelligente::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The row is taken as the list does, the focus stays in the box.
      FFenetre->SetSourisEnfoncee(true);
      const int32_t ligne =
          ItemAtPos({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}, true);
      // Right and middle clicks mark the mouse as pressed but choose no row.
      if (ligne >= 0 && AMessage.Msg != WM_RBUTTONDOWN && AMessage.Msg != WM_MBUTTONDOWN)
        ChoisirALaSouris(ligne, 0);
      TCustomControl::WndProc(AMessage);
      return;
    }
    case WM_LBUTTONUP: {
      TCustomControl::WndProc(AMessage);
      // Called after the inherited handling, because it closes the popup and may empty the list.
      FFenetre->RelacherSouris();
      return;
    }
    case WM_MOUSEMOVE:
      // The highlight follows the pointer only when DropDown has set SuiviSouris from the box's
      // ShowHint. WParam 0 tells the box that the move came from hovering, so AutoComplete does
      // not apply a selection for it.
      if (SuiviSouris) {
        const int32_t ligne =
            ItemAtPos({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}, true);
        if (ligne >= 0 && ligne != GetItemIndex())
          PostMessage(FFenetre->GetHandle(), SSM_SETHIGHLIGHT, 0, ligne);
      }
      TCustomControl::WndProc(AMessage);
      return;
    default:
      TKzListBox::WndProc(AMessage);
  }
}

// --- The drop-down window

TKzListBoxForm::TKzListBoxForm(TCleComposant ACle, TComponent* AOwner, TKzSmartSearch* ABoite)
    : TKzSkinPanel(ACle, AOwner), FBoite(ABoite) {
  SetVisible(false);
  BevelOuter = bvNone;
  SetColor(GetCouleurFond());
  FListBox = CreerComposant<TListeRechercheIntelligente>(this, this);
  FListBox->SetName(u"ListBox");
  FListBox->SetParent(this);
  FListBox->SetAlign(alClient);
  FListBox->OnDrawItem = TDrawItemEvent(this, &TKzListBoxForm::DessinerLigne);
  // Rows and results come from the candidates, so they are dropped before the candidates change.
  FCandidats.OnChanging = [this](TObject*) { ViderLignes(); };
}

void TKzListBoxForm::CreateParams(TCreateParams& AParams) {
  TKzSkinPanel::CreateParams(AParams);
  // With WS_POPUP instead of WS_CHILD, this parent becomes the window's owner: the popup stays
  // above the box's form and can extend beyond its edges. WS_EX_TOOLWINDOW keeps it off the
  // taskbar.
  AParams.WndParent = FBoite->GetHandle();
  AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW;
  AParams.ClassStyle |= CS_SAVEBITS;
}

int32_t TKzListBoxForm::HauteurLigne() const {
  return ValeurSelonDPI(FBoite->GetDropDownItemHeight(), PPIControle(FBoite));
}

void TKzListBoxForm::ViderLignes() {
  // Results go together with the rows, since DessinerTexte uses a row's index to find its result.
  FResultats.clear();
  if (FListBox->GetCount() > 0) FListBox->GetItems()->Clear();
}

void TKzListBoxForm::Search(const String& AText) {
  // Under sdCustom nothing is filtered here: the candidates are shown as they are, and
  // OnUpdateValueNeeded, raised just before this call, is the chance to refill them. The empty
  // FResultats makes DessinerTexte compute the word marks itself.
  if (FBoite->SearchDepth == sdCustom) {
    FSearchText = AText;
    FResultats.clear();
    FListBox->SetItems(FCandidats);
    ShowOrHide();
    return;
  }
  const String t0 = RognerRecherche(AText);
  if (t0.empty() || static_cast<int32_t>(t0.size()) < FBoite->MinSearchLength) {
    // Emptying the text also cancels the selection: -2 is handled as no row, and ApplySelection
    // then clears the selected text and object. A text that is merely too short only hides the
    // list.
    if (t0.empty() && FListBox->GetCount() > 0) {
      PostMessage(GetHandle(), SSM_SETHIGHLIGHT, 1, -2);
      FListBox->GetItems()->Clear();
    }
    HideDropDown();
    return;
  }
  FSearchText = t0;
  // Normalising every candidate is done once and reused by later searches. Only a difference in
  // count triggers a rebuild here, so a change that keeps the count relies on OublierNormalises.
  if (FNormalises.size() != static_cast<size_t>(FCandidats.GetCount())) {
    FNormalises.clear();
    for (int32_t i = 0; i < FCandidats.GetCount(); ++i)
      FNormalises.push_back(NormaliserRecherche(FCandidats.Get(i)));
  }
  // The candidates hold pointers into textes and FNormalises. Both must keep their size and stay
  // alive until ChercherCandidats returns; textes is sized up front so that its elements never
  // move.
  std::vector<String> textes(FNormalises.size());
  std::vector<TCandidatRecherche> candidats(FNormalises.size());
  for (size_t i = 0; i < FNormalises.size(); ++i) {
    textes[i] = FCandidats.Get(static_cast<int32_t>(i));
    candidats[i] = {&textes[i], &FNormalises[i], FCandidats.GetObject(static_cast<int32_t>(i))};
  }
  FResultats = ChercherCandidats(t0, candidats, FBoite->SearchDepth, FBoite->MaxResults);
  TStrings* lignes = FListBox->GetItems();
  lignes->BeginUpdate();
  lignes->Clear();
  // Rows are added in the order of FResultats, so that row i is drawn with the mask of result i.
  for (size_t i = 0; i < FResultats.size() && static_cast<int32_t>(i) < FBoite->MaxResults; ++i)
    lignes->AddObject(FResultats[i].FString, FResultats[i].FObject);
  lignes->EndUpdate();
  ShowOrHide();
}

void TKzListBoxForm::ShowOrHide() {
  // Without AcceptDropDown the search still fills the rows, but the window is neither shown nor
  // hidden.
  if (!FBoite->AcceptDropDown) return;
  if (FListBox->GetCount() == 0)
    HideDropDown();
  else
    DropDown();
}

void TKzListBoxForm::DropDown() {
  FListBox->SetShowHint(FBoite->GetShowHint());
  FListBox->SuiviSouris = FBoite->GetShowHint();
  UpdateBounds();
  // AutoComplete starts with no row highlighted, so that the typed text stands until the user
  // moves. Otherwise the row equal to the text is highlighted, or the first one when IndexOf finds
  // none. The message is posted, so it is handled after the running search has returned to the
  // message loop.
  if (FBoite->AutoComplete) {
    PostMessage(GetHandle(), SSM_SETHIGHLIGHT, 1, -1);
    return;
  }
  const int32_t ligne = FListBox->GetItems()->IndexOf(FBoite->GetText());
  PostMessage(GetHandle(), SSM_SETHIGHLIGHT, 1, std::max(ligne, 0));
}

// The focus goes back to the box only from a list that showed: a search set by code never takes it.
void TKzListBoxForm::HideDropDown() {
  if (GetVisible()) {
    SetVisible(false);
    TKzSmartSearch::FocaliserSaisie(FBoite);
  }
  if (FBoite->AutoComplete) PostMessage(GetHandle(), SSM_SETHIGHLIGHT, 1, -1);
}

void TKzListBoxForm::UpdateBounds() {
  const int32_t dpi = PPIControle(FBoite);
  const int32_t hauteurLigne = HauteurLigne();
  const int32_t marge = ValeurSelonDPI(kMarge, dpi);
  FListBox->SetItemHeight(hauteurLigne);
  const TMonitor* moniteur = Screen()->MonitorFromWindow(FBoite->GetHandle(), mdNearest);
  const TRect ecran = moniteur ? moniteur->BoundsRect() : Screen()->GetWorkAreaRect();
  const TPoint origine = FBoite->GetClientOrigin();
  // One pixel up, so that the popup overlaps the bottom edge of the box.
  int32_t haut = origine.Y + FBoite->GetHeight() - 1;
  int32_t gauche = origine.X - kMarge;
  int32_t hauteur = FListBox->GetCount() * hauteurLigne + marge;
  int32_t largeur = FBoite->GetWidth();
  if (FBoite->AutosizeListWidth) {
    TCanvas* canevas = FListBox->GetCanvas();
    canevas->GetFont()->Assign(*FListBox->GetFont());
    int32_t plusLarge = 0;
    for (int32_t i = 0; i < FListBox->GetCount(); ++i)
      plusLarge = std::max(plusLarge, canevas->TextWidth(FListBox->TexteElement(i)));
    largeur = std::max(largeur, plusLarge + 2 * marge);
  }
  // Search caps the rows at MaxResults except under sdCustom, where the whole candidate list may
  // need a scroll bar.
  if (FListBox->GetCount() > FBoite->MaxResults)
    largeur += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
  // The height is limited to the larger space, above or below, and the list flips above the box if
  // it does not fit below. On a 1080-pixel screen with the box at 700 and haut at 723, a height of
  // 402 would end at 1125, so haut becomes 700 - 402 = 298.
  hauteur = std::min(hauteur, std::max(origine.Y - ecran.Top, ecran.Bottom - haut));
  if (haut + hauteur > ecran.Bottom) haut = origine.Y - hauteur;
  if (gauche + largeur > ecran.Right) gauche = ecran.Right - largeur;
  const TRect place{gauche, haut, gauche + largeur, haut + hauteur};
  // Skipping the call when nothing moved avoids needless repositioning at each highlight change.
  // SWP_NOACTIVATE shows the window without taking activation from the box's form.
  if (GetBoundsRect() != place || !GetVisible())
    SetWindowPos(GetHandle(), HWND_TOPMOST, place.Left, place.Top, place.Width(), place.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void TKzListBoxForm::RelacherSouris() {
  // Hovering did not apply the row in AutoComplete mode, so it is applied here as a deliberate
  // choice. This must come before CloseUp, whose SelectCurrent empties the rows in that mode.
  if (FBoite->AutoComplete) FBoite->Perform(SSM_HIGHLIGHTCHANGED, 1, Highlight());
  FBoite->CloseUp(true);
}

void TKzListBoxForm::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == SSM_SETHIGHLIGHT) {
    const auto ligne = static_cast<int32_t>(AMessage.LParam);
    // A repeated highlight stops here, so the box is not told twice and OnItemSelected is not
    // raised again.
    if (ligne == Highlight() && ligne != -2) return;
    FListBox->SetItemIndex(std::max(ligne, -1));
    // The original LParam is passed on, not the clamped index, so the box can still tell -2
    // (search text emptied) from -1 (no row).
    FBoite->Perform(SSM_HIGHLIGHTCHANGED, AMessage.WParam, AMessage.LParam);
    return;
  }
  TKzSkinPanel::WndProc(AMessage);
  if (!GetVisible()) return;
  // The list closes without selecting when the application is deactivated, or when focus is in
  // none of the popup, the box and the list.
  if (AMessage.Msg == WM_ACTIVATEAPP && AMessage.WParam == 0) {
    FBoite->CloseUp(false);
  } else if (AMessage.Msg == CM_FOCUSCHANGED && !Focused() && !FBoite->Focused() &&
             !FListBox->Focused()) {
    FBoite->CloseUp(false);
  }
}

void TKzListBoxForm::DessinerLigne(TWinControl*, int32_t AIndex, TRect ARect,
                                   TOwnerDrawState AState) {
  TCanvas& canevas = *FListBox->GetCanvas();
  const bool selectionnee = (AState & odSelected) != 0;
  int32_t x = ARect.Left + kMarge;
  canevas.GetFont()->Assign(*FListBox->GetFont());
  canevas.GetFont()->SetColor(selectionnee ? GetCouleurTexteSelection() : GetCouleurTexte(true));
  const TColor fond = selectionnee ? GetCouleurSelection() : GetCouleurFondMessage();
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(fond);
  canevas.FillRect(ARect);

  const String texte = FListBox->TexteElement(AIndex);
  TKzPngImage* image = nullptr;
  TypeInfoChar glyphe = TypeInfoChar::Empty();
  bool parDefaut = true;
  // The handler runs over the painted background. It may supply an image or a glyph to draw before
  // the text, or clear parDefaut after drawing the row itself.
  if (FBoite->OnDropDownDrawItem)
    FBoite->OnDropDownDrawItem(FBoite, &canevas, AIndex, texte,
                               FListBox->GetItems()->GetObject(AIndex), ARect, AState, image,
                               glyphe, parDefaut);
  if (!parDefaut) return;
  // Image and glyph each take a square as wide as the row is high, and x moves past each one, so
  // both can precede the text.
  const int32_t cote = ARect.Height();
  if (image) {
    DessinerPngDansRect(canevas, {x, ARect.Top, x + cote, ARect.Bottom}, image, taCenter,
                        taVerticalCenter);
    x += cote + kMarge;
  }
  if (glyphe.FCodeChar != 0 || !glyphe.FPlimString.empty()) {
    canevas.GetBrush()->SetStyle(bsClear);
    DessinerPicto(canevas, {x, ARect.Top, x + cote, ARect.Bottom}, glyphe, taCenter,
                  taVerticalCenter, clNone);
    // The font is set again so that the text does not depend on what drawing the glyph left in the
    // canvas.
    canevas.GetFont()->Assign(*FListBox->GetFont());
    canevas.GetFont()->SetColor(selectionnee ? GetCouleurTexteSelection() : GetCouleurTexte(true));
    x += cote + kMarge;
  }
  const int32_t h = canevas.TextHeight(u"0");
  const int32_t y = ARect.Top + (ARect.Height() - h) / 2;
  // A selected row is drawn without word marks, leaving its selection background unbroken.
  if (!FBoite->HighLightWords || selectionnee) {
    canevas.GetBrush()->SetStyle(bsClear);
    canevas.TextOut(x, y, texte);
    return;
  }
  DessinerTexte(canevas, AIndex, texte, x, y, h, fond);
}

void TKzListBoxForm::DessinerTexte(TCanvas& ACanevas, int32_t AIndex, const String& ATexte,
                                   int32_t AX, int32_t AY, int32_t AHauteur, TColor AFond) {
  std::vector<uint8_t> marques(ATexte.size(), 0);
  // A row with a result uses the mask from the search, copied up to the shorter of the two
  // lengths. Other rows, as under sdCustom, have their marks worked out from FSearchText.
  if (AIndex < static_cast<int32_t>(FResultats.size())) {
    const std::vector<uint8_t>& masque = FResultats[static_cast<size_t>(AIndex)].FWordMask;
    std::copy_n(masque.begin(), std::min(masque.size(), marques.size()), marques.begin());
  } else {
    for (const auto& [debut, fin] :
         PlagesMots(NormaliserRecherche(FSearchText), NormaliserRecherche(ATexte)))
      for (int32_t p = debut; p <= fin && p <= static_cast<int32_t>(marques.size()); ++p)
        marques[static_cast<size_t>(p - 1)] = 1;
  }
  ACanevas.GetBrush()->SetStyle(bsSolid);
  int32_t gauche = AX;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    // Each edge is measured from the start of the text rather than by adding character widths, so
    // the backgrounds line up with the single TextOut below. That text goes on last with a clear
    // brush, or the fills would cover it.
    const int32_t droite = AX + ACanevas.TextWidth(StringView(ATexte).substr(0, i + 1));
    ACanevas.GetBrush()->SetColor(marques[i] ? kCouleurMotsTrouves : AFond);
    ACanevas.FillRect({gauche, AY, droite, AY + AHauteur});
    gauche = droite;
  }
  ACanevas.GetBrush()->SetStyle(bsClear);
  ACanevas.TextOut(AX, AY, ATexte);
}

// --- The box

TKzSmartSearch::TKzSmartSearch(TCleComposant ACle, TComponent* AOwner) : TImplemente(ACle, AOwner) {
  FDropDown = CreerComposant<TKzListBoxForm>(this, this);
  InstallerBouton(true);
}

TKzSmartSearch::~TKzSmartSearch() { FMinuterieRecherche.Arreter(); }

void TKzSmartSearch::SetDropDownItemHeight(int32_t AValeur) {
  // Values under the minimum are raised: 10 becomes 16. An open list takes the new height at its
  // next UpdateBounds.
  FDropDownItemHeight = std::max(AValeur, kHauteurLigneMin);
}

void TKzSmartSearch::SetShowResetButton(bool AValeur) {
  FShowResetButton = AValeur;
  InstallerBouton(AValeur);
}

void TKzSmartSearch::SetAlwaysShowButton(bool AValeur) {
  FAlwaysShowButton = AValeur;
  InstallerBouton(AValeur);
}

// Either property set to True installs the glyph, either one set to False removes the button.
void TKzSmartSearch::InstallerBouton(bool AAvec) {
  if (AAvec)
    DefinirZoneTexte(String(1, static_cast<char16_t>(C_icon_fermeture_widget)), clNone);
  else
    SupprimerZone();
}

bool TKzSmartSearch::ZoneActive() {
  return FShowResetButton && (FAlwaysShowButton || !GetText().empty());
}

TStrings* TKzSmartSearch::GetElements() {
  // The size test in Search cannot see a replacement that keeps the count, hence this call each
  // time the candidates are handed out for possible editing.
  FDropDown->OublierNormalises();
  return &FDropDown->Candidats();
}

bool TKzSmartSearch::IsDroppedDown() const { return FDropDown->GetVisible(); }

void TKzSmartSearch::RestartSearch() {
  // Each change restarts the delay, so a burst of typing leads to one search after the last key.
  // Without a window handle no timer is started.
  FMinuterieRecherche.Arreter();
  if (HandleAllocated()) FMinuterieRecherche.Demarrer(kDelaiRechercheIntelligente);
  RepeindreCadre();
}

void TKzSmartSearch::SetTextSilently(StringView AText) {
  // While the flag is set, Change neither starts a search nor raises OnChange. Without it, writing
  // a chosen row into the box would search again and could reopen the list. It is reset on an
  // exception too, or later typing would stay silent.
  FSilencieux = true;
  try {
    SetText(AText);
  } catch (...) {
    FSilencieux = false;
    throw;
  }
  FSilencieux = false;
}

void TKzSmartSearch::Change() {
  if (!FSilencieux) {
    RestartSearch();
    TKzEdit::Change();
    return;
  }
  // The placeholder and the button follow the text, OnChange stays quiet.
  const TNotifyEvent surChangement = std::exchange(OnChange, TNotifyEvent());
  try {
    TKzEdit::Change();
  } catch (...) {
    OnChange = surChangement;
    throw;
  }
  OnChange = surChangement;
  RepeindreCadre();
}

void TKzSmartSearch::SurTimerRecherche() {
  // A window timer repeats until stopped; this makes it fire once per pause in typing.
  FMinuterieRecherche.Arreter();
  const String texte = GetText();
  // Going from blank to blank, such as typing only spaces, needs no search. Going from "abc" to an
  // empty text still does, so that the old rows and selection are cleared.
  if (RognerRecherche(FLastSearchText).empty() && RognerRecherche(texte).empty() && !AutoComplete)
    return;
  // The caret is saved and put back because the handler and the search may move it.
  const int32_t curseur = GetSelStart();
  FLastSearchText = texte;
  if (OnUpdateValueNeeded) OnUpdateValueNeeded(this, texte);
  FDropDown->Search(texte);
  SetSelStart(curseur);
  if (OnSearchDone) OnSearchDone(this, texte, FDropDown->Resultats());
}

void TKzSmartSearch::CloseUp(bool ASelect) {
  if (!IsDroppedDown()) return;
  // Hidden before the selection is applied, so handlers raised by it see the list as closed. The
  // mouse flag is reset here for the next opening.
  FDropDown->SetVisible(false);
  FDropDown->SetSourisEnfoncee(false);
  if (ASelect) SelectCurrent();
}

void TKzSmartSearch::SelectCurrent() {
  if (!AutoComplete) {
    ApplySelection();
    return;
  }
  // In AutoComplete mode the selection was already applied with the highlight. Accepting it adds a
  // space, "rue" becoming "rue ", with the caret at the end; this SetText is not silent, so the
  // search restarts for the next word.
  FDropDown->ViderLignes();
  if (GetText().empty()) return;
  SetText(GetText() + u" ");
  SetSelStart(static_cast<int32_t>(GetText().size()));
}

void TKzSmartSearch::ApplySelection() {
  const int32_t ligne = FDropDown->Highlight();
  TListeRechercheIntelligente* liste = FDropDown->ListBox();
  // No valid row clears the selection, yet OnItemSelected is still raised below, so handlers must
  // expect a null object.
  if (ligne < 0 || ligne >= liste->GetCount()) {
    FSelectedText.clear();
    FSelectedObject = nullptr;
  } else {
    // AutoComplete keeps the typed text: FSelectedText is then what the box holds, while
    // FSelectedObject comes from the row.
    if (!AutoComplete) SetTextSilently(liste->TexteElement(ligne));
    FSelectedText = GetText();
    FSelectedObject = liste->GetItems()->GetObject(ligne);
  }
  SetSelStart(static_cast<int32_t>(GetText().size()));
  if (OnItemSelected) OnItemSelected(this);
}

void TKzSmartSearch::DeplacerHighlight(int32_t ADelta) {
  const int32_t lignes = FDropDown->ListBox()->GetCount();
  if (lignes == 0) return;
  const int32_t courante = FDropDown->Highlight();
  // The target is clamped to the list. With 10 rows, 8 + 5 gives 9 and 2 - 5 gives 0; from no
  // highlight (-1), one step down gives 0.
  const int32_t cible =
      ADelta > 0 ? std::min(courante + ADelta, lignes - 1) : std::max(courante + ADelta, 0);
  PostMessage(FDropDown->GetHandle(), SSM_SETHIGHLIGHT, 1, cible);
}

void TKzSmartSearch::KeyDown(uint16_t& AKey, TShiftState AShift) {
  const bool deplie = IsDroppedDown();
  switch (AKey) {
    case VK_RETURN:
      if (deplie) CloseUp(true);
      break;
    case VK_ESCAPE:
      if (!deplie) return TKzEdit::KeyDown(AKey, AShift);
      SetSelStart(static_cast<int32_t>(GetText().size()));
      CloseUp(false);
      break;
    case VK_PRIOR:
      if (deplie) DeplacerHighlight(-MaxResults);
      break;
    case VK_NEXT:
      if (deplie) DeplacerHighlight(MaxResults);
      break;
    case VK_UP:
      if (!deplie) break;
      // Moving up from the first row, or with no row highlighted, closes the list and selects
      // nothing.
      if (FDropDown->Highlight() <= 0)
        CloseUp(false);
      else
        DeplacerHighlight(-1);
      break;
    case VK_DOWN:
      if (!AcceptDropDown) return TKzEdit::KeyDown(AKey, AShift);
      if (deplie)
        DeplacerHighlight(1);
      else if (FDropDown->ListBox()->GetCount() > 0)
        FDropDown->DropDown();
      break;
    default:
      return TKzEdit::KeyDown(AKey, AShift);
  }
  // Keys that reach this point are consumed even if they did nothing, so Enter on a closed list
  // goes no further. Those returned to TKzEdit above keep their value.
  AKey = 0;
}

void TKzSmartSearch::DoButtonUp() {
  TKzEdit::DoButtonUp();
  if (!ZoneExiste() || !ZoneActive()) return;
  Reinitialiser();
}

void TKzSmartSearch::Reinitialiser() {
  SetText(u"");
  // With the last search blank as well, the timer restarted by SetText finds nothing to do, except
  // in AutoComplete mode.
  FLastSearchText.clear();
  if (!OnSearchDone) return;
  FDropDown->ViderLignes();
  OnSearchDone(this, u"", FDropDown->Resultats());
}

void TKzSmartSearch::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_CONTEXTMENU:
      // Swallowed, so the edit control's context menu does not open.
      return;
    case WM_TIMER:
      if (AMessage.WParam != kTimerRechercheIntelligente) break;
      SurTimerRecherche();
      return;
    case SSM_HIGHLIGHTCHANGED: {
      // WParam is 1 for highlights set by the search, the keyboard or a mouse release, and 0 for
      // hovering. Only the former apply a selection in AutoComplete mode.
      const bool parCode = AMessage.WParam == 1;
      switch (static_cast<int32_t>(AMessage.LParam)) {
        case -2: {
          int32_t hauteur = 0;
          if (OnDropDownChange) OnDropDownChange(this, u"", nullptr, nullptr, hauteur);
          ApplySelection();
          break;
        }
        case -1:
          if (AutoComplete && parCode) ApplySelection();
          break;
        default:
          if (IsDroppedDown()) FDropDown->UpdateBounds();
          if (AutoComplete && parCode) ApplySelection();
      }
      return;
    }
    case SSM_CHECKFOCUS:
      // A press on the list also takes focus from the box; SourisEnfoncee keeps the popup open
      // until the release has made its choice.
      if (!FDropDown->Focused() && !FDropDown->SourisEnfoncee()) CloseUp(false);
      return;
    default:
      break;
  }
  TKzEdit::WndProc(AMessage);
  switch (AMessage.Msg) {
    case WM_CANCELMODE:
    case CM_CANCELMODE:
      CloseUp(false);
      break;
    case CN_COMMAND:
      // The check is posted because focus is still changing during EN_KILLFOCUS; by the time it is
      // handled, Focused() reflects where focus went.
      if (HIWORD(AMessage.WParam) == EN_KILLFOCUS && HandleAllocated())
        PostMessage(GetHandle(), SSM_CHECKFOCUS, 0, 0);
      break;
    default:
      break;
  }
}

void EnregistrerCrochetRechercheIntelligente() {
  TStyleManager::Engine()->RegisterStyleHook(TKzSmartSearch::Classe(), TKzEditStyleHook::Classe());
}

void RetirerCrochetRechercheIntelligente() {
  // The class and hook must be the same pair as in the registration for it to be undone.
  TStyleManager::Engine()->UnRegisterStyleHook(TKzSmartSearch::Classe(),
                                               TKzEditStyleHook::Classe());
}

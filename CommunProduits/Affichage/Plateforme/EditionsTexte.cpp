/*
 * Gives a toolkit text widget, the zone, the messages and behaviour of the platform's edit
 * control. Window messages reach WndProc, which turns keys, mouse, clipboard and EM_ requests into
 * operations on the zone. Changes come back through the zone's callback to SurChangement, which
 * refreshes FCaption and sends the notification that ends in OnChange. The zone exists only
 * between CreateWnd and DestroyWnd, and FCaption carries the text from one window to the next. The
 * zone counts a line end as one unit where the control counts LongueurFinLigne, so positions pass
 * through VersDocument and DepuisDocument.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsTexte.h"

#include <QScrollBar>

#include "CommunProduits/Affichage/Plateforme/MenuTexte.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Qt/ZoneTexte.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

namespace {

// DEL: what Ctrl+Backspace types on the platform, and Delete on some keyboards; never text.
constexpr char16_t kSuppression = 0x7F;

// The toolkit's scroll bars of a text widget in the colours of the bars the layer paints: the
// custom theme's system colours; the toolkit's own look under the light theme.
void ColorerBarres(QWidget& AWidget) {
  const bool theme = TStyleManager::IsCustomStyleActive();
  QPalette palette;
  if (theme) {
    for (const auto& [role, couleur] : {std::pair{QPalette::Window, clScrollBar},
                                        {QPalette::Base, clScrollBar},
                                        {QPalette::Button, clBtnFace},
                                        {QPalette::Light, clBtnHighlight},
                                        {QPalette::Midlight, cl3DLight},
                                        {QPalette::Mid, clBtnShadow},
                                        {QPalette::Dark, clBtnShadow},
                                        {QPalette::Shadow, cl3DDkShadow},
                                        {QPalette::WindowText, clBtnText},
                                        {QPalette::ButtonText, clBtnText},
                                        {QPalette::Text, clBtnText}})
      palette.setColor(role, EnQColor(couleur));
  }
  // findChildren searches all descendants, so bars nested inside the widget's inner containers are
  // reached too.
  for (QScrollBar* barre : AWidget.findChildren<QScrollBar*>())
    // An empty palette: the one the bar inherits, as before any theme.
    barre->setPalette(theme ? palette : QPalette());
}

}  // namespace

// Answers WM_GETTEXT: WParam is the buffer's size in units, terminator included. "12345" with a
// size of 4 copies "123", writes the 0 at index 3 and returns 3. A size of 0 leaves at once, as
// there is no room even for the terminator and WParam - 1 would wrap round.
void RepondreTexte(TMessage& AMessage, StringView ATexte) {
  if (AMessage.WParam == 0) return;
  const size_t copies = std::min<size_t>(ATexte.size(), AMessage.WParam - 1);
  auto* tampon = reinterpret_cast<char16_t*>(AMessage.LParam);
  std::copy_n(ATexte.data(), copies, tampon);
  tampon[copies] = 0;
  AMessage.Result = static_cast<LRESULT>(copies);
}

// Answers EM_GETSEL twice over: the full 32-bit ends through the pointers, each optional, and both
// packed in the result, held at 0xFFFF each. A selection from 3 to 70000 gives 3 in the low word
// and 0xFFFF in the high one, so long texts need the pointers.
void RepondreSelection(TMessage& AMessage, int32_t ADebut, int32_t AFin) {
  const auto debut = static_cast<uint32_t>(ADebut);
  const auto fin = static_cast<uint32_t>(AFin);
  if (AMessage.WParam) *reinterpret_cast<uint32_t*>(AMessage.WParam) = debut;
  if (AMessage.LParam) *reinterpret_cast<uint32_t*>(AMessage.LParam) = fin;
  AMessage.Result = static_cast<LRESULT>(std::min(debut, 0xFFFFu) | (std::min(fin, 0xFFFFu) << 16));
}

// Returns the text ready to insert after one typed unit, empty while a pair is incomplete. For
// U+1F600, D83D is held and returns nothing, then DE00 returns both units. A low half without its
// high half is dropped, and an ordinary unit discards a high half still waiting.
String TUnitesTapees::Ajouter(char16_t AUnite) {
  // A pair goes in whole or not at all.
  if (QChar::isHighSurrogate(AUnite)) {
    FSurrogat = AUnite;
    return {};
  }
  if (QChar::isLowSurrogate(AUnite)) {
    if (!FSurrogat) return {};
    return {std::exchange(FSurrogat, 0), AUnite};
  }
  FSurrogat = 0;
  return String(1, AUnite);
}

TCustomEditionTexte::TCustomEditionTexte(TCleComposant ACle, TComponent* AOwner)
    : TWinControl(ACle, AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomEditionTexte::~TCustomEditionTexte() = default;

// Creates the window if needed, so even a read through Zone() can have that effect. Code that may
// run without a window, or while it goes away, tests FZone instead.
TZoneTexte& TCustomEditionTexte::Zone() {
  HandleNeeded();
  return *FZone;
}

void TCustomEditionTexte::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
}

// Builds the zone from FCaption. The change callback is connected last, so loading the initial
// text raises no OnChange, and the modified flag is cleared after that text is set.
void TCustomEditionTexte::CreateWnd() {
  TWinControl::CreateWnd();
  FZone = CreerZone(*Hote());
  FZone->DefinirTexte(EnQString(VersZone(FCaption)));
  FZone->DefinirModifie(false);
  AppliquerProprietes();
  PlacerZone();
  FZone->Widget().show();
  FZone->SurChangement([this](int APosition, int ARetires, int AAjoutes) {
    SurChangement(APosition, ARetires, AAjoutes);
  });
  // The control may already hold the focus when its zone is built; the new zone has to be told.
  if (Focused()) FZone->Focaliser(true);
}

void TCustomEditionTexte::DestroyWnd() {
  // Cleared before the base destroys the window, so a method that tests FZone during the teardown
  // leaves the zone alone.
  FZone = nullptr;  // deleted with the host
  TWinControl::DestroyWnd();
}

// Runs on the zone's changes unless FMuet is set. ContenuChange comes first, while FCaption still
// holds the text from before; FCaption is then refreshed, so the two notifications find it up to
// date. The second returns to WndProc as CN_COMMAND and calls Change.
void TCustomEditionTexte::SurChangement(int32_t APosition, int32_t ARetires, int32_t AAjoutes) {
  if (FMuet) return;
  ContenuChange(APosition, ARetires, AAjoutes);
  FCaption = DepuisZone(TexteZone());
  Perform(CM_TEXTCHANGED);
  Perform(CN_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(GetHandle()));
}

// A hook for descendants that keep data beside the text, as TCustomRichEdit does with its formats.
void TCustomEditionTexte::ContenuChange(int32_t, int32_t, int32_t) {}

void TCustomEditionTexte::AppliquerApparence() {
  if (!FZone) return;
  QWidget& widget = FZone->Widget();
  widget.setFont(FFont.Police().Police);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, EnQColor(FColor));
  palette.setColor(QPalette::Text, EnQColor(FFont.GetColor()));
  // These two calls set the colours for every palette group, so the Inactive entries below must
  // come after them. With FHideSelection those entries are the field's own colours, which makes an
  // unfocused selection invisible.
  palette.setColor(QPalette::Highlight, EnQColor(clHighlight));
  palette.setColor(QPalette::HighlightedText, EnQColor(clHighlightText));
  // An unfocused control keeps showing its selection unless HideSelection.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   FHideSelection ? EnQColor(FColor) : EnQColor(clBtnFace));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   FHideSelection ? EnQColor(FFont.GetColor()) : EnQColor(clWindowText));
  widget.setPalette(palette);
  ColorerBarres(widget);
}

void TCustomEditionTexte::PaintWindow(HDC ADc) {
  if (!FZone) return;
  TPeintre peintre(*ADc);
  const TPoint origine = OrigineRendu();
  // Draws the zone into the control's own device context, at the rendering origin. Without
  // DrawWindowBackground among the flags, the widget's window background is not painted.
  FZone->Widget().render(&*peintre, QPoint(origine.X, origine.Y), QRegion(), QWidget::DrawChildren);
}

void TCustomEditionTexte::PlacerZone() {
  if (!FZone) return;
  const TRect client = RectangleClientFenetre();
  const TRect zone = RectangleZone();
  // RectangleZone is relative to the client area and the widget's geometry to the window, hence
  // the sum: a client left of 2 and a zone left of 3 place the widget at 5.
  FZone->Widget().setGeometry(
      RectQt(Bounds(client.Left + zone.Left, client.Top + zone.Top, zone.Width(), zone.Height())));
}

void TCustomEditionTexte::MontrerZone(bool AVisible) { Zone().Widget().setVisible(AVisible); }

void TCustomEditionTexte::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlacerZone();
}

void TCustomEditionTexte::SetCaption(StringView ACaption) {
  if (!FZone) return TWinControl::SetCaption(ACaption);
  const QString texte = EnQString(VersZone(ACaption));
  // Setting the same text again stops here, so it leaves the caret, the undo history and OnChange
  // alone.
  if (FZone->Texte() == texte) return;
  FZone->DefinirTexte(texte);
}

void TCustomEditionTexte::SetReadOnly(bool AReadOnly) {
  FReadOnly = AReadOnly;
  AppliquerApparence();
}

// A limit of 0 means none, and negative values become 0. Text already present is not cut; the
// limit is applied when RemplacerSelection inserts.
void TCustomEditionTexte::SetMaxLength(int32_t AMaxLength) { FMaxLength = std::max(AMaxLength, 0); }

void TCustomEditionTexte::SetHideSelection(bool AValeur) {
  FHideSelection = AValeur;
  AppliquerApparence();
}

// --- Text and selection

String TCustomEditionTexte::TexteZone() { return DepuisQString(Zone().Texte()); }

int32_t TCustomEditionTexte::LongueurTexte() {
  const QString texte = Zone().Texte();
  // Each line end is already one unit in size(), so only the excess is added. "a\nb" has 3 units
  // in the zone: 4 when LongueurFinLigne is 2, still 3 when it is 1, as in the rich edit.
  return static_cast<int32_t>(texte.size() + texte.count(u'\n') * (LongueurFinLigne() - 1));
}

void TCustomEditionTexte::SelectionZone(int32_t& AAncre, int32_t& ACurseur) {
  int ancre, curseur;
  Zone().Selection(ancre, curseur);
  AAncre = ancre;
  ACurseur = curseur;
}

void TCustomEditionTexte::DefinirSelectionZone(int32_t AAncre, int32_t ACurseur) {
  Zone().DefinirSelection(AAncre, ACurseur);
}

int32_t TCustomEditionTexte::GetSelStart() {
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  return DepuisDocument(std::min(ancre, curseur));
}

int32_t TCustomEditionTexte::GetSelLength() {
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  // Both ends are converted before the subtraction, so the length is in the control's units and
  // not the zone's.
  return DepuisDocument(std::max(ancre, curseur)) - DepuisDocument(std::min(ancre, curseur));
}

void TCustomEditionTexte::SetSelLength(int32_t ASelLength) {
  const int32_t debut = GetSelStart();
  Perform(EM_SETSEL, debut, debut + ASelLength);
}

String TCustomEditionTexte::GetSelText() {
  return DepuisZone(DepuisQString(Zone().TexteSelection()));
}

void TCustomEditionTexte::SetSelText(StringView ASelText) {
  // The message carries a bare pointer read up to its terminator, which a StringView need not
  // have; the copy supplies it.
  String texte(ASelText);
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(texte.c_str()));
}

// -1 as the start: no selection, the caret where it is; -1 as the end: the text's end.
void TCustomEditionTexte::DefinirSelectionControle(int32_t ADebut, int32_t AFin) {
  TZoneTexte& zone = Zone();
  if (ADebut == -1) {
    int ancre, curseur;
    zone.Selection(ancre, curseur);
    zone.DefinirSelection(curseur, curseur);
    return;
  }
  // The start becomes the anchor and the end the caret. Any negative end means the end of the
  // text, not only -1.
  zone.DefinirSelection(VersDocument(ADebut),
                        AFin < 0 ? static_cast<int>(zone.Texte().size()) : VersDocument(AFin));
}

void TCustomEditionTexte::RemplacerSelection(StringView ATexte) {
  TZoneTexte& zone = Zone();
  QString texte = EnQString(VersZone(ATexte));
  // The selection is about to be replaced, so its length counts as free room. With a limit of 10,
  // a text of 9 and 2 selected, 3 units fit; if a line end counts 2, "ab\ncd" is cut to "ab",
  // since the line end would need a fourth unit.
  if (FMaxLength > 0) {
    // What does not fit is cut, between two pairs' halves never.
    int32_t place = FMaxLength - (LongueurTexte() - GetSelLength());
    qsizetype garde = 0;
    for (; garde < texte.size(); ++garde) {
      place -= texte[garde] == u'\n' ? LongueurFinLigne() : 1;
      if (place < 0) break;
    }
    texte.truncate(garde);
    // The cut may have fallen between the halves of a pair; the high half left at the end goes
    // too.
    if (!texte.isEmpty() && texte.back().isHighSurrogate()) texte.chop(1);
    // With a selection, an empty text must still go on, because inserting it deletes what was
    // selected.
    if (texte.isEmpty() && GetSelLength() == 0) return;
  }
  zone.Inserer(texte);
}

// --- Keys

void TCustomEditionTexte::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEditionTexte::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
}

void TCustomEditionTexte::KeyPress(char16_t& AKey) {
  if (OnKeyPress) OnKeyPress(this, AKey);
}

// The result tells WM_CUT whether it may delete: a secret field or an empty selection copies
// nothing, and so loses nothing.
bool TCustomEditionTexte::CopierSelection() {
  if (Secret() || GetSelLength() == 0) return false;
  Clipboard()->SetAsText(GetSelText());
  return true;
}

// An existing selection is deleted alone; otherwise the selection is first stretched back over the
// word before the caret.
void TCustomEditionTexte::SupprimerMotAvant() {
  if (GetSelLength() == 0) Zone().Deplacer(TMouvementTexte::MotAvant, true);
  EffacerSelection();
}

// Returns whether the key was used. Clipboard and undo keys go through Perform, so the read-only
// checks stay in WndProc and descendants see the same messages as from a menu or a program.
bool TCustomEditionTexte::ToucheEdition(uint16_t AKey, TShiftState AShift) {
  const bool etendre = AShift & ssShift;
  const bool ctrl = AShift & ssCtrl;
  // AltGr arrives as Ctrl+Alt on the platform; without this test, characters typed with it could
  // set off shortcuts.
  if (ctrl && !(AShift & ssAlt)) {
    static constexpr std::pair<uint16_t, UINT> kRaccourcis[] = {
        {'C', WM_COPY}, {VK_INSERT, WM_COPY}, {'X', WM_CUT}, {'V', WM_PASTE}, {'Z', WM_UNDO}};
    for (const auto& [touche, message] : kRaccourcis)
      if (AKey == touche) {
        Perform(message);
        return true;
      }
    if (AKey == 'A') {
      SelectAll();
      return true;
    }
    if (AKey == VK_BACK) {
      if (!FReadOnly) SupprimerMotAvant();
      return true;
    }
  }
  // Set by each case that reaches the final Deplacer; the other cases return by themselves.
  TMouvementTexte mouvement;
  switch (AKey) {
    case VK_LEFT:
      mouvement = ctrl ? TMouvementTexte::MotAvant : TMouvementTexte::CaractereAvant;
      break;
    case VK_RIGHT:
      mouvement = ctrl ? TMouvementTexte::MotApres : TMouvementTexte::CaractereApres;
      break;
    case VK_UP:
      mouvement = TMouvementTexte::LigneAvant;
      break;
    case VK_DOWN:
      mouvement = TMouvementTexte::LigneApres;
      break;
    case VK_HOME:
      mouvement = ctrl ? TMouvementTexte::Debut : TMouvementTexte::DebutLigne;
      break;
    case VK_END:
      mouvement = ctrl ? TMouvementTexte::Fin : TMouvementTexte::FinLigne;
      break;
    case VK_PRIOR:
      mouvement = TMouvementTexte::PageAvant;
      break;
    case VK_NEXT:
      mouvement = TMouvementTexte::PageApres;
      break;
    case VK_DELETE:
      if (etendre)
        Perform(WM_CUT);
      else if (!FReadOnly && GetSelLength() > 0)
        EffacerSelection();
      else if (!FReadOnly)
        Zone().SupprimerCaractere(false);
      // Delete counts as used even when a read-only field left the text unchanged.
      return true;
    case VK_INSERT:
      if (etendre) Perform(WM_PASTE);
      return etendre;
    default:
      return false;
  }
  return Zone().Deplacer(mouvement, etendre);
}

void TCustomEditionTexte::TaperCaractere(char16_t ACaractere) {
  if (FReadOnly) return;
  // Must precede the next test: backspace is 8, below 0x20, and would otherwise go to
  // TaperControle.
  if (ACaractere == VK_BACK) return Zone().SupprimerCaractere(true);
  if (ACaractere < 0x20) return TaperControle(ACaractere);
  const String texte = FUnites.Ajouter(ACaractere);
  if (!texte.empty()) Saisir(texte);
}

// --- Mouse and menu

// Presses place the caret (Shift extends), moves with the button down extend, a double click
// selects the word.
void TCustomEditionTexte::Souris(TMessage& AMessage) {
  // The mouse point is relative to the control, so the zone's corner is taken off before asking
  // for a position. The anchor is read before the switch because Shift+press and dragging keep it
  // and move only the caret.
  TZoneTexte& zone = Zone();
  const TRect rectangle = RectangleZone();
  const int position = zone.PositionA(QPoint(GET_X_LPARAM(AMessage.LParam) - rectangle.Left,
                                             GET_Y_LPARAM(AMessage.LParam) - rectangle.Top));
  int ancre, curseur;
  zone.Selection(ancre, curseur);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      if (CanFocus() && !Focused()) SetFocus();
      zone.DefinirSelection((AMessage.WParam & MK_SHIFT) ? ancre : position, position);
      break;
    case WM_MOUSEMOVE:
      if (AMessage.WParam & MK_LBUTTON) zone.DefinirSelection(ancre, position);
      break;
    case WM_LBUTTONDBLCLK:
      zone.SelectionnerMot(position);
      break;
    default:
      break;
  }
}

// The menu at the screen point, or under the caret when asked from the keyboard (-1).
void TCustomEditionTexte::MenuContextuel(LPARAM APoint) {
  TPoint ecran{GET_X_LPARAM(APoint), GET_Y_LPARAM(APoint)};
  if (ecran.X == -1 && ecran.Y == -1) {
    const QRect caret = Zone().RectangleCaret();
    const TRect zone = RectangleZone();
    // The caret's rectangle is in the zone's coordinates: the zone's corner is added, then the
    // point is converted to the screen. Its bottom edge keeps the menu from covering the line.
    ecran = ClientToScreen({caret.left() + zone.Left, caret.bottom() + zone.Top});
  }
  MenuContextuelTexte(
      *this, ecran, EtatMenuTexte(FReadOnly, Secret(), CanUndo(), GetSelLength(), LongueurTexte()));
}

void TCustomEditionTexte::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_KEYDOWN: {
      uint16_t touche = static_cast<uint16_t>(AMessage.WParam);
      const TShiftState etat = EtatModificateurs();
      // The key goes by reference: a handler that sets it to 0 stops the editing below. KeyPress
      // does the same for characters.
      KeyDown(touche, etat);
      if (touche) ToucheEdition(touche, etat);
      return;
    }
    case WM_CHAR: {
      char16_t caractere = static_cast<char16_t>(AMessage.WParam);
      KeyPress(caractere);
      // Ctrl+Backspace's press deleted the word: its character goes nowhere.
      if (caractere == kSuppression || (caractere == VK_BACK && (EtatModificateurs() & ssCtrl)))
        return;
      if (caractere) TaperCaractere(caractere);
      return;
    }
    case WM_GETDLGCODE:
      AMessage.Result = CodeDialogue();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::WndProc(AMessage);
      // While the zone is hidden, the mouse leaves its caret and selection alone.
      if (FZone && !FZone->Widget().isHidden()) Souris(AMessage);
      return;
    case WM_CONTEXTMENU:
      if (PopupMenu) return TWinControl::WndProc(AMessage);
      MenuContextuel(AMessage.LParam);
      AMessage.Result = 1;
      return;
    case WM_SETFOCUS:
      TWinControl::WndProc(AMessage);
      Zone().Focaliser(true);
      return;
    case WM_KILLFOCUS:
      TWinControl::WndProc(AMessage);
      // Tests FZone and does not call Zone(), which could create a window just as the focus
      // leaves.
      if (FZone) FZone->Focaliser(false);
      // Half a pair left waiting must not join a unit typed after the focus returns.
      FUnites.Oublier();
      Perform(CN_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), static_cast<LPARAM>(GetHandle()));
      return;
    case CN_COMMAND:
      // EN_CHANGE is the one sent by SurChangement; other notifications, such as EN_KILLFOCUS, end
      // here without effect.
      if (HIWORD(AMessage.WParam) == EN_CHANGE) Change();
      return;
    case WM_SETTEXT:
      SetText(reinterpret_cast<const char16_t*>(AMessage.LParam));
      AMessage.Result = 1;
      return;
    case WM_GETTEXTLENGTH:
      AMessage.Result = LongueurTexte();
      return;
    case WM_GETTEXT:
      RepondreTexte(AMessage, DepuisZone(TexteZone()));
      return;
    case EM_GETSEL:
      RepondreSelection(AMessage, GetSelStart(), GetSelStart() + GetSelLength());
      return;
    case EM_SETSEL:
      DefinirSelectionControle(static_cast<int32_t>(AMessage.WParam),
                               static_cast<int32_t>(AMessage.LParam));
      return;
    case EM_REPLACESEL:
      if (!FReadOnly) RemplacerSelection(reinterpret_cast<const char16_t*>(AMessage.LParam));
      return;
    case EM_LIMITTEXT:
      SetMaxLength(static_cast<int32_t>(AMessage.WParam));
      return;
    case EM_SETREADONLY:
      SetReadOnly(AMessage.WParam != 0);
      AMessage.Result = 1;
      return;
    case EM_GETMODIFY:
      AMessage.Result = Zone().Modifie();
      return;
    case EM_SETMODIFY:
      Zone().DefinirModifie(AMessage.WParam != 0);
      return;
    case EM_CANUNDO:
      AMessage.Result = !FReadOnly && Zone().Annulable();
      return;
    case EM_UNDO:
    case WM_UNDO:
      if (FReadOnly || !Zone().Annulable()) return;
      Zone().Annuler();
      AMessage.Result = 1;
      return;
    case WM_COPY:
      CopierSelection();
      return;
    case WM_CUT:
      if (!FReadOnly && CopierSelection()) EffacerSelection();
      return;
    case WM_CLEAR:
      if (!FReadOnly) EffacerSelection();
      return;
    case WM_PASTE:
      // Text only, whatever else the clipboard holds.
      if (!FReadOnly) Coller(TexteColle(Clipboard()->GetAsText()));
      return;
    case EM_POSFROMCHAR: {
      const QPoint point =
          Zone().PointPosition(VersDocument(static_cast<int32_t>(AMessage.WParam)));
      AMessage.Result = MAKELPARAM(point.x(), point.y());
      return;
    }
    case EM_CHARFROMPOS: {
      const QPoint point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
      const int position = Zone().PositionA(point);
      const auto ligne = static_cast<int32_t>(Zone().Texte().left(position).count(u'\n'));
      AMessage.Result = MAKELPARAM(DepuisDocument(position), ligne);
      return;
    }
    // The widget holds its own copies of the font and colours, so they are applied again after
    // each of these changes.
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_STYLECHANGED:  // system colours of the new theme
      TWinControl::WndProc(AMessage);
      AppliquerApparence();
      return;
    default:
      TWinControl::WndProc(AMessage);
  }
}

#include "CommunProduits/Affichage/Plateforme/Editions.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalBlocker>

#include "CommunProduits/Affichage/Plateforme/MenuTexte.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Objets/Texte/Casse.h"

// The field never has the toolkit's focus; it is told of the control's as the window's, so that it
// shows its caret and keeps its selection (a focus lost for another reason would drop it).
class TLigneEdition final : public QLineEdit {
 public:
  using QLineEdit::cursorRect;
  using QLineEdit::QLineEdit;
  void Focaliser(bool AFocus) {
    QFocusEvent evenement(AFocus ? QEvent::FocusIn : QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    if (AFocus)
      focusInEvent(&evenement);
    else
      focusOutEvent(&evenement);
  }
};

namespace {

// The platform's edit holds at most this many units when no bound is set.
constexpr int kLongueurSansBorne = 0x7FFFFFFE;

// The password's character, which the toolkit takes from its style.
class TStyleMotDePasse final : public QProxyStyle {
 public:
  TStyleMotDePasse(char16_t ACaractere, QObject* AParent) : FCaractere(ACaractere) {
    setParent(AParent);
  }
  int styleHint(StyleHint AIndication, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* ARetour) const override {
    if (AIndication == SH_LineEdit_PasswordCharacter) return FCaractere;
    return QProxyStyle::styleHint(AIndication, AOption, AWidget, ARetour);
  }

 private:
  char16_t FCaractere;
};

String Casse(StringView ATexte, TEditCharCase ACasse) {
  if (ACasse == ecNormal) return String(ATexte);
  return ACasse == ecUpperCase ? MajusculesInvariantes(ATexte) : MinusculesInvariantes(ATexte);
}

// What a single-line field takes from pasted text: its first line.
String PremiereLigne(const String& ATexte) {
  return ATexte.substr(0, ATexte.find_first_of(u"\r\n"));
}

}  // namespace

void RepondreTexte(TMessage& AMessage, StringView ATexte) {
  if (AMessage.WParam == 0) return;
  const size_t copies = std::min<size_t>(ATexte.size(), AMessage.WParam - 1);
  auto* tampon = reinterpret_cast<char16_t*>(AMessage.LParam);
  std::copy_n(ATexte.data(), copies, tampon);
  tampon[copies] = 0;
  AMessage.Result = static_cast<LRESULT>(copies);
}

void RepondreSelection(TMessage& AMessage, int32_t ADebut, int32_t AFin) {
  const auto debut = static_cast<uint32_t>(ADebut);
  const auto fin = static_cast<uint32_t>(AFin);
  if (AMessage.WParam) *reinterpret_cast<uint32_t*>(AMessage.WParam) = debut;
  if (AMessage.LParam) *reinterpret_cast<uint32_t*>(AMessage.LParam) = fin;
  AMessage.Result = static_cast<LRESULT>(std::min(debut, 0xFFFFu) | (std::min(fin, 0xFFFFu) << 16));
}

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

TCustomEdit::TCustomEdit(TCleComposant ACle, TComponent* AOwner) : TWinControl(ACle, AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

TLigneEdition& TCustomEdit::Ligne() {
  HandleNeeded();
  return *FLigne;
}

void TCustomEdit::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  FLigne = new TLigneEdition(Hote());
  FLigne->setFocusPolicy(Qt::NoFocus);
  FLigne->setAttribute(Qt::WA_TransparentForMouseEvents);
  FLigne->setFrame(false);
  FLigne->setContextMenuPolicy(Qt::NoContextMenu);
  FLigne->setDragEnabled(false);
  FLigne->setAcceptDrops(false);
  FLigne->setText(EnQString(FCaption));
  FLigne->setModified(false);
  AppliquerProprietes();
  PlacerLigne();
  FLigne->show();
  QObject::connect(FLigne, &QLineEdit::textChanged, FLigne, [this] { SurTexteChange(); });
  if (Focused()) FLigne->Focaliser(true);
}

void TCustomEdit::DestroyWnd() {
  FLigne = nullptr;  // deleted with the host
  TWinControl::DestroyWnd();
}

void TCustomEdit::AppliquerProprietes() {
  AppliquerLongueur();
  AppliquerEcho();
  AppliquerApparence();
  FLigne->setReadOnly(FReadOnly);
}

// Apart from the rest: the field's bound set again forgets its undo steps.
void TCustomEdit::AppliquerLongueur() {
  if (FLigne) FLigne->setMaxLength(FMaxLength > 0 ? FMaxLength : kLongueurSansBorne);
}

void TCustomEdit::AppliquerEcho() {
  if (!FLigne) return;
  FLigne->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
  if (FPasswordChar) FLigne->setStyle(new TStyleMotDePasse(FPasswordChar, FLigne));
}

void TCustomEdit::AppliquerApparence() {
  if (!FLigne) return;
  FLigne->setAlignment((FAlignment == taRightJustify ? Qt::AlignRight
                        : FAlignment == taCenter     ? Qt::AlignHCenter
                                                     : Qt::AlignLeft) |
                       Qt::AlignVCenter);
  FLigne->setPlaceholderText(EnQString(FTextHint));
  FLigne->setFont(FFont.Police().Police);
  QPalette palette = FLigne->palette();
  palette.setColor(QPalette::Base, EnQColor(FColor));
  palette.setColor(QPalette::Text, EnQColor(FFont.GetColor()));
  palette.setColor(QPalette::Highlight, EnQColor(clHighlight));
  palette.setColor(QPalette::HighlightedText, EnQColor(clHighlightText));
  // An unfocused field keeps showing its selection unless HideSelection.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   FHideSelection ? EnQColor(FColor) : EnQColor(clBtnFace));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   FHideSelection ? EnQColor(FFont.GetColor()) : EnQColor(clWindowText));
  FLigne->setPalette(palette);
}

void TCustomEdit::PlacerLigne() {
  if (!FLigne) return;
  const TRect client = RectangleClientFenetre();
  const TRect zone = RectangleZone();
  FLigne->setGeometry(
      RectQt(Bounds(client.Left + zone.Left, client.Top + zone.Top, zone.Width(), zone.Height())));
}

void TCustomEdit::MontrerZone(bool AVisible) { Ligne().setVisible(AVisible); }

// The mouse comes through the layer too: a press places the caret (Shift extends), a move with
// the button down extends, a double click selects the word.
void TCustomEdit::Souris(TMessage& AMessage) {
  TLigneEdition& ligne = Ligne();
  const TRect zone = RectangleZone();
  const QPoint point(GET_X_LPARAM(AMessage.LParam) - zone.Left,
                     GET_Y_LPARAM(AMessage.LParam) - zone.Top);
  const int32_t position = static_cast<int32_t>(ligne.cursorPositionAt(point));
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      if (CanFocus() && !Focused()) SetFocus();
      DefinirSelectionZone((AMessage.WParam & MK_SHIFT) ? ancre : position, position);
      break;
    case WM_MOUSEMOVE:
      if (AMessage.WParam & MK_LBUTTON) DefinirSelectionZone(ancre, position);
      break;
    case WM_LBUTTONDBLCLK:
      ligne.setCursorPosition(position);
      ligne.cursorWordBackward(false);
      ligne.cursorWordForward(true);
      break;
    default:
      break;
  }
}

void TCustomEdit::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlacerLigne();
}

void TCustomEdit::PaintWindow(HDC ADc) {
  if (!FLigne) return;
  TPeintre peintre(*ADc);
  FLigne->render(&*peintre, QPoint(), QRegion(), QWidget::DrawChildren);
}

void TCustomEdit::SetCaption(StringView ACaption) {
  if (!FLigne) return TWinControl::SetCaption(ACaption);
  if (DepuisQString(FLigne->text()) == ACaption) return;
  FLigne->setText(EnQString(ACaption));
}

void TCustomEdit::SurTexteChange() {
  FCaption = DepuisQString(FLigne->text());
  Perform(CM_TEXTCHANGED);
  Perform(CN_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(GetHandle()));
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::SetMaxLength(int32_t AMaxLength) {
  FMaxLength = std::max(AMaxLength, 0);
  AppliquerLongueur();
}

void TCustomEdit::SetReadOnly(bool AReadOnly) {
  FReadOnly = AReadOnly;
  if (FLigne) FLigne->setReadOnly(AReadOnly);
}

void TCustomEdit::SetPasswordChar(char16_t APasswordChar) {
  FPasswordChar = APasswordChar;
  AppliquerEcho();
}

void TCustomEdit::SetCharCase(TEditCharCase ACharCase) {
  FCharCase = ACharCase;
  SetText(Casse(GetText(), ACharCase));
}

void TCustomEdit::SetAlignment(TAlignment AAlignment) {
  FAlignment = AAlignment;
  AppliquerApparence();
}

void TCustomEdit::SetTextHint(StringView ATextHint) {
  FTextHint = String(ATextHint);
  AppliquerApparence();
}

void TCustomEdit::SetHideSelection(bool AValeur) {
  FHideSelection = AValeur;
  AppliquerApparence();
}

String TCustomEdit::TexteZone() { return DepuisQString(Ligne().text()); }

void TCustomEdit::SelectionZone(int32_t& AAncre, int32_t& ACurseur) {
  TLigneEdition& ligne = Ligne();
  ACurseur = static_cast<int32_t>(ligne.cursorPosition());
  AAncre = ACurseur;
  if (!ligne.hasSelectedText()) return;
  const auto debut = static_cast<int32_t>(ligne.selectionStart());
  AAncre = ACurseur == debut ? static_cast<int32_t>(ligne.selectionEnd()) : debut;
}

void TCustomEdit::DefinirSelectionZone(int32_t AAncre, int32_t ACurseur) {
  TLigneEdition& ligne = Ligne();
  const auto longueur = static_cast<int32_t>(ligne.text().size());
  AAncre = std::clamp(AAncre, 0, longueur);
  ACurseur = std::clamp(ACurseur, 0, longueur);
  ligne.setSelection(AAncre, ACurseur - AAncre);
  if (AAncre == ACurseur) ligne.setCursorPosition(ACurseur);
}

void TCustomEdit::RemplacerSelection(StringView ATexte) {
  TLigneEdition& ligne = Ligne();
  QString texte = EnQString(ATexte);
  // What does not fit is cut, between two pairs' halves never.
  const qsizetype place = ligne.maxLength() - (ligne.text().size() - ligne.selectedText().size());
  if (texte.size() > place) {
    texte.truncate(std::max<qsizetype>(place, 0));
    if (!texte.isEmpty() && texte.back().isHighSurrogate()) texte.chop(1);
  }
  ligne.insert(texte);
}

int32_t TCustomEdit::GetSelStart() {
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  return std::min(ancre, curseur);
}

void TCustomEdit::SetSelStart(int32_t ASelStart) { Perform(EM_SETSEL, ASelStart, ASelStart); }

int32_t TCustomEdit::GetSelLength() {
  int32_t ancre, curseur;
  SelectionZone(ancre, curseur);
  return std::abs(curseur - ancre);
}

void TCustomEdit::SetSelLength(int32_t ASelLength) {
  const int32_t debut = GetSelStart();
  Perform(EM_SETSEL, debut, debut + ASelLength);
}

String TCustomEdit::GetSelText() {
  const int32_t debut = GetSelStart();
  return TexteZone().substr(debut, GetSelLength());
}

void TCustomEdit::SetSelText(StringView ASelText) {
  String texte(ASelText);
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(texte.c_str()));
}

void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1)); }

void TCustomEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
}

void TCustomEdit::KeyPress(char16_t& AKey) {
  if (OnKeyPress) OnKeyPress(this, AKey);
}

bool TCustomEdit::CopierSelection() {
  // A password never leaves the control.
  if (FPasswordChar || GetSelLength() == 0) return false;
  Clipboard()->SetAsText(GetSelText());
  return true;
}

bool TCustomEdit::ToucheEdition(uint16_t AKey, TShiftState AShift) {
  TLigneEdition& ligne = Ligne();
  const bool etendre = AShift & ssShift;
  const bool ctrl = AShift & ssCtrl;
  if (ctrl && !(AShift & ssAlt)) {
    switch (AKey) {
      case 'C':
      case VK_INSERT:
        Perform(WM_COPY);
        return true;
      case 'X':
        Perform(WM_CUT);
        return true;
      case 'V':
        Perform(WM_PASTE);
        return true;
      case 'Z':
        Perform(WM_UNDO);
        return true;
      case 'A':
        SelectAll();
        return true;
      default:
        break;
    }
  }
  switch (AKey) {
    case VK_LEFT:
      if (ctrl)
        ligne.cursorWordBackward(etendre);
      else
        ligne.cursorBackward(etendre);
      return true;
    case VK_RIGHT:
      if (ctrl)
        ligne.cursorWordForward(etendre);
      else
        ligne.cursorForward(etendre);
      return true;
    case VK_HOME:
      ligne.home(etendre);
      return true;
    case VK_END:
      ligne.end(etendre);
      return true;
    case VK_DELETE:
      if (etendre)
        Perform(WM_CUT);
      else if (!FReadOnly && ligne.hasSelectedText())
        EffacerSelection();
      else if (!FReadOnly)
        ligne.del();
      return true;
    case VK_INSERT:
      if (etendre) Perform(WM_PASTE);
      return etendre;
    default:
      return false;
  }
}

void TCustomEdit::TaperCaractere(char16_t ACaractere) {
  if (FReadOnly) return;
  TLigneEdition& ligne = Ligne();
  if (ACaractere == VK_BACK) {
    ligne.backspace();
    return;
  }
  if (ACaractere < 0x20) return;
  if (NumbersOnly && (ACaractere < u'0' || ACaractere > u'9')) return;
  const String texte = FUnites.Ajouter(ACaractere);
  if (!texte.empty()) RemplacerSelection(Casse(texte, FCharCase));
}

// The menu at the screen point, or under the caret when asked from the keyboard (-1).
void TCustomEdit::MenuContextuel(LPARAM APoint) {
  TPoint ecran{GET_X_LPARAM(APoint), GET_Y_LPARAM(APoint)};
  if (ecran.X == -1 && ecran.Y == -1) {
    const QRect caret = Ligne().cursorRect();
    const TRect zone = RectangleZone();
    ecran = ClientToScreen({caret.left() + zone.Left, caret.bottom() + zone.Top});
  }
  MenuContextuelTexte(*this, ecran,
                      EtatMenuTexte(FReadOnly, FPasswordChar != 0, CanUndo(), GetSelLength(),
                                    static_cast<int32_t>(TexteZone().size())));
}

void TCustomEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_KEYDOWN: {
      uint16_t touche = static_cast<uint16_t>(AMessage.WParam);
      const TShiftState etat = EtatModificateurs();
      KeyDown(touche, etat);
      if (touche) ToucheEdition(touche, etat);
      return;
    }
    case WM_CHAR: {
      char16_t caractere = static_cast<char16_t>(AMessage.WParam);
      KeyPress(caractere);
      if (caractere) TaperCaractere(caractere);
      return;
    }
    case WM_GETDLGCODE:
      AMessage.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::WndProc(AMessage);
      if (FLigne && FLigne->isVisible()) Souris(AMessage);
      return;
    case WM_CONTEXTMENU:
      if (PopupMenu) return TWinControl::WndProc(AMessage);
      MenuContextuel(AMessage.LParam);
      AMessage.Result = 1;
      return;
    case WM_SETFOCUS:
      TWinControl::WndProc(AMessage);
      Ligne().Focaliser(true);
      if (AutoSelect) SelectAll();
      return;
    case WM_KILLFOCUS:
      TWinControl::WndProc(AMessage);
      if (FLigne) FLigne->Focaliser(false);
      FUnites.Oublier();
      Perform(CN_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), static_cast<LPARAM>(GetHandle()));
      return;
    case CN_COMMAND:
      if (HIWORD(AMessage.WParam) == EN_CHANGE) Change();
      return;
    case WM_SETTEXT:
      SetText(reinterpret_cast<const char16_t*>(AMessage.LParam));
      AMessage.Result = 1;
      return;
    case WM_GETTEXTLENGTH:
      AMessage.Result = static_cast<LRESULT>(TexteZone().size());
      return;
    case WM_GETTEXT:
      RepondreTexte(AMessage, TexteZone());
      return;
    case EM_GETSEL:
      RepondreSelection(AMessage, GetSelStart(), GetSelStart() + GetSelLength());
      return;
    case EM_SETSEL: {
      // -1 as the start: no selection, the caret where it is; -1 as the end: the text's end.
      const auto debut = static_cast<int32_t>(AMessage.WParam);
      const auto fin = static_cast<int32_t>(AMessage.LParam);
      const auto longueur = static_cast<int32_t>(TexteZone().size());
      if (debut == -1) {
        const int32_t curseur = static_cast<int32_t>(Ligne().cursorPosition());
        DefinirSelectionZone(curseur, curseur);
      } else {
        DefinirSelectionZone(debut, fin < 0 ? longueur : fin);
      }
      return;
    }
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
    case EM_SETPASSWORDCHAR:
      SetPasswordChar(static_cast<char16_t>(AMessage.WParam));
      return;
    case EM_GETMODIFY:
      AMessage.Result = Ligne().isModified();
      return;
    case EM_SETMODIFY:
      Ligne().setModified(AMessage.WParam != 0);
      return;
    case EM_CANUNDO:
      AMessage.Result = !FReadOnly && Ligne().isUndoAvailable();
      return;
    case EM_UNDO:
    case WM_UNDO:
      if (FReadOnly || !Ligne().isUndoAvailable()) return;
      Ligne().undo();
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
      if (!FReadOnly) Coller(PremiereLigne(Clipboard()->GetAsText()));
      return;
    case EM_POSFROMCHAR: {
      TLigneEdition& ligne = Ligne();
      int32_t ancre, curseur;
      SelectionZone(ancre, curseur);
      const QSignalBlocker blocage(&ligne);
      ligne.setCursorPosition(static_cast<int>(AMessage.WParam));
      const QRect rectangle = ligne.cursorRect();
      DefinirSelectionZone(ancre, curseur);
      AMessage.Result = MAKELPARAM(rectangle.center().x(), rectangle.top());
      return;
    }
    case EM_CHARFROMPOS: {
      const QPoint point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
      AMessage.Result = Ligne().cursorPositionAt(point) & 0xFFFF;
      return;
    }
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
      TWinControl::WndProc(AMessage);
      AppliquerApparence();
      return;
    default:
      TWinControl::WndProc(AMessage);
  }
}

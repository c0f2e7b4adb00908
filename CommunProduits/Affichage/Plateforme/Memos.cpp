#include "CommunProduits/Affichage/Plateforme/Memos.h"

#include <QTextBlock>

#include "CommunProduits/Affichage/Plateforme/MenuTexte.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Qt/ZoneTexte.h"

namespace {

// Line breaks of any kind as the document's ("\n" makes a paragraph).
QString SautsDocument(StringView ATexte) {
  QString texte = EnQString(ATexte);
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(QChar(u'\r'), QChar(u'\n'));
  return texte;
}

// The document's text with CR LF line ends.
String TexteCrLf(const QTextDocument& ADocument) {
  QString texte = ADocument.toPlainText();
  texte.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return DepuisQString(texte);
}

// The platform's lines: a last empty line is not counted.
int32_t NombreLignes(const QTextDocument& ADocument) {
  const QTextBlock derniere = ADocument.lastBlock();
  return ADocument.blockCount() - (derniere.length() == 1 ? 1 : 0);
}

}  // namespace

// The lines read from and written to the document itself.
class TCustomMemo::TLignes final : public TStrings {
 public:
  KZ_CLASSE(TLignes, TStrings)
  explicit TLignes(TCustomMemo& AMemo) : FMemo(AMemo) {}

  int32_t GetCount() const override { return NombreLignes(Document()); }
  String Get(int32_t AIndex) const override { return DepuisQString(Bloc(AIndex).text()); }
  void Put(int32_t AIndex, StringView AChaine) override {
    const QTextBlock bloc = Bloc(AIndex);
    QTextCursor curseur(bloc);
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    curseur.insertText(SautsDocument(AChaine));
  }
  TObject* GetObject(int32_t AIndex) const override {
    Bloc(AIndex);
    return nullptr;
  }
  void PutObject(int32_t AIndex, TObject*) override { Bloc(AIndex); }
  void InsertObject(int32_t AIndex, StringView AChaine, TObject*) override {
    const int32_t nombre = GetCount();
    if (AIndex < 0 || AIndex > nombre) ErreurIndex(AIndex);
    const QString texte = SautsDocument(AChaine);
    if (AIndex < nombre) {
      QTextCursor(Document().findBlockByNumber(AIndex)).insertText(texte + u'\n');
      return;
    }
    QTextCursor curseur(&Document());
    curseur.movePosition(QTextCursor::End);
    // After the last line; a last empty line is the new one's place.
    curseur.insertText(curseur.block().length() > 1 ? u'\n' + texte : texte);
  }
  void Delete(int32_t AIndex) override {
    const QTextBlock bloc = Bloc(AIndex);
    QTextCursor curseur(bloc);
    if (bloc.next().isValid()) {
      curseur.setPosition(bloc.next().position(), QTextCursor::KeepAnchor);
    } else if (bloc.previous().isValid()) {
      curseur.setPosition(bloc.previous().position() + bloc.previous().length() - 1);
      curseur.setPosition(bloc.position() + bloc.length() - 1, QTextCursor::KeepAnchor);
    } else {
      curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    curseur.removeSelectedText();
  }
  void Clear() override { FMemo.SetText(u""); }

 private:
  QTextDocument& Document() const { return FMemo.Zone().Document(); }
  QTextBlock Bloc(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= GetCount()) ErreurIndex(AIndex);
    return Document().findBlockByNumber(AIndex);
  }

  TCustomMemo& FMemo;
};

TCustomMemo::TCustomMemo(TCleComposant ACle, TComponent* AOwner)
    : TWinControl(ACle, AOwner), FLines(std::make_unique<TLignes>(*this)) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::GetLines() { return FLines.get(); }

TZoneTexte& TCustomMemo::Zone() {
  HandleNeeded();
  return *FZone;
}

void TCustomMemo::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
}

TZoneTexte* TCustomMemo::CreerZone(THoteFenetre& AHote) {
  return new TZoneTexteDe<QPlainTextEdit>(&AHote);
}

void TCustomMemo::CreateWnd() {
  TWinControl::CreateWnd();
  FZone = CreerZone(*Hote());
  QTextDocument& document = FZone->Document();
  document.setPlainText(SautsDocument(FCaption));
  document.setModified(false);
  FZone->DefinirRetourLigne(FWordWrap);
  AppliquerDefilement();
  AppliquerApparence();
  PlacerZone();
  FZone->Widget().show();
  QObject::connect(&document, &QTextDocument::contentsChange, &FZone->Widget(),
                   [this](int APosition, int ARetires, int AAjoutes) {
                     if (FMuet) return;
                     ContenuChange(APosition, ARetires, AAjoutes);
                     FCaption = TexteCrLf(FZone->Document());
                     Perform(CM_TEXTCHANGED);
                     Perform(CN_COMMAND, MAKEWPARAM(0, EN_CHANGE),
                             static_cast<LPARAM>(GetHandle()));
                   });
  if (Focused()) FZone->Focaliser(true);
}

void TCustomMemo::DestroyWnd() {
  FZone = nullptr;  // deleted with the host
  TWinControl::DestroyWnd();
}

void TCustomMemo::ContenuChange(int32_t, int32_t, int32_t) {}

void TCustomMemo::PlacerZone() {
  if (!FZone) return;
  const TRect client = RectangleClientFenetre();
  FZone->Widget().setGeometry(RectQt(client));
}

void TCustomMemo::AppliquerDefilement() {
  if (!FZone) return;
  QAbstractScrollArea& widget = FZone->Widget();
  const bool verticale = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool horizontale = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  widget.setVerticalScrollBarPolicy(verticale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  widget.setHorizontalScrollBarPolicy(horizontale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::AppliquerApparence() {
  if (!FZone) return;
  QAbstractScrollArea& widget = FZone->Widget();
  widget.setFont(FFont.Police().Police);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, EnQColor(FColor));
  palette.setColor(QPalette::Text, EnQColor(FFont.GetColor()));
  palette.setColor(QPalette::Highlight, EnQColor(clHighlight));
  palette.setColor(QPalette::HighlightedText, EnQColor(clHighlightText));
  palette.setColor(QPalette::Inactive, QPalette::Highlight, EnQColor(FColor));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, EnQColor(FFont.GetColor()));
  widget.setPalette(palette);
}

void TCustomMemo::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlacerZone();
}

void TCustomMemo::PaintWindow(HDC ADc) {
  if (!FZone) return;
  TPeintre peintre(*ADc);
  const TRect client = RectangleClientFenetre();
  FZone->Widget().render(&*peintre, QPoint(client.Left, client.Top), QRegion(),
                         QWidget::DrawChildren);
}

void TCustomMemo::SetCaption(StringView ACaption) {
  if (!FZone) return TWinControl::SetCaption(ACaption);
  const QString texte = SautsDocument(ACaption);
  if (FZone->Document().toPlainText() == texte) return;
  FZone->Document().setPlainText(texte);
}

void TCustomMemo::SetWordWrap(bool AWordWrap) {
  FWordWrap = AWordWrap;
  if (FZone) FZone->DefinirRetourLigne(AWordWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle AScrollBars) {
  FScrollBars = AScrollBars;
  AppliquerDefilement();
}

void TCustomMemo::SetReadOnly(bool AReadOnly) { FReadOnly = AReadOnly; }

// --- Positions

int32_t TCustomMemo::DepuisDocument(int32_t APosition) {
  const QTextBlock bloc = Zone().Document().findBlock(APosition);
  return APosition + bloc.blockNumber() * (LongueurFinLigne() - 1);
}

int32_t TCustomMemo::VersDocument(int32_t APosition) {
  const int32_t enPlus = LongueurFinLigne() - 1;
  QTextDocument& document = Zone().Document();
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    const int32_t debut = bloc.position() + bloc.blockNumber() * enPlus;
    const int32_t longueur = bloc.length() - 1;
    // Inside the line, or between the halves of its break: its end.
    if (APosition <= debut + longueur + enPlus || !bloc.next().isValid())
      return bloc.position() + std::clamp(APosition - debut, 0, longueur);
  }
  return 0;
}

int32_t TCustomMemo::LongueurTexte() {
  QTextDocument& document = Zone().Document();
  return document.characterCount() - 1 + (document.blockCount() - 1) * (LongueurFinLigne() - 1);
}

int32_t TCustomMemo::GetSelStart() { return DepuisDocument(Zone().Curseur().selectionStart()); }

int32_t TCustomMemo::GetSelLength() {
  const QTextCursor curseur = Zone().Curseur();
  return DepuisDocument(curseur.selectionEnd()) - DepuisDocument(curseur.selectionStart());
}

void TCustomMemo::SetSelLength(int32_t ASelLength) {
  const int32_t debut = GetSelStart();
  Perform(EM_SETSEL, debut, debut + ASelLength);
}

String TCustomMemo::GetSelText() {
  QString texte = Zone().Curseur().selectedText();
  texte.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return DepuisQString(texte);
}

void TCustomMemo::SetSelText(StringView ASelText) {
  String texte(ASelText);
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(texte.c_str()));
}

void TCustomMemo::RemplacerSelection(StringView ATexte) {
  QTextCursor curseur = Zone().Curseur();
  QString texte = SautsDocument(ATexte);
  if (FMaxLength > 0) {
    // What does not fit is cut, between two pairs' halves never.
    const int32_t selection = GetSelLength();
    int32_t place = FMaxLength - (LongueurTexte() - selection);
    qsizetype garde = 0;
    for (; garde < texte.size(); ++garde) {
      place -= texte[garde] == u'\n' ? LongueurFinLigne() : 1;
      if (place < 0) break;
    }
    texte.truncate(garde);
    if (!texte.isEmpty() && texte.back().isHighSurrogate()) texte.chop(1);
    if (texte.isEmpty() && !curseur.hasSelection()) return;
  }
  curseur.insertText(texte);
  Zone().DefinirCurseur(curseur);
}

// --- Keys and mouse

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

void TCustomMemo::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (OnKeyDown) OnKeyDown(this, AKey, AShift);
}

void TCustomMemo::KeyPress(char16_t& AKey) {
  if (OnKeyPress) OnKeyPress(this, AKey);
}

bool TCustomMemo::CopierSelection() {
  if (GetSelLength() == 0) return false;
  Clipboard()->SetAsText(GetSelText());
  return true;
}

bool TCustomMemo::ToucheEdition(uint16_t AKey, TShiftState AShift) {
  TZoneTexte& zone = Zone();
  const bool ctrl = AShift & ssCtrl;
  if (ctrl && !(AShift & ssAlt)) {
    static const std::pair<uint16_t, UINT> kRaccourcis[] = {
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
  }
  const QTextCursor::MoveMode mode =
      (AShift & ssShift) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  const int lignesPage = std::max(1, zone.Widget().viewport()->height() /
                                         std::max(1, zone.Widget().fontMetrics().lineSpacing()));
  QTextCursor::MoveOperation operation;
  int fois = 1;
  switch (AKey) {
    case VK_LEFT:
      operation = ctrl ? QTextCursor::PreviousWord : QTextCursor::Left;
      break;
    case VK_RIGHT:
      operation = ctrl ? QTextCursor::NextWord : QTextCursor::Right;
      break;
    case VK_UP:
      operation = QTextCursor::Up;
      break;
    case VK_DOWN:
      operation = QTextCursor::Down;
      break;
    case VK_HOME:
      operation = ctrl ? QTextCursor::Start : QTextCursor::StartOfLine;
      break;
    case VK_END:
      operation = ctrl ? QTextCursor::End : QTextCursor::EndOfLine;
      break;
    case VK_PRIOR:
      operation = QTextCursor::Up;
      fois = lignesPage;
      break;
    case VK_NEXT:
      operation = QTextCursor::Down;
      fois = lignesPage;
      break;
    case VK_DELETE: {
      if (AShift & ssShift) {
        Perform(WM_CUT);
        return true;
      }
      if (FReadOnly) return true;
      QTextCursor curseur = zone.Curseur();
      if (!curseur.hasSelection())
        curseur.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
      zone.DefinirCurseur(curseur);
      RemplacerSelection(u"");
      return true;
    }
    case VK_INSERT:
      if (AShift & ssShift) Perform(WM_PASTE);
      return AShift & ssShift;
    default:
      return false;
  }
  QTextCursor curseur = zone.Curseur();
  curseur.movePosition(operation, mode, fois);
  zone.DefinirCurseur(curseur);
  return true;
}

void TCustomMemo::TaperCaractere(char16_t ACaractere) {
  if (FReadOnly) return;
  if (ACaractere == VK_BACK) {
    QTextCursor curseur = Zone().Curseur();
    curseur.deletePreviousChar();
    Zone().DefinirCurseur(curseur);
    return;
  }
  if (ACaractere == u'\r') {
    if (WantReturns) RemplacerSelection(u"\n");
    return;
  }
  if (ACaractere == u'\t') {
    if (WantTabs) RemplacerSelection(u"\t");
    return;
  }
  if (ACaractere < 0x20) return;
  const String texte = FUnites.Ajouter(ACaractere);
  if (!texte.empty()) RemplacerSelection(texte);
}

// Presses place the caret (Shift extends), moves with the button down extend, a double click
// selects the word.
void TCustomMemo::Souris(TMessage& AMessage) {
  TZoneTexte& zone = Zone();
  const QPoint point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
  const int position =
      zone.CurseurA(zone.Widget().viewport()->mapFrom(&zone.Widget(), point)).position();
  QTextCursor curseur = zone.Curseur();
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      if (CanFocus() && !Focused()) SetFocus();
      curseur.setPosition(position, (AMessage.WParam & MK_SHIFT) ? QTextCursor::KeepAnchor
                                                                 : QTextCursor::MoveAnchor);
      break;
    case WM_MOUSEMOVE:
      if (!(AMessage.WParam & MK_LBUTTON)) return;
      curseur.setPosition(position, QTextCursor::KeepAnchor);
      break;
    case WM_LBUTTONDBLCLK:
      curseur.setPosition(position);
      curseur.select(QTextCursor::WordUnderCursor);
      break;
    default:
      return;
  }
  zone.DefinirCurseur(curseur);
}

void TCustomMemo::MenuContextuel(TPoint AEcran) {
  MenuContextuelTexte(*this, AEcran,
                      EtatMenuTexte(FReadOnly, false, CanUndo(), GetSelLength(), LongueurTexte()));
}

void TCustomMemo::WndProc(TMessage& AMessage) {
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
      AMessage.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (WantReturns ? DLGC_WANTALLKEYS : 0) |
                        (WantTabs ? DLGC_WANTTAB : 0);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      TWinControl::WndProc(AMessage);
      if (FZone) Souris(AMessage);
      return;
    case WM_MOUSEWHEEL:
      Zone().DefilerLignes(-3 * GET_WHEEL_DELTA_WPARAM(AMessage.WParam) / 120);
      AMessage.Result = 1;
      return;
    case WM_CONTEXTMENU: {
      if (PopupMenu) return TWinControl::WndProc(AMessage);
      TPoint ecran{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      // From the keyboard (-1, -1): under the caret.
      if (ecran.X == -1 && ecran.Y == -1) {
        const QRect caret = Zone().RectangleCurseur(Zone().Curseur());
        const TRect client = RectangleClientFenetre();
        ecran = ClientToScreen({caret.left() + client.Left, caret.bottom() + client.Top});
      }
      MenuContextuel(ecran);
      AMessage.Result = 1;
      return;
    }
    case WM_SETFOCUS:
      TWinControl::WndProc(AMessage);
      Zone().Focaliser(true);
      return;
    case WM_KILLFOCUS:
      TWinControl::WndProc(AMessage);
      if (FZone) FZone->Focaliser(false);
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
      AMessage.Result = LongueurTexte();
      return;
    case WM_GETTEXT:
      RepondreTexte(AMessage, TexteCrLf(Zone().Document()));
      return;
    case EM_GETSEL:
      RepondreSelection(AMessage, GetSelStart(), GetSelStart() + GetSelLength());
      return;
    case EM_SETSEL: {
      // -1 as the start: no selection, the caret where it is; -1 as the end: the text's end.
      const auto debut = static_cast<int32_t>(AMessage.WParam);
      const auto fin = static_cast<int32_t>(AMessage.LParam);
      QTextCursor curseur = Zone().Curseur();
      if (debut == -1) {
        curseur.clearSelection();
      } else {
        curseur.setPosition(VersDocument(debut));
        curseur.setPosition(fin < 0 ? Zone().Document().characterCount() - 1 : VersDocument(fin),
                            QTextCursor::KeepAnchor);
      }
      Zone().DefinirCurseur(curseur);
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
    case EM_GETMODIFY:
      AMessage.Result = Zone().Document().isModified();
      return;
    case EM_SETMODIFY:
      Zone().Document().setModified(AMessage.WParam != 0);
      return;
    case EM_CANUNDO:
      AMessage.Result = !FReadOnly && Zone().Document().isUndoAvailable();
      return;
    case EM_UNDO:
    case WM_UNDO: {
      if (FReadOnly || !Zone().Document().isUndoAvailable()) return;
      QTextCursor curseur = Zone().Curseur();
      Zone().Document().undo(&curseur);
      Zone().DefinirCurseur(curseur);
      AMessage.Result = 1;
      return;
    }
    case WM_COPY:
      CopierSelection();
      return;
    case WM_CUT:
      if (!FReadOnly && CopierSelection()) RemplacerSelection(u"");
      return;
    case WM_CLEAR:
      if (!FReadOnly) RemplacerSelection(u"");
      return;
    case WM_PASTE:
      // Text only, whatever else the clipboard holds.
      if (!FReadOnly) RemplacerSelection(Clipboard()->GetAsText());
      return;
    case EM_GETLINECOUNT:
      AMessage.Result = Zone().Document().blockCount();
      return;
    case EM_LINEFROMCHAR: {
      const auto position = static_cast<int32_t>(AMessage.WParam);
      const int32_t document =
          position < 0 ? Zone().Curseur().selectionStart() : VersDocument(position);
      AMessage.Result = Zone().Document().findBlock(document).blockNumber();
      return;
    }
    case EM_LINEINDEX: {
      const auto ligne = static_cast<int32_t>(AMessage.WParam);
      const QTextBlock bloc =
          ligne < 0 ? Zone().Curseur().block() : Zone().Document().findBlockByNumber(ligne);
      AMessage.Result = bloc.isValid() ? DepuisDocument(bloc.position()) : -1;
      return;
    }
    case EM_LINELENGTH: {
      const auto position = static_cast<int32_t>(AMessage.WParam);
      const QTextBlock bloc = position < 0 ? Zone().Curseur().block()
                                           : Zone().Document().findBlock(VersDocument(position));
      AMessage.Result = bloc.length() - 1;
      return;
    }
    case EM_GETFIRSTVISIBLELINE:
      AMessage.Result = Zone().CurseurA(QPoint(0, 0)).blockNumber();
      return;
    case EM_LINESCROLL:
      Zone().DefilerLignes(static_cast<int32_t>(AMessage.LParam));
      AMessage.Result = 1;
      return;
    case EM_POSFROMCHAR: {
      QTextCursor curseur(&Zone().Document());
      curseur.setPosition(VersDocument(static_cast<int32_t>(AMessage.WParam)));
      const QRect rectangle = Zone().RectangleCurseur(curseur);
      AMessage.Result = MAKELPARAM(rectangle.left(), rectangle.top());
      return;
    }
    case EM_CHARFROMPOS: {
      const QPoint point(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam));
      const QTextCursor curseur = Zone().CurseurA(point);
      AMessage.Result = MAKELPARAM(DepuisDocument(curseur.position()), curseur.blockNumber());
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

/*
 * Runs a multi-line edit over a Qt text document, whose paragraphs end with one unit where the
 * control's text has two. VersZone and DepuisZone convert the text between the two forms,
 * VersDocument and DepuisDocument the positions, and WndProc answers the line messages through the
 * latter pair. The string list given by GetLines holds no text of its own: it finds the document's
 * block at each call. Settings made before the widget exists wait in fields until
 * AppliquerProprietes.
 */
#include "CommunProduits/Affichage/Plateforme/Memos.h"

#include <QTextBlock>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Qt/ZoneTexte.h"

namespace {

// Line breaks of any kind as the document's ("\n" makes a paragraph).
QString SautsDocument(StringView ATexte) {
  QString texte = EnQString(ATexte);
  // Pairs go first: replacing lone CRs before them would turn "a\r\nb" into two breaks.
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(QChar(u'\r'), QChar(u'\n'));
  return texte;
}

// The platform's lines: a last empty line is not counted.
int32_t NombreLignes(const QTextDocument& ADocument) {
  // A block's length counts its separator, so an empty one measures 1. An empty document has one
  // block and no line; "a\n" has two blocks and one line.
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
    // The cursor starts at the block's beginning and selects up to its break, which stays;
    // insertText replaces that selection. Breaks inside AChaine make further lines.
    QTextCursor curseur(bloc);
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    curseur.insertText(SautsDocument(AChaine));
  }
  TObject* GetObject(int32_t AIndex) const override {
    // Called for its index check alone, since no object is kept with a line.
    Bloc(AIndex);
    return nullptr;
  }
  void PutObject(int32_t AIndex, TObject*) override { Bloc(AIndex); }
  void InsertObject(int32_t AIndex, StringView AChaine, TObject*) override {
    const int32_t nombre = GetCount();
    // An index equal to the count is allowed and means adding at the end.
    if (AIndex < 0 || AIndex > nombre) ErreurIndex(AIndex);
    const QString texte = SautsDocument(AChaine);
    if (AIndex < nombre) {
      // The break goes after the new text, which pushes the line at AIndex down.
      QTextCursor(Document().findBlockByNumber(AIndex)).insertText(texte + u'\n');
      return;
    }
    QTextCursor curseur(&Document());
    curseur.movePosition(QTextCursor::End);
    // After the last line; a last empty line is the new one's place.
    curseur.insertText(curseur.block().length() > 1 ? u'\n' + texte : texte);
  }
  // A line goes with one break, so that no empty line is left behind: its own if another block
  // follows, else the one before it. A lone line has none and loses just its text.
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
  QTextDocument& Document() const { return FMemo.ZoneDocument().Document(); }
  QTextBlock Bloc(int32_t AIndex) const {
    // Checked against GetCount, not the block count, so the last empty block cannot be reached by
    // its number.
    if (AIndex < 0 || AIndex >= GetCount()) ErreurIndex(AIndex);
    return Document().findBlockByNumber(AIndex);
  }

  TCustomMemo& FMemo;
};

// The list receives the memo while it is still being built, so its constructor may store the
// reference but not use it.
TCustomMemo::TCustomMemo(TCleComposant ACle, TComponent* AOwner)
    : TCustomEditionTexte(ACle, AOwner), FLines(std::make_unique<TLignes>(*this)) {
  SetBounds(0, 0, 185, 89);
}

// Defined here because unique_ptr needs the complete TLignes to destroy it.
TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::GetLines() { return FLines.get(); }

// The cast relies on CreerZone: a class that overrides it must also make a TZoneDocument.
TZoneDocument& TCustomMemo::ZoneDocument() { return static_cast<TZoneDocument&>(Zone()); }

TZoneTexte* TCustomMemo::CreerZone(THoteFenetre& AHote) {
  return new TZoneTexteDe<QPlainTextEdit>(&AHote);
}

void TCustomMemo::AppliquerProprietes() {
  ZoneDocument().DefinirRetourLigne(FWordWrap);
  AppliquerDefilement();
  AppliquerApparence();
}

TPoint TCustomMemo::OrigineRendu() {
  const TRect client = RectangleClientFenetre();
  return {client.Left, client.Top};
}

void TCustomMemo::AppliquerDefilement() {
  // Without a widget the choice stays in FScrollBars. Once there, a bar is forced on or off,
  // whatever the length of the text.
  if (!ZoneCreee()) return;
  QAbstractScrollArea& widget = ZoneDocument().Defilement();
  const bool verticale = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool horizontale = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  widget.setVerticalScrollBarPolicy(verticale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  widget.setHorizontalScrollBarPolicy(horizontale ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool AWordWrap) {
  FWordWrap = AWordWrap;
  if (ZoneCreee()) ZoneDocument().DefinirRetourLigne(AWordWrap);
}

void TCustomMemo::SetScrollBars(TScrollStyle AScrollBars) {
  FScrollBars = AScrollBars;
  AppliquerDefilement();
}

String TCustomMemo::VersZone(StringView ATexte) const {
  return DepuisQString(SautsDocument(ATexte));
}

// Expects bare "\n" breaks, as VersZone leaves them; a CR LF passed in would come out with two
// CRs.
String TCustomMemo::DepuisZone(String ATexte) const {
  String crLf;
  crLf.reserve(ATexte.size());
  for (const char16_t unite : ATexte) {
    if (unite == u'\n') crLf += u'\r';
    crLf += unite;
  }
  return crLf;
}

// --- Positions

int32_t TCustomMemo::DepuisDocument(int32_t APosition) {
  const QTextBlock bloc = ZoneDocument().Document().findBlock(APosition);
  return APosition + bloc.blockNumber() * (LongueurFinLigne() - 1);
}

// The inverse of DepuisDocument, walking the blocks from the start. For "ab\r\ncd", 4 gives 3, and
// 3, between CR and LF, gives 2, the end of "ab". A negative position gives 0, one past the text
// its end.
int32_t TCustomMemo::VersDocument(int32_t APosition) {
  const int32_t enPlus = LongueurFinLigne() - 1;
  QTextDocument& document = ZoneDocument().Document();
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    const int32_t debut = bloc.position() + bloc.blockNumber() * enPlus;
    const int32_t longueur = bloc.length() - 1;
    // Inside the line, or between the halves of its break: its end.
    if (APosition <= debut + longueur + enPlus || !bloc.next().isValid())
      return bloc.position() + std::clamp(APosition - debut, 0, longueur);
  }
  return 0;
}

// --- Keys

LRESULT TCustomMemo::CodeDialogue() {
  return TCustomEditionTexte::CodeDialogue() | (WantReturns ? DLGC_WANTALLKEYS : 0) |
         (WantTabs ? DLGC_WANTTAB : 0);
}

void TCustomMemo::TaperControle(char16_t ACaractere) {
  if (ACaractere == u'\r' && WantReturns) RemplacerSelection(u"\n");
  if (ACaractere == u'\t' && WantTabs) RemplacerSelection(u"\t");
}

void TCustomMemo::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_MOUSEWHEEL:
      // A positive delta scrolls towards the top: 120 gives -3 lines. Multiplying before dividing
      // keeps part of a notch: 60 gives -1.
      ZoneDocument().DefilerLignes(-3 * GET_WHEEL_DELTA_WPARAM(AMessage.WParam) / 120);
      AMessage.Result = 1;
      return;
    case EM_GETLINECOUNT:
      // Counts the last empty block, unlike the Lines count: "a\n" gives 2 here. A line in these
      // messages is a paragraph, however many rows it wraps to.
      AMessage.Result = ZoneDocument().Document().blockCount();
      return;
    case EM_LINEFROMCHAR: {
      const auto position = static_cast<int32_t>(AMessage.WParam);
      TZoneDocument& zone = ZoneDocument();
      // A WParam of -1 asks for the line where the selection starts.
      const int32_t document =
          position < 0 ? zone.Curseur().selectionStart() : VersDocument(position);
      AMessage.Result = zone.Document().findBlock(document).blockNumber();
      return;
    }
    case EM_LINEINDEX: {
      const auto ligne = static_cast<int32_t>(AMessage.WParam);
      TZoneDocument& zone = ZoneDocument();
      const QTextBlock bloc =
          ligne < 0 ? zone.Curseur().block() : zone.Document().findBlockByNumber(ligne);
      AMessage.Result = bloc.isValid() ? DepuisDocument(bloc.position()) : -1;
      return;
    }
    case EM_LINELENGTH: {
      const auto position = static_cast<int32_t>(AMessage.WParam);
      TZoneDocument& zone = ZoneDocument();
      // WParam is a character position, not a line number; the length returned leaves out the
      // break.
      const QTextBlock bloc =
          position < 0 ? zone.Curseur().block() : zone.Document().findBlock(VersDocument(position));
      AMessage.Result = bloc.length() - 1;
      return;
    }
    case EM_GETFIRSTVISIBLELINE:
      AMessage.Result = ZoneDocument().CurseurA(QPoint(0, 0)).blockNumber();
      return;
    case EM_LINESCROLL:
      ZoneDocument().DefilerLignes(static_cast<int32_t>(AMessage.LParam));
      AMessage.Result = 1;
      return;
    default:
      TCustomEditionTexte::WndProc(AMessage);
  }
}

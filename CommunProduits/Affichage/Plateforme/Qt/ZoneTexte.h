/*
 * Gives single-line and multi-line Qt text widgets one editing interface, so that a control can
 * edit without knowing which widget it has. The single line maps each request to a QLineEdit call.
 * The document version takes a copy of the widget's text cursor, acts through it and hands it back
 * with DefinirCurseur, which also scrolls the caret into view; the template at the end links that
 * logic to QPlainTextEdit or QTextEdit. Text and selection stay in the Qt widget, with no second
 * copy here, and changes come back through the callback given to SurChangement.
 */
#pragma once

// Included only by the layer's .cpp files.
#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>

// The caret's moves that the editing keys ask of a text widget.
enum class TMouvementTexte : uint8_t {
  // The order counts: TZoneDocument::Deplacer uses the value as an index into its table of
  // operations, so a value added or moved here needs the same change there.
  CaractereAvant,
  CaractereApres,
  MotAvant,
  MotApres,
  DebutLigne,
  FinLigne,
  Debut,
  Fin,
  LigneAvant,
  LigneApres,
  PageAvant,
  PageApres,
};

// The toolkit's text widget under an edit (QLineEdit), a memo (QPlainTextEdit) or a rich edit
// (QTextEdit): what the control asks of either. Positions are the widget's own, a paragraph's end
// one unit ("\n"). The widget never takes a key, the focus or the mouse: the control edits it, and
// tells it of its focus as the window's.
class TZoneTexte {
 public:
  // Virtual so that a widget can be deleted through this interface; its Qt parent may also delete
  // it, as a QObject.
  virtual ~TZoneTexte() = default;
  virtual QWidget& Widget() = 0;
  virtual QString Texte() const = 0;
  // The text replaced, with no undo step kept.
  virtual void DefinirTexte(const QString& ATexte) = 0;
  virtual QString TexteSelection() const = 0;
  // Without a selection both are the caret's position. The anchor is greater than the caret when
  // the selection was made backwards.
  virtual void Selection(int& AAncre, int& ACurseur) const = 0;
  // Clamped to the text.
  virtual void DefinirSelection(int AAncre, int ACurseur) = 0;
  // Over the selection, as typing: one undo step.
  virtual void Inserer(const QString& ATexte) = 0;
  // The character before (Backspace) or after (Delete) the caret.
  virtual void SupprimerCaractere(bool AAvant) = 0;
  // False for a move the widget does not have (a single line goes neither up nor down).
  virtual bool Deplacer(TMouvementTexte AMouvement, bool AEtendre) = 0;
  virtual void SelectionnerMot(int APosition) = 0;
  // Between positions and points of the widget.
  virtual int PositionA(QPoint APoint) = 0;
  virtual QPoint PointPosition(int APosition) = 0;
  virtual QRect RectangleCaret() const = 0;
  virtual bool Modifie() const = 0;
  virtual void DefinirModifie(bool AModifie) = 0;
  virtual bool Annulable() const = 0;
  virtual void Annuler() = 0;
  // AChange gets the place, the units removed and the units added, when the widget knows them.
  virtual void SurChangement(std::function<void(int, int, int)> AChange) = 0;

  // Calls the widget's focus handler directly, so the caret appears or goes while Qt's real focus
  // stays where it is. Qt's handlers are protected, hence the public FocusEntrant and FocusSortant
  // that TWidget must have. The reason given matters: with it QLineEdit neither selects everything
  // on entry nor drops its selection on exit.
  template <class TWidget>
  static void EnvoyerFocus(TWidget& AWidget, bool AFocus) {
    QFocusEvent evenement(AFocus ? QEvent::FocusIn : QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    if (AFocus)
      AWidget.FocusEntrant(&evenement);
    else
      AWidget.FocusSortant(&evenement);
  }
  virtual void Focaliser(bool AFocus) = 0;
};

// The single line.
class TZoneLigne final : public QLineEdit, public TZoneTexte {
 public:
  explicit TZoneLigne(QWidget* AParent) : QLineEdit(AParent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
  }

  QWidget& Widget() override { return *this; }
  QString Texte() const override { return text(); }
  void DefinirTexte(const QString& ATexte) override { setText(ATexte); }
  QString TexteSelection() const override { return selectedText(); }
  // QLineEdit does not give an anchor, so it is deduced: the caret is at one end of the selection
  // and the anchor at the other. With units 2 to 5 selected and the caret at 2, the anchor is 5.
  void Selection(int& AAncre, int& ACurseur) const override {
    ACurseur = cursorPosition();
    AAncre = ACurseur;
    if (!hasSelectedText()) return;
    AAncre = ACurseur == selectionStart() ? selectionEnd() : selectionStart();
  }
  void DefinirSelection(int AAncre, int ACurseur) override {
    // Clamped first because QLineEdit refuses a start outside the text. A negative length selects
    // backwards and leaves the caret at the lower end: in a text of 4 units, (10, 2) becomes (4,
    // 2), then setSelection(4, -2).
    const int longueur = static_cast<int>(text().size());
    AAncre = std::clamp(AAncre, 0, longueur);
    ACurseur = std::clamp(ACurseur, 0, longueur);
    setSelection(AAncre, ACurseur - AAncre);
    if (AAncre == ACurseur) setCursorPosition(ACurseur);
  }
  void Inserer(const QString& ATexte) override { insert(ATexte); }
  // Both calls remove the selection instead when there is one.
  void SupprimerCaractere(bool AAvant) override {
    if (AAvant)
      backspace();
    else
      del();
  }
  bool Deplacer(TMouvementTexte AMouvement, bool AEtendre) override {
    switch (AMouvement) {
      case TMouvementTexte::CaractereAvant:
        cursorBackward(AEtendre);
        return true;
      case TMouvementTexte::CaractereApres:
        cursorForward(AEtendre);
        return true;
      case TMouvementTexte::MotAvant:
        cursorWordBackward(AEtendre);
        return true;
      case TMouvementTexte::MotApres:
        cursorWordForward(AEtendre);
        return true;
      // On a single line the line and the text have the same ends, so both moves share a call.
      case TMouvementTexte::DebutLigne:
      case TMouvementTexte::Debut:
        home(AEtendre);
        return true;
      case TMouvementTexte::FinLigne:
      case TMouvementTexte::Fin:
        end(AEtendre);
        return true;
      default:
        return false;
    }
  }
  void SelectionnerMot(int APosition) override {
    setCursorPosition(APosition);
    cursorWordBackward(false);
    cursorWordForward(true);
  }
  int PositionA(QPoint APoint) override { return cursorPositionAt(APoint); }
  // The caret's middle: the field's caret rectangle is wider than the caret.
  QPoint PointPosition(int APosition) override {
    int ancre, curseur;
    Selection(ancre, curseur);
    // Only the real caret can be measured, so it is moved and then put back with its selection.
    // Signals are blocked meanwhile, or listeners would see caret and selection changes that
    // nobody asked for.
    const QSignalBlocker blocage(this);
    setCursorPosition(APosition);
    const QRect rectangle = cursorRect();
    DefinirSelection(ancre, curseur);
    return {rectangle.center().x(), rectangle.top()};
  }
  QRect RectangleCaret() const override { return cursorRect(); }
  bool Modifie() const override { return isModified(); }
  void DefinirModifie(bool AModifie) override { setModified(AModifie); }
  bool Annulable() const override { return isUndoAvailable(); }
  void Annuler() override { undo(); }
  // textChanged does not tell where the change was, so the callback gets three zeros, which mean
  // "unknown" and not an empty change. The signal also comes when DefinirTexte changes the text,
  // not just on edits. A second call adds a callback and does not replace the first.
  void SurChangement(std::function<void(int, int, int)> AChange) override {
    QObject::connect(this, &QLineEdit::textChanged, this,
                     [AChange = std::move(AChange)] { AChange(0, 0, 0); });
  }
  void Focaliser(bool AFocus) override { EnvoyerFocus(*this, AFocus); }
  void FocusEntrant(QFocusEvent* AEvenement) { focusInEvent(AEvenement); }
  void FocusSortant(QFocusEvent* AEvenement) { focusOutEvent(AEvenement); }
};

// The document of a memo or a rich edit, edited through its cursor.
class TZoneDocument : public TZoneTexte {
 public:
  virtual QAbstractScrollArea& Defilement() = 0;
  QWidget& Widget() override { return Defilement(); }
  QTextDocument& Document() { return *DocumentWidget(); }
  // A copy: moving it leaves the visible caret alone until DefinirCurseur is called, but text
  // edited through it changes the document at once.
  virtual QTextCursor Curseur() const = 0;
  virtual void DefinirCurseur(const QTextCursor& ACurseur) = 0;
  // The caret's rectangle at that cursor, and the cursor at a point, in the viewport.
  virtual QRect RectangleCurseur(const QTextCursor& ACurseur) const = 0;
  virtual QTextCursor CurseurA(QPoint APoint) const = 0;
  virtual void DefinirRetourLigne(bool AActif) = 0;
  // Scrolls by lines of text (negative: up).
  virtual void DefilerLignes(int ALignes) = 0;

  QString Texte() const override { return DocumentWidget()->toPlainText(); }
  void DefinirTexte(const QString& ATexte) override { Document().setPlainText(ATexte); }
  // Qt separates paragraphs with U+2029 in a cursor's text. Replacing it by "\n", also one unit,
  // keeps the lengths in step with the positions.
  QString TexteSelection() const override {
    return Curseur().selectedText().replace(QChar::ParagraphSeparator, u'\n');
  }
  void Selection(int& AAncre, int& ACurseur) const override {
    const QTextCursor curseur = Curseur();
    AAncre = curseur.anchor();
    ACurseur = curseur.position();
  }
  void DefinirSelection(int AAncre, int ACurseur) override {
    // characterCount includes the last paragraph's own end, which the caret cannot pass: an empty
    // document counts 1, so the one valid position is 0.
    const int fin = DocumentWidget()->characterCount() - 1;
    QTextCursor curseur = Curseur();
    // The anchor must be set first: this call moves both ends, and the next moves the caret alone.
    curseur.setPosition(std::clamp(AAncre, 0, fin));
    curseur.setPosition(std::clamp(ACurseur, 0, fin), QTextCursor::KeepAnchor);
    DefinirCurseur(curseur);
  }
  void Inserer(const QString& ATexte) override {
    QTextCursor curseur = Curseur();
    curseur.insertText(ATexte);
    DefinirCurseur(curseur);
  }
  void SupprimerCaractere(bool AAvant) override {
    QTextCursor curseur = Curseur();
    if (AAvant) {
      curseur.deletePreviousChar();
    } else {
      // Without a selection the next character is selected, then replaced by nothing. At the
      // document's end the move fails, the selection stays empty and nothing is removed.
      if (!curseur.hasSelection())
        curseur.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
      curseur.insertText({});
    }
    DefinirCurseur(curseur);
  }
  bool Deplacer(TMouvementTexte AMouvement, bool AEtendre) override {
    QAbstractScrollArea& widget = Defilement();
    // The lines that fit in the viewport: 200 pixels at a spacing of 16 give 12. The inner max
    // avoids a division by zero, and the outer one makes a page at least one line in a very low
    // window.
    const int lignesPage =
        std::max(1, widget.viewport()->height() / std::max(1, widget.fontMetrics().lineSpacing()));
    // Indexed by TMouvementTexte, one entry for each value in the same order. The last two repeat
    // Up and Down for the page moves, which differ only in their number of steps.
    static constexpr QTextCursor::MoveOperation kOperations[] = {
        QTextCursor::Left,     QTextCursor::Right,       QTextCursor::PreviousWord,
        QTextCursor::NextWord, QTextCursor::StartOfLine, QTextCursor::EndOfLine,
        QTextCursor::Start,    QTextCursor::End,         QTextCursor::Up,
        QTextCursor::Down,     QTextCursor::Up,          QTextCursor::Down};
    const bool page =
        AMouvement == TMouvementTexte::PageAvant || AMouvement == TMouvementTexte::PageApres;
    QTextCursor curseur = Curseur();
    curseur.movePosition(kOperations[static_cast<size_t>(AMouvement)],
                         AEtendre ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor,
                         page ? lignesPage : 1);
    DefinirCurseur(curseur);
    // True even when the caret was already at the limit: it says that the move exists, not that
    // the caret went anywhere.
    return true;
  }
  void SelectionnerMot(int APosition) override {
    QTextCursor curseur = Curseur();
    curseur.setPosition(APosition);
    curseur.select(QTextCursor::WordUnderCursor);
    DefinirCurseur(curseur);
  }
  int PositionA(QPoint APoint) override {
    QAbstractScrollArea& widget = Defilement();
    // CurseurA expects viewport coordinates while the caller's point is in the widget's, hence the
    // mapping.
    return CurseurA(widget.viewport()->mapFrom(&widget, APoint)).position();
  }
  QPoint PointPosition(int APosition) override {
    QTextCursor curseur(&Document());
    curseur.setPosition(std::clamp(APosition, 0, Document().characterCount() - 1));
    return RectangleCurseur(curseur).topLeft();
  }
  QRect RectangleCaret() const override { return RectangleCurseur(Curseur()); }
  bool Modifie() const override { return DocumentWidget()->isModified(); }
  void DefinirModifie(bool AModifie) override { Document().setModified(AModifie); }
  bool Annulable() const override { return DocumentWidget()->isUndoAvailable(); }
  void Annuler() override {
    QTextCursor curseur = Curseur();
    // Undo places this cursor where the text was restored, and handing it back takes the caret
    // there.
    Document().undo(&curseur);
    DefinirCurseur(curseur);
  }
  void SurChangement(std::function<void(int, int, int)> AChange) override {
    // The widget is the connection's context, so the callback ends with it. Qt sends this signal
    // for formatting changes too, so a call does not prove that the text differs.
    QObject::connect(&Document(), &QTextDocument::contentsChange, &Widget(),
                     [AChange = std::move(AChange)](int APosition, int ARetires, int AAjoutes) {
                       AChange(APosition, ARetires, AAjoutes);
                     });
  }

 protected:
  virtual QTextDocument* DocumentWidget() const = 0;
};

// Supplies what the two Qt classes offer under the same names but without a common base. TWidget
// is a template parameter, so its members are reached through this->; without it the compiler
// would not look for them in the base.
template <class TWidget>
class TZoneTexteDe final : public TWidget, public TZoneDocument {
 public:
  explicit TZoneTexteDe(QWidget* AParent) : TWidget(AParent) {
    this->setFocusPolicy(Qt::NoFocus);
    this->setAttribute(Qt::WA_TransparentForMouseEvents);
    // In a scroll area the viewport is the child that lies under the pointer, so it is made
    // transparent as well.
    this->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    this->setFrameShape(QFrame::NoFrame);
    this->setContextMenuPolicy(Qt::NoContextMenu);
    this->setAcceptDrops(false);
    this->setUndoRedoEnabled(true);
  }

  QAbstractScrollArea& Defilement() override { return *this; }
  QTextCursor Curseur() const override { return this->textCursor(); }
  void DefinirCurseur(const QTextCursor& ACurseur) override {
    this->setTextCursor(ACurseur);
    // Setting a cursor may leave it out of view; edits and moves all end here, so the caret stays
    // visible after each.
    this->ensureCursorVisible();
  }
  QRect RectangleCurseur(const QTextCursor& ACurseur) const override {
    return this->cursorRect(ACurseur);
  }
  QTextCursor CurseurA(QPoint APoint) const override { return this->cursorForPosition(APoint); }
  void DefinirRetourLigne(bool AActif) override {
    // Wrapping follows the widget's width. It also changes what the line moves do, since Qt's Up,
    // Down, StartOfLine and EndOfLine work on displayed lines.
    this->setLineWrapMode(AActif ? TWidget::WidgetWidth : TWidget::NoWrap);
  }
  void Focaliser(bool AFocus) override { EnvoyerFocus(*this, AFocus); }
  void FocusEntrant(QFocusEvent* AEvenement) { this->focusInEvent(AEvenement); }
  void FocusSortant(QFocusEvent* AEvenement) { this->focusOutEvent(AEvenement); }
  void DefilerLignes(int ALignes) override {
    QScrollBar* barre = this->verticalScrollBar();
    // The plain widget scrolls by lines, the rich one by pixels.
    const int pas = std::is_same_v<TWidget, QPlainTextEdit> ? 1 : this->fontMetrics().lineSpacing();
    // With a line spacing of 16, three lines down add 3 in the plain widget and 48 in the rich
    // one. The bar limits the value to its range, so going too far stops at an end.
    barre->setValue(barre->value() + ALignes * pas);
  }

 protected:
  QTextDocument* DocumentWidget() const override { return this->document(); }
};

#pragma once

// Included only by the layer's .cpp files.
#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// The toolkit's multi-line text widget under a memo (QPlainTextEdit) or a rich edit (QTextEdit):
// what the control asks of either. The widget never takes a key, the focus or the mouse: the
// control edits through the cursor, and tells the widget of its focus as the window's.
class TZoneTexte {
 public:
  virtual ~TZoneTexte() = default;
  virtual QAbstractScrollArea& Widget() = 0;
  QTextDocument& Document() { return *DocumentWidget(); }
  virtual QTextCursor Curseur() const = 0;
  virtual void DefinirCurseur(const QTextCursor& ACurseur) = 0;
  // The caret's rectangle at that cursor, and the cursor at a point, in the viewport.
  virtual QRect RectangleCurseur(const QTextCursor& ACurseur) const = 0;
  virtual QTextCursor CurseurA(QPoint APoint) const = 0;
  virtual void DefinirRetourLigne(bool AActif) = 0;
  virtual void Focaliser(bool AFocus) = 0;
  // Scrolls by lines of text (negative: up).
  virtual void DefilerLignes(int ALignes) = 0;

 protected:
  virtual QTextDocument* DocumentWidget() = 0;
};

template <class TWidget>
class TZoneTexteDe final : public TWidget, public TZoneTexte {
 public:
  explicit TZoneTexteDe(QWidget* AParent) : TWidget(AParent) {
    this->setFocusPolicy(Qt::NoFocus);
    this->setAttribute(Qt::WA_TransparentForMouseEvents);
    this->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    this->setFrameShape(QFrame::NoFrame);
    this->setContextMenuPolicy(Qt::NoContextMenu);
    this->setAcceptDrops(false);
    this->setUndoRedoEnabled(true);
  }

  QAbstractScrollArea& Widget() override { return *this; }
  QTextCursor Curseur() const override { return this->textCursor(); }
  void DefinirCurseur(const QTextCursor& ACurseur) override {
    this->setTextCursor(ACurseur);
    this->ensureCursorVisible();
  }
  QRect RectangleCurseur(const QTextCursor& ACurseur) const override {
    return this->cursorRect(ACurseur);
  }
  QTextCursor CurseurA(QPoint APoint) const override { return this->cursorForPosition(APoint); }
  void DefinirRetourLigne(bool AActif) override {
    this->setLineWrapMode(AActif ? TWidget::WidgetWidth : TWidget::NoWrap);
  }
  void Focaliser(bool AFocus) override {
    QFocusEvent evenement(AFocus ? QEvent::FocusIn : QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    if (AFocus)
      this->focusInEvent(&evenement);
    else
      this->focusOutEvent(&evenement);
  }
  void DefilerLignes(int ALignes) override {
    QScrollBar* barre = this->verticalScrollBar();
    // The plain widget scrolls by lines, the rich one by pixels.
    const int pas = std::is_same_v<TWidget, QPlainTextEdit> ? 1 : this->fontMetrics().lineSpacing();
    barre->setValue(barre->value() + ALignes * pas);
  }

 protected:
  QTextDocument* DocumentWidget() override { return this->document(); }
};

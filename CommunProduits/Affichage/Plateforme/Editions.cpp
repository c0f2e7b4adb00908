/*
 * Keeps a single-line edit's properties in members and pushes them to the toolkit's field once it
 * exists. The Appliquer methods return at once without a field, so a setter may run at any time;
 * AppliquerProprietes then hands over everything together. Typed text passes through Saisir, which
 * filters digits and turns the case before the selection is replaced.
 */
#include "CommunProduits/Affichage/Plateforme/Editions.h"

#include <QProxyStyle>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Affichage/Plateforme/Qt/ZoneTexte.h"
#include "CommunProduits/Objets/Texte/Casse.h"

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

// The case is turned by invariant rules; ecNormal returns the text untouched.
String Casse(StringView ATexte, TEditCharCase ACasse) {
  if (ACasse == ecNormal) return String(ATexte);
  return ACasse == ecUpperCase ? MajusculesInvariantes(ATexte) : MinusculesInvariantes(ATexte);
}

}  // namespace

TCustomEdit::TCustomEdit(TCleComposant ACle, TComponent* AOwner)
    : TCustomEditionTexte(ACle, AOwner) {
  SetBounds(0, 0, 121, 21);
}

TCustomEdit::~TCustomEdit() = default;

TZoneLigne& TCustomEdit::Ligne() { return static_cast<TZoneLigne&>(Zone()); }

TZoneTexte* TCustomEdit::CreerZone(THoteFenetre& AHote) { return new TZoneLigne(&AHote); }

void TCustomEdit::AppliquerProprietes() {
  AppliquerLongueur();
  AppliquerEcho();
  AppliquerApparence();
}

// Apart from the rest: the field's bound set again forgets its undo steps.
void TCustomEdit::AppliquerLongueur() {
  // A bound of 0 or less means none, and the field is then given the largest length.
  if (ZoneCreee()) Ligne().setMaxLength(GetMaxLength() > 0 ? GetMaxLength() : kLongueurSansBorne);
}

void TCustomEdit::AppliquerEcho() {
  if (!ZoneCreee()) return;
  TZoneLigne& ligne = Ligne();
  ligne.setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
  // setStyle does not take ownership of a style, so the field is made its parent and deletes it.
  if (FPasswordChar) ligne.setStyle(new TStyleMotDePasse(FPasswordChar, &ligne));
}

void TCustomEdit::AppliquerApparence() {
  if (!ZoneCreee()) return;
  TZoneLigne& ligne = Ligne();
  ligne.setAlignment((FAlignment == taRightJustify ? Qt::AlignRight
                      : FAlignment == taCenter     ? Qt::AlignHCenter
                                                   : Qt::AlignLeft) |
                     Qt::AlignVCenter);
  ligne.setPlaceholderText(EnQString(FTextHint));
  ligne.setReadOnly(GetReadOnly());
  TCustomEditionTexte::AppliquerApparence();
}

void TCustomEdit::SetMaxLength(int32_t AMaxLength) {
  TCustomEditionTexte::SetMaxLength(AMaxLength);
  AppliquerLongueur();
}

void TCustomEdit::SetPasswordChar(char16_t APasswordChar) {
  FPasswordChar = APasswordChar;
  AppliquerEcho();
}

void TCustomEdit::SetCharCase(TEditCharCase ACharCase) {
  // The new case is kept first, then the present text is rewritten. Going back to ecNormal changes
  // only what is typed later: "ABC" made from "abc" stays "ABC".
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

String TCustomEdit::TexteColle(String ATexte) const {
  // Without a line break find_first_of gives the largest size_t, and min keeps the whole text.
  // "ab\r\ncd" becomes "ab", and a text that starts with a break becomes empty.
  ATexte.resize(std::min(ATexte.size(), ATexte.find_first_of(u"\r\n")));
  return ATexte;
}

void TCustomEdit::Saisir(StringView ATexte) {
  // With NumbersOnly just one digit at a time passes; a longer text is refused whole, even "12".
  if (NumbersOnly && (ATexte.size() != 1 || ATexte[0] < u'0' || ATexte[0] > u'9')) return;
  RemplacerSelection(Casse(ATexte, FCharCase));
}

void TCustomEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_SETFOCUS:
      // The base handles the focus first, so that SelectAll has the last word on the selection.
      TCustomEditionTexte::WndProc(AMessage);
      if (AutoSelect) SelectAll();
      return;
    case EM_SETPASSWORDCHAR:
      SetPasswordChar(static_cast<char16_t>(AMessage.WParam));
      return;
    default:
      TCustomEditionTexte::WndProc(AMessage);
  }
}

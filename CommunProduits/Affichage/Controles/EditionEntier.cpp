/*
 * An edit field that holds a 32-bit integer beside its text. KeyPress filters keys by testing the
 * text they would produce, Change catches what arrives otherwise, such as a paste, and updates
 * FValeur, and losing the focus writes the value back in its plain form. Text set by the class
 * itself goes through EcrireTexte, whose flag keeps Change from reading it as user input. The
 * limits act on the length while typing; EstDansLimites checks the value itself.
 */
#include "CommunProduits/Affichage/Controles/EditionEntier.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

constexpr uint32_t MB_OK = 0;

// No '-', or one in first place.
bool SigneValide(StringView ATexte) {
  const auto signes = std::count(ATexte.begin(), ATexte.end(), u'-');
  return signes == 0 || (signes == 1 && ATexte.front() == u'-');
}

// A lone '-' passes, so that a negative number can be started; EnEntier finds no value in it yet.
bool TexteNumerique(StringView ATexte) {
  return !ATexte.empty() &&
         std::all_of(ATexte.begin(), ATexte.end(),
                     [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'-'; }) &&
         SigneValide(ATexte);
}

std::optional<int32_t> EnEntier(StringView ATexte) {
  std::string ascii;
  for (const char16_t c : ATexte) {
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  int32_t valeur = 0;
  const auto [fin, erreur] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), valeur);
  // The whole text must be read: "12-3", a lone '-' or a number beyond int32_t gives no value.
  if (erreur != std::errc() || fin != ascii.data() + ascii.size()) return std::nullopt;
  return valeur;
}

String EnTexte(int32_t AValeur) {
  const std::string texte = std::to_string(AValeur);
  return String(texte.begin(), texte.end());
}

}  // namespace

TKzEditEntier::TKzEditEntier(TCleComposant ACle, TComponent* AOwner) : TCustomEdit(ACle, AOwner) {
  SetAlignment(taRightJustify);
}

void TKzEditEntier::EcrireTexte(StringView ATexte) {
  // The former state is put back, not simply false, so nested calls keep the flag raised until the
  // outermost one ends, also when SetText throws.
  const bool avant = std::exchange(FMiseAJour, true);
  try {
    SetText(ATexte);
  } catch (...) {
    FMiseAJour = avant;
    throw;
  }
  FMiseAJour = avant;
}

void TKzEditEntier::AffecterValeur(int32_t AValeur) {
  FValeur = AValeur;
  EcrireTexte(EnTexte(AValeur));
}

void TKzEditEntier::DefinirLimites(bool AAutoriserNegatif, int32_t AMin, int32_t AMax) {
  // A range without negatives overrides the request: true with 0 to 100 refuses '-', while equal
  // bounds such as 0 and 0 leave it allowed.
  FNegatifsAutorises = AAutoriserNegatif && !(AMin >= 0 && AMin != AMax);
  FMinimum = AMin;
  FMaximum = AMax;
}

bool TKzEditEntier::EstDansLimites() const {
  return !ALimites() || (FMinimum <= FValeur && FValeur <= FMaximum);
}

void TKzEditEntier::AfficherIndefini(StringView ATexte) {
  if (!ATexte.empty()) FTexteIndefini = String(ATexte);
  FValeur = 0;
  EcrireTexte(FTexteIndefini);
}

bool TKzEditEntier::EstIndefini() const {
  return MajusculesInvariantes(GetText()) == MajusculesInvariantes(FTexteIndefini);
}

bool TKzEditEntier::LongueurAcceptee(StringView ATexte) const {
  if (!ALimites()) return true;
  if (!EnEntier(ATexte)) return true;
  const bool negatif = ATexte.front() == u'-';
  // The bound on the side of the sign gives the length. With -50 to 1000, "-123" is refused (4
  // characters against 3) but "1234" passes, although above 1000.
  const int32_t reference = FMinimum < 0 && !(FMaximum > 0 && !negatif) ? FMinimum : FMaximum;
  return ATexte.size() <= EnTexte(reference).size();
}

bool TKzEditEntier::CaractereAutorise(char16_t ACaractere) {
  if (ACaractere >= u'0' && ACaractere <= u'9') return true;
  if (ACaractere != u'-' || !FNegatifsAutorises) return false;
  String reste = GetText();
  // The selection is about to be replaced, so a '-' inside it does not prevent typing a new one.
  reste.erase(std::min<size_t>(GetSelStart(), reste.size()), GetSelLength());
  return reste.find(u'-') == String::npos;
}

bool TKzEditEntier::TexteAccepte(char16_t ACaractere) {
  String texte = GetText();
  const size_t debut = std::min<size_t>(GetSelStart(), texte.size());
  texte.replace(debut, GetSelLength(), 1, ACaractere);
  return SigneValide(texte) && LongueurAcceptee(texte);
}

void TKzEditEntier::KeyPress(char16_t& AKey) {
  if (AKey != VK_BACK && (!CaractereAutorise(AKey) || !TexteAccepte(AKey))) {
    // A zero key cancels the input; Backspace skips the tests.
    AKey = 0;
    MessageBeep(MB_OK);
  }
  TCustomEdit::KeyPress(AKey);
}

void TKzEditEntier::Change() {
  if (!FMiseAJour) {
    const String texte = GetText();
    if (!texte.empty() && (!TexteNumerique(texte) || !LongueurAcceptee(texte))) {
      // Unacceptable text is replaced by the last valid value.
      EcrireTexte(EnTexte(FValeur));
    } else if (!texte.empty()) {
      if (const std::optional<int32_t> valeur = EnEntier(texte)) FValeur = *valeur;
    } else if (IndefiniAutorise) {
      FValeur = 0;
    }
  }
  TCustomEdit::Change();
}

void TKzEditEntier::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_WANTSPECIALKEY:
      switch (AMessage.WParam) {
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
          // Claims these keys for the field, so that the form does not use them for navigation or
          // its default buttons.
          AMessage.Result = 1;
          return;
        default:
          break;
      }
      break;
    case WM_KILLFOCUS:
      TCustomEdit::WndProc(AMessage);
      // Rewrites the text from the value: "007" becomes "7" and a lone '-' gives way to the last
      // value. The undefined text is left as it is.
      if (!EstIndefini()) AffecterValeur(FValeur);
      return;
    default:
      break;
  }
  TCustomEdit::WndProc(AMessage);
}

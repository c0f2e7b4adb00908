/*
 * Keeps an edit's text as digits laid into a grouping pattern while the user types, deletes or
 * pastes. Typing and deleting build the new text, pass it through Formater and put the caret back
 * by counting digits, since separators shift as the groups fill from the right; a paste hands its
 * digits to the base class and then places the caret the same way. Ecrire raises FNormalisation
 * around SetText, and Change skips its formatting while the flag is up. Refusals are gathered as
 * bits for SignalerErreursSaisie. The dialling code edit changes the mask and the wording, and
 * reserves a strip for a painted "+".
 */
#include "CommunProduits/Affichage/Controles/EditionTelephone.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Base/Format.h"

namespace {

int32_t CompterChiffres(StringView ATexte) {
  return static_cast<int32_t>(std::count_if(ATexte.begin(), ATexte.end(), EstChiffre));
}

// Where the caret goes after ANombre digits of ATexte.
int32_t PositionApresChiffres(StringView ATexte, int32_t ANombre) {
  // The caret lands right after the last digit counted, before any separator: 2 digits of "06 12"
  // give 2, not 3. Zero gives 0, and a count above what the text holds gives its end.
  int32_t vus = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (vus == ANombre) return static_cast<int32_t>(i);
    if (EstChiffre(ATexte[i])) ++vus;
  }
  return static_cast<int32_t>(ATexte.size());
}

// What Ctrl+Backspace types, never text.
constexpr char16_t kSuppression = 0x7F;

bool EstBlanc(char16_t ACaractere) {
  return ACaractere == u' ' || ACaractere == u'\t' || ACaractere == u'\r' || ACaractere == u'\n' ||
         ACaractere == 0x00A0;
}

}  // namespace

TKzNumTelephoneEdit::TKzNumTelephoneEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomEdit(ACle, AOwner) {
  AutoSelect = true;
  DefinirMasque(u"!99 99 99 99 99 99;0;\u2013");
}

void TKzNumTelephoneEdit::DefinirMasque(StringView AMasque) {
  FMasque = String(AMasque);
  const size_t fin = FMasque.find(u';');
  // Without a ';' find gives npos and the whole mask becomes the pattern.
  FModele = FMasque.substr(0, fin);
  std::erase(FModele, u'!');
  const int32_t chiffres = CompterChiffres(FModele);
  // An empty pattern allows 12 digits, and one made of separators alone leaves the maximum as it
  // was.
  FMaximumChiffres = FModele.empty() ? 12 : chiffres > 0 ? chiffres : FMaximumChiffres;
}

// The digits laid into the pattern from its right end; digits beyond the maximum follow as they
// are.
String TKzNumTelephoneEdit::Formater(StringView ATexte) const {
  String chiffres;
  for (const char16_t c : ATexte)
    if (EstChiffre(c)) chiffres += c;
  const size_t dansModele = std::min<size_t>(chiffres.size(), FMaximumChiffres);
  String resultat;
  // Pattern and digits are walked backwards together: 0612345678 fills the last five of six pairs
  // and gives "06 12 34 56 78", the unused left part of the pattern being ignored. With an empty
  // pattern the digits come out ungrouped.
  size_t modele = FModele.size();
  for (size_t i = dansModele; i-- > 0;) {
    while (modele > 0) {
      const char16_t m = FModele[--modele];
      if (EstChiffre(m)) break;
      resultat.insert(resultat.begin(), m);
    }
    resultat.insert(resultat.begin(), chiffres[i]);
  }
  // Separators left of the first digit are not wanted.
  resultat.erase(0, std::min(resultat.size(), resultat.find_first_of(u"0123456789")));
  // With a maximum of 12, a thirteenth digit is appended bare, as in "06 12 34 56 78 901".
  return resultat + chiffres.substr(dansModele);
}

void TKzNumTelephoneEdit::Ecrire(StringView ATexte) {
  // The earlier value is put back rather than false, so a nested call does not lift the guard of
  // the outer one.
  const bool avant = std::exchange(FNormalisation, true);
  SetText(ATexte);
  FNormalisation = avant;
}

void TKzNumTelephoneEdit::Change() {
  if (!FNormalisation) {
    const String texte = GetText();
    const int32_t curseur = GetSelStart();
    const bool aLaFin = curseur >= static_cast<int32_t>(texte.size());
    // The caret is remembered as a number of digits: after the third digit of "0612" it is at 3,
    // and in "06 12" the same digit ends at 4.
    const int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, curseur));
    const String formate = Formater(texte);
    // Text already in its final form is not rewritten, so the caret stays where it is.
    if (formate != texte) {
      Ecrire(formate);
      SetSelStart(aLaFin ? static_cast<int32_t>(formate.size())
                         : PositionApresChiffres(formate, chiffresAvant));
    }
  }
  TKzCustomEdit::Change();
}

void TKzNumTelephoneEdit::KeyPress(char16_t& AKey) {
  // The key-down handling deals with them.
  if (AKey == VK_BACK || AKey == kSuppression) {
    AKey = 0;
    return;
  }
  TKzCustomEdit::KeyPress(AKey);
  if (GetReadOnly() || AKey == 0) return;
  TInputErrors erreurs = 0;
  // Control characters below 0x20, such as those of Ctrl+C and Ctrl+V, count here so that they
  // pass without an error. The 0x80 bound keeps the argument within what ispunct accepts.
  const bool ponctuation = AKey < 0x20 || AKey == u' ' || AKey == 0x00AD ||
                           (AKey < 0x80 && std::ispunct(static_cast<unsigned char>(AKey)));
  if (EstChiffre(AKey)) {
    String texte = GetText();
    const int32_t debut = std::min<int32_t>(GetSelStart(), static_cast<int32_t>(texte.size()));
    // The selection goes before the digits are counted, so a digit can still replace others in a
    // full number.
    texte.erase(debut, GetSelLength());
    if (CompterChiffres(texte) < FMaximumChiffres) {
      // The typed digit is counted too: 3 typed at the end of "06 12" gives "0 61 23", with the
      // caret after the fifth digit, at 7.
      const int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, debut)) + 1;
      texte.insert(texte.begin() + debut, AKey);
      const String formate = Formater(texte);
      Ecrire(formate);
      SetSelStart(PositionApresChiffres(formate, chiffresAvant));
      TKzCustomEdit::Change();
    } else {
      erreurs |= Erreur(ieLimitLength);
    }
  } else if (!ponctuation) {
    erreurs |= Erreur(ieBadChar);
  }
  // A separator typed goes in and the formatting removes it.
  if (!ponctuation || EstChiffre(AKey)) AKey = 0;
  // Called without any error as well, which hands AfficherInfo an empty text.
  SignalerErreursSaisie(erreurs);
}

void TKzNumTelephoneEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TKzCustomEdit::KeyDown(AKey, AShift);
  if ((AKey != VK_BACK && AKey != VK_DELETE) || GetReadOnly()) return;
  const bool arriere = AKey == VK_BACK;
  // The deletion is done here in full, so the key is cleared once its direction is known.
  AKey = 0;
  String texte = GetText();
  const auto longueur = static_cast<int32_t>(texte.size());
  int32_t curseur = std::min(GetSelStart(), longueur);
  if (GetSelLength() > 0) {
    texte.erase(curseur, GetSelLength());
    const int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, curseur));
    const String formate = Formater(texte);
    Ecrire(formate);
    SetSelStart(PositionApresChiffres(formate, chiffresAvant));
    TKzCustomEdit::Change();
    return;
  }
  int32_t chiffresAvant = CompterChiffres(StringView(texte).substr(0, curseur));
  const auto motif = static_cast<int32_t>(FModele.size());
  if (motif + curseur - longueur > motif) {
    // In the digits beyond the pattern: one character, as a plain edit.
    if (arriere && curseur > 0) texte.erase(--curseur, 1);
    if (!arriere && curseur < longueur) texte.erase(curseur, 1);
  } else if (arriere) {
    // Separators are removed up to and including the first digit met; with Ctrl the digits
    // touching it go too. In "06 12 34" with the caret at 6, Ctrl+Backspace removes the space and
    // "12", and chiffresAvant falls from 4 to 2.
    bool chiffreSupprime = false;
    while (curseur > 0) {
      const char16_t c = texte[curseur - 1];
      if (chiffreSupprime && (!(AShift & ssCtrl) || !EstChiffre(c))) break;
      texte.erase(--curseur, 1);
      if (EstChiffre(c)) {
        chiffreSupprime = true;
        --chiffresAvant;
      }
    }
  } else {
    // The same walk to the right of the caret. chiffresAvant stays as it is, because the digits
    // before the caret are untouched: Delete at 2 in "06 12 34" gives "0 62 34" with the caret at
    // 3.
    bool chiffreSupprime = false;
    while (curseur < static_cast<int32_t>(texte.size())) {
      const char16_t c = texte[curseur];
      if (chiffreSupprime && (!(AShift & ssCtrl) || !EstChiffre(c))) break;
      texte.erase(curseur, 1);
      chiffreSupprime = chiffreSupprime || EstChiffre(c);
    }
  }
  const String formate = Formater(texte);
  Ecrire(formate);
  SetSelStart(PositionApresChiffres(formate, chiffresAvant));
  TKzCustomEdit::Change();
}

void TKzNumTelephoneEdit::Coller(StringView ATexte) {
  String texte = GetText();
  texte.erase(std::min<size_t>(GetSelStart(), texte.size()), GetSelLength());
  // Counted without the selection, which the paste replaces. With 10 digits kept and a maximum of
  // 12, pasting "33612" takes "33" and reports the limit for the rest.
  int32_t place = FMaximumChiffres - CompterChiffres(texte);
  TInputErrors erreurs = 0;
  String chiffres;
  for (const char16_t c : ATexte) {
    if (EstChiffre(c)) {
      if (place-- > 0)
        chiffres += c;
      else
        erreurs |= Erreur(ieLimitLength);
    } else if (!EstBlanc(c)) {
      erreurs |= Erreur(ieBadChar);
    }
  }
  const int32_t debut = std::min<int32_t>(GetSelStart(), static_cast<int32_t>(texte.size()));
  // Worked out before the base class pastes, because the text and the selection it relies on
  // change then.
  const int32_t chiffresAvant =
      CompterChiffres(StringView(texte).substr(0, debut)) + static_cast<int32_t>(chiffres.size());
  TKzCustomEdit::Coller(chiffres);
  SetSelStart(PositionApresChiffres(GetText(), chiffresAvant));
  SignalerErreursSaisie(erreurs);
}

void TKzNumTelephoneEdit::SignalerErreursSaisie(TInputErrors AErreurs) {
  String texte;
  // Both messages can appear together, the refused character first, on separate lines.
  if (AErreurs & Erreur(ieBadChar)) texte += TexteErreurCaractere() + u"\r\n";
  if (AErreurs & Erreur(ieLimitLength)) texte += TexteErreurLongueur();
  AfficherInfo(texte);
}

String TKzNumTelephoneEdit::TexteErreurCaractere() {
  return u"Caractère non autorisé pour la saisie d'un numéro de téléphone";
}

String TKzNumTelephoneEdit::TexteErreurLongueur() {
  return Format(u"Nombre maximal de chiffres saisissables est de %d pour un numéro de téléphone",
                {FMaximumChiffres});
}

TKzIndiceTelephoniqueEdit::TKzIndiceTelephoniqueEdit(TCleComposant ACle, TComponent* AOwner)
    : TKzNumTelephoneEdit(ACle, AOwner) {
  // Replaces the mask the base constructor has just set: three digits, no separators, a maximum of
  // 3.
  DefinirMasque(u"999");
}

int32_t TKzIndiceTelephoniqueEdit::LargeurPrefixe() {
  // A one-pixel bitmap is enough to get a canvas that measures in the edit's font. Layout and
  // painting both take the width from here, so the reserved strip and the painted one agree.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  mesure.GetCanvas()->SetFont(*GetFont());
  return 2 * mesure.GetCanvas()->TextWidth(u"+");
}

void TKzIndiceTelephoniqueEdit::PeindrePrefixe(HDC ADc) {
  TCanvas& canevas = *ADc;
  const int32_t largeur = LargeurPrefixe();
  const TRect prefixe{0, 0, largeur, GetHeight()};
  canevas.GetBrush()->SetStyle(bsSolid);
  canevas.GetBrush()->SetColor(GetCouleurFond());
  canevas.FillRect(prefixe);
  if (GetBorderStyle() == bsSingle) {
    canevas.GetPen()->SetColor(Focused() ? kCouleurCadreSaisie : clWindowFrame);
    canevas.GetPen()->SetWidth(1);
    canevas.MoveTo(largeur - 1, 0);
    canevas.LineTo(largeur - 1, GetHeight());
  }
  canevas.SetFont(*GetFont());
  canevas.GetBrush()->SetStyle(bsClear);
  const TSize plus = canevas.TextExtent(u"+");
  canevas.TextOut((largeur - plus.cx) / 2, (GetHeight() - plus.cy) / 2, u"+");
  // The clear style served the text alone; the canvas is handed back with a solid brush.
  canevas.GetBrush()->SetStyle(bsSolid);
}

void TKzIndiceTelephoniqueEdit::WndProc(TMessage& AMessage) {
  TKzNumTelephoneEdit::WndProc(AMessage);
  if (AMessage.Msg == WM_NCCALCSIZE) {
    auto* rect = reinterpret_cast<TRect*>(AMessage.LParam);
    // Runs after the base class, whose left edge is kept when it is already further in. The cap at
    // Right keeps a very narrow edit from getting an inverted rectangle.
    rect->Left = std::min(rect->Right, std::max(rect->Left, LargeurPrefixe()));
  } else if (AMessage.Msg == WM_NCPAINT && AMessage.WParam) {
    PeindrePrefixe(EnHdc(AMessage.WParam));
  } else if (AMessage.Msg == CM_FONTCHANGED) {
    // The strip's width follows the font, so the frame has to be worked out again.
    RecalculerCadre();
  }
}

String TKzIndiceTelephoniqueEdit::TexteErreurCaractere() {
  return u"Caractère non autorisé pour la saisie d'un indice téléphonique";
}

String TKzIndiceTelephoniqueEdit::TexteErreurLongueur() {
  return Format(u"Nombre maximal de chiffres saisissables est de %d pour un indice téléphonique",
                {MaximumChiffres()});
}

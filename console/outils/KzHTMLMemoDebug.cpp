/*
 * An HTML source editor built on a rich edit control, and the modal window that hosts it. The
 * window reformats and colours the text when it is shown; from then on a typed character refreshes
 * the suggestion list at once, while colouring of the caret's line waits for a timer. Keys pass
 * through KeyDown first, which may take them for the list, for smart Backspace or for Home, and
 * then through WM_CHAR in WndProc. Colouring works by selecting ranges, so the callers save the
 * user's selection and put it back. Word bounds from the text helpers are 1-based and inclusive,
 * whereas control positions are 0-based.
 */
#include "console/outils/KzHTMLMemoDebug.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "console/outils/TexteSourceHtml.h"

namespace {

constexpr StringView kPoliceSource = u"Courier New";
constexpr int32_t kTaillePoliceSource = 9;
constexpr int32_t kLargeurSource = 608;
constexpr int32_t kHauteurSource = 402;
constexpr int32_t kHauteurBoutonSource = 22;

// The hourglass while the whole text is worked on.
class TSablierSource {
 public:
  // The previous cursor is kept rather than a default one, so nested hourglasses unwind correctly.
  TSablierSource() : FAvant(Screen()->GetCursor()) { Screen()->SetCursor(crHourGlass); }
  ~TSablierSource() { Screen()->SetCursor(FAvant); }
  // A copy would restore the cursor a second time, possibly too early.
  TSablierSource(const TSablierSource&) = delete;
  TSablierSource& operator=(const TSablierSource&) = delete;

 private:
  TCursor FAvant;
};

// Counts leading spaces only; a tab ends the count. A line made only of spaces returns its full
// length, so three spaces give 3, and an empty line gives 0.
int32_t Indentation(StringView ALigne) {
  const size_t premier = ALigne.find_first_not_of(u' ');
  return static_cast<int32_t>(premier == StringView::npos ? ALigne.size() : premier);
}

}  // namespace

TSuggestListBoxHTMLMemoDebug::TSuggestListBoxHTMLMemoDebug(TCleComposant ACle, TComponent* AOwner,
                                                           TKzHTMLMemoDebug* AMemo)
    : TSuggestListBox(ACle, AOwner), FMemo(AMemo) {}

// Does nothing when no item is selected, as the index is then negative.
void TSuggestListBoxHTMLMemoDebug::ValiderSuggestion() {
  if (GetItemIndex() >= 0) FMemo->ChoisirSuggestion(GetItems()->Get(GetItemIndex()));
}

// ---------------------------------------------------------------------------------------------

TKzHTMLMemoDebug::TKzHTMLMemoDebug(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner) {
  GetFont()->SetName(kPoliceSource);
  GetFont()->SetSize(kTaillePoliceSource);
  SetScrollBars(ssBoth);
  SetWordWrap(false);
  FSuggestions = CreerComposant<TSuggestListBoxHTMLMemoDebug>(this, this);
}

// Loads the vocabulary on first use and keeps it. Must run before anything that passes FMots to
// colouring or suggestions.
void TKzHTMLMemoDebug::RemplirMots() {
  if (FMots.empty()) FMots = VocabulaireEditeurHtml();
}

// Rewrites the whole text through FormaterHtml. The selection comes back by character offsets, so
// if the formatting moved text, the caret may stand on another character than before.
void TKzHTMLMemoDebug::Reformater(bool AColorer) {
  const TSablierSource sablier;
  CHARRANGE selection{};
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  GetFont()->SetName(kPoliceSource);
  GetFont()->SetSize(kTaillePoliceSource);
  SetText(FormaterHtml(GetText()));
  if (AColorer) ColorerTout();
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

// Formats the characters from ADebut up to but not including AFin. It leaves that range selected,
// so a caller that must not disturb the user has to save and restore the selection.
void TKzHTMLMemoDebug::FormaterPlage(int32_t ADebut, int32_t AFin, uint32_t AMasque,
                                     uint32_t AEffets, TColor ACouleur, uint8_t ASouligne) {
  CHARRANGE plage{ADebut, AFin};
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = AMasque;
  format.dwEffects = AEffets;
  format.crTextColor = static_cast<uint32_t>(ACouleur);
  format.bUnderlineType = ASouligne;
  Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void TKzHTMLMemoDebug::ColorerTout() {
  RemplirMots();
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  // Bold and underline are in the mask while the effects stay zero, which clears both over the
  // whole text before the ranges are coloured.
  format.dwMask = CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_UNDERLINE;
  format.crTextColor = static_cast<uint32_t>(clBlack);
  // No terminator is copied: the structure was zeroed, and the name is far shorter than the field.
  std::copy(kPoliceSource.begin(), kPoliceSource.end(), format.szFaceName);
  Perform(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
  TStrings& lignes = *GetLines();
  int32_t decalage = 0;
  for (int32_t i = 0; i < lignes.GetCount(); ++i) {
    const String ligne = lignes.Get(i);
    ColorerLigne(decalage, ligne);
    // The extra 1 is the line break, which the rich edit counts as one character. A first line of
    // 10 characters puts the second at offset 11.
    decalage += static_cast<int32_t>(ligne.size()) + 1;
  }
  // From here on, typing schedules the recolouring of the current line.
  FColorationActive = true;
}

// ADecalage is the control position of the line's first character. The three cases share one mask,
// so recolouring also removes bold or a wavy underline left by an earlier pass.
void TKzHTMLMemoDebug::ColorerLigne(int32_t ADecalage, StringView ALigne) {
  constexpr uint32_t kMasque = CFM_COLOR | CFM_UNDERLINETYPE | CFM_BOLD;
  for (const TypePlageSource& plage : ColorationLigneHtml(ALigne, FMots)) {
    // Turns 1-based inclusive bounds into a half-open range: with an offset of 10, Debut 1 and Fin
    // 5 select 10 to 15, five characters.
    const int32_t debut = ADecalage + plage.Debut - 1;
    const int32_t fin = ADecalage + plage.Fin;
    switch (plage.Format) {
      case TypeFormatSource::Normal:
        FormaterPlage(debut, fin, kMasque, 0, plage.Couleur, CFU_UNDERLINENONE);
        break;
      case TypeFormatSource::Couleur:
        FormaterPlage(debut, fin, kMasque, CFE_BOLD, plage.Couleur, CFU_UNDERLINENONE);
        break;
      case TypeFormatSource::Erreur:
        FormaterPlage(debut, fin, kMasque, CFE_BOLD, plage.Couleur, CFU_UNDERLINEWAVE);
        break;
    }
  }
}

// Returns the caret's 0-based column and fills in the line's text and start position. A caret at
// 25 on a line starting at 20 gives 5. A caret on a line index beyond the list gives an empty
// text.
int32_t TKzHTMLMemoDebug::LigneCourante(String& ALigne, int32_t& ADebutLigne) {
  const int32_t curseur = GetSelStart();
  const auto ligne = static_cast<int32_t>(Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(curseur)));
  ADebutLigne = static_cast<int32_t>(Perform(EM_LINEINDEX, static_cast<WPARAM>(ligne)));
  TStrings& lignes = *GetLines();
  ALigne = ligne < lignes.GetCount() ? lignes.Get(ligne) : String();
  return curseur - ADebutLigne;
}

void TKzHTMLMemoDebug::ColorerLigneCourante() {
  CHARRANGE selection{};
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  String ligne;
  int32_t debutLigne = 0;
  LigneCourante(ligne, debutLigne);
  RemplirMots();
  ColorerLigne(debutLigne, ligne);
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

// The length to replace comes from the line under the caret, so the caret must still be on the
// line that starts at ADebutLigne. ACaret is a 0-based column in the new text.
void TKzHTMLMemoDebug::RemplacerLigne(int32_t ADebutLigne, StringView ATexte, int32_t ACaret) {
  String ancienne;
  int32_t debut = 0;
  LigneCourante(ancienne, debut);
  CHARRANGE plage{ADebutLigne, ADebutLigne + static_cast<int32_t>(ancienne.size())};
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
  SetSelText(ATexte);
  SetSelStart(ADebutLigne + ACaret);
}

void TKzHTMLMemoDebug::MettreAJourSuggestions() {
  String ligne;
  int32_t debutLigne = 0;
  const int32_t colonne = LigneCourante(ligne, debutLigne);
  // An end before the start means an empty word: there is nothing to complete, so the list goes
  // away.
  if (!BornesMotCourant(ligne, colonne, FDebutMot, FFinMot) || FFinMot < FDebutMot) {
    FSuggestions->Masquer();
    return;
  }
  if (!DansBalise(ligne, colonne)) return;
  RemplirMots();
  // Bounds 3 and 5 take three characters from index 2.
  const String mot = ligne.substr(static_cast<size_t>(FDebutMot - 1),
                                  static_cast<size_t>(FFinMot - FDebutMot + 1));
  const std::vector<String> suggestions = SuggestionsPour(mot, FMots);
  TStrings& elements = *FSuggestions->GetItems();
  elements.Clear();
  for (const String& suggestion : suggestions) elements.Add(suggestion);
  if (suggestions.empty()) {
    FSuggestions->Masquer();
    return;
  }
  TPoint caret;
  // The rich edit form of this message writes the point through the first parameter and takes the
  // character index in the second.
  Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), GetSelStart());
  TCanvas& canevas = *FSuggestions->GetCanvas();
  // Text is measured with the list's own font, since the canvas may hold another.
  canevas.GetFont()->Assign(*FSuggestions->GetFont());
  const int32_t hauteurTexte = canevas.TextHeight(u"0");
  const int32_t hauteur = 6 * hauteurTexte;
  int32_t haut = caret.Y + hauteurTexte;
  if (haut + hauteur > GetHeight()) haut = caret.Y - hauteurTexte;
  // The list is placed in screen coordinates, while the caret position is relative to the editor.
  const TPoint ecran = ClientToScreen({caret.X, haut});
  FSuggestions->SetBounds(ecran.X, ecran.Y, 30 * canevas.TextWidth(u"0"), hauteur);
  FSuggestions->SetItemIndex(0);
  FSuggestions->Afficher();
}

// Replaces the word at the caret with AMot. Focus returns to the editor first, as the choice may
// come from the list itself.
void TKzHTMLMemoDebug::ChoisirSuggestion(const String& AMot) {
  FSuggestions->Masquer();
  if (CanFocus()) SetFocus();
  String ligne;
  int32_t debutLigne = 0;
  const int32_t colonne = LigneCourante(ligne, debutLigne);
  // The bounds of the word at the caret now: the list may be chosen after the caret moved.
  if (!BornesMotCourant(ligne, colonne, FDebutMot, FFinMot)) return;
  int32_t caret = 0;
  const String nouvelle = InsererSuggestion(ligne, FDebutMot, FFinMot, AMot, caret);
  RemplacerLigne(debutLigne, nouvelle, caret);
  if (FColorationActive) ColorerLigneCourante();
}

// Handles a key while the list is showing; True means the key must not reach the editor.
// Navigation keys other than Up and Down only close the list, so the caret stays put.
bool TKzHTMLMemoDebug::ToucheListe(uint16_t AKey) {
  switch (AKey) {
    case VK_RETURN:
      if (FSuggestions->GetItemIndex() >= 0)
        ChoisirSuggestion(FSuggestions->GetItems()->Get(FSuggestions->GetItemIndex()));
      else
        FSuggestions->Masquer();
      return true;
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
      FSuggestions->Masquer();
      return true;
    case VK_UP:
    case VK_DOWN: {
      const int32_t dernier = FSuggestions->GetItems()->GetCount() - 1;
      const int32_t index = FSuggestions->GetItemIndex() + (AKey == VK_UP ? -1 : 1);
      // The selection stops at both ends instead of wrapping: with five items, Down on index 4
      // stays on 4.
      FSuggestions->SetItemIndex(std::clamp(index, 0, dernier));
      return true;
    }
    default:
      return false;
  }
}

// Backspace over a run of spaces. Returns False, leaving the key to the control, when text is
// selected or fewer than two spaces precede the caret.
bool TKzHTMLMemoDebug::RetourArriere() {
  if (GetSelLength() != 0) return false;
  String ligne;
  int32_t debutLigne = 0;
  const int32_t colonne = LigneCourante(ligne, debutLigne);
  int32_t espaces = 0;
  while (espaces < colonne && ligne[static_cast<size_t>(colonne - espaces - 1)] == u' ') ++espaces;
  if (espaces < 2) return false;
  // After text, one space is kept: four spaces before the caret lose three.
  int32_t aSupprimer = espaces - 1;
  if (espaces == colonne) {
    const auto numero =
        static_cast<int32_t>(Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(debutLigne)));
    const int32_t dessus = numero > 0 ? Indentation(GetLines()->Get(numero - 1)) : colonne;
    // Inside the indentation, goes back to that of the line above: column 8 under an indent of 4
    // removes 4. If the line above is indented as far or further, or there is none, the whole
    // indent goes.
    aSupprimer = dessus >= colonne ? colonne : colonne - dessus;
  }
  CHARRANGE plage{debutLigne + colonne - aSupprimer, debutLigne + colonne};
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
  SetSelText(u"");
  return true;
}

// Home goes to the first non-space character. When the caret is already there it returns False, so
// the control's own Home takes over and a second press reaches the line start. Unindented and
// blank lines are left to the control too.
bool TKzHTMLMemoDebug::Debut() {
  String ligne;
  int32_t debutLigne = 0;
  const int32_t colonne = LigneCourante(ligne, debutLigne);
  const int32_t retrait = Indentation(ligne);
  if (retrait == 0 || retrait >= static_cast<int32_t>(ligne.size()) || colonne == retrait)
    return false;
  SetSelStart(debutLigne + retrait);
  return true;
}

// Copies the indentation of the line above. Must run after the control has inserted the break,
// with the caret at column 0 of the new line; otherwise it does nothing.
void TKzHTMLMemoDebug::IndenterNouvelleLigne() {
  String ligne;
  int32_t debutLigne = 0;
  if (LigneCourante(ligne, debutLigne) != 0) return;
  const auto numero =
      static_cast<int32_t>(Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(debutLigne)));
  if (numero == 0) return;
  const int32_t retrait = Indentation(GetLines()->Get(numero - 1));
  if (retrait > 0) SetSelText(String(static_cast<size_t>(retrait), u' '));
}

void TKzHTMLMemoDebug::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TImplemente::KeyDown(AKey, AShift);
  FCaractereAbsorbe = 0;
  // A key already handled by the base, or pressed with a modifier, is left alone.
  if (!AKey || AShift) return;
  bool prise = false;
  if (FSuggestions->Showing())
    prise = ToucheListe(AKey);
  else if (AKey == VK_BACK)
    prise = RetourArriere();
  else if (AKey == VK_HOME)
    prise = Debut();
  if (!prise) return;
  // The character of a key taken here goes nowhere.
  if (AKey == VK_BACK || AKey == VK_RETURN || AKey == VK_ESCAPE)
    FCaractereAbsorbe = static_cast<char16_t>(AKey);
  AKey = 0;
}

void TKzHTMLMemoDebug::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_CHAR: {
      const auto caractere = static_cast<char16_t>(AMessage.WParam);
      // The exchange clears the pending character whatever arrives, so at most one is swallowed.
      // Backspace, Return and Escape have the same value as key code and as character, which makes
      // the comparison work.
      if (caractere == std::exchange(FCaractereAbsorbe, 0)) return;
      const bool listeVisible = FSuggestions->Showing();
      TImplemente::WndProc(AMessage);
      if (caractere == u'\r') IndenterNouvelleLigne();
      // Backspace, Escape and the characters from ! to ( refresh a list that was already open but
      // never open one. The visibility was read before the base handled the character.
      const bool seulementVisible =
          caractere == VK_BACK || caractere == VK_ESCAPE || (caractere >= 33 && caractere <= 40);
      if (!seulementVisible || listeVisible) MettreAJourSuggestions();
      if (FColorationActive) FMinuterie.Demarrer(kDelaiColoration);
      return;
    }
    case WM_TIMER:
      // Timers other than the colouring one go on to the base.
      if (AMessage.WParam != kTimerColoration) break;
      // Stopped before colouring, so one delay gives one pass.
      FMinuterie.Arreter();
      ColorerLigneCourante();
      return;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case CM_CANCELMODE:
      FSuggestions->Masquer();
      break;
    case WM_DESTROY:
      FMinuterie.Arreter();
      break;
    default:
      break;
  }
  TImplemente::WndProc(AMessage);
}

// ARect is both input and output: an empty one gives an 800 by 600 window scaled to the DPI, and
// on return it holds the final bounds, read before the window is destroyed. Edited text leaves
// only through AApply; the result just tells whether the window closed with mrOk.
bool TKzHTMLMemoDebug::AfficherSource(const String& AHtml, TRect& ARect, const TApplyProc& AApply) {
  auto* fiche = CreerComposant<TShowSourceForm>(nullptr);
  fiche->Memo->SetMaxLength(0);
  fiche->Memo->SetText(AHtml);
  fiche->Apply = AApply;
  if (IsRectEmpty(ARect))
    fiche->SetBounds(fiche->GetLeft(), fiche->GetTop(), ValeurSelonDPICourant(800),
                     ValeurSelonDPICourant(600));
  else
    PlacerFenetreDebogage(*fiche, ARect);
  const TModalResult resultat = fiche->ShowModal();
  ARect = fiche->GetBoundsRect();
  Detruire(fiche);
  return resultat == mrOk;
}

// ---------------------------------------------------------------------------------------------

TShowSourceForm::TShowSourceForm(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"Source HTML", 1) {}

void TShowSourceForm::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetClientWidth(kLargeurSource);
  SetClientHeight(kHauteurSource);
  KeyPreview = true;
  CreerComposantDans(ButtonApply, this);
  ButtonApply->SetParent(this);
  ButtonApply->SetCaption(u"Apply");
  ButtonApply->SetHeight(kHauteurBoutonSource);
  ButtonApply->SetAlign(alBottom);
  ButtonApply->OnClick = TNotifyEvent(this, &TShowSourceForm::ButtonApplyClick);
  CreerComposantDans(ButtonCpp, this);
  ButtonCpp->SetParent(this);
  ButtonCpp->SetCaption(u"Copier en chaîne C++");
  ButtonCpp->SetHeight(kHauteurBoutonSource);
  // Above "Apply", which keeps the very bottom.
  ButtonCpp->SetTop(0);
  ButtonCpp->SetAlign(alBottom);
  ButtonCpp->OnClick = TNotifyEvent(this, &TShowSourceForm::ButtonCppClick);
  CreerComposantDans(Memo, this);
  Memo->SetParent(this);
  // The editor takes the space left above the two bottom buttons.
  Memo->SetAlign(alClient);
}

void TShowSourceForm::SurAffichage() {
  TKzSkinForm::SurAffichage();
  // The text has to be set before the window is shown, since this is where it gets formatted and
  // coloured.
  Memo->Reformater(true);
}

void TShowSourceForm::WndProc(TMessage& AMessage) {
  // Esc while suggesting belongs to the editor, which hides its list; the window stays.
  if (AMessage.Msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE && Memo &&
      Memo->GetSuggestions()->Showing())
    return;
  TKzSkinForm::WndProc(AMessage);
}

void TShowSourceForm::ButtonApplyClick(TObject* ASender) {
  (void)ASender;
  // The callback is optional; the window stays open after it.
  if (Apply) Apply(Memo->GetText());
}

void TShowSourceForm::ButtonCppClick(TObject* ASender) {
  (void)ASender;
  // The conversion replaces the editor's text, so a later Apply passes on the converted string.
  Memo->SetText(SourceEnChaineCpp(Memo->GetText()));
}

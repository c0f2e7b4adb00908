/*
 * Walks through the spelling errors of a text in a dialog, one step for each tick of a timer. A
 * step selects the next error in the edit and lists its suggestions; applying, ignoring or adding
 * the word then arms the timer again, and when no error is left the close button is clicked in
 * code. The edit's selection is the shared state: the actions work on whatever is selected at that
 * moment. The panel's buttons and list follow the kind of error through a single method, which
 * also shows a form kept hidden in silent mode.
 */
#include "CommunProduits/Affichage/Widgets/DialogueOrthographe.h"

#include <utility>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

// Milliseconds before the walk resumes once a word is added to the dictionary; the other actions
// resume after 1.
constexpr uint32_t kApresMot = 300;

// The suggestions: a double click, or Enter without Shift, applies the selected one.
class TListeSuggestions final : public TKzListBox {
 public:
  KZ_CLASSE(TListeSuggestions, TKzListBox)
  using TKzListBox::TKzListBox;

 protected:
  // The inherited handling comes first, so that the click has already moved the selection when
  // AppliquerCorrection reads the selected row. The form is reached through the owner, not the
  // parent, which is a panel; under another owner this stays an ordinary list.
  void WndProc(TMessage& AMessage) override {
    TKzListBox::WndProc(AMessage);
    auto* fiche = dynamic_cast<TFormSpellRichEdit*>(GetOwner());
    if (!fiche) return;
    if (AMessage.Msg == WM_LBUTTONDBLCLK ||
        (AMessage.Msg == WM_KEYDOWN && AMessage.WParam == VK_RETURN &&
         !(EtatModificateurs() & ssShift)))
      fiche->AppliquerCorrection();
  }
};

// Owner and parent are separate: here the form owns every control, while the parent decides where
// it is docked.
template <class T>
T* Placer(TComponent* AProprietaire, TWinControl* AParent, TAlign AAlign) {
  T* controle = CreerComposant<T>(AProprietaire);
  controle->SetParent(AParent);
  controle->SetAlign(AAlign);
  return controle;
}

TKzFlatBoutonImage* BoutonGlyphe(TComponent* AProprietaire, TWinControl* AParent,
                                 StringView ACaption, TypeCodeChar AGlyphe) {
  auto* bouton = Placer<TKzFlatBoutonImage>(AProprietaire, AParent, alLeft);
  bouton->SetCaption(ACaption);
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetInfoChar(TypeInfoChar::CreateBasic(AGlyphe, clNone, efsNormal, rNormal));
  bouton->SetWidth(180);
  return bouton;
}

}  // namespace

TFormSpellRichEdit::TFormSpellRichEdit(TCleComposant ACle, TComponent* AOwner,
                                       const TParametresDialogueOrthographe& AParametres)
    : TImplemente(ACle, AOwner, CreateNew, u"Correcteur orthographique", 1),
      FRectAncre(AParametres.RectAncre),
      FAlignH(AParametres.AlignH),
      FAlignV(AParametres.AlignV),
      FAutoriserFermeture(AParametres.AutoriserFermeture),
      FErreurAffichee(AParametres.ErreurAffichee),
      FMode(AParametres.Mode) {
  SetClientWidth(585);
  SetClientHeight(242);
  SetShowHint(true);
  KeyPreview = true;

  PanelButtons = Placer<TKzSkinPanel>(this, this, alBottom);
  PanelButtons->SetHeight(25);
  PanelButtons->SetAlignWithMargins(true);
  PanelButtons->SetMargins(TMargins{0, 6, 0, 0});
  PanelBoutonAlRight = Placer<TKzSkinPanel>(this, PanelButtons, alRight);
  PanelBoutonAlRight->SetWidth(80);
  BtnFermer = Placer<TKzButton>(this, PanelBoutonAlRight, alClient);
  BtnFermer->SetCaption(u"Fermer");
  BtnFermer->OnClick = TNotifyEvent(this, &TFormSpellRichEdit::BtnFermerClick);
  PanelBoutonAlClient = Placer<TKzSkinPanel>(this, PanelButtons, alClient);
  BtnDicos = BoutonGlyphe(this, PanelBoutonAlClient, u"Dictionnaires personnalisés", 0xE919);
  BtnDicos->OnClick = TNotifyEvent(this, &TFormSpellRichEdit::BtnDicosClick);
  BtnLangues = BoutonGlyphe(this, PanelBoutonAlClient, u"Ajout/Suppression de Langues", 0xF0AC);
  // Both buttons are docked left, so their Left values settle the order: with BtnDicos at 0 and
  // 180 wide, this one starts at 180 and comes second.
  BtnLangues->SetLeft(BtnDicos->GetLeft() + BtnDicos->GetWidth());
  BtnLangues->OnClick = TNotifyEvent(this, &TFormSpellRichEdit::BtnLanguesClick);

  PanelAlRight = Placer<TKzSkinPanel>(this, this, alRight);
  PanelAlRight->SetWidth(223);
  LblSuggestions = Placer<TKzLabel>(this, PanelAlRight, alTop);
  LblSuggestions->SetCaption(u"Double cliquer pour appliquer la correction");
  const auto bouton = [&](StringView ACaption, void (TFormSpellRichEdit::*AClic)(TObject*)) {
    auto* b = Placer<TKzButton>(this, PanelAlRight, alBottom);
    b->SetCaption(ACaption);
    b->OnClick = TNotifyEvent(this, AClic);
    return b;
  };
  BtnAdd = bouton(u"Ajouter au dictionnaire", &TFormSpellRichEdit::BtnAddClick);
  BtnAdd->SetHint(u"Ajouter au dictionnaire");
  BtnIgnoreAll = bouton(u"Ignorer tout", &TFormSpellRichEdit::BtnIgnoreAllClick);
  BtnAppliquerCorrection =
      bouton(u"Appliquer la correction", &TFormSpellRichEdit::BtnAppliquerCorrectionClick);
  ListboxSuggestions = Placer<TListeSuggestions>(this, PanelAlRight, alClient);
  ListboxSuggestions->SetStyle(lbOwnerDrawVariable);
  ListboxSuggestions->SetItemHeight(20);
  ListboxSuggestions->OnDrawItem =
      TDrawItemEvent(this, &TFormSpellRichEdit::ListboxSuggestionsDrawItem);

  PanelAlClient = Placer<TKzSkinPanel>(this, this, alClient);
  LblNotFoundText = Placer<TKzLabel>(this, PanelAlClient, alTop);
  LblNotFoundText->SetCaption(u"Le texte ci-dessous contient potentiellement des erreurs");
  RichEditCorrecteurSaisie = Placer<TKzSpellRichEdit>(this, PanelAlClient, alClient);
  // Enter must not insert a line break in the corrected text.
  RichEditCorrecteurSaisie->WantReturns = false;
  RichEditCorrecteurSaisie->AutoriserCorrecteurAvance = false;
  RichEditCorrecteurSaisie->OnChange = TNotifyEvent(this, &TFormSpellRichEdit::EditionChange);
  RichEditCorrecteurSaisie->OnRelachementSouris =
      TDelegue<void(TObject*, bool)>(this, &TFormSpellRichEdit::EditionRelachee);
  RichEditCorrecteurSaisie->OnKeyUp = TKeyEvent(this, &TFormSpellRichEdit::ToucheRelachee);

  NextTimer = CreerComposant<TTimer>(this);
  NextTimer->SetEnabled(false);
  NextTimer->OnTimer = TNotifyEvent(this, &TFormSpellRichEdit::NextTimerTimer);

  // Under this restriction the suggestions, dictionaries and languages are hidden, which leaves
  // the edit and the close button.
  if (RestrictionsApiWindows().SpellCheckerFactoryNonRecense) {
    PanelAlRight->SetVisible(false);
    PanelBoutonAlClient->SetVisible(false);
  }
  // Set without its change event, so loading the text does not count as typing. The final
  // ViderSuggestions gives the buttons their starting state, disabled.
  RichEditCorrecteurSaisie->SetTexteSansEvenement(AParametres.Texte);
  RichEditCorrecteurSaisie->LongueurMaxSouple = AParametres.LongueurMaxSouple;
  RichEditCorrecteurSaisie->OnCountChar = AParametres.OnCountChar;
  ViderSuggestions();
}

// --- ISpellRichEditDialog

void TFormSpellRichEdit::SetTexte(StringView ATexte) {
  RichEditCorrecteurSaisie->SetTexteSansEvenement(ATexte);
}

// The text is returned within the edit's limit, which is why closing asks for consent before an
// overlong text is cut.
String TFormSpellRichEdit::GetTexte() { return RichEditCorrecteurSaisie->GetTexteLimite(); }

bool TFormSpellRichEdit::EstModifie() { return RichEditCorrecteurSaisie->EstModifie(); }

void TFormSpellRichEdit::SetLongueurMaxSouple(int32_t AValeur) {
  RichEditCorrecteurSaisie->LongueurMaxSouple = AValeur;
}

// --- Steps

void TFormSpellRichEdit::Programmer(uint32_t AIntervalle) {
  // One timer serves all the steps, so asking twice before a tick does not queue two steps.
  NextTimer->SetInterval(AIntervalle);
  NextTimer->SetEnabled(true);
}

void TFormSpellRichEdit::NextTimerTimer(TObject*) {
  // Stopped before the step, not after: Suivant may end in BtnFermerClick, which arms the timer
  // again when closing is refused, and stopping it afterwards would cancel that. It also prevents
  // ticks while a confirmation is open.
  NextTimer->SetEnabled(false);
  Suivant();
}

// Without a spelling service or a further error, the walk ends through the button's own click, so
// the length check and the permission to close apply just as for the user.
void TFormSpellRichEdit::Suivant() {
  IPtr<IVeskSpellChecker> service;
  TSpellingErrorRec erreur;
  if (!TSpellVesk::TryGet(service) || !RichEditCorrecteurSaisie->ErreurSuivante(erreur))
    return BtnFermer->Click();
  // An error at 5 of length 4 selects 5 to 9. The ignore, add and replace actions later take their
  // word from this selection.
  RichEditCorrecteurSaisie->Perform(EM_SETSEL, erreur.Start, erreur.Start + erreur.Length);
  // Emptying has to precede the additions, since it clears the list.
  ViderSuggestions();
  std::vector<String> suggestions;
  service->Suggerer(erreur.Word, suggestions);
  for (const String& suggestion : suggestions) ListboxSuggestions->GetItems()->Add(suggestion);
  if (erreur.CorrectiveAction != 0) AfficherGenre(erreur.CorrectiveAction);
  if (ListboxSuggestions->CanFocus()) ListboxSuggestions->SetFocus();
}

// 0 none, 1 suggestions, 2 replace, 3 a repeated word.
void TFormSpellRichEdit::AfficherGenre(uint32_t AGenre) {
  // Callers fill the list before calling with a kind other than 0, because the selected row and
  // the buttons depend on its content. A repeated word gets an extra first row whose object slot
  // holds a marker number, not a real object: it may be compared but never dereferenced.
  TStrings& lignes = *ListboxSuggestions->GetItems();
  if (AGenre == kCorrectiveActionDelete)
    lignes.InsertObject(0, u"Supprimer le mot en doublon",
                        reinterpret_cast<TObject*>(kMarqueurDoublon));
  BtnIgnoreAll->SetEnabled(AGenre == 1 || AGenre == 2);
  if (AGenre != 0) {
    // A silent form comes into view only here, once there is an error to show.
    if (FMode == kModeDialogueSilencieux) SetVisible(true);
    if (FErreurAffichee) FErreurAffichee(this);
    if (lignes.GetCount() > 0 && ListboxSuggestions->GetItemIndex() < 0)
      ListboxSuggestions->SetItemIndex(0);
  } else {
    lignes.Clear();
  }
  // Computed after the row selection above. With kind 2 and one suggestion, the index goes from -1
  // to 0 and the button is enabled; for a repeated word it stays disabled, and the deletion goes
  // through the list by double click or Enter.
  BtnAppliquerCorrection->SetEnabled(AGenre != kCorrectiveActionDelete &&
                                     ListboxSuggestions->GetItemIndex() >= 0);
}

void TFormSpellRichEdit::ViderSuggestions() { AfficherGenre(0); }

void TFormSpellRichEdit::AppliquerCorrection() {
  // With no row selected nothing is changed and the walk is not resumed.
  const int32_t indice = ListboxSuggestions->GetItemIndex();
  if (indice < 0) return;
  TStrings& lignes = *ListboxSuggestions->GetItems();
  // The marker, not the row's text or position, tells deletion of the selected word from
  // replacement.
  if (reinterpret_cast<intptr_t>(lignes.GetObject(indice)) == kMarqueurDoublon)
    RichEditCorrecteurSaisie->Perform(WM_CLEAR);
  else
    RichEditCorrecteurSaisie->RemplacerSelection(lignes.Get(indice), true);
  // The next step waits for a tick, so it runs after the list's or button's current message is
  // finished.
  Programmer(1);
}

void TFormSpellRichEdit::BtnAppliquerCorrectionClick(TObject*) { AppliquerCorrection(); }

void TFormSpellRichEdit::BtnIgnoreAllClick(TObject*) {
  IPtr<IVeskSpellChecker> service;
  // Without a service nothing is ignored, but the walk still resumes, and its next step closes the
  // dialog.
  if (TSpellVesk::TryGet(service)) service->IgnorerMots({RichEditCorrecteurSaisie->GetSelText()});
  Programmer(1);
}

void TFormSpellRichEdit::BtnAddClick(TObject*) {
  IPtr<IVeskSpellChecker> service;
  if (TSpellVesk::TryGet(service)) service->AjouterMot(RichEditCorrecteurSaisie->GetSelText());
  Programmer(kApresMot);
}

void TFormSpellRichEdit::BtnDicosClick(TObject*) {
  RichEditCorrecteurSaisie->OuvrirDictionnairesPersonnalises();
}

void TFormSpellRichEdit::BtnLanguesClick(TObject*) { RichEditCorrecteurSaisie->OuvrirLangues(); }

void TFormSpellRichEdit::BtnFermerClick(TObject*) {
  TKzSpellRichEdit& edition = *RichEditCorrecteurSaisie;
  const int32_t limite = edition.Limite();
  // Only a visible form asks; a hidden one goes on without a question. A limit of 0 or less means
  // none. With a limit of 100, 120 characters ask and exactly 100 do not.
  if (GetVisible() && limite > 0 && edition.NombreCaracteres() > limite) {
    // Selects from the soft maximum to the end, so the user sees the excess behind the question.
    edition.Perform(EM_SETSEL, edition.LongueurMaxSouple, static_cast<LPARAM>(-1));
    if (ConfirmationSimple(u"Le texte corrigé est plus long que le maximum autorisé, il va être "
                           u"tronqué",
                           u"") != mrYes) {
      // A refusal leaves the form open with the excess selected and the walk stopped, ready for
      // the user to shorten the text.
      if (edition.CanFocus()) edition.SetFocus();
      return;
    }
  }
  // Closing is allowed unless the handler clears the flag.
  bool autorise = true;
  if (FAutoriserFermeture) FAutoriserFermeture(this, autorise);
  if (autorise) {
    ModalResult = mrOk;
    return;
  }
  // When closing is refused, the walk starts over from the beginning of the text. A silent form is
  // hidden first, so its next attempt to close skips the length question unless an error has shown
  // it again.
  if (FMode == kModeDialogueSilencieux) SetVisible(false);
  edition.SetSelStart(0);
  Programmer(1);
}

// --- The edit's events

void TFormSpellRichEdit::EditionChange(TObject*) { ViderSuggestions(); }

// A plain click only drops the old suggestions, which no longer match the selection; a double
// click also looks up new ones.
void TFormSpellRichEdit::EditionRelachee(TObject*, bool AApresDoubleClic) {
  ViderSuggestions();
  if (!AApresDoubleClic) return;
  uint32_t genre = 0;
  const std::vector<String> suggestions = RichEditCorrecteurSaisie->GetSuggestions(genre);
  for (const String& suggestion : suggestions) ListboxSuggestions->GetItems()->Add(suggestion);
  // Kind 1 with an empty list has nothing to offer, so it is treated as no error: the buttons stay
  // disabled and ErreurAffichee is not called.
  if (genre == 1 && suggestions.empty()) genre = 0;
  AfficherGenre(genre);
}

void TFormSpellRichEdit::ToucheRelachee(TObject*, uint16_t& AKey, TShiftState) {
  // The codes from VK_LEFT to VK_DOWN are the four arrows. Passing true gets the lookup a double
  // click would get.
  if (AKey >= VK_LEFT && AKey <= VK_DOWN) EditionRelachee(this, true);
}

// --- Drawing and messages

void TFormSpellRichEdit::ListboxSuggestionsDrawItem(TWinControl*, int32_t AIndex, TRect ARect,
                                                    TOwnerDrawState) {
  TCanvas& canevas = *ListboxSuggestions->GetCanvas();
  const bool doublon = ListboxSuggestions->GetItems()->GetObject(AIndex) != nullptr;
  canevas.FillRect({ARect.Left, ARect.Top + 2, ARect.Right, ARect.Bottom - 2});
  // Set for each row, since the canvas keeps its font: otherwise the rows drawn after the
  // repeated-word one could stay bold and italic.
  canevas.GetFont()->SetStyle(doublon ? TFontStyles(fsBold | fsItalic) : TFontStyles(0));
  // The indent is half the row's height, 10 pixels for a row of 20.
  const TRect texte{ARect.Left + ARect.Height() / 2, ARect.Top, ARect.Right, ARect.Bottom};
  DessinerTexteCentreVerticalement(canevas, texte, ListboxSuggestions->GetItems()->Get(AIndex),
                                   taLeftJustify, {}, clNone);
  if (!doublon) return;
  canevas.GetPen()->SetColor(GetCouleurTrait());
  canevas.MoveTo(ARect.Left + 2, ARect.Bottom - 1);
  canevas.LineTo(ARect.Right - 2, ARect.Bottom - 1);
}

void TFormSpellRichEdit::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_VISIBLECHANGED:
      TKzSkinForm::WndProc(AMessage);
      // First showing: the form's size aligned in the anchor rectangle, and the walk started as
      // its activation does (which the desktop may give late, or not at all offscreen).
      if (AMessage.WParam && !std::exchange(FPlace, true)) {
        // Posted, so the form is hidden or the walk started only after the showing is complete.
        // FPlace is already true, so later hiding and showing neither moves the form nor posts
        // from here again.
        PostMessage(GetHandle(), WM_ACTIVATION_ORTHOGRAPHE, 0, 0);
        if (IsRectEmpty(FRectAncre)) return;
        TRect rect = AlignerRectDansRect(GetWidth(), GetHeight(), FRectAncre, FAlignH, FAlignV);
        // The aligned rectangle may be smaller than the form, whose size must be kept: for a width
        // of 600, a result from 100 to 500 is extended to 700.
        rect.Right = std::max(rect.Right, rect.Left + GetWidth());
        rect.Bottom = std::max(rect.Bottom, rect.Top + GetHeight());
        DefinirRectangleAffichage(rect);
        SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
      }
      return;
    case WM_ACTIVATE:
      TKzSkinForm::WndProc(AMessage);
      // The low word holds the activation state; the high word tells whether the window is
      // minimised and must not enter the comparison.
      if (LOWORD(AMessage.WParam) != WA_INACTIVE)
        PostMessage(GetHandle(), WM_ACTIVATION_ORTHOGRAPHE, 0, 0);
      return;
    case WM_ACTIVATION_ORTHOGRAPHE: {
      if (FMode == kModeDialogueSilencieux) {
        SetVisible(false);
        Programmer(1);
        return;
      }
      TSpellingErrorRec erreur;
      // The edit's window must exist before it is searched. Unlike Suivant, finding no error here
      // does not close the dialog: it stays open for the user to edit.
      RichEditCorrecteurSaisie->HandleNeeded();
      if (RichEditCorrecteurSaisie->ErreurSuivante(erreur)) Programmer(1);
      return;
    }
    default:
      break;
  }
  TKzSkinForm::WndProc(AMessage);
}

// --- The creator

TCustomForm* CreerFormSpellRichEdit(const TParametresDialogueOrthographe& AParametres) {
  // The form is owned by AParametres.Proprietaire, and the same parameters feed its constructor.
  return CreerComposant<TFormSpellRichEdit>(AParametres.Proprietaire, AParametres);
}

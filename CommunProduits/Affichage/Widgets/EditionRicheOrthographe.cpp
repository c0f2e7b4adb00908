/*
 * Runs the spelling side of the control: checking, underlining, suggestions and the two menus.
 * VerifierOrthographe fills FErreurs from the service and MarquerErreurs draws it; the menus and
 * the suggestion methods then match words against that same list by position and length.
 * PreparerMenuContextuel records the clicked word in FMotMenu, FDebutMotMenu and FFinMotMenu,
 * which the item handlers use later. The settings items are built once in the footer button's menu
 * and moved between it and the context menu's submenu, so ConstruireMenuParametres comes before
 * PlacerItemsParametres.
 */
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"

#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Widgets/EditeurDictionnaires.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"
#include "CommunProduits/Objets/Texte/Caracteres.h"

namespace {

// Returned by reference so that DefinirOuvreurDictionnairesPersonnalises can replace the one
// shared function; while it is empty, OuvrirEditeurDictionnaires falls back to the real editor.
TOuvreurDictionnairesPersonnalises& OuvreurDictionnaires() {
  static TOuvreurDictionnairesPersonnalises ouvreur;
  return ouvreur;
}

void OuvrirEditeurDictionnaires(TComponent* AProprietaire) {
  if (OuvreurDictionnaires())
    OuvreurDictionnaires()(AProprietaire);
  else
    EditerDictionnairesPersonnalises(AProprietaire);
}

// AService is an output too: callers go on to use it after a true result.
bool ServiceActif(IPtr<IVeskSpellChecker>& AService) {
  return TSpellVesk::TryGet(AService) && AService->GetCorrectionActive();
}

bool EstBlancOuPonctuation(char16_t ACaractere) {
  return ACaractere <= u' ' || EstPonctuationSymboleOuSeparateur(ACaractere);
}

// What the system's language pages become here: the folder of the installed dictionaries.
String DossierLangues() { return TFabriqueHunspell::DossierParDefaut(); }

void Underline(CHARFORMAT2& AFormat, uint8_t AType, uint8_t ACouleur) {
  AFormat.dwEffects = CFE_UNDERLINE;
  AFormat.bUnderlineType = AType;
  AFormat.bUnderlineColor = ACouleur;
}

}  // namespace

void DefinirOuvreurDictionnairesPersonnalises(TOuvreurDictionnairesPersonnalises AOuvreur) {
  OuvreurDictionnaires() = std::move(AOuvreur);
}

// --- Check and marks

void TKzSpellRichEdit::ProgrammerVerification() {
  // The FMarquage test breaks a loop: marking changes formats, and a check scheduled from there
  // would mark again, and so on.
  IPtr<IVeskSpellChecker> service;
  if (FMarquage || !ServiceActif(service) || !SpellCheckingVesk || !HandleAllocated()) return;
  FMinuterieVerification.Demarrer(500);
}

bool TKzSpellRichEdit::VerifierOrthographe() {
  IPtr<IVeskSpellChecker> service;
  if (!TSpellVesk::TryGet(service) || !GetEnabled() || GetReadOnly() || !HandleAllocated())
    return false;
  // When the service fails, the marks already on screen are left as they are.
  if (!service->Verifier(GetText(), FErreurs)) return false;
  MarquerErreurs();
  return true;
}

// Formats add no undo step and leave the text unmodified: only the selection is put back.
void TKzSpellRichEdit::MarquerErreurs() {
  CHARRANGE selection{};
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // OnChange is taken out so that formatting is not reported to the owner as an edit; it has to be
  // put back on the way out along with FMarquage.
  const TNotifyEvent change = std::exchange(OnChange, TNotifyEvent());
  FMarquage = true;
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE;
  // The effects are still zero here while the mask names the underline, so this pass removes every
  // underline, those of the links included. The same structure is then reused for each error.
  Perform(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
  for (const TSpellingErrorRec& erreur : FErreurs) {
    if (erreur.CorrectiveAction == 0) continue;
    const auto debut = static_cast<int32_t>(erreur.Start);
    const auto fin = static_cast<int32_t>(erreur.Start + erreur.Length);
    bool dansLien = false;
    // Half-open ranges overlap when each starts before the other ends. With a link at [10, 20), an
    // error at [18, 22) is skipped, while one at [20, 24) merely touches it and is marked.
    for (const TLienTexte& lien : FLiens) dansLien |= debut < lien.Fin && fin > lien.Debut;
    if (dansLien) continue;
    if (erreur.CorrectiveAction == kCorrectiveActionDelete)
      Underline(format, CFU_UNDERLINEDOTTED, 5);
    else
      Underline(format, CFU_UNDERLINEWAVE, 6);
    CHARRANGE plage{debut, fin};
    Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
    Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  }
  // The links lost their underline in the pass over the whole text and get it back here. This also
  // moves the selection, so it must come before the selection is restored.
  MarquerLiens();
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  OnChange = change;
  FMarquage = false;
}

// Checks afresh first, so the positions match the current text. It takes the first listed error
// starting at or after the caret, else wraps to the front of the list: with errors at 4 and 12,
// caret 5 gives 12 and caret 13 gives 4. AErreur is untouched when the result is false.
bool TKzSpellRichEdit::ErreurSuivante(TSpellingErrorRec& AErreur) {
  if (!VerifierOrthographe() || FErreurs.empty()) return false;
  const int32_t curseur = GetSelStart();
  AErreur = FErreurs.front();
  if (curseur > 0)
    for (const TSpellingErrorRec& erreur : FErreurs)
      if (static_cast<int32_t>(erreur.Start) >= curseur) {
        AErreur = erreur;
        break;
      }
  return true;
}

// Answers for a selection that covers exactly one error of the last check. Trailing blanks are not
// counted: "mto " selected at 10 has a trimmed length of 3 and matches an error at 10 of length 3.
// AGenre stays 0 when nothing matches.
std::vector<String> TKzSpellRichEdit::GetSuggestions(uint32_t& AGenre) {
  std::vector<String> suggestions;
  AGenre = 0;
  IPtr<IVeskSpellChecker> service;
  if (!TSpellVesk::TryGet(service) || GetSelLength() == 0) return suggestions;
  const auto debut = static_cast<uint32_t>(GetSelStart());
  const String selection = GetSelText();
  size_t premier = 0;
  size_t dernier = selection.size();
  while (premier < dernier && selection[premier] < 33) ++premier;
  while (dernier > premier && selection[dernier - 1] < 33) --dernier;
  for (const TSpellingErrorRec& erreur : FErreurs) {
    if (erreur.Start != debut || erreur.Length != dernier - premier) continue;
    AGenre = erreur.CorrectiveAction;
    if (service->Suggerer(erreur.Word, suggestions)) break;
  }
  return suggestions;
}

// Blanks at the end of the selection survive: replacing "mto " by "mot" writes "mot ". OnChange is
// held back during the replacement, so a caller that needs the event must raise it itself. With
// AGarderCurseur the caret returns to the start of the new text instead of staying after it.
bool TKzSpellRichEdit::RemplacerSelection(StringView ATexte, bool AGarderCurseur) {
  if (GetSelLength() == 0) return false;
  const String selection = GetSelText();
  size_t fin = selection.size();
  while (fin > 0 && selection[fin - 1] < 33) --fin;
  const String texte = String(ATexte) + selection.substr(fin);
  const int32_t debut = GetSelStart();
  const TNotifyEvent change = std::exchange(OnChange, TNotifyEvent());
  TCustomEditionTexte::RemplacerSelection(texte);
  OnChange = change;
  if (AGarderCurseur) SetSelStart(debut);
  return true;
}

// Lets the rich edit find the word limits, then clamps them to the caret's line and trims blanks
// and punctuation, so "(mot)," yields "mot". Words under two characters are refused. On false the
// positions are -1 and the word is empty.
bool TKzSpellRichEdit::MotSousCurseur(int32_t& ADebut, int32_t& AFin, String& AMot) {
  ADebut = AFin = -1;
  AMot.clear();
  const int32_t curseur = GetSelStart();
  const auto ligne = static_cast<int32_t>(Perform(EM_LINEFROMCHAR, curseur));
  const auto debutLigne = static_cast<int32_t>(Perform(EM_LINEINDEX, ligne));
  // The caret's line may lie past the end of the list; it then counts as empty and the method
  // returns false below.
  const String texteLigne = ligne < GetLines()->GetCount() ? GetLines()->Get(ligne) : String();
  const int32_t colonne = curseur - debutLigne;
  int32_t position = curseur;
  // With a blank just before the caret, the search starts one character further on; otherwise the
  // leftward search would stop at the preceding word. In "un mot" with the caret at 3, searching
  // from 4 finds the start at 3.
  if (colonne >= 1 && colonne <= static_cast<int32_t>(texteLigne.size()) &&
      texteLigne[static_cast<size_t>(colonne - 1)] <= u' ')
    ++position;
  int32_t debut = static_cast<int32_t>(Perform(EM_FINDWORDBREAK, WB_LEFT, position));
  int32_t fin = static_cast<int32_t>(Perform(EM_FINDWORDBREAK, WB_RIGHT, position));
  // Within the caret's line.
  debut = std::max(debut, debutLigne);
  // This clamp and the one above also keep the index used by the lambda below inside texteLigne.
  fin = std::min(fin, debutLigne + static_cast<int32_t>(texteLigne.size()));
  if (fin <= debut) return false;
  const auto caractere = [&](int32_t APosition) {
    return texteLigne[static_cast<size_t>(APosition - debutLigne)];
  };
  while (debut < fin && EstBlancOuPonctuation(caractere(debut))) ++debut;
  while (fin > debut && EstBlancOuPonctuation(caractere(fin - 1))) --fin;
  if (fin - debut < 2) return false;
  ADebut = debut;
  AFin = fin;
  AMot =
      texteLigne.substr(static_cast<size_t>(debut - debutLigne), static_cast<size_t>(fin - debut));
  return true;
}

// --- Menus

void TKzSpellRichEdit::CreerMenus() {
  CreerComposantDans(FMenuContextuel, this);
  // Keeps the menu from inserting accelerator marks into the captions, which include suggested
  // words.
  FMenuContextuel->AutoHotkeys = maManual;
  CreerComposantDans(FMenuParametres, this);
  const TNotifyEvent edition(this, &TKzSpellRichEdit::SurEditionMenu);
  TKzPopupMenu& menu = *FMenuContextuel;
  FItemAjouter = menu.AjouterItem(u"Ajouter au dictionnaire",
                                  TNotifyEvent(this, &TKzSpellRichEdit::SurAjouterDictionnaire));
  FItemDoublon = menu.AjouterItem(u"Effacer mot dupliqué",
                                  TNotifyEvent(this, &TKzSpellRichEdit::SurEffacerDoublon));
  // Has no handler because it is only the parent of the settings items that PlacerItemsParametres
  // may move under it.
  FItemParametres = menu.AjouterItem(u"Paramètres des dictionnaires", TNotifyEvent());
  menu.AjouterItem(u"-", TNotifyEvent());
  FItemAnnuler = menu.AjouterItem(u"Annuler", edition);
  menu.AjouterItem(u"-", TNotifyEvent());
  FItemCouper = menu.AjouterItem(u"Couper", edition);
  FItemCopier = menu.AjouterItem(u"Copier", edition);
  FItemColler = menu.AjouterItem(u"Coller", edition);
  FItemSupprimer = menu.AjouterItem(u"Supprimer", edition);
  menu.AjouterItem(u"-", TNotifyEvent());
  FItemToutSelectionner = menu.AjouterItem(u"Sélectionner tout", edition);
  menu.AjouterItem(u"-", TNotifyEvent());
  FItemCorrecteur = menu.AjouterItem(u"Afficher le correcteur avancé",
                                     TNotifyEvent(this, &TKzSpellRichEdit::SurCorrecteurAvance));
}

// Returns early with just the edit commands when spelling is off, when several words are selected
// or when no word is found. Otherwise it selects the word at the point and adds its suggestions.
bool TKzSpellRichEdit::PreparerMenuContextuel(TPoint AEcran) {
  RetirerInfo();
  if (GetReadOnly() || !GetEnabled()) return false;
  PlacerItemsParametres();
  const auto etatsEdition = [this] {
    const bool selection = GetSelLength() > 0;
    FItemAnnuler->Enabled = CanUndo();
    FItemCouper->Enabled = selection && !GetReadOnly();
    FItemCopier->Enabled = selection;
    FItemColler->Enabled = !GetReadOnly() && !Clipboard()->GetAsText().empty();
    FItemSupprimer->Enabled = !GetReadOnly() && selection;
    FItemToutSelectionner->Enabled = GetSelText() != GetTexte();
  };
  // Done here for the early returns, and again at the end because selecting the word changes what
  // can be cut, copied or deleted.
  etatsEdition();
  // The last menu's suggestions go, and the recorded word is reset with them, so that a handler
  // finding no word does nothing.
  for (TMenuItem* item : std::exchange(FItemsTemporaires, {})) Detruire(item);
  FSuggestionsMenu.clear();
  FMotMenu.clear();
  FDebutMotMenu = FFinMotMenu = -1;
  FItemAjouter->Visible = FItemDoublon->Visible = FItemCorrecteur->Visible = false;
  IPtr<IVeskSpellChecker> service;
  if (!ServiceActif(service) || !SpellCheckingVesk) return true;
  FItemCorrecteur->Visible = AutoriserCorrecteurAvance && !OnCountChar;
  const String selection = GetSelText();
  // A blank or punctuation mark inside the selection means more than one word, and the user's
  // selection is then kept. The last character is not tested: "mot " still counts as one word, "un
  // mot" does not.
  for (size_t i = 0; i + 1 < selection.size(); ++i)
    if (EstBlancOuPonctuation(selection[i])) return true;
  // The point -1, -1 stands for the keyboard: the word is then sought from the selection's start,
  // not from the mouse.
  if (AEcran.X == -1 && AEcran.Y == -1) {
    SetSelStart(GetSelStart());
  } else {
    TPoint point = ScreenToClient(AEcran);
    const auto position =
        static_cast<int32_t>(Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
    SetSelStart(position);
  }
  int32_t debut, fin;
  String mot;
  if (!MotSousCurseur(debut, fin, mot)) return true;
  Perform(EM_SETSEL, debut, fin);
  FMotMenu = mot;
  FDebutMotMenu = debut;
  FFinMotMenu = fin;
  AjouterSuggestions();
  etatsEdition();
  return true;
}

// The two special items depend on an exact match between the recorded word and an error. The
// service is asked for suggestions in any case, even for a word not listed as an error.
void TKzSpellRichEdit::AjouterSuggestions() {
  FItemAjouter->Visible = FItemDoublon->Visible = false;
  for (const TSpellingErrorRec& erreur : FErreurs) {
    if (static_cast<int32_t>(erreur.Start) != FDebutMotMenu ||
        static_cast<int32_t>(erreur.Length) != FFinMotMenu - FDebutMotMenu)
      continue;
    if (erreur.CorrectiveAction == kCorrectiveActionDelete)
      FItemDoublon->Visible = true;
    else if (erreur.CorrectiveAction != 0)
      FItemAjouter->Visible = true;
  }
  IPtr<IVeskSpellChecker> service;
  if (!TSpellVesk::TryGet(service) || !service->Suggerer(FMotMenu, FSuggestionsMenu)) return;
  FItemsTemporaires.push_back(FMenuContextuel->AjouterItem(u"-", TNotifyEvent()));
  for (size_t i = 0; i < FSuggestionsMenu.size(); ++i) {
    TMenuItem* item = FMenuContextuel->AjouterItem(
        FSuggestionsMenu[i], TNotifyEvent(this, &TKzSpellRichEdit::SurSuggestion));
    // The tag is the index into FSuggestionsMenu that SurSuggestion reads back, so that list must
    // stay unchanged while the menu can be used.
    item->Tag = static_cast<intptr_t>(i);
    FItemsTemporaires.push_back(item);
  }
}

void TKzSpellRichEdit::MontrerMenuContextuel(LPARAM APoint) {
  // The coordinates are read as signed values: a screen left of or above the main one gives
  // negative ones, and the keyboard gives -1 for both.
  TPoint ecran{GET_X_LPARAM(APoint), GET_Y_LPARAM(APoint)};
  if (!PreparerMenuContextuel(ecran)) {
    TMessage message{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetHandle()), APoint};
    // Calls the base class directly, since sending the message to the control again would lead
    // back here.
    TCustomRichEdit::WndProc(message);
    return;
  }
  // PreparerMenuContextuel may have selected the word by now, so the menu opens at the selection's
  // start.
  if (ecran.X == -1 && ecran.Y == -1) {
    TPoint caret;
    Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&caret), GetSelStart());
    ecran = ClientToScreen(caret);
  }
  FMenuContextuel->PopupComponent = this;
  FMenuContextuel->Popup(ecran.X, ecran.Y);
}

void TKzSpellRichEdit::SurSuggestion(TObject* ASender) {
  const auto indice = static_cast<size_t>(static_cast<TMenuItem*>(ASender)->Tag);
  // A negative tag becomes a huge index through the cast and is refused by the same test.
  if (indice >= FSuggestionsMenu.size() || FDebutMotMenu < 0) return;
  Perform(EM_SETSEL, FDebutMotMenu, FFinMotMenu);
  // The inherited method is used, not this class's own, which would hold OnChange back: a
  // suggestion chosen by the user counts as an edit.
  TCustomEditionTexte::RemplacerSelection(FSuggestionsMenu[indice]);
}

void TKzSpellRichEdit::SurAjouterDictionnaire(TObject*) {
  IPtr<IVeskSpellChecker> service;
  if (!TSpellVesk::TryGet(service) || FMotMenu.empty()) return;
  // The word's errors stay listed and underlined until the check scheduled next has run.
  service->AjouterMot(FMotMenu);
  ProgrammerVerification();
}

void TKzSpellRichEdit::SurEffacerDoublon(TObject*) {
  if (FDebutMotMenu < 0) return;
  // Selects the recorded range again, so the deletion does not depend on where the selection is
  // when the item is clicked.
  Perform(EM_SETSEL, FDebutMotMenu, FFinMotMenu);
  Perform(WM_CLEAR);
}

void TKzSpellRichEdit::SurEditionMenu(TObject* ASender) {
  if (ASender == FItemAnnuler) Perform(WM_UNDO);
  if (ASender == FItemCouper) Perform(WM_CUT);
  if (ASender == FItemCopier) Perform(WM_COPY);
  if (ASender == FItemColler) Perform(WM_PASTE);
  if (ASender == FItemSupprimer) Perform(WM_CLEAR);
  if (ASender == FItemToutSelectionner) Perform(EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

// The dialog over a copy of the text, placed just right of the control.
void TKzSpellRichEdit::SurCorrecteurAvance(TObject*) {
  const IPtr<IInstanciateursServicesComposants> services = InstanciateursServicesComposants();
  if (!services) return;
  const IPtr<IInstanciateurSpellRichEditDialog> dialogue =
      services->GetInstanciateurSpellRichEditDialog();
  if (!dialogue) return;
  const TPoint origine = GetClientOrigin();
  // A rectangle of the control's own size against its right edge: at 100, 50 with a size of 300 by
  // 80, it runs from 400, 50 to 700, 130.
  const TRect ancre{origine.X + GetWidth(), origine.Y, origine.X + 2 * GetWidth(),
                    origine.Y + GetHeight()};
  // OnEndEdit is silenced while the dialog is open, as moving the focus there is not the end of
  // the edit. It is restored on both ways out, and before SetTexte applies the result.
  const TNotifyEvent finEdition = std::exchange(OnEndEdit, TNotifyEvent());
  String resultat;
  bool corrige = false;
  try {
    corrige = dialogue->ExecuterDialogue(
        this, GetMaxLength(), ancre, taLeftJustify, taVerticalCenter, GetTexte(), resultat,
        OnCountChar, TAutoriserFermetureDialogue(), TNotifyEvent(), kModeDialogueInteractif);
  } catch (...) {
    OnEndEdit = finEdition;
    throw;
  }
  OnEndEdit = finEdition;
  if (corrige) SetTexte(resultat);
}

// --- Settings menu

void TKzSpellRichEdit::ConstruireMenuParametres() {
  IPtr<IVeskSpellChecker> service;
  if (!ServiceActif(service) || !GetParent() || !HandleAllocated() ||
      (GetComponentState() & (csLoading | csDestroying | csDesigning)))
    return;
  // Both possible holders are emptied, because PlacerItemsParametres may have left the items in
  // either. The pointer and the tags' list are reset with them so that neither refers to former
  // items.
  FItemParametres->Clear();
  FMenuParametres->GetItems()->Clear();
  FItemDictionnaireActif = nullptr;
  FLanguesMenu.clear();
  FMenuParametres->AjouterItemPicto(
      u"Dictionnaires personnalisés", TypeInfoChar::CreateBasic(0xE919, clNone, efsNormal, rNormal),
      TNotifyEvent(this, &TKzSpellRichEdit::OuvrirDictionnairesPersonnalises));
  FMenuParametres->AjouterItemPicto(u"Ajout/Suppression de Langues",
                                    TypeInfoChar::CreateBasic(0xF0AC, clNone, efsNormal, rNormal),
                                    TNotifyEvent(this, &TKzSpellRichEdit::OuvrirLangues));
  service->Actualiser(0);
  const std::vector<std::unique_ptr<TFileDicObj>>* dictionnaires = nullptr;
  if (!service->GetDictionnaires(dictionnaires) || !dictionnaires) return;
  const String courante = service->GetNomLangue();
  for (const std::unique_ptr<TFileDicObj>& dictionnaire : *dictionnaires) {
    if (!dictionnaire->IsALang() || !dictionnaire->RepertoireDicoIdentifie) continue;
    // Created with the first usable dictionary, so that no empty submenu shows when there is none.
    if (!FItemDictionnaireActif)
      FItemDictionnaireActif = FMenuParametres->AjouterItem(u"Dictionnaire actif", TNotifyEvent());
    TDrawMenuItem* item = CreerComposant<TDrawMenuItem>(FMenuParametres);
    item->Caption = dictionnaire->UIName + (dictionnaire->Default ? u" (par défaut)" : u"");
    item->LibelleOrigine = item->Caption;
    item->RadioItem = true;
    // Taken before the matching entry is appended below, so the first item gets 0 and each tag
    // equals its entry's index in FLanguesMenu.
    item->Tag = static_cast<intptr_t>(FLanguesMenu.size());
    item->OnClick = TNotifyEvent(this, &TKzSpellRichEdit::ChoisirDictionnaire);
    FItemDictionnaireActif->Add(item);
    // Set after Add, once the radio item stands among its siblings.
    item->SetChecked(dictionnaire->DictLangName == courante);
    FLanguesMenu.emplace_back(dictionnaire->DictLangName, dictionnaire->UIName);
  }
}

// In the footer button's menu while the footer shows, else under the context menu's submenu.
void TKzSpellRichEdit::PlacerItemsParametres() {
  TMenuItem& racine = *FMenuParametres->GetItems();
  TMenuItem& source = FShowCharCount ? *FItemParametres : racine;
  TMenuItem& cible = FShowCharCount ? racine : *FItemParametres;
  // Taking the first item each time and appending it keeps the order. A repeated call finds the
  // source empty and moves nothing.
  while (source.GetCount() > 0) {
    TMenuItem* item = source.GetItems(0);
    source.Remove(item);
    cible.Add(item);
  }
  IPtr<IVeskSpellChecker> service;
  FItemParametres->Visible = !FShowCharCount && SpellCheckingVesk && ServiceActif(service);
}

void TKzSpellRichEdit::CliquerBoutonParametres() {
  IPtr<IVeskSpellChecker> service;
  if (!TSpellVesk::TryGet(service)) return;
  if (!service->GetCorrectionActive()) {
    if (ConfirmationSimple(u"Le correcteur orthographique a été désactivé.<br />Souhaitez-vous "
                           u"le réactiver ?",
                           u"") == mrYes) {
      service->SetCorrectionActive(true);
      ProgrammerVerification();
    }
    // No menu opens on this click, even after a yes; the next click shows it.
    return;
  }
  ConstruireMenuParametres();
  PlacerItemsParametres();
  const TRect bouton = RectangleBoutonParametres();
  const TRect client = RectangleClientFenetre();
  // The button's rectangle is in window coordinates while ClientToScreen expects client ones,
  // hence the subtraction: a right edge at 290 with the client area starting at 2 gives 288.
  const TPoint ecran = ClientToScreen({bouton.Right - client.Left, bouton.Top - client.Top});
  FMenuParametres->PopupComponent = this;
  FMenuParametres->Popup(ecran.X, ecran.Y);
}

void TKzSpellRichEdit::ChoisirDictionnaire(TObject* ASender) {
  auto* item = static_cast<TMenuItem*>(ASender);
  const auto indice = static_cast<size_t>(item->Tag);
  IPtr<IVeskSpellChecker> service;
  if (indice >= FLanguesMenu.size() || !TSpellVesk::TryGet(service)) return;
  const auto& [langue, nom] = FLanguesMenu[indice];
  service->SelectionnerLangue(langue);
  // The service is asked again which language it uses, since the selection may not have taken. In
  // that case the user is told, and neither the check mark nor the spelling marks change.
  if (service->GetNomLangue() != langue) {
    InformationSimple(TGenHTML::SpellCheckerNotSupported(nom, DossierLangues()), u"");
    return;
  }
  item->SetChecked(true);
  ProgrammerVerification();
}

// What the user edits there can change which words count as errors, so the text is checked again
// afterwards.
void TKzSpellRichEdit::OuvrirDictionnairesPersonnalises(TObject*) {
  OuvrirEditeurDictionnaires(GetFicheParenteDialogue());
  ProgrammerVerification();
}

void TKzSpellRichEdit::OuvrirLangues(TObject*) {
  OuvrirDansBureau(DossierLangues());
  VerifierOrthographe();
}

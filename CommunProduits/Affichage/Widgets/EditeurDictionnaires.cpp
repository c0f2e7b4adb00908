/*
 * Builds and runs the form that edits the spelling dictionaries held by the checker service. The
 * combo's rows follow FDictionnaires and the list's rows follow FileLines of the current
 * dictionary, so a row number serves directly as an index; additions, changes and deletions must
 * touch both sides alike. Edits go at once into the service's objects in memory and mark them
 * Modified, which lets the user switch dictionaries without losing them. Validation writes the
 * marked ones to their files and closes the form when every write succeeded.
 */
#include "CommunProduits/Affichage/Widgets/EditeurDictionnaires.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/BoiteSaisie.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

TFormEditCustomDicts::TFormEditCustomDicts(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"Edition des dictionnaires personnalisés du système",
                  1) {}

TKzSkinPanel* TFormEditCustomDicts::Panneau(TAlign AAlign) {
  auto* panneau = CreerComposant<TKzSkinPanel>(this);
  panneau->BorderStyle = bsNone;
  panneau->BevelOuter = bvNone;
  panneau->BevelInner = bvNone;
  panneau->SetParent(this);
  panneau->SetAlign(AAlign);
  return panneau;
}

TKzButton* TFormEditCustomDicts::Bouton(TWinControl* AParent, StringView ACaption, TAlign AAlign,
                                        TNotifyEvent AClic) {
  auto* bouton = CreerComposant<TKzButton>(this);
  bouton->SetParent(AParent);
  bouton->SetCaption(ACaption);
  bouton->SetMargins({5, 0, 0, 5});
  bouton->SetAlignWithMargins(true);
  // Aligned controls go by their place: each new one comes after those before it.
  const int32_t rang = 100 * AParent->GetControlCount();
  // The parent already counts the new button, so the first one of a panel is placed at 100, the
  // second at 200. The bounds must be set before the alignment, which orders the buttons by them.
  bouton->SetBounds(rang, rang, bouton->GetWidth(), bouton->GetHeight());
  bouton->SetAlign(AAlign);
  bouton->OnClick = AClic;
  return bouton;
}

void TFormEditCustomDicts::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetPosition(poOwnerFormCenter);
  SetBounds(0, 0, 520, 320);
  SetPadding({5, 5, 5, 5});

  PanelObject = Panneau(alTop);
  PanelObject->SetHeight(30);
  CreerComposantDans(LblDictNames, this);
  LblDictNames->SetParent(PanelObject);
  LblDictNames->SetCaption(u"Liste des dictionnaires installés");
  LblDictNames->SetConstraints({100, 0, 0, 0});
  LblDictNames->Layout = tlCenter;
  LblDictNames->SetAlign(alLeft);
  CreerComposantDans(CBDictNames, this);
  CBDictNames->SetParent(PanelObject);
  CBDictNames->SetStyle(csDropDownList);
  CBDictNames->SetMargins({5, 3, 0, 3});
  CBDictNames->SetAlignWithMargins(true);
  CBDictNames->SetAlign(alClient);
  CBDictNames->OnChange = TNotifyEvent(this, &TFormEditCustomDicts::CBDictNamesChange);

  PanelBtns = Panneau(alBottom);
  PanelBtns->SetHeight(30);
  BtnCancel = Bouton(PanelBtns, u"&Annuler", alRight, {});
  BtnCancel->Cancel = true;
  BtnCancel->ModalResult = mrCancel;
  // No ModalResult here, unlike the cancel button: BtnOKClick closes the form itself, once the
  // files are written.
  BtnOK = Bouton(PanelBtns, u"&Valider", alRight,
                 TNotifyEvent(this, &TFormEditCustomDicts::BtnOKClick));
  BtnOK->Default = true;

  PanelCmd = Panneau(alRight);
  PanelCmd->SetWidth(138);
  BtnAdd = Bouton(PanelCmd, u"Ajouter...", alTop,
                  TNotifyEvent(this, &TFormEditCustomDicts::BtnAddClick));
  BtnMod =
      Bouton(PanelCmd, u"Modifier", alTop, TNotifyEvent(this, &TFormEditCustomDicts::BtnModClick));
  BtnDel =
      Bouton(PanelCmd, u"Supprimer", alTop, TNotifyEvent(this, &TFormEditCustomDicts::BtnDelClick));

  CreerComposantDans(LBWords, this);
  LBWords->SetParent(this);
  LBWords->SetMultiSelect(true);
  LBWords->SetIntegralHeight(true);
  // Takes the room left by the three aligned panels.
  LBWords->SetAlign(alClient);
  LBWords->OnClick = TNotifyEvent(this, &TFormEditCustomDicts::LBWordsClick);
  LBWords->SetTabOrder(0);
}

void TFormEditCustomDicts::ApresCreation() {
  TKzSkinForm::ApresCreation();
  SetConstraints({500, 260, 0, 0});
  RemplirDictionnaires();
  if (FDictionnaires.empty()) {
    MettreAJourBoutons();
    return;
  }
  // No row is chosen yet when the checker's current language has no dictionary in the list; the
  // first one then serves.
  if (CBDictNames->GetItemIndex() < 0) CBDictNames->SetItemIndex(0);
  // Called directly so that the words of the starting row are loaded and the buttons set.
  CBDictNamesChange(CBDictNames);
}

// On either error FDictionnaires stays empty, which ApresCreation takes as the sign that there is
// nothing to edit.
void TFormEditCustomDicts::RemplirDictionnaires() {
  if (!TSpellVesk::TryGet(FService)) {
    ErreurSimple(u"Il n'y a pas de correcteur orthographique chargé");
    return;
  }
  FService->Actualiser(1);
  const std::vector<std::unique_ptr<TFileDicObj>>* liste = nullptr;
  if (!FService->GetDictionnaires(liste) || !liste || liste->empty()) {
    ErreurSimple(u"Il n'y a pas de dictionnaires recensés");
    return;
  }
  const String courant = FService->GetNomLangueAffiche();
  TStrings& lignes = *CBDictNames->GetItems();
  lignes.BeginUpdate();
  CBDictNames->SetItemIndex(-1);
  int32_t choisie = -1;
  for (const auto& dictionnaire : *liste) {
    if (!dictionnaire->DicIsPresent()) continue;
    // The size before the push is the row about to be added. If the first dictionary is absent and
    // the second is the current one, the first is skipped on both sides and the second gets row 0,
    // not 1.
    if (dictionnaire->UIName == courant) choisie = static_cast<int32_t>(FDictionnaires.size());
    // A plain pointer into the service's list: the service keeps the ownership.
    FDictionnaires.push_back(dictionnaire.get());
    lignes.Add(dictionnaire->Default ? dictionnaire->DictLangName + u" (par défaut)"
                                     : dictionnaire->DictLangName);
  }
  lignes.EndUpdate();
  if (choisie >= 0) CBDictNames->SetItemIndex(choisie);
}

// Refills the list in the order of FileLines. The modify and delete handlers rely on that order,
// so the rows must not be sorted.
void TFormEditCustomDicts::CBDictNamesChange(TObject*) {
  const int32_t index = CBDictNames->GetItemIndex();
  FDictionnaireCourant = index < 0 ? nullptr : FDictionnaires.at(static_cast<size_t>(index));
  TStrings& mots = *LBWords->GetItems();
  mots.BeginUpdate();
  mots.Clear();
  if (FDictionnaireCourant)
    for (const String& mot : FDictionnaireCourant->FileLines) mots.Add(mot);
  mots.EndUpdate();
  MettreAJourBoutons();
}

// To be called after each change of the words or of the selection. The keyboard shortcuts in
// WndProc test these same enabled states, so a rule set here holds for them too.
void TFormEditCustomDicts::MettreAJourBoutons() {
  BtnAdd->SetEnabled(FDictionnaireCourant != nullptr);
  const int32_t selection = LBWords->GetSelCount();
  BtnMod->SetEnabled(selection == 1);
  BtnDel->SetEnabled(selection >= 1);
  const bool mots = LBWords->GetCount() > 0;
  LBWords->SetEnabled(mots);
  LBWords->SetColor(GetCouleurFondSaisie(!mots));
}

void TFormEditCustomDicts::LBWordsClick(TObject*) { MettreAJourBoutons(); }

// Both sides are put in capitals before the comparison, so "Paris" finds "PARIS". The scan is
// linear and returns the first match.
int32_t TFormEditCustomDicts::IndexMot(StringView AMot) const {
  if (!FDictionnaireCourant) return -1;
  const String cle = MajusculesInvariantes(AMot);
  const std::vector<String>& mots = FDictionnaireCourant->FileLines;
  for (size_t i = 0; i < mots.size(); ++i)
    if (MajusculesInvariantes(mots[i]) == cle) return static_cast<int32_t>(i);
  return -1;
}

void TFormEditCustomDicts::BtnAddClick(TObject*) {
  if (!FDictionnaireCourant) return;
  const String mot(
      Rogner(InputBox(u"Ajouter un mot dans le dictionnaire personnalisé", u"Mot", u"")));
  // An empty answer, spaces included since the text is trimmed, or a word already present changes
  // nothing.
  if (mot.empty() || IndexMot(mot) >= 0) return;
  FDictionnaireCourant->FileLines.push_back(mot);
  FDictionnaireCourant->Modified = true;
  // Added at the end, like the line in FileLines, which keeps rows and lines in step.
  LBWords->GetItems()->Add(mot);
  LBWords->SetItemIndex(LBWords->GetCount() - 1);
  LBWords->Focaliser();
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnModClick(TObject*) {
  int32_t index = 0;
  while (index < LBWords->GetCount() && !LBWords->GetSelected(index)) ++index;
  // The search above stops at the first selected row; reaching the count means that none is
  // selected.
  if (!FDictionnaireCourant || index == LBWords->GetCount()) return;
  const String ancien = LBWords->GetItems()->Get(index);
  const String mot(
      Rogner(InputBox(u"Modifier le mot du dictionnaire personnalisé", u"Mot", ancien)));
  // A change of case only finds the word itself: refused.
  if (!mot.empty() && mot != ancien && IndexMot(mot) < 0) {
    FDictionnaireCourant->FileLines.at(static_cast<size_t>(index)) = mot;
    FDictionnaireCourant->Modified = true;
    LBWords->GetItems()->Put(index, mot);
  }
  LBWords->SetItemIndex(index);
  MettreAJourBoutons();
}

void TFormEditCustomDicts::BtnDelClick(TObject*) {
  if (!FDictionnaireCourant) return;
  std::vector<String>& mots = FDictionnaireCourant->FileLines;
  int32_t plusBas = -1;
  // Goes from the last row up, so that a removal does not shift the rows still to be visited. With
  // rows 1 and 3 selected out of five, 3 goes first, then 1, and plusBas ends at 1.
  for (int32_t i = LBWords->GetCount() - 1; i >= 0; --i) {
    if (!LBWords->GetSelected(i)) continue;
    mots.erase(mots.begin() + i);
    LBWords->GetItems()->Delete(i);
    plusBas = i;
  }
  if (plusBas >= 0) {
    FDictionnaireCourant->Modified = true;
    // The word that followed the lowest deleted one has taken its row and is selected. When the
    // deletion reached the end of the list, no such row exists and none is chosen.
    if (plusBas < LBWords->GetCount()) LBWords->SetItemIndex(plusBas);
  }
  MettreAJourBoutons();
}

// Each modified dictionary is tried, even after a failure on another. Those written lose their
// mark, so a second validation retries just the failed ones.
void TFormEditCustomDicts::BtnOKClick(TObject*) {
  String echecs;
  bool ecrits = false;
  for (TFileDicObj* dictionnaire : FDictionnaires) {
    if (!dictionnaire->Modified) continue;
    // A copy: the header line goes first in the file, never among the words.
    TFileDicObj fichier = *dictionnaire;
    if (!fichier.DicFileHeaderLangID.empty())
      fichier.FileLines.insert(fichier.FileLines.begin(), fichier.DicFileHeaderLangID);
    if (fichier.SaveDic()) {
      // SaveDic ran on the copy, so the original's mark must be cleared here.
      dictionnaire->Modified = false;
      ecrits = true;
    } else {
      echecs += (echecs.empty() ? u"" : u", ") + dictionnaire->DictLangName;
    }
  }
  // The checker takes a language's words when the language is chosen: chosen again, it knows
  // the words as they are now.
  if (ecrits) FService->SelectionnerLangue(FService->GetNomLangue());
  // What could not be written stays to validate again.
  if (!echecs.empty()) {
    ErreurSimple(Format(u"Impossible d'enregistrer le dictionnaire personnalisé : %s", {echecs}));
    return;
  }
  ModalResult = mrOk;
}

void TFormEditCustomDicts::WndProc(TMessage& AMessage) {
  TKzSkinForm::WndProc(AMessage);
  // Windows repeats key-down while a key is held but sends key-up once, so a held Delete removes
  // the selection a single time.
  if (AMessage.Msg != WM_KEYUP) return;
  const auto touche = static_cast<uint16_t>(AMessage.WParam);
  if (touche == VK_INSERT && BtnAdd->GetEnabled()) BtnAdd->Click();
  if (touche == VK_DELETE && BtnDel->GetEnabled()) BtnDel->Click();
  if (touche == VK_F2 && BtnMod->GetEnabled()) BtnMod->Click();
  // A negative GetKeyState means that Ctrl is still down when A is released; if Ctrl is let go
  // first, nothing is selected.
  if (touche == 'A' && GetKeyState(VK_CONTROL) < 0) {
    LBWords->SelectAll();
    MettreAJourBoutons();
  }
}

bool EditerDictionnairesPersonnalises(TComponent* AOwner) {
  auto* editeur = CreerComposant<TFormEditCustomDicts>(AOwner);
  struct Liberation {
    TFormEditCustomDicts* Editeur;
    // Frees the form when ShowModal throws as well; on a normal return the result is computed
    // before this runs.
    ~Liberation() { Detruire(Editeur); }
  } liberation{editeur};
  return editeur->ShowModal() == mrOk;
}

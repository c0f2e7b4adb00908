/*
 * Asks the user for a multi-line text in a modal form and hands it back when the form is
 * validated. Saisir creates the form, has Preparer fill it, runs it with ShowModal, then reads the
 * memo before a local guard destroys the form. InitialiserFiche creates the controls, so it must
 * have run before Preparer touches them. The focus is set by a message the form posts to itself on
 * becoming visible, and FormCanResize keeps room for the memo and the help line.
 */
#include "console/coquille/FicheMemo.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FicheMemo, Titre, u"Mémo");
KZ_CHAINE_RESSOURCE(FicheMemo, Libelle, u"Mémo :");
KZ_CHAINE_RESSOURCE(FicheMemo, Valider, u"Valider");
KZ_CHAINE_RESSOURCE(FicheMemo, Annuler, u"Annuler");
KZ_CHAINE_RESSOURCE(FicheMemo, RetourALaLigne,
                    u"Pour insérer un retour à la ligne taper Maj. + Entrée");

namespace {

// Places at 96 dpi.
constexpr int32_t kLargeurFicheMemo = 539;
constexpr int32_t kHauteurFicheMemo = 165;
constexpr int32_t kBordureFicheMemo = 8;
constexpr int32_t kHauteurTitreFicheMemo = 17;
constexpr int32_t kHauteurMilieuFicheMemo = 26;
constexpr int32_t kHauteurBasFicheMemo = 28;
constexpr int32_t kLargeurBoutonsFicheMemo = 69;
// The memo keeps at least this height when the form shrinks.
constexpr int32_t kHauteurMinMemo = 60;

// Posted to itself when shown: the modal loop focuses the form once shown, the memo (or Cancel,
// for a read-only text) takes the focus at the next turn.
constexpr UINT WM_FOCUS_FICHE_MEMO = 0x3420;

// Stores the new panel in the caller's field through the reference and returns it as well. A
// height of 0 sets none, for a panel whose size comes from its alignment.
TKzSkinPanel* PanneauFicheMemo(TKzSkinPanel*& APanneau, TComponent* AOwner, TWinControl* AParent,
                               TAlign AAlign, int32_t AHauteur) {
  CreerComposantDans(APanneau, AOwner);
  APanneau->BorderStyle = bsNone;
  APanneau->BevelOuter = bvNone;
  APanneau->BevelInner = bvNone;
  APanneau->SetParent(AParent);
  if (AHauteur > 0) APanneau->SetHeight(AHauteur);
  APanneau->SetAlign(AAlign);
  return APanneau;
}

}  // namespace

TFicheMemo::TFicheMemo(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, ChargerChaine(FicheMemo_RS_Titre), 1) {}

void TFicheMemo::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetPosition(poMainFormCenter);
  SetResizeable(true);
  SetMaximiser(false);
  SetBorderWidth(1);
  SetClientWidth(kLargeurFicheMemo);
  SetClientHeight(kHauteurFicheMemo);
  OnCanResize = TCanResizeFormEvent(this, &TFicheMemo::FormCanResize);

  // The bottom bands first: aligned bands stack in the order they come.
  PanneauFicheMemo(PanelBas, this, this, alBottom, kHauteurBasFicheMemo);
  PanneauFicheMemo(PanelMilieu, this, this, alBottom, kHauteurMilieuFicheMemo);
  // Added after both bands, it takes what they leave: at 96 dpi, 165 - 28 - 26 = 111 pixels, or
  // 137 once Preparer hides PanelMilieu.
  PanneauFicheMemo(PanelTitreEtMemo, this, this, alClient, 0);
  PanelTitreEtMemo->SetBorderWidth(kBordureFicheMemo);

  PanneauFicheMemo(PanelTitre, this, PanelTitreEtMemo, alTop, kHauteurTitreFicheMemo);
  CreerComposantDans(LabelMemo, this);
  LabelMemo->SetParent(PanelTitre);
  LabelMemo->SetCaption(ChargerChaine(FicheMemo_RS_Libelle));

  CreerComposantDans(LabelRetourALaLigne, this);
  LabelRetourALaLigne->SetParent(PanelTitreEtMemo);
  LabelRetourALaLigne->SetAlign(alBottom);
  LabelRetourALaLigne->GetFont()->SetStyle(fsItalic);
  LabelRetourALaLigne->SetCaption(ChargerChaine(FicheMemo_RS_RetourALaLigne));

  CreerComposantDans(MemoTexte, this);
  MemoTexte->SetParent(PanelTitreEtMemo);
  MemoTexte->SetAlign(alClient);
  MemoTexte->SetScrollBars(ssBoth);
  MemoTexte->SetShowCharCount(false);

  // ABouton is a reference to the form's field, so the creation fills BtnAnnule or BtnValider
  // itself.
  const auto bouton = [this](TKzButton*& ABouton, const TChaineRessource& ATexte) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(PanelBas);
    ABouton->SetWidth(kLargeurBoutonsFicheMemo);
    ABouton->SetAlign(alRight);
    ABouton->SetCaption(ChargerChaine(ATexte));
  };
  bouton(BtnAnnule, FicheMemo_RS_Annuler);
  bouton(BtnValider, FicheMemo_RS_Valider);
  // A modal result set on a button ends ShowModal with that value; Saisir takes mrOk alone as a
  // validation. Cancel also gives the Escape key to this button.
  BtnAnnule->ModalResult = mrCancel;
  BtnAnnule->Cancel = true;
  BtnValider->ModalResult = mrOk;
  // Margins count in the alignment only when AlignWithMargins is on; without the next line the 6
  // would have no effect.
  BtnValider->SetMargins({0, 0, 6, 0});
  BtnValider->SetAlignWithMargins(true);
  // Valider then Annuler from the right edge.
  TControl* const pile[] = {BtnAnnule, BtnValider};
  EmpilerControlesAlignes(pile);
  FEntreeRetourLigne = false;
}

// Every setting is assigned outright, with nothing kept from an earlier call, so a second call
// replaces the first.
void TFicheMemo::Preparer(StringView ATitre, StringView ALibelle, int32_t AMaxLength,
                          StringView ATexte, bool AModifiable, StringView AAide,
                          bool AEntreeRetourLigne) {
  MemoTexte->SetReadOnly(!AModifiable);
  BtnValider->SetEnabled(AModifiable);
  SetCaption(ATitre);
  LabelMemo->SetCaption(ALibelle);
  PanelTitre->SetVisible(!ALibelle.empty());
  MemoTexte->SetMaxLength(AMaxLength);
  MemoTexte->SetTexte(ATexte);
  // Puts the caret after the last character. The length comes from the memo once filled, not from
  // ATexte, so it matches what the control holds.
  MemoTexte->SetSelStart(static_cast<int32_t>(MemoTexte->GetText().size()));
  FEntreeRetourLigne = AEntreeRetourLigne;
  // Without line breaks on Enter, Enter is the form's: it presses Valider when it can be
  // pressed, while Shift + Enter stays the memo's.
  MemoTexte->WantReturns = AEntreeRetourLigne;
  BtnValider->Default = !AEntreeRetourLigne;
  String aide(AAide);
  // An AAide of "Note" gives "Note", a line break, then the Shift + Enter hint; an empty AAide
  // gives the hint with no blank line above it. When Enter breaks lines, the caption is AAide
  // alone.
  if (!AEntreeRetourLigne) {
    if (!aide.empty()) aide += u"\n";
    aide += ChargerChaine(FicheMemo_RS_RetourALaLigne);
  }
  LabelRetourALaLigne->SetCaption(aide);
  PanelMilieu->SetVisible(false);
}

bool TFicheMemo::Saisir(StringView ATitre, StringView ALibelle, int32_t AMaxLength, String& ATexte,
                        bool AModifiable, StringView AAide, bool AEntreeRetourLigne,
                        bool& AModifie) {
  // Cleared first, so a cancelled form reports no change whatever the caller's variable held.
  AModifie = false;
  auto* fiche = CreerComposant<TFicheMemo>(Application()->GetMainForm());
  // Destroys the form on each way out: the early return, the normal one, or an exception from
  // Preparer or ShowModal.
  struct TLiberation {
    TFicheMemo* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->Preparer(ATitre, ALibelle, AMaxLength, ATexte, AModifiable, AAide, AEntreeRetourLigne);
  if (fiche->ShowModal() != mrOk) return false;
  const String texte = fiche->MemoTexte->GetTexte();
  // The comparison must come before the assignment: afterwards both strings would be equal and the
  // flag false each time.
  AModifie = texte != ATexte;
  ATexte = texte;
  return true;
}

// For callers that don't need to know whether the validated text differs; the flag is dropped.
bool TFicheMemo::Saisir(StringView ATitre, StringView ALibelle, int32_t AMaxLength, String& ATexte,
                        bool AModifiable, StringView AAide, bool AEntreeRetourLigne) {
  bool modifie = false;
  return Saisir(ATitre, ALibelle, AMaxLength, ATexte, AModifiable, AAide, AEntreeRetourLigne,
                modifie);
}

void TFicheMemo::FormShow() {
  if (MemoTexte->GetReadOnly())
    FocaliserControle(BtnAnnule);
  else
    FocaliserControle(MemoTexte);
}

void TFicheMemo::FormCanResize(TObject*, int32_t& ANewWidth, int32_t& ANewHeight, bool& AResize) {
  // The form's height less the memo's is the room taken by everything else. A form of 200 with a
  // memo of 100 gives 200 - 100 + 60 = 160.
  const int32_t hauteurMin = GetHeight() - MemoTexte->GetHeight() + kHauteurMinMemo;
  TRect aide;
  LabelRetourALaLigne->MesurerLibelle(aide, 0, true);
  const int32_t largeurMin = LabelRetourALaLigne->GetLeft() + aide.Width() +
                             (GetWidth() - PanelMilieu->GetWidth()) +
                             2 * PanelMilieu->GetBorderWidth();
  // A request that is too small is raised to the minimum rather than refused: 120 asked with a
  // minimum of 160 gives 160.
  ANewHeight = std::max(ANewHeight, hauteurMin);
  ANewWidth = std::max(ANewWidth, largeurMin);
  AResize = true;
}

void TFicheMemo::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_FOCUS_FICHE_MEMO) {
    // The form may have been hidden between the post and this turn; the focus is then left alone.
    if (GetVisible()) FormShow();
    return;
  }
  TKzSkinForm::WndProc(AMessage);
  // Tested after the base class has handled the change. WParam is zero when the form hides, so
  // nothing is posted then.
  if (AMessage.Msg == CM_VISIBLECHANGED && AMessage.WParam)
    PostMessage(GetHandle(), WM_FOCUS_FICHE_MEMO, 0, 0);
}

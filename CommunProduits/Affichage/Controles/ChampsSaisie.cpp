/*
 * Runs inline editing of a text or an integer: a launcher creates a field over the host control,
 * pumps messages in a nested loop and writes the result back only if the edit was accepted. The
 * fields do not return a result themselves; keys and focus loss change the shared edit state, and
 * the launcher's loop ends once it is no longer esInit. The launcher then reads the field, may
 * turn the outcome into a cancellation, and tests the final state. A TCadreSaisieDynamique on the
 * stack undoes the setup on each way out.
 */
#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/CadreSaisieDynamique.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"

// Tells whether a key ends the edit: it must be listed in ATouches and then satisfy the modifier
// and caret conditions of its case. ATouche can be written even when the answer is false, so it is
// meaningful only on true.
bool EstToucheDeValidation(std::initializer_list<uint16_t> ATouches, uint16_t AKey,
                           TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                           TypeToucheDeValidation& ATouche) {
  if (std::find(ATouches.begin(), ATouches.end(), AKey) == ATouches.end()) return false;
  const bool shift = AShift & ssShift;
  const bool ctrl = AShift & ssCtrl;
  switch (AKey) {
    case VK_TAB:
      ATouche = shift ? tvTabulationArriere : tvTabulationAvant;
      return true;
    case VK_RETURN:
      ATouche = tvRetour;
      return !shift;
    case VK_PRIOR:
      ATouche = tvPageHaut;
      return true;
    case VK_NEXT:
      ATouche = tvPageBas;
      return true;
    case VK_END:
      ATouche = tvFin;
      // Without Ctrl, End and Home keep their usual role of moving the caret within the text.
      return ctrl;
    case VK_HOME:
      ATouche = tvDebut;
      return ctrl;
    case VK_LEFT:
      ATouche = tvFlecheGauche;
      // A plain left arrow leaves the field only when the caret can go no further; Ctrl leaves
      // from anywhere. The right arrow mirrors this at the end of the text.
      return ctrl || ACurseurAuDebut;
    case VK_UP:
      ATouche = tvFlecheHaut;
      return !shift;
    case VK_RIGHT:
      ATouche = tvFlecheDroite;
      return ctrl || ACurseurALaFin;
    case VK_DOWN:
      ATouche = tvFlecheBas;
      return !shift;
    default:
      return false;
  }
}

bool ValidationParEntree(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                         bool ACurseurALaFin, TypeToucheDeValidation& ATouche) {
  return EstToucheDeValidation({VK_RETURN}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche);
}

bool ValidationParEntreeOuTabulation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                                     bool ACurseurALaFin, TypeToucheDeValidation& ATouche) {
  return EstToucheDeValidation({VK_RETURN, VK_TAB}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin,
                               ATouche);
}

// Returns true when the key ended the edit, with AKey set to 0 so that nothing else acts on it. On
// false, neither the key, the state nor ATouche has been changed, and the caller passes the key
// on.
bool TraiterToucheSaisie(uint16_t& AKey, TShiftState AShift,
                         const TypeFonctionValidationSaisie& AFonctionValidation, bool ARefuserVide,
                         TCustomEdit* AControle, TypeToucheDeValidation& ATouche) {
  // Handled ahead of the validation function, so cancelling works whatever that function accepts.
  if (AKey == VK_ESCAPE) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    AKey = 0;
    return true;
  }
  // A selection makes both caret flags false, so an arrow first collapses it. In "abc" with
  // nothing selected, position 3 counts as the end; in an empty text, position 0 is both start and
  // end.
  const bool sansSelection = AControle->GetSelLength() == 0;
  const int32_t curseur = AControle->GetSelStart();
  const bool auDebut = sansSelection && curseur == 0;
  const bool aLaFin = sansSelection && curseur == static_cast<int32_t>(AControle->GetText().size());
  TypeToucheDeValidation touche = tvAucune;
  if (!AFonctionValidation || !AFonctionValidation(AKey, AShift, auDebut, aLaFin, touche))
    return false;
  // A field with the edit interface decides for itself what counts as empty; another edit is
  // judged by its text.
  auto* saisie = dynamic_cast<IControleDynamiqueSaisie*>(AControle);
  const bool vide = saisie ? saisie->TexteVide() : AControle->GetText().empty();
  // A refused empty value leaves the state at esInit, so the edit simply stays open.
  if (vide && ARefuserVide) return false;
  ATouche = touche;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  AKey = 0;
  return true;
}

// Acts only on a running edit: hiding the field after a key has validated or cancelled also takes
// the focus away, and must not replace that outcome.
void ValiderSiSortie() {
  if (TSingletonGestionSaisies::EtatSaisie == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

void AfficherSaisieIncorrecte(StringView ATitre, StringView ATexte) {
  AfficherMessageSimple(true, ATexte, ATitre, kGenreMessageErreur, kBoutonFermer, nullptr, false,
                        true, 1, 0);
}

// --- The fields

template <class Base>
TChampsSaisie<Base>::TChampsSaisie(TCleComposant ACle, TComponent* AOwner)
    : TImplemente<Base, IControleDynamiqueSaisie>(ACle, AOwner) {
  // Hidden until a launcher has given the field its parent, text and bounds.
  this->SetVisible(false);
  this->AutoSelect = false;
  InitialiserPoliceDefaut(this->GetFont());
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  // Compiled only for a base class on which this call is valid; other bases skip it.
  if constexpr (requires { this->SetBorderStyle(bsNone); }) this->SetBorderStyle(bsNone);
}

template <class Base>
void TChampsSaisie<Base>::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_FONTCHANGED: {
      Base::WndProc(AMessage);
      // The changes made below raise this message again. The inherited part still handles each
      // one, but the flag stops the font from being set endlessly.
      if (FPoliceEnCours) return;
      // Arial, plain, at the host's edit size; each change comes back here.
      FPoliceEnCours = true;
      TFont* police = this->GetFont();
      police->SetName(u"Arial");
      police->SetStyle(0);
      police->SetSize(TaillePoliceSaisieControle(this->GetOwner(), police->GetSize()));
      FPoliceEnCours = false;
      return;
    }
    case CM_WANTSPECIALKEY:
      // The inherited answer comes first and is then overridden for these keys.
      Base::WndProc(AMessage);
      // Kept from the form's navigation.
      if (AMessage.WParam == VK_TAB || AMessage.WParam == VK_RETURN ||
          AMessage.WParam == VK_ESCAPE || AMessage.WParam == VK_LEFT || AMessage.WParam == VK_RIGHT)
        AMessage.Result = 1;
      return;
    case CN_KEYDOWN:
      // The skinned edit takes Enter there, before the key reaches KeyDown.
      if (AMessage.WParam == VK_RETURN) {
        uint16_t touche = VK_RETURN;
        // When Enter is refused, for instance on an empty text, the message continues to the
        // inherited handling below.
        if (TraiterToucheSaisie(touche, EtatModificateurs(), FonctionValidation, RefuserVide, this,
                                ToucheFinale)) {
          AMessage.Result = 1;
          return;
        }
      }
      Base::WndProc(AMessage);
      return;
    // A move of focus can bring both messages; the second finds the state already changed and does
    // nothing.
    case CM_EXIT:
    case WM_KILLFOCUS:
      Base::WndProc(AMessage);
      ValiderSiSortie();
      return;
    default:
      Base::WndProc(AMessage);
  }
}

template <class Base>
void TChampsSaisie<Base>::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (!TraiterToucheSaisie(AKey, AShift, FonctionValidation, RefuserVide, this, ToucheFinale))
    Base::KeyDown(AKey, AShift);
}

// The template bodies live here, so each base class used elsewhere needs its own instantiation
// line.
template class TChampsSaisie<TKzEdit>;
template class TChampsSaisie<TKzEditEntier>;

void TChampsSaisieSimple::KeyPress(char16_t& AKey) {
  if (ProcKeyOverride) {
    // For character 22 the filter is applied to the present text and not to the key, which then
    // goes on unchanged to the inherited method.
    if (AKey == 22)
      FiltrerTexte();
    else
      ProcKeyOverride(AKey);
  }
  TChampsSaisie::KeyPress(AKey);
}

void TChampsSaisieSimple::Change() {
  // Catches text that did not come through KeyPress, and filters it before the inherited
  // notification.
  FiltrerTexte();
  TChampsSaisie::Change();
}

// Passes each character of the text through ProcKeyOverride, which may replace it, or set it to 0
// to have it removed.
void TChampsSaisieSimple::FiltrerTexte() {
  if (!ProcKeyOverride) return;
  const String avant = GetText();
  String texte = avant;
  // Goes backwards so that an erase does not shift characters still to be visited. With a filter
  // that rejects letters, "1a2b" loses index 3, then index 1, and becomes "12".
  for (size_t i = texte.size(); i-- > 0;) {
    char16_t caractere = texte[i];
    ProcKeyOverride(caractere);
    if (caractere == 0)
      texte.erase(i, 1);
    else
      texte[i] = caractere;
  }
  // Also ends the recursion when SetText below leads back here through Change: a text the filter
  // leaves alone is not assigned again.
  if (texte == avant) return;
  // Read before SetText can move the caret, then limited to the new length: position 4 in "1a2b"
  // becomes 2 in "12".
  const int32_t curseur = GetSelStart();
  SetText(texte);
  SetSelStart(std::min(curseur, static_cast<int32_t>(texte.size())));
}

// Places the field and gives it the focus; an empty rectangle hides it instead.
void TChampsSaisieEntier::Positionner(const TRect& ARect, bool AInvalider) {
  if (IsRectEmpty(ARect)) {
    Hide();
    return;
  }
  SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
  if (AInvalider) Invalidate();
  if (CanFocus()) SetFocus();
}

// --- The launchers

namespace {

TypeFonctionValidationSaisie ValidationOuEntree(const TypeFonctionValidationSaisie& AFonction) {
  return AFonction ? AFonction : TypeFonctionValidationSaisie(&ValidationParEntree);
}

// A click elsewhere or the request to end takes the text unless empty and refused, or unchanged.
void AnnulerPriseSansChangement(bool ARefuse, bool AInchange) {
  // Only these two states are reconsidered. A validation by key stands even when the text is
  // unchanged.
  const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie;
  if (etat != esValidationParClickAilleurs && etat != esValidationParSortirSiEnSaisie) return;
  if (ARefuse || AInchange) TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
}

// Meaningful once the loop has ended, since esInit would also count as taken here.
bool SaisiePrise() {
  const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie;
  return etat != esAnnulation && etat != esError;
}

// The host when windowed; else its parent, ARect moved there (a label edited in place).
TWinControl* ParentChamp(TControl* AControle, TRect& ARect) {
  // ARect is relative to the host, so it can be used as it is when the host becomes the parent.
  // For a label at (10, 20), {0, 0, 50, 15} becomes {10, 20, 60, 35} in its parent.
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle)) return fenetre;
  const int32_t x = AControle->GetLeft();
  const int32_t y = AControle->GetTop();
  ARect = {ARect.Left + x, ARect.Top + y, ARect.Right + x, ARect.Bottom + y};
  return AControle->GetParent();
}

template <class T>
void Montrer(T& AChamp) {
  // Shown first, because a hidden control cannot take the focus.
  AChamp.Show();
  if (AChamp.CanFocus()) AChamp.SetFocus();
}

}  // namespace

// Edits ATexte in place and returns true if the new text was taken; otherwise ATexte keeps its
// value. The call blocks until the edit ends, while other messages of the application are still
// handled.
bool LancerSaisieDynamique(TControl* AControle, const TRect& ARect, int32_t ALongueurMax,
                           bool AAutoSelect, bool ARefuserVide,
                           const TypeFonctionValidationSaisie& AFonctionValidation,
                           TypeToucheDeValidation& AToucheFinale, String& ATexte,
                           const TypeProcKeyOverride& AProcKeyOverride,
                           bool AInchangeEgalAnnulation) {
  // Built before the field, so its destructor hides, unregisters and frees the field on each
  // return and if an exception passes through.
  TCadreSaisieDynamique cadre(AControle);
  auto* champ = CreerComposant<TChampsSaisieSimple>(AControle);
  cadre.Enregistrer(champ, champ);
  TRect rect = RectSaisieControle(AControle, ARect);
  champ->SetParent(ParentChamp(AControle, rect));
  champ->SetMaxLength(ALongueurMax);
  champ->SetText(ATexte);
  champ->AutoSelect = AAutoSelect;
  champ->RefuserVide = ARefuserVide;
  champ->FonctionValidation = ValidationOuEntree(AFonctionValidation);
  champ->ProcKeyOverride = AProcKeyOverride;
  champ->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  Montrer(*champ);
  while (TSingletonGestionSaisies::EtatSaisie == esInit) cadre.TraiterMessage();
  // The field may have been freed during the loop, leaving champ dangling. The watched pointer is
  // therefore tested before champ is used again.
  if (!cadre.Champ()) return false;
  champ->Hide();
  AToucheFinale = champ->ToucheFinale;
  const String texte = champ->GetText();
  // With AInchangeEgalAnnulation set, "abc" left as "abc" by a click elsewhere is a cancellation;
  // validated by key, it is a success.
  AnnulerPriseSansChangement(ARefuserVide && texte.empty(),
                             AInchangeEgalAnnulation && texte == ATexte);
  if (!SaisiePrise()) return false;
  ATexte = texte;
  return true;
}

bool LancerSaisieDynamiqueFacade(TObject* AControle, int32_t ALongueurMax, bool AAutoSelect,
                                 bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, String& ATexte,
                                 const TypeProcKeyOverride& AProcKeyOverride) {
  // Tested before anything is created: a true answer gives up this launch.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(AControle);
  auto* controle = dynamic_cast<TControl*>(AControle);
  // The object must offer both the rectangle to edit and a control to host the field. A null
  // AControle fails both casts and ends here as well.
  if (!facade || !controle) return false;
  return LancerSaisieDynamique(controle, facade->RectEdition(0), ALongueurMax, AAutoSelect,
                               ARefuserVide, AFonctionValidation, AToucheFinale, ATexte,
                               AProcKeyOverride, true);
}

bool LancerSaisieEntierDynamique(TControl* AControle, const TRect& ARect, bool AAutoriserNegatif,
                                 int32_t AMin, int32_t AMax, bool AAutoSelect, bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, int32_t& AValeur,
                                 bool& AIndefini, bool AAutoriserIndefini, bool AAfficherIndefini,
                                 StringView AMessageErreur, bool AInchangeEgalAnnulation) {
  TCadreSaisieDynamique cadre(AControle);
  auto* champ = CreerComposant<TChampsSaisieEntier>(AControle);
  cadre.Enregistrer(champ, champ);
  champ->IndefiniAutorise = AAutoriserIndefini;
  // The limits are in place before the starting value is assigned.
  champ->DefinirLimites(AAutoriserNegatif, AMin, AMax);
  // AAfficherIndefini has priority over the value; next comes an empty text for an undefined value
  // that is allowed, and only then AValeur.
  if (AAfficherIndefini)
    champ->AfficherIndefini();
  else if (AAutoriserIndefini && AIndefini)
    champ->SetText(u"");
  else
    champ->AffecterValeur(AValeur);
  // Taken back from the field as it shows it, to be put back after a refused entry.
  const String premierTexte = champ->GetText();
  TRect rect = RectSaisieControle(AControle, ARect);
  champ->SetParent(ParentChamp(AControle, rect));
  champ->AutoSelect = AAutoSelect;
  champ->RefuserVide = ARefuserVide;
  champ->FonctionValidation = ValidationOuEntree(AFonctionValidation);
  champ->Show();
  champ->Positionner(rect);
  const String erreur =
      !AMessageErreur.empty()
          ? String(AMessageErreur)
          : Format(u"Le nombre saisi doit être compris entre %d et %d.", {AMin, AMax});
  // The value is checked inside the loop because a refusal can set the state to esInit again and
  // so resume the same edit.
  while (TSingletonGestionSaisies::EtatSaisie == esInit) {
    cadre.TraiterMessage();
    const TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie;
    // Here continue only retests the loop condition: esInit waits for the next message, and the
    // other cases leave. A lost field is not read.
    if (etat == esInit || etat == esAnnulation || etat == esError || !cadre.Champ()) continue;
    if (champ->EstIndefini()) {
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    } else if (champ->EstDansLimites()) {
      // Leaves with the validation state untouched, for the tests after the loop.
      break;
    } else if (etat == esValidationParSortirSiEnSaisie) {
      // A request to end the edit gets no message box and no second try: a value out of range is
      // dropped.
      TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    } else {
      // The state is not esInit while the box is open, so the loss of focus it causes is ignored.
      // ReprendreOuAnnuler then decides whether the loop goes on.
      AfficherSaisieIncorrecte(u"Saisie incorrecte", erreur);
      cadre.ReprendreOuAnnuler(*champ, premierTexte);
    }
  }
  if (!cadre.Champ()) return false;
  champ->Hide();
  AToucheFinale = champ->ToucheFinale;
  AnnulerPriseSansChangement(ARefuserVide && champ->EstVide(),
                             AInchangeEgalAnnulation && champ->GetValeur() == AValeur);
  if (!SaisiePrise()) return false;
  // Both outputs are written only on success. AIndefini tells the caller that the field was left
  // empty.
  AValeur = champ->GetValeur();
  AIndefini = champ->EstVide();
  return true;
}

bool LancerSaisieEntierDynamique(TControl* AControle, const TRect& ARect, bool AAutoriserNegatif,
                                 int32_t AMin, int32_t AMax, bool AAutoSelect, bool ARefuserVide,
                                 const TypeFonctionValidationSaisie& AFonctionValidation,
                                 TypeToucheDeValidation& AToucheFinale, int32_t& AValeur,
                                 StringView AMessageErreur, bool AInchangeEgalAnnulation) {
  // This overload does not allow an undefined value; the variable only satisfies the reference
  // parameter and is then dropped.
  bool indefini = false;
  return LancerSaisieEntierDynamique(AControle, ARect, AAutoriserNegatif, AMin, AMax, AAutoSelect,
                                     ARefuserVide, AFonctionValidation, AToucheFinale, AValeur,
                                     indefini, false, false, AMessageErreur,
                                     AInchangeEgalAnnulation);
}

/*
 * Builds a modal dialog around a given control, with a band of buttons below it. The constructor
 * stores its arguments; InitialiserFiche then creates the band, header, title and buttons, and
 * ApresCreation centres the dialog and fits it to the control. FBoutonsCrees, FClics and kBoutons
 * share one index, the TKzBDBouton value, which links a clicked button to its handler, caption and
 * modal result. A click or Escape records BoutonPresse before sending the close command, and
 * ShowModal turns the recorded value into its answer.
 */
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

namespace {

struct TDefinitionBouton {
  const char16_t* Legende;
  TModalResult Resultat;
};

// Indexed by TKzBDBouton, so the rows must stay in the enumeration's order; a row short would
// still compile and leave a null caption at the end. Several buttons share mrOk: a caller that
// must tell KzBOK from KzBExporter reads BoutonPresse instead of the result.
constexpr std::array<TDefinitionBouton, kNombreBoutonsDialogue> kBoutons{{
    {u"", mrNone},
    {u"&Oui", mrYes},
    {u"Oui pour tous", mrYesToAll},
    {u"&Non", mrNo},
    {u"Non pour tous", mrNoToAll},
    {u"&Annuler", mrCancel},
    {u"&Valider", mrOk},
    {u"&Réessayer", mrRetry},
    {u"Voir les données concernées", mrOk},
    {u"Extraire les données concernées", mrOk},
    {u"&Fermer", mrOk},
    {u"&Créer", mrNone},
    {u"&Interrompre", mrNone},
    {u"&Exporter", mrOk},
    {u"&Envoyer le rapport", mrOk},
    {u"&Confirmer la suppression", mrYes},
    {u"", mrNone},
}};

// Pixels at 96 dpi; PlacerBoutons scales it.
constexpr int32_t kEcartBoutons = 6;

}  // namespace

// Nothing is built here: during construction a virtual call would not reach a derived class's
// CreerEntete or SetTitre, so the buttons and title are kept for InitialiserFiche.
TKzCustomBoiteDeDialogue::TKzCustomBoiteDeDialogue(TCleComposant ACle, TComponent* AOwner,
                                                   TKzBDBoutons ABoutons, StringView ATitre,
                                                   TControl* AControle)
    : TKzSkinForm(ACle, AOwner, CreateNew, ATitre, 1),
      FControle(AControle),
      FBoutonsInitiaux(ABoutons),
      FTitreInitial(ATitre) {}

TModalResult TKzCustomBoiteDeDialogue::BoutonVersModalResult(TKzBDBouton ABouton) {
  return kBoutons.at(ABouton).Resultat;
}

const String& TKzCustomBoiteDeDialogue::LegendeBouton(TKzBDBouton ABouton) {
  // Converted once, at the first call; being static, the strings outlive the call and the returned
  // reference stays valid.
  static const std::array<String, kNombreBoutonsDialogue> legendes = [] {
    std::array<String, kNombreBoutonsDialogue> textes;
    for (int32_t i = 0; i < kNombreBoutonsDialogue; ++i) textes[i] = kBoutons[i].Legende;
    return textes;
  }();
  return legendes.at(ABouton);
}

void TKzCustomBoiteDeDialogue::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  DefaultMonitor = dmDesktop;
  KeyPreview = true;
  if (FControle) {
    // Alignment is removed so that the bounds AjusterTaille computes are not overridden by the
    // parent's layout.
    FControle->SetAlign(alNone);
    FControle->SetParent(this);
    const int32_t dpi = PPIControle(FControle);
    const int32_t gauche = ValeurSelonDPI(5, dpi);
    FControle->SetMargins({gauche, ValeurSelonDPI(10, dpi), gauche, gauche});
    FTailleControle = {FControle->GetWidth(), FControle->GetHeight()};
  }
  CreerComposantDans(FPanneauBoutons, this);
  FPanneauBoutons->SetParent(this);
  FPanneauBoutons->SetMargins({0, 4, 0, 0});
  FPanneauBoutons->SetHeight(32);
  // With the parent's background or colour in force, the band would not keep the colour given to
  // it below.
  FPanneauBoutons->SetParentBackground(false);
  FPanneauBoutons->SetParentColor(false);
  FPanneauBoutons->BorderStyle = bsNone;
  FPanneauBoutons->BevelOuter = bvNone;
  FPanneauBoutons->BevelInner = bvNone;
  FPanneauBoutons->SetAlign(alBottom);
  FPanneauBoutons->SetAlignWithMargins(true);
  SetColor(GetCouleurFond());
  FPanneauBoutons->SetColor(GetCouleurFond());
  // The caption counts in the dialog's width from the first fitting on.
  SetCaption(FTitreInitial);
  // The header comes before SetTitre, whose override may write into it, and before the first
  // fitting, which counts its height.
  CreerEntete();
  SetTitre(FTitreInitial);
  if (FBoutonsInitiaux.EstVide())
    FPanneauBoutons->SetVisible(false);
  else
    SetBoutons(FBoutonsInitiaux);
}

void TKzCustomBoiteDeDialogue::ApresCreation() {
  TKzSkinForm::ApresCreation();
  SetPosition(poOwnerFormCenter);
  // The fitting measures the header and the band, so it relies on InitialiserFiche having made
  // them.
  AjusterTaille(false);
  CalculerLargeurMinimale();
}

void TKzCustomBoiteDeDialogue::SurAffichage() {
  TKzSkinForm::SurAffichage();
  CalculerLargeurMinimale();
}

// Replaces the buttons but keeps the handlers: FClics is indexed by button value, not tied to the
// button objects, so a handler set earlier still serves a button made again.
void TKzCustomBoiteDeDialogue::SetBoutons(TKzBDBoutons ABoutons) {
  FBoutons = {};
  for (TKzButton*& bouton : FBoutonsCrees) {
    if (bouton) Detruire(bouton);
    bouton = nullptr;
  }
  // Starting at KzBYes drops KzBAucun: a set holding just that value becomes empty and hides the
  // band.
  for (int32_t i = KzBYes; i <= KzBInfo; ++i)
    if (ABoutons.Contient(static_cast<TKzBDBouton>(i)))
      FBoutons.Inclure(static_cast<TKzBDBouton>(i));
  FPanneauBoutons->SetVisible(!FBoutons.EstVide());
  if (FBoutons.EstVide()) {
    CalculerLargeurMinimale();
    return;
  }
  for (int32_t i = KzBInfo; i >= KzBYes; --i) {
    const auto valeur = static_cast<TKzBDBouton>(i);
    if (!FBoutons.Contient(valeur)) continue;
    auto* bouton = CreerComposant<TKzButton>(FPanneauBoutons);
    bouton->SetParent(FPanneauBoutons);
    bouton->SetAnchors(akTop | akRight);
    bouton->SetCaption(LegendeBouton(valeur));
    bouton->OnClick = TNotifyEvent(this, &TKzCustomBoiteDeDialogue::ClicBouton);
    FBoutonsCrees[i] = bouton;
  }
  // Creation ran from the last value to the first, so the tab order is set again to follow the
  // enumeration, as the buttons read on screen.
  for (int32_t i = KzBYes; i <= KzBInfo; ++i)
    if (FBoutonsCrees[i]) FBoutonsCrees[i]->SetTabOrder(i);
  PlacerBoutons();
  CalculerLargeurMinimale();
}

void TKzCustomBoiteDeDialogue::PlacerBoutons() {
  const int32_t ecart = ValeurSelonDPI(kEcartBoutons, GetCurrentPPI());
  // x is the right edge of the next button. In a band 300 wide with a gap of 6 and buttons 75
  // wide, the last button gets left 219, x becomes 213, and the one before it gets left 138.
  int32_t x = FPanneauBoutons->GetWidth() - ecart;
  for (int32_t i = KzBInfo; i >= KzBYes; --i) {
    TKzButton* bouton = FBoutonsCrees[i];
    if (!bouton) continue;
    bouton->SetBounds(x - bouton->GetWidth(),
                      (FPanneauBoutons->GetHeight() - bouton->GetHeight()) / 2, bouton->GetWidth(),
                      bouton->GetHeight());
    x = bouton->GetLeft() - ecart;
  }
}

// Keeps the user from narrowing the dialog until the buttons are cut off. Without skin data each
// button counts 15 more: two buttons of 75 with side margins of 3 give 1 + 6 + 2 * 90 = 187,
// against 157 with skin data. Zero lifts the limit when there is no button.
void TKzCustomBoiteDeDialogue::CalculerLargeurMinimale() {
  TSizeConstraints limites = GetConstraints();
  if (FBoutons.EstVide()) {
    limites.MinWidth = 0;
  } else {
    const int32_t supplement = GetKzSkinData() ? 0 : 15;
    int32_t largeur = 1 + GetMargins().Left + GetMargins().Right;
    for (const TKzButton* bouton : FBoutonsCrees)
      if (bouton) largeur += bouton->GetWidth() + supplement;
    limites.MinWidth = largeur;
  }
  SetConstraints(limites);
}

// A hidden band takes no room, whatever height it keeps. With the initial height of 32 and top
// margin of 4, a visible one counts 36.
int32_t TKzCustomBoiteDeDialogue::HauteurBandeBoutons() const {
  if (!FPanneauBoutons || !FPanneauBoutons->GetVisible()) return 0;
  return FPanneauBoutons->GetHeight() + FPanneauBoutons->GetMargins().Top;
}

void TKzCustomBoiteDeDialogue::SetTailleControle(int32_t AWidth, int32_t AHeight) {
  if (FControle) FControle->SetBounds(FControle->GetLeft(), FControle->GetTop(), AWidth, AHeight);
  FTailleControle = {AWidth, AHeight};
  // Cleared before the fitting, which would otherwise measure the control again and widen it to
  // the caption, losing the size just given.
  FAjustementAutomatique = false;
  AjusterTaille(false);
}

// Works from the inside out: the control's size is settled first, then the client area is built
// around it. A control of 400 x 200 with margins 5, 10, 5, 5, a border of 3, a header of 30 and a
// band of 36 gives a client width of 6 + 400 + 10 = 416 and a height of 6 + 200 + 15 + 30 + 36 =
// 287.
void TKzCustomBoiteDeDialogue::AjusterTaille(bool AAvecMinimum) {
  const int32_t dpi = GetCurrentPPI();
  const int32_t bord = GetBorderWidth();
  if (!FControle) {
    FTailleControle = {0, 0};
    SetClientWidth(2 * bord + ValeurSelonDPI(300, dpi));
    SetClientHeight(ValeurSelonDPI(100, dpi) + HauteurEntete() + HauteurBandeBoutons());
    return;
  }
  FControle->SetVisible(true);
  if (FAjustementAutomatique) {
    FTailleControle = {FControle->GetWidth(), FControle->GetHeight()};
    auto* conteneur = dynamic_cast<TWinControl*>(FControle);
    const bool deCeSousSysteme =
        dynamic_cast<TKzCustomFrame*>(FControle) || dynamic_cast<TKzCustomForm*>(FControle);
    // A frame or form with children is measured by its content; any other control keeps its
    // present size.
    if (deCeSousSysteme && conteneur->GetControlCount() > 0)
      FTailleControle = CalculerTailleMinimaleConteneur(conteneur, true);
    // Widens the control if needed so that the dialog's caption fits, with some room beside the
    // text.
    FTailleControle.X =
        std::max(FTailleControle.X, TailleTexteAuDPI(GetFont(), GetCaption(), dpi).cx +
                                        GetSystemMetricsForDpi(SM_CXMINIMIZED, dpi));
  }
  if (AAvecMinimum) {
    FTailleControle.X = std::max(FTailleControle.X, ValeurSelonDPI(450, dpi));
    FTailleControle.Y = std::max(FTailleControle.Y, ValeurSelonDPI(80, dpi));
  }
  // Applied after the minimum, so a control limited to a height of 60 stays at 60 even with
  // AAvecMinimum. Zero means no limit.
  const int32_t hauteurMax = FControle->GetConstraints().MaxHeight;
  if (hauteurMax > 0) FTailleControle.Y = std::min(FTailleControle.Y, hauteurMax);
  const TMargins& marges = FControle->GetMargins();
  FControle->SetBounds(marges.Left, bord + marges.Top + HauteurEntete(), FTailleControle.X,
                       FTailleControle.Y);
  SetClientWidth(2 * bord + FTailleControle.X + marges.Left + marges.Right);
  SetClientHeight(2 * bord + FTailleControle.Y + marges.Top + marges.Bottom + HauteurEntete() +
                  HauteurBandeBoutons());
}

void TKzCustomBoiteDeDialogue::SetClicBouton(TKzBDBouton ABouton, const TNotifyEvent& AEvenement) {
  if (ABouton != KzBAucun) FClics.at(ABouton) = AEvenement;
}

void TKzCustomBoiteDeDialogue::FocaliserBouton(TKzBDBouton ABouton) {
  TWinControl* cible = FBoutonsCrees.at(ABouton);
  if (!cible) cible = FPanneauBoutons;
  try {
    if (cible->CanFocus()) cible->SetFocus();
  } catch (const std::exception&) {
    // A control that cannot take the focus now leaves it where it is.
  }
}

void TKzCustomBoiteDeDialogue::ClicBouton(TObject* ASender) {
  const auto trouve = std::find(FBoutonsCrees.begin(), FBoutonsCrees.end(), ASender);
  if (trouve == FBoutonsCrees.end()) return;
  // The position in the array is the button's value, since SetBoutons stores each button at its
  // own index.
  const auto valeur = static_cast<TKzBDBouton>(trouve - FBoutonsCrees.begin());
  // Recorded before the handler runs, so the handler can read BoutonPresse, or change it and so
  // change what ShowModal returns. KzBInfo runs its handler but neither records nor closes.
  if (valeur != KzBInfo) BoutonPresse = valeur;
  if (FBoutons.Contient(valeur) && FClics[valeur]) FClics[valeur](*trouve);
  if (valeur != KzBInfo) SendMessage(GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Closes as a click on the button would, but without calling its handler. The value must be set
// before the message, because SendMessage handles the close before returning.
void TKzCustomBoiteDeDialogue::Fermer(TKzBDBouton ABouton) {
  BoutonPresse = ABouton;
  SendMessage(GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TKzCustomBoiteDeDialogue::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE && !GetParent()) {
    // The first of these present answers Escape: with KzBYes and KzBNo the result is mrNo. With
    // none of them KzBFermer is recorded, even if the dialog has no such button, and gives mrOk. A
    // dialog embedded in a parent leaves the key to the base class.
    for (const TKzBDBouton bouton : {KzBCancel, KzBNoToAll, KzBNo})
      if (FBoutons.Contient(bouton)) return Fermer(bouton);
    return Fermer(KzBFermer);
  }
  TKzSkinForm::WndProc(AMessage);
  // The buttons fit their captions again at the new size: the gaps are laid anew.
  if (AMessage.Msg == WM_DPICHANGED) PlacerBoutons();
}

void TKzCustomBoiteDeDialogue::ChangeScale(int32_t AM, int32_t AD) {
  TKzSkinForm::ChangeScale(AM, AD);
  // MulDiv rounds to the nearest: 3 scaled from 96 to 144 dpi gives 5.
  FEspacement = MulDiv(FEspacement, AM, AD);
}

void TKzCustomBoiteDeDialogue::Executer(bool) {
  PreparerAffichage();
  ShowModal();
}

TModalResult TKzCustomBoiteDeDialogue::ShowModal() {
  // Tying the dialog to the owner form keeps it above that form while shown.
  if (auto* fiche = dynamic_cast<TCustomForm*>(GetOwner())) PopupParent = fiche;
  TKzSkinForm::ShowModal();
  return BoutonVersModalResult(BoutonPresse);
}

TKzBoiteDeDialogueGenerale::TKzBoiteDeDialogueGenerale(TCleComposant ACle, TComponent* AOwner,
                                                       TKzBDBoutons ABoutons, StringView ATitre,
                                                       TControl* AControle)
    : TKzCustomBoiteDeDialogue(ACle, AOwner, ABoutons, ATitre, AControle) {
  BorderStyle = bsSingle;
}

// The frame is drawn after the inherited painting, which would otherwise cover it.
void TKzBoiteDeDialogueGenerale::Peindre(TCanvas& ACanvas) {
  TKzCustomBoiteDeDialogue::Peindre(ACanvas);
  if (BorderStyle != bsNone) return;
  ACanvas.GetBrush()->SetColor(GetCouleurTrait());
  ACanvas.FrameRect(GetClientRect());
}

// The search begins at the parent, so a dialog passed as AControl is not its own answer.
TKzCustomBoiteDeDialogue* GetBoiteDeDialogueParente(TControl* AControl) {
  for (TWinControl* parent = AControl ? AControl->GetParent() : nullptr; parent;
       parent = parent->GetParent())
    if (auto* boite = dynamic_cast<TKzCustomBoiteDeDialogue*>(parent)) return boite;
  return nullptr;
}

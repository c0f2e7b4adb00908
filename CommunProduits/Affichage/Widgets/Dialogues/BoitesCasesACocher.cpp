/*
 * Builds the body of the message boxes that carry choices, and passes callers' changes on to it.
 * Adding a control goes from the check-box object, which creates it, to the frame, which records
 * it by name, restacks the panel and rebuilds the message, and ends with the box refitting itself.
 * Text changes take the same way without the panel step. The viewer gets only the height the panel
 * and the bottom check box leave free, so both must be settled before the message is laid out.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

namespace {

constexpr int32_t kMargeNiveau = 3;
constexpr int32_t kHauteurMaxFrame = 450;

// The room a control takes in a vertical stack: a height of 20 with margins of 15 and 3 counts for
// 38.
int32_t HauteurAvecMarges(const TControl& AControle) {
  const TMargins& marges = AControle.GetMargins();
  return AControle.GetHeight() + marges.Top + marges.Bottom;
}

}  // namespace

// --- The frame

TFrameNCheckBox::TFrameNCheckBox(TCleComposant ACle, TComponent* AOwner)
    : TKzFrame(ACle, AOwner, TFrameNCheckBox::Classe()) {}

void TFrameNCheckBox::AfterConstruction() {
  TKzFrame::AfterConstruction();
  SetParentColor(true);
  SetBounds(0, 0, 450, 80);
  SetPadding({15, 0, 0, 0});
  SetConstraints({0, 0, 0, kHauteurMaxFrame});

  CreerComposantDans(FHTMLViewer, this);
  FHTMLViewer->SetName(u"HTMLViewer");
  FHTMLViewer->SetMargins({0, 3, 0, 3});
  FHTMLViewer->SetAlignWithMargins(true);
  FHTMLViewer->SetAlign(alTop);
  FHTMLViewer->CursorEdit = crHandPoint;
  FHTMLViewer->SetParent(this);

  CreerComposantDans(FPanelCheckBox, this);
  FPanelCheckBox->SetMargins({15, 3, 0, 0});
  FPanelCheckBox->SetAlignWithMargins(true);
  FPanelCheckBox->SetAlign(alTop);
  FPanelCheckBox->BevelOuter = bvNone;
  FPanelCheckBox->SetParentColor(true);
  // Hidden until AjouterControle adds a first control, so that an empty panel takes nothing from
  // the viewer's height.
  FPanelCheckBox->SetVisible(false);
  FPanelCheckBox->SetParent(this);

  CreerComposantDans(FCheckBoxBas, this);
  FCheckBoxBas->SetMargins({0, 15, 0, 3});
  FCheckBoxBas->SetAlignWithMargins(true);
  FCheckBoxBas->SetAlign(alTop);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->SetCaption(u"");
  FCheckBoxBas->SetVisible(false);
  FCheckBoxBas->SetParent(this);
}

void TFrameNCheckBox::AjouterControle(TControl* AControle, const String& ANom, int32_t APosition,
                                      int32_t ANiveau, const String& ATexte, bool AChecked,
                                      const TNotifyEvent& AOnClick) {
  FPanelCheckBox->HandleNeeded();
  FPanelCheckBox->SetVisible(true);
  if (auto* bouton = dynamic_cast<TButtonChoix*>(AControle)) {
    bouton->SetGroupeAlignement(taLeftJustify);
    bouton->SetCaption(ATexte);
    bouton->OnClick = AOnClick;
  } else if (auto* radio = dynamic_cast<TKzRadioButton*>(AControle)) {
    radio->SetWordWrap(true);
    radio->SetChecked(AChecked);
    radio->SetCaption(ATexte);
    // Attached after SetChecked, so that setting the initial state cannot reach the caller's
    // handler.
    radio->OnClick = AOnClick;
    radio->SetTargetHeight(GetHeight());
  } else if (auto* coche = dynamic_cast<TKzCheckBox*>(AControle)) {
    coche->SetWordWrap(true);
    coche->SetChecked(AChecked);
    coche->SetCaption(ATexte);
    coche->OnClick = AOnClick;
    coche->SetTargetHeight(GetHeight());
  }
  AControle->SetAlignWithMargins(true);
  TMargins marges = AControle->GetMargins();
  // Scaled for the panel's dpi: level 2 is 6 pixels at 96 dpi and 9 at 144.
  marges.Left = ValeurSelonDPI(kMargeNiveau * ANiveau, PPIControle(FPanelCheckBox));
  marges.Top = 0;
  marges.Right = 0;
  AControle->SetMargins(marges);
  AControle->SetAlign(alTop);
  AControle->SetParent(FPanelCheckBox);

  TControleNomme entree{ANom.empty() ? String(ATexte) : ANom, AControle};
  // With three controls, positions 0 to 2 insert before the one there, while -1 or 3 appends.
  // Names are not checked for duplicates.
  if (APosition >= 0 && APosition < static_cast<int32_t>(FControles.size()))
    FControles.insert(FControles.begin() + APosition, std::move(entree));
  else
    FControles.push_back(std::move(entree));
  // The panel's height must be final first, since ReconstruireMessage deducts it from the viewer's
  // share.
  PlacerControles();
  ReconstruireMessage();
}

void TFrameNCheckBox::PlacerControles() {
  std::vector<TControl*> pile;
  for (const TControleNomme& entree : FControles) {
    if (auto* bouton = dynamic_cast<TButtonChoix*>(entree.Controle)) {
      // Its own width, measured out of the band the alignment stretches it to.
      bouton->SetAlign(alNone);
      bouton->AjusterTaille();
      TMargins marges = bouton->GetMargins();
      // The right margin takes up the width the button does not need, so that alTop cannot stretch
      // it: in a panel 400 wide, a button of 120 with no left margin gets 280. A button wider than
      // the panel gets 0.
      marges.Right =
          std::max(0, FPanelCheckBox->GetClientWidth() - marges.Left - bouton->GetWidth());
      bouton->SetMargins(marges);
      bouton->SetAlign(alTop);
    }
    pile.push_back(entree.Controle);
  }
  FPanelCheckBox->SetHeight(EmpilerControlesAlignes(pile));
}

void TFrameNCheckBox::SetTexte(int32_t ANumero, const String& ATexte) {
  if (ANumero >= 0 && ANumero < kNombreTextesNCheckBox) {
    const String texte(Rogner(ATexte));
    if (texte == FTextes[ANumero]) return;
    FTextes[ANumero] = texte;
  }
  ReconstruireMessage();
}

// Rebuilds everything from FTextes rather than patching the previous HTML, so it may be called
// repeatedly. The bottom check box comes first because its visibility and height count in the
// viewer's limit.
void TFrameNCheckBox::ReconstruireMessage() {
  HandleNeeded();
  const String& bas = FTextes[tncTexteCheckBoxBas];
  FCheckBoxBas->SetVisible(!bas.empty());
  FCheckBoxBas->SetCaption(bas);

  String html;
  const auto ajouter = [&html](const String& APartie) {
    if (!html.empty()) html += u"<br />";
    html += APartie;
  };
  for (const TypeTexteNCheckBox numero :
       {tncTitreMessage, tncTexteMessage, tncTitreQuestion, tncTexteQuestion}) {
    const String& texte = FTextes[numero];
    if (texte.empty()) continue;
    // Titles and the question's text always go through TextToHtmlLines; only the message text can
    // go in as it stands, and only with DisplayHTML set.
    if (numero == tncTitreMessage || numero == tncTitreQuestion)
      ajouter(Format(u"<div style=\"font-weight: bold;\">%s</div>", {TextToHtmlLines(texte)}));
    else
      ajouter(Format(u"<div>%s</div>",
                     {numero == tncTexteMessage && DisplayHTML ? texte : TextToHtmlLines(texte)}));
  }
  FHtml = html;

  FHTMLViewer->SetVisible(!html.empty());
  if (!html.empty()) {
    // What the other parts leave of the maximum: 450 less the viewer's margins of 3 and 3 gives
    // 444, a bottom check box counting for 38 brings it to 406 and a panel counting for 103 to
    // 303.
    int32_t limite = GetConstraints().MaxHeight - FHTMLViewer->GetMargins().Top -
                     FHTMLViewer->GetMargins().Bottom;
    if (FCheckBoxBas->GetVisible()) limite -= HauteurAvecMarges(*FCheckBoxBas);
    if (FPanelCheckBox->GetVisible()) limite -= HauteurAvecMarges(*FPanelCheckBox);
    FHTMLViewer->FixerTailleMax(FHTMLViewer->GetWidth(), std::max(0, limite));
    FHTMLViewer->SetHtml(html);
    FHTMLViewer->FixerTailleMax(0, 0);
  }
  // Restacked even without a message, since the panel or the bottom check box may have appeared or
  // changed height.
  TControl* const pile[] = {FHTMLViewer, FPanelCheckBox, FCheckBoxBas};
  EmpilerControlesAlignes(pile);
}

TControl* TFrameNCheckBox::TrouverControle(const String& ANom) const {
  const String cle = MajusculesInvariantes(ANom);
  // Searched in display order, so a control inserted ahead of a namesake answers for that name
  // from then on.
  const auto trouve = std::ranges::find_if(FControles, [&cle](const TControleNomme& AEntree) {
    return MajusculesInvariantes(AEntree.Nom) == cle;
  });
  return trouve == FControles.end() ? nullptr : trouve->Controle;
}

int32_t TFrameNCheckBox::NbControlesVisibles() const {
  return static_cast<int32_t>(std::ranges::count_if(
      FControles, [](const TControleNomme& AEntree) { return AEntree.Controle->GetVisible(); }));
}

String TFrameNCheckBox::NomIemeControleVisible(uint32_t AIeme) const {
  uint32_t rang = 0;
  // The rank moves on only at visible controls, thanks to the short circuit: with the second of
  // three hidden, 1 names the third.
  for (const TControleNomme& entree : FControles)
    if (entree.Controle->GetVisible() && rang++ == AIeme) return entree.Nom;
  return {};
}

TFrameNCheckBox* CreerFrameNCheckBox() { return CreerComposant<TFrameNCheckBox>(nullptr); }

// --- The check-box object

TKzCustomNCheckBox::TKzCustomNCheckBox(TKzCustomBoiteDeDialogue* AParent, TFrameNCheckBox* AFrame)
    : TImplemente(false), FParent(AParent), FFrameNCheck(AFrame) {}

void TKzCustomNCheckBox::Ajuster() { FParent->AjusterTaille(true); }

void TKzCustomNCheckBox::AjouterUneCheckBox(const String& ATexte, int32_t ANiveau,
                                            const String& ANom, int32_t APosition, bool AChecked,
                                            const TNotifyEvent& AOnClick) {
  // The frame owns the new control, while AjouterControle makes the panel its parent; the list
  // only keeps a pointer.
  FFrameNCheck->AjouterControle(CreerComposant<TKzCheckBox>(FFrameNCheck), ANom, APosition,
                                ANiveau, ATexte, AChecked, AOnClick);
  Ajuster();
}

void TKzCustomNCheckBox::AjouterUnRadioButton(const String& ATexte, int32_t ANiveau,
                                              const String& ANom, int32_t APosition,
                                              bool AChecked, const TNotifyEvent& AOnClick) {
  FFrameNCheck->AjouterControle(CreerComposant<TKzRadioButton>(FFrameNCheck), ANom, APosition,
                                ANiveau, ATexte, AChecked, AOnClick);
  Ajuster();
}

void TKzCustomNCheckBox::AjouterUnBouton(const String& ATitre, const String& ANom,
                                         int32_t APosition, const TNotifyEvent& AOnClick) {
  FFrameNCheck->AjouterControle(CreerComposant<TButtonChoix>(FFrameNCheck), ANom, APosition, 0,
                                ATitre, false, AOnClick);
  Ajuster();
}

TCheckBox* TKzCustomNCheckBox::CaseNommee(const String& ANom) const {
  TControl* controle = FFrameNCheck->TrouverControle(ANom);
  // An unknown name gives a null control, which passes this test and comes back as null; the throw
  // is for buttons alone.
  if (dynamic_cast<TButtonChoix*>(controle)) throw EInvalidCast(u"Transtypage de classe invalide");
  return dynamic_cast<TCheckBox*>(controle);
}

bool TKzCustomNCheckBox::GetCheckBoxChecked(const String& ANom) {
  TCheckBox* coche = CaseNommee(ANom);
  return coche && coche->GetChecked();
}

void TKzCustomNCheckBox::SetCheckBoxChecked(const String& ANom, bool AValeur) {
  if (TCheckBox* coche = CaseNommee(ANom))
    CocherAvecEvenement(*coche, AValeur ? cbChecked : cbUnchecked);
}

TNotifyEvent TKzCustomNCheckBox::GetCheckBoxOnClick(const String& ANom) {
  TCheckBox* coche = CaseNommee(ANom);
  return coche ? coche->OnClick : TNotifyEvent();
}

void TKzCustomNCheckBox::SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValeur) {
  if (TCheckBox* coche = CaseNommee(ANom)) coche->OnClick = AValeur;
}

// Looks the control up directly rather than through CaseNommee, so a button's name is accepted
// here.
bool TKzCustomNCheckBox::GetCheckBoxEnabled(const String& ANom) {
  TControl* controle = FFrameNCheck->TrouverControle(ANom);
  return controle && controle->GetEnabled();
}

void TKzCustomNCheckBox::SetCheckBoxEnabled(const String& ANom, bool AValeur) {
  if (TControl* controle = FFrameNCheck->TrouverControle(ANom)) controle->SetEnabled(AValeur);
}

uint32_t TKzCustomNCheckBox::GetNbCheckBox() {
  return static_cast<uint32_t>(FFrameNCheck->NbControlesVisibles());
}

String TKzCustomNCheckBox::GetNomIemeCheckBoxVisible(uint32_t AIeme) {
  return FFrameNCheck->NomIemeControleVisible(AIeme);
}

void TKzCustomNCheckBox::ChangerTexte(TypeTexteNCheckBox ANumero, const String& AValeur) {
  FFrameNCheck->SetTexte(ANumero, AValeur);
  Ajuster();
}

// Only the flag changes here: the HTML follows at the next rebuild, from a different text or an
// added control. Giving the same text again returns early, so set the flag before the message.
void TKzCustomNCheckBox::SetDisplayHTML(bool AValeur) {
  FFrameNCheck->DisplayHTML = AValeur;
  Ajuster();
}

// --- The boxes

TKzSkinBoiteDeDialogueNCheckBox::TKzSkinBoiteDeDialogueNCheckBox(TCleComposant ACle,
                                                                 TComponent* AOwner,
                                                                 TKzBDBoutons ABoutons,
                                                                 StringView ATitre)
    : TAvecNCheckBox(ACle, AOwner, ABoutons, ATitre) {}

void TKzSkinBoiteDeDialogueNCheckBox::ApresCreation() {
  TAvecNCheckBox::ApresCreation();
  // Comes after the base's own work; the countdown variant creates its delay in this hook.
  CompleterCreation();
}

TKzConfirmationNCheckBox::TKzConfirmationNCheckBox(TCleComposant ACle, TComponent* AOwner,
                                                   TKzBDBoutons ABoutons)
    : TAvecNCheckBox(ACle, AOwner, ABoutons) {}

TKzInformationNCheckBox::TKzInformationNCheckBox(TCleComposant ACle, TComponent* AOwner,
                                                 TKzBDBoutons ABoutons)
    : TAvecNCheckBox(ACle, AOwner), FBoutonsDemandes(ABoutons) {}

// Runs the base first, so that this set of buttons is the one that stays. [Fermer] joins a copy,
// leaving the requested set as given.
void TKzInformationNCheckBox::InitialiserGenre() {
  TAvecNCheckBox::InitialiserGenre();
  TKzBDBoutons boutons = FBoutonsDemandes;
  boutons.Inclure(KzBFermer);
  SetBoutons(boutons);
}

// Until CreerDelai has run, the box does not offer IDelai.
void TKzSkinBoiteDeDialogueNCheckBoxAvecDelai::CompleterCreation() {
  TAvecDelai::CompleterCreation();
  CreerDelai();
}

// This box has no CompleterCreation, so the delay is made here, after the base has set up its
// kind.
void TKzConfirmationNCheckBoxAvecDelai::InitialiserGenre() {
  TAvecDelai::InitialiserGenre();
  CreerDelai();
}

// The base call applies the requested buttons and [Fermer] before the delay is created.
void TKzInformationNCheckBoxAvecDelai::InitialiserGenre() {
  TAvecDelai::InitialiserGenre();
  CreerDelai();
}

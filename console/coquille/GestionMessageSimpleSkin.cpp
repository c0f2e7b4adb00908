/*
 * Turns simple message requests into skinned dialog boxes and returns the modal result of the
 * button pressed. The kind selects one of three creation functions, for an embedded control, plain
 * text or a countdown, and the button bits are translated beforehand. Text boxes then get their
 * stacking, width and texts before they are shown. Every path ends in LibererBoiteMessage, which
 * leaves alone the boxes that free themselves. An embedded control is only borrowed and goes back
 * to its parent before its box is released.
 */
#include "console/coquille/GestionMessageSimpleSkin.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"

namespace {

// The fitted width starts from this floor, so short texts do not give a narrow box.
constexpr int32_t kLargeurAjusteeMinimale = 300;
constexpr int32_t kMargeLigneAjustee = 30;

// The two kinds share the information boxes, which take neither the requested buttons nor a
// caption at creation.
bool EstGenreInformation(uint8_t AGenre) {
  return AGenre == kGenreMessageInformation || AGenre == kGenreMessageErreur;
}

// A stackable box queued without waiting is released by the queue once shown; any other is ours.
void LibererBoiteMessage(TKzCustomBoiteDeDialogue* ABoite) {
  // A box that is not a TKzCustomMessage gives null here and is therefore destroyed by the
  // caller's side.
  const auto* message = dynamic_cast<const TKzCustomMessage*>(ABoite);
  if (message && message->GetLibererApresAffichage()) return;
  Detruire(ABoite);
}

// The tip box exists only in this variant; without a control, that kind falls through to the
// general box.
TKzCustomBoiteDeDialogue* CreerBoiteAvecControle(TCustomForm* AParent, uint8_t AGenre,
                                                 TKzBDBoutons ABoutons, StringView ATitre,
                                                 TControl* AControle) {
  if (EstGenreInformation(AGenre)) return CreerComposant<TKzInformation>(AParent, AControle);
  if (AGenre == kGenreMessageConfirmation)
    return CreerComposant<TKzConfirmation>(AParent, ABoutons, AControle);
  if (AGenre == kGenreMessageFiche) return CreerComposant<TKzMrFiche>(AParent, ATitre, AControle);
  return CreerComposant<TKzBoiteDeDialogueGenerale>(AParent, ABoutons, ATitre, AControle);
}

TKzCustomBoiteDeDialogue* CreerBoiteSansControle(TCustomForm* AParent, uint8_t AGenre,
                                                 TKzBDBoutons ABoutons, StringView ATitre) {
  // The information boxes bring their own Close button and nothing else.
  if (EstGenreInformation(AGenre))
    return CreerComposant<TKzInformationNCheckBox>(AParent, TKzBDBoutons{});
  if (AGenre == kGenreMessageConfirmation)
    return CreerComposant<TKzConfirmationNCheckBox>(AParent, ABoutons);
  return CreerComposant<TKzSkinBoiteDeDialogueNCheckBox>(AParent, ABoutons, ATitre);
}

// Same choice as CreerBoiteSansControle, with boxes that AfficherMessageAvecDelai can ask for
// IDelai.
TKzCustomBoiteDeDialogue* CreerBoiteAvecDelai(TCustomForm* AParent, uint8_t AGenre,
                                              TKzBDBoutons ABoutons, StringView ATitre) {
  if (EstGenreInformation(AGenre))
    return CreerComposant<TKzInformationNCheckBoxAvecDelai>(AParent, TKzBDBoutons{});
  if (AGenre == kGenreMessageConfirmation)
    return CreerComposant<TKzConfirmationNCheckBoxAvecDelai>(AParent, ABoutons);
  return CreerComposant<TKzSkinBoiteDeDialogueNCheckBoxAvecDelai>(AParent, ABoutons, ATitre);
}

void AppliquerEmpilementMessage(TKzCustomBoiteDeDialogue& ABoite, uint8_t AEmpilement) {
  // Any other value, the default 0 included, keeps the box's own setting. A box without the
  // stacking interface is left as it is.
  if (AEmpilement != kEmpilementNon && AEmpilement != kEmpilementOui) return;
  if (const IPtr<IGestionEmpilable> empilable = Supports<IGestionEmpilable>(&ABoite))
    empilable->SetEmpilable(AEmpilement == kEmpilementOui);
}

// The widest line of ATexte in AFont plus the margin, and no less than ALargeur.
int32_t LargeurLignesMessage(const TFont& AFont, StringView ATexte, int32_t ALargeur) {
  // Line ends are unified first so that splitting on the line feed leaves no carriage return to be
  // measured. With a floor of 300, lines of 250 and 340 give 280 and 370, so the result is 370.
  const String texte = AjusterFinsDeLigne(ATexte, TypeStyleFinDeLigne::LF);
  for (const String& ligne : DecouperChaine(texte, u"\n", -1, false))
    ALargeur = std::max(
        ALargeur, TKzRetaillageObjet::LargeurTexteSelonPolice(AFont, ligne) + kMargeLigneAjustee);
  return ALargeur;
}

void AjusterLargeurMessage(TKzCustomBoiteDeDialogue& ABoite, StringView AMessage,
                           StringView ATitre) {
  TFont police;
  InitialiserPoliceMessage(&police);
  int32_t largeur = LargeurLignesMessage(police, AMessage, kLargeurAjusteeMinimale);
  // The title is measured in bold, starting from the width the message needs, so the wider of the
  // two wins: 370 for the message and 350 + 30 for the title give 380.
  police.SetStyle(fsBold);
  largeur = LargeurLignesMessage(police, ATitre, largeur);
  // Only the width is fitted; the control keeps its height.
  ABoite.SetTailleControle(largeur, ABoite.GetControle()->GetHeight());
}

// The texts of a box without control, then its showing; the pressed button's result.
int32_t AfficherBoiteTexte(TKzCustomBoiteDeDialogue& ABoite, StringView AMessage, StringView ATitre,
                           uint8_t AGenre, bool AAttendre, uint8_t AOptions) {
  {
    // The inner block drops this interface reference before the box is shown, so none is held
    // while it runs or is queued.
    const IPtr<INCheckBoxable> cases = Supports<INCheckBoxable>(&ABoite);
    // The general boxes carry the title as their caption.
    if (EstGenreInformation(AGenre) || AGenre == kGenreMessageConfirmation)
      cases->SetTitreMessage(String(ATitre));
    // The HTML mode is set before the text it applies to.
    if (AOptions & kOptionMessageHtml) cases->SetDisplayHTML(true);
    cases->SetTexteMessage(String(AMessage));
  }
  ABoite.Executer(AAttendre);
  return TKzCustomBoiteDeDialogue::BoutonVersModalResult(ABoite.BoutonPresse);
}

}  // namespace

// Reads bits 0 to 8 through the table and ignores higher ones. 0x0003 gives Yes and No; 0x0008
// gives Close.
TKzBDBoutons BoutonsMessageSimple(uint16_t ABoutons) {
  // Bits 2 and 3 together, and nothing else.
  constexpr uint16_t kAnnulerValider = 0x000C;
  const TKzBDBouton parBit[] = {KzBYes,   KzBNo,       KzBCancel,  KzBFermer, KzBRetry,
                                KzBAucun, KzBYesToAll, KzBNoToAll, KzBAucun};
  TKzBDBoutons boutons;
  for (int32_t bit = 0; bit < 9; ++bit) {
    if (!(ABoutons & (1u << bit)) || parBit[bit] == KzBAucun) continue;
    // The whole set is compared, not just the two bits: 0x000C gives Cancel and OK, but 0x000D
    // gives Yes, Cancel and Close.
    boutons.Inclure(bit == 3 && ABoutons == kAnnulerValider ? KzBOK : parBit[bit]);
  }
  return boutons;
}

// Lets a caller go on as if the user had agreed when the message is suppressed.
int32_t ResultatMessageNonAffiche(uint8_t AGenre) {
  return AGenre == kGenreMessageErreur || AGenre == kGenreMessageFiche ? mrOk : mrYes;
}

int32_t TGestionMessageSimpleSkin::AfficherMessage(bool AAfficher, StringView AMessage,
                                                   StringView ATitre, uint8_t AGenre,
                                                   uint16_t ABoutons, void* AControle,
                                                   bool AAjusterLargeur, bool ALibererFenetre,
                                                   uint8_t AEtatCaseACocher, uint8_t AOptions) {
  // Answered before any box is created, so a suppressed message has no visible effect.
  if (!AAfficher) return ResultatMessageNonAffiche(AGenre);
  const TKzBDBoutons boutons = BoutonsMessageSimple(ABoutons);
  TCustomForm* parent = GetFicheParenteDialogue();

  if (auto* controle = static_cast<TControl*>(AControle)) {
    // Alignment and parent are noted before the box is created, because its constructor receives
    // the control and may already move it.
    const TAlign alignement = controle->GetAlign();
    TWinControl* parentControle = controle->GetParent();
    // The box takes the control for its showing only, which therefore ends before the control
    // goes back: a box queued with it would show it in two places, and keep it once freed.
    TKzCustomBoiteDeDialogue* boite = nullptr;
    try {
      boite = CreerBoiteAvecControle(parent, AGenre, boutons, ATitre, controle);
      boite->Executer(true);
    } catch (...) {
      // The control leaves before the box is released, so it cannot go down with it. The parent
      // comes first, so that the alignment applies in the right container.
      controle->SetParent(parentControle);
      controle->SetAlign(alignement);
      // The box is still null when its creation is what failed.
      if (boite) LibererBoiteMessage(boite);
      throw;
    }
    // Read while the box still exists, as the release below may destroy it.
    const int32_t resultat = TKzCustomBoiteDeDialogue::BoutonVersModalResult(boite->BoutonPresse);
    controle->SetParent(parentControle);
    controle->SetAlign(alignement);
    LibererBoiteMessage(boite);
    return resultat;
  }

  // Created outside the try block: if this raises, there is no box to release.
  TKzCustomBoiteDeDialogue* boite = CreerBoiteSansControle(parent, AGenre, boutons, ATitre);
  int32_t resultat;
  try {
    // Stacking and width have to be settled before AfficherBoiteTexte, which fills in the texts
    // and shows the box at once.
    AppliquerEmpilementMessage(*boite, AEtatCaseACocher);
    if (AAjusterLargeur) AjusterLargeurMessage(*boite, AMessage, ATitre);
    // ALibererFenetre is used as the wait flag here: true blocks until the box closes.
    resultat = AfficherBoiteTexte(*boite, AMessage, ATitre, AGenre, ALibererFenetre, AOptions);
  } catch (...) {
    LibererBoiteMessage(boite);
    throw;
  }
  LibererBoiteMessage(boite);
  return resultat;
}

int32_t TGestionMessageSimpleSkin::AfficherMessageAvecDelai(StringView AMessage, StringView ATitre,
                                                            int32_t ADelai, uint8_t AGenre,
                                                            uint16_t ABoutons, uint8_t AOption1,
                                                            uint8_t AOption2, uint8_t AOption3) {
  // The three options stand for the wait, the stacking and the option bits, in that order, as
  // their uses below show.
  TKzCustomBoiteDeDialogue* boite = CreerBoiteAvecDelai(GetFicheParenteDialogue(), AGenre,
                                                        BoutonsMessageSimple(ABoutons), ATitre);
  int32_t resultat;
  try {
    AppliquerEmpilementMessage(*boite, AOption2);
    // The delay is unsigned, so the test also keeps a negative value from turning into a huge one:
    // -1 would become 4294967295.
    if (ADelai > 0) Supports<IDelai>(boite)->SetDelai(static_cast<uint32_t>(ADelai));
    resultat = AfficherBoiteTexte(*boite, AMessage, ATitre, AGenre, AOption1 != 0, AOption3);
  } catch (...) {
    LibererBoiteMessage(boite);
    throw;
  }
  LibererBoiteMessage(boite);
  return resultat;
}

int32_t AfficherMessageResultat(IResultat& AResultat, StringView ATitre,
                                bool AAnnulationSilencieuse, uint8_t AEmpilement,
                                bool AAjusterLargeur) {
  // Without the silent flag, a cancellation is shown like any other result.
  if (AAnnulationSilencieuse && AResultat.EstAnnulation()) return mrOk;
  return AfficherMessageSimple(
      true, TexteErreurAvecDetail(AResultat, 0), ATitre,
      AResultat.EstErreur() ? kGenreMessageInformation : kGenreMessageErreur, kBoutonFermer,
      nullptr, AAjusterLargeur, true, AEmpilement, 0);
}

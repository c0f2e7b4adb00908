/*
 * Shows message boxes either at once or through a queue shared by the application. A box takes its
 * colour, icon and stackability from its kind while it is being built; Executer then queues a
 * stackable box or shows another kind directly, and afterwards empties the queue. The queue holds
 * two lists of unowned pointers, the waiting boxes and those being shown, and a box must leave
 * both before it is destroyed. Boxes queued without waiting are shown by the queue's idle service
 * once no other box is visible.
 */
#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"

namespace {

constexpr TColor kCouleurTitreDefaut = 0x00A35588;
// Posted to itself when shown: the modal loop gives the focus to the form once shown, the
// default button takes it at the next turn.
constexpr UINT WM_BOUTON_PAR_DEFAUT = 0x3410;

// What sets one kind of box apart; AppliquerGenre copies it into the box.
struct TGenreMessage {
  TColor Couleur;
  TypeCodeChar Glyphe;
  bool Empilable;
};
constexpr TGenreMessage kInformation{0x0065941B, C_icon_info_sign, true};
constexpr TGenreMessage kConfirmation{0x005555E5, C_icon_exclamation_sign, false};
constexpr TGenreMessage kFiche{0x00198FF3, C_icon_question_sign, false};

String TitreGenre(StringView AGenre) { return String(AGenre) + u" - " + TitreApplication(); }

}  // namespace

// Falls back to the executable when the service is absent or null: a program named Outil.exe gives
// "Outil".
String TitreApplication() {
  IPtr<IInformationApplication> information;
  if (TSingletonDictionnaireExtensions::TryGet<IInformationApplication>(information) && information)
    return information->GetNomApplication();
  return DepuisUtf8(std::filesystem::path(EnUtf8(CheminExecutable())).stem().string());
}

// --- The message box

TKzCustomMessage::TKzCustomMessage(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                                   StringView ATitre, TControl* AControle)
    : TImplemente(ACle, AOwner, ABoutons, ATitre, AControle) {}

// The inherited step comes first: it creates the title band that InitialiserGenre colours and the
// button band, and it sets the dialog colours replaced here. The border width reserves the strip
// in which PeindreCadre draws.
void TKzCustomMessage::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  InitialiserGenre();
  SetColor(GetCouleurFondMessage());
  if (GetPanneauBoutons()) GetPanneauBoutons()->SetColor(GetCouleurFondMessage());
  if (GetControle()) GetControle()->SetParentColor(true);
  SetBorderWidth(GetEspacement());
  SetSansBordure(true);
  SetStyleElements(0);
}

void TKzCustomMessage::ChangeScale(int32_t AM, int32_t AD) {
  TImplemente::ChangeScale(AM, AD);
  // The inherited call has just rescaled the spacing, so the border must be read from it
  // afterwards.
  SetBorderWidth(GetEspacement());
}

void TKzCustomMessage::AvantDestruction() {
  // InstanceExistante is used so that a box destroyed after the queue's finalisation does not
  // create a new queue. Without this removal the lists would keep a dangling pointer.
  if (TPileMessagesEnAttente* pile = TSingletonPileMessagesEnAttente::InstanceExistante())
    pile->Oublier(this);
  TImplemente::AvantDestruction();
}

// Makes the coloured band that stands in for the system caption: pressing the mouse on it moves
// the box, and its help button opens the help. The colour set here lasts until InitialiserGenre
// chooses the kind's own.
void TKzCustomMessage::CreerEntete() {
  CreerComposantDans(FPanneauTitre, this);
  FPanneauTitre->SetParent(this);
  FPanneauTitre->SetAlign(alTop);
  FPanneauTitre->SetAlignWithMargins(false);
  FPanneauTitre->GetFont()->SetSize(9);
  FPanneauTitre->SetStyleTitre(fsBold);
  FPanneauTitre->SetCouleurTitre(clWhite);
  FPanneauTitre->SetColor(kCouleurTitreDefaut);
  FPanneauTitre->OnAideClick =
      TNotifyEvent(static_cast<TKzCustomForm*>(this), &TKzCustomForm::AfficherAide);
  FPanneauTitre->OnMouseDown =
      TEvenementSourisPanneau(this, &TKzCustomMessage::TitreSourisEnfoncee);
}

// AjusterTaille adds this to the control's top and to the client height; it is zero as long as the
// band does not exist.
int32_t TKzCustomMessage::HauteurEntete() {
  if (!FPanneauTitre) return 0;
  return FPanneauTitre->GetTop() + FPanneauTitre->GetHeight() + FPanneauTitre->GetMargins().Bottom;
}

// Writes to the band alone; the window's own caption was set by the base class's InitialiserFiche.
void TKzCustomMessage::SetTitre(StringView ATitre) {
  if (FPanneauTitre) FPanneauTitre->SetCaption(ATitre);
}

void TKzCustomMessage::SetImageTitre(const TypeInfoChar& AGlyphe) {
  FPanneauTitre->DefinirIcone(AGlyphe);
}

// Needs the title band, so it can be called from CreerEntete's end onwards. The frame takes the
// same colour at its next painting, since PeindreCadre reads it from the band.
void TKzCustomMessage::SetCouleurTitre(TColor ACouleur) { FPanneauTitre->SetColor(ACouleur); }

void TKzCustomMessage::PreparerAffichage() {
  IPtr<IMonsieurFiche> service;
  const bool aide = !GetCleAide().empty() &&
                    TSingletonDictionnaireExtensions::TryGet<IMonsieurFiche>(service) && service;
  // The button must be made before BoutonStandard is dereferenced below. As this runs before each
  // showing, a help key set after construction still counts.
  FPanneauTitre->SetBouton(TKzPanelTitre::BoutonAide, aide);
  if (!aide) return;
  TKzBoutonTitre& bouton = *FPanneauTitre->BoutonStandard(TKzPanelTitre::BoutonAide);
  bouton.SetGlyphe(C_icon_question, clWhite);
  bouton.SetHint(service->TitreFiche(GetCleAide()));
}

// KzBFermer is chosen when it is the sole button, KzBYes whenever it is present. A box with KzBOK
// and KzBCancel matches neither and its focus is left alone.
void TKzCustomMessage::ChoisirBoutonParDefaut() {
  if (GetBoutons() == TKzBDBoutons{KzBFermer})
    FocaliserBouton(KzBFermer);
  else if (GetBoutons().Contient(KzBYes))
    FocaliserBouton(KzBYes);
}

void TKzCustomMessage::TitreSourisEnfoncee(TObject*, uint16_t ABouton, TPoint) {
  DeplacerAvecSouris(ABouton);
}

// Coordinates cover the whole window, not the client area. With a spacing of 3 the pen is 2 wide
// and the rectangle runs from (2, 2) to (width - 1, height - 1). The clear brush keeps the inside
// from being filled.
void TKzCustomMessage::PeindreCadre(TCanvas& ACanvas) {
  const int32_t espacement = GetEspacement();
  TPen& stylo = *ACanvas.GetPen();
  stylo.SetColor(FPanneauTitre ? FPanneauTitre->GetColor() : kCouleurTitreDefaut);
  stylo.SetStyle(psSolid);
  stylo.SetWidth(espacement - 1);
  ACanvas.GetBrush()->SetStyle(bsClear);
  ACanvas.Rectangle(espacement - 1, espacement - 1, GetWidth() - espacement + 2,
                    GetHeight() - espacement + 2);
}

void TKzCustomMessage::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCPAINT:
      TImplemente::WndProc(AMessage);
      // Drawn after the inherited painting so that the frame ends up on top.
      PeindreCadre(*EnHdc(AMessage.WParam));
      return;
    case WM_LBUTTONDOWN:
      // A press on the box's own surface drags it, as on the title band; the message goes no
      // further.
      DeplacerAvecSouris(VK_LBUTTON);
      return;
    case CM_VISIBLECHANGED:
      TImplemente::WndProc(AMessage);
      if (AMessage.WParam) PostMessage(GetHandle(), WM_BOUTON_PAR_DEFAUT, 0, 0);
      return;
    case WM_BOUTON_PAR_DEFAUT:
      // The message was posted, so the box may have been hidden before it arrives.
      if (GetVisible()) AppliquerBoutonParDefaut();
      return;
    default:
      TImplemente::WndProc(AMessage);
  }
}

// A stackable box that does not wait returns here at once and is shown later by the idle service.
// One that waits pumps messages until no box is visible, then shows the queue, itself included if
// the idle service has not already done so.
void TKzCustomMessage::Executer(bool AAttendre) {
  TPileMessagesEnAttente& pile = *TSingletonPileMessagesEnAttente::GetInstance();
  if (FEmpilable) {
    pile.Empiler(this);
    if (!AAttendre) {
      FLibererApresAffichage = true;
      return;
    }
    TKzCustomMessage* affiche = nullptr;
    while (pile.MessageAffiche(affiche) && !Application()->GetTerminated()) {
      // The visible box's own modal loop may lie beneath this one on the stack and cannot end it
      // until this one returns. Hiding a box that already has its result lets the wait finish.
      if (affiche->ModalResult != mrNone) affiche->Hide();
      Application()->HandleMessage();
    }
  } else {
    // Shown even above another box; the queued ones follow once it closes.
    pile.Afficher(this);
  }
  if (pile.NonVide()) pile.AfficherEnAttente();
}

// --- The kinds

TKzInformation::TKzInformation(TCleComposant ACle, TComponent* AOwner, TControl* AControle)
    : TKzCustomMessage(ACle, AOwner, {KzBFermer}, TitreGenre(u"Information"), AControle) {}

TKzConfirmation::TKzConfirmation(TCleComposant ACle, TComponent* AOwner, TKzBDBoutons ABoutons,
                                 TControl* AControle)
    : TKzCustomMessage(ACle, AOwner, ABoutons, TitreGenre(u"Confirmation"), AControle) {}

TKzMrFiche::TKzMrFiche(TCleComposant ACle, TComponent* AOwner, StringView ATitre,
                       TControl* AControle)
    : TKzCustomMessage(ACle, AOwner, {KzBFermer}, ATitre, AControle) {}

namespace {

// Runs from InitialiserGenre, when the title band exists. Stackability is a default: a caller may
// change it with SetEmpilable before Executer.
void AppliquerGenre(TKzCustomMessage& AMessage, const TGenreMessage& AGenre) {
  AMessage.SetCouleurTitre(AGenre.Couleur);
  AMessage.SetImageTitre(TypeInfoChar::CreateBasic(AGenre.Glyphe, clWhite, efsNormal, rNormal));
  AMessage.SetEmpilable(AGenre.Empilable);
}

}  // namespace

void TKzInformation::InitialiserGenre() { AppliquerGenre(*this, kInformation); }
void TKzConfirmation::InitialiserGenre() { AppliquerGenre(*this, kConfirmation); }
void TKzMrFiche::InitialiserGenre() { AppliquerGenre(*this, kFiche); }

// --- The queue

TPileMessagesEnAttente* TSingletonPileMessagesEnAttente::FInstance = nullptr;

// Created at the first request, and its finalisation is registered at that moment, so a program
// that shows no box has no queue to free.
TPileMessagesEnAttente* TSingletonPileMessagesEnAttente::GetInstance() {
  if (!FInstance) {
    FInstance = Creer<TPileMessagesEnAttente>();
    EnregistrerPourFinalisation<TSingletonPileMessagesEnAttente>(cfFinalisationPrecoce);
  }
  return FInstance;
}

// The pointer is cleared before the delete, so InstanceExistante already answers null while the
// destructor runs.
void TSingletonPileMessagesEnAttente::Finaliser() { delete std::exchange(FInstance, nullptr); }

TPileMessagesEnAttente::TPileMessagesEnAttente() : TServiceVeskNonReentrant(false) {
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(this), dsiIdle, psiEnPremier, true);
}

TPileMessagesEnAttente::~TPileMessagesEnAttente() { TServicesApplication::Enlever(this); }

TKzCustomMessage* TPileMessagesEnAttente::Depiler() {
  if (FFile.empty()) return nullptr;
  TKzCustomMessage* message = FFile.front();
  FFile.pop_front();
  return message;
}

// FAffiches works as a stack: a box opened during ShowModal is pushed above this one and removed
// before this call resumes.
void TPileMessagesEnAttente::Afficher(TKzCustomMessage* AMessage) {
  FAffiches.push_back(AMessage);
  AMessage->PreparerAffichage();
  AMessage->ShowModal();
  // Freed meanwhile, the box left the list itself.
  if (!FAffiches.empty() && FAffiches.back() == AMessage) {
    FAffiches.pop_back();
    // Release defers the destruction, letting messages still being handled for the box finish
    // first.
    if (AMessage->GetLibererApresAffichage()) AMessage->Release();
  }
}

// Each box leaves the queue before it is shown, so a nested call cannot show it twice. Boxes added
// meanwhile are taken by the same loop, oldest first.
void TPileMessagesEnAttente::AfficherEnAttente() {
  while (TKzCustomMessage* message = Depiler()) Afficher(message);
}

bool TPileMessagesEnAttente::MessageAffiche(TKzCustomMessage*& AMessage) const {
  // Searched from the end to find the most recently opened box; those already hidden but still
  // listed are passed over.
  const auto trouve = std::find_if(FAffiches.rbegin(), FAffiches.rend(),
                                   [](TKzCustomMessage* A) { return A->GetVisible(); });
  AMessage = trouve == FAffiches.rend() ? nullptr : *trouve;
  return AMessage != nullptr;
}

// Harmless for a box in neither list, such as one that was never shown.
void TPileMessagesEnAttente::Oublier(TKzCustomMessage* AMessage) {
  std::erase(FFile, AMessage);
  std::erase(FAffiches, AMessage);
}

bool TPileMessagesEnAttente::Executer() {
  TKzCustomMessage* affiche = nullptr;
  // While a box is visible the queue waits, so information boxes do not pile up over it.
  if (!MessageAffiche(affiche)) AfficherEnAttente();
  return true;
}

/*
 * Shows an error with an explanation, a message and an HTML detail in a modal dialog.
 * AfficherErreurHtml creates the frame, gives it to the box, fills it in and destroys the box once
 * closed. The frame stacks two labels above a viewer, and links clicked in that viewer are
 * diverted to the desktop.
 */
#include "console/coquille/FrameAfficHtml.h"

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(FrameAfficHtml, Erreur, u"Erreur :");

namespace {

// The constant exists for its initializer, which registers the frame's description when the
// program's statics are initialized.
[[maybe_unused]] const bool kDescriptionFrameAfficHtml = [] {
  EnregistrerDescription<TFrameAfficHtml>(
      [](TFrameAfficHtml& ACadre) { ACadre.SetBounds(0, 0, 520, 274); });
  return true;
}();

}  // namespace

TFrameAfficHtml::TFrameAfficHtml(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinFrame(ACle, AOwner) {}

void TFrameAfficHtml::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  SetTabStop(true);
  // Top bands stack in the order they come.
  const auto libelle = [this](TKzLabel*& ALibelle) {
    CreerComposantDans(ALibelle, this);
    ALibelle->SetParent(this);
    ALibelle->SetWordWrap(true);
    ALibelle->SetAlign(alTop);
  };
  libelle(ExplicationErreurComp);
  libelle(MessageErreurComp);
  // Placed just under the explanation so that the top alignment keeps the message second.
  MessageErreurComp->SetTop(ExplicationErreurComp->GetTop() + ExplicationErreurComp->GetHeight());
  CreerComposantDans(HTMLViewer, this);
  HTMLViewer->SetParent(this);
  // Takes whatever height the two labels leave, so it grows with the resizable dialog.
  HTMLViewer->SetAlign(alClient);
  HTMLViewer->RemoveScroll = false;
  HTMLViewer->HTMLFontSize = true;
  HTMLViewer->CompactMode = false;
  HTMLViewer->SetShowHint(false);
  HTMLViewer->SetEditable(false);
  HTMLViewer->OnBeforeBrowse = [this](TObject* ASender, THtmlContent* ALien, bool& AExecuter) {
    HTMLViewerBeforeBrowse(ASender, ALien, AExecuter);
  };
}

void TFrameAfficHtml::HTMLViewerBeforeBrowse(TObject*, THtmlContent* ALien, bool& AExecuter) {
  // Refused before the address is opened, so the viewer stays on its page even if the opening
  // raises.
  AExecuter = false;
  OuvrirDansBureau(ALien->GetURL());
}

void AfficherErreurHtml(StringView ATitre, StringView AExplication, StringView AMessageErreur,
                        StringView AHtml) {
  // Made without owner, then handed to the dialog, which frees it.
  auto* frame = CreerComposant<TFrameAfficHtml>(nullptr);
  TKzBoiteDeDialogueGenerale* boite = nullptr;
  try {
    boite = CreerComposant<TKzBoiteDeDialogueGenerale>(GetFicheParenteDialogue(),
                                                       TKzBDBoutons{KzBFermer}, ATitre, frame);
  } catch (...) {
    // Until InsertComponent the box does not own the frame, so a failed creation must free it
    // here.
    Detruire(frame);
    throw;
  }
  // From here on destroying the box also frees the frame, which is why the second handler destroys
  // the box alone.
  boite->InsertComponent(frame);
  try {
    frame->ExplicationErreurComp->SetCaption(AExplication);
    frame->MessageErreurComp->SetCaption(ChargerChaine(FrameAfficHtml_RS_Erreur) + u" " +
                                         String(AMessageErreur));
    frame->HTMLViewer->SetHtml(AHtml);
    boite->SetResizeable(true);
    // Runs after the texts are set, so the size can take them into account.
    boite->AjusterTaille(false);
    boite->ShowModal();
  } catch (...) {
    Detruire(boite);
    throw;
  }
  Detruire(boite);
}

/*
 * Builds the settings frame and its dialog afresh on each execution, shows them modally and
 * destroys both on leaving. The constructor wires OnExecute to the method doing this, so the
 * action needs no other set-up.
 */
#include "console/pages/ActionMiseAJour.h"

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/pages/FrameConfigMaj.h"

KZ_CHAINE_RESSOURCE(ActionMiseAJour, Caption, u"Mise à jour ...");
KZ_CHAINE_RESSOURCE(ActionMiseAJour, Titre, u"Mise à jour");

TAction_MiseAJour::TAction_MiseAJour(TCleComposant ACle, TComponent* AOwner)
    : TAction(ACle, AOwner) {
  SetCaption(ChargerChaine(ActionMiseAJour_RS_Caption));
  OnExecute = TNotifyEvent(this, &TAction_MiseAJour::Executer);
}

void TAction_MiseAJour::Executer(TObject*) {
  auto* frame = CreerComposant<TFrameConfigMaj>(nullptr);
  auto* boite = CreerComposant<TKzBoiteDeDialogueGenerale>(
      Application()->GetMainForm(), TKzBDBoutons{KzBFermer},
      ChargerChaine(ActionMiseAJour_RS_Titre), frame);
  // The frame first, out of the dialog that parents it without owning it.
  struct TLiberation {
    TKzBoiteDeDialogueGenerale* Boite;
    TFrameConfigMaj* Frame;
    ~TLiberation() {
      Detruire(Frame);
      Detruire(Boite);
    }
  } liberation{boite, frame};
  frame->SetAlign(alNone);
  frame->Initialiser(TSingletonDictionnaireExtensions::Get<IClientSvcMaj>());
  boite->AjusterTaille(false);
  boite->ShowModal();
}

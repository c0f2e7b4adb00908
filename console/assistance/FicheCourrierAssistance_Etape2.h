/*
 * Declares the form that edits an assistance request handed over by reference. Preparer supplies
 * the request, the attachment option, the access manager and the application's information, and
 * has to run before the form shows. From then on the public handlers respond to the controls,
 * CloseQuery decides whether the form may close, and the caller reads the result through
 * ConsentementDonne and NbJours while the form still exists. The rest of the choices travel in the
 * request and the attachment, which the form merely points to.
 */
#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "console/assistance/CourrierAssistance.h"

// The assistance request's second step: the user agrees or refuses that the support consults the
// establishment's data, for how many days, which database file goes with the request, and, with a
// data-access attachment, grants the access as himself or as other persons he attests agreed.
// Nothing is stored here: the request and the attachment carry the choices. Main thread.
class TFicheEnvoiCourrierAssistance_Etape2 final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheEnvoiCourrierAssistance_Etape2, TKzSkinForm)
  TFicheEnvoiCourrierAssistance_Etape2(TCleComposant ACle, TComponent* AOwner);

  // Before showing. ACourrier outlives the form; AGestionnaire may be null.
  void Preparer(TCourrierAssistanceUtile& ACourrier, TypeOptionBaseJointe AOption,
                const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire,
                IInformationApplication& AInformation);
  // The days the consultation lasts: 1 to 10 whatever was typed.
  int32_t NbJours() const;
  // Reads the radio button directly, so the controls must already exist. False covers an explicit
  // refusal as well as no choice made yet: a caller that has to tell them apart must also look at
  // RBNonAutoriser.
  bool ConsentementDonne() const { return RBAutoriser->GetChecked(); }

  // Returning false keeps the form open, whichever button or key asked for the closing.
  bool CloseQuery() override;

  void RBAutoriserClick(TObject* ASender);
  void CBAvecBaseClick(TObject* ASender);
  void BtnParcourirClick(TObject* ASender);
  void EditNomFichierExit(TObject* ASender);
  void CBAutoriserAccesEnTantQueMoiMemeClick(TObject* ASender);
  void CBAutoriserAccesAutresPersonnesClick(TObject* ASender);
  void BtnChoixUtilisateurClick(TObject* ASender);
  void EditNbJoursChange(TObject* ASender);
  void BtnListeTokenClick(TObject* ASender);
  void BtnParametresAvancesClick(TObject* ASender);

  // The controls are null until the form has built them; code that can run earlier, such as a
  // scale change, has to test them first.
  TKzHTMLViewer* LabelRGPD = nullptr;
  TKzRadioButton* RBAutoriser = nullptr;
  TKzRadioButton* RBNonAutoriser = nullptr;
  TKzSkinPanel* PanelAccesSAV = nullptr;
  TKzSkinPanel* PanelEnvoiBase = nullptr;
  TKzLabel* LabelEnvoiBase = nullptr;
  TKzSkinPanel* PanelParcourir = nullptr;
  TKzCheckBox* CBAvecBase = nullptr;
  TKzEdit* EditNomFichier = nullptr;
  TKzButton* BtnParcourir = nullptr;
  TKzSkinPanel* PanelAutorisation = nullptr;
  TKzLabel* LabelAutoriserAccesSAV = nullptr;
  TKzSpinEdit* EditNbJours = nullptr;
  TKzLabel* LabelNbJours = nullptr;
  TKzSkinPanel* PanelAccesReseau = nullptr;
  TKzSkinPanel* Panel1 = nullptr;
  TKzLabel* LabelEnvoiFichierRUZ = nullptr;
  TKzCheckBox* CBAutoriserAccesEnTantQueMoiMeme = nullptr;
  TKzSkinPanel* PanelAccesAutresPersonnes = nullptr;
  TKzSkinPanel* PanelChoixAutresPersonnes = nullptr;
  TKzCheckBox* CBAutoriserAccesAutresPersonnes = nullptr;
  TKzButton* BtnChoixUtilisateur = nullptr;
  TPopupMenu* PopUpChoixGenreUtilisateur = nullptr;
  TScrollBox* ScrlBoxUtilisateurs = nullptr;
  // A flow panel sets its children one after another and wraps them to its width, so entries can
  // be added or removed without computing their places.
  TFlowPanel* FlwPanelListeAccesAutresPersonnes = nullptr;
  TKzSkinPanel* PanelAttestationAutorisationsTiers = nullptr;
  TKzLabel* LabelAsterisqueAttestation = nullptr;
  TKzCheckBox* CBAttestationAutorisationsTiers = nullptr;
  // A label despite its prefix: it has no ModalResult, Default or Cancel as the TKzButton fields
  // have.
  TKzLabel* BtnListeToken = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzLabel* LabelObligatoire = nullptr;
  TKzFlatBoutonImage* BtnParametresAvances = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnValider = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void MettreAJourControlesBase();
  void ChangerAccesAutresPersonnes(bool AActif);
  void DisposerBlocs();
  void Refuser(StringView AMessage, StringView ATitre, TWinControl* AFocus);

  // A plain pointer, null until Preparer: the form neither owns the request nor keeps it alive.
  TCourrierAssistanceUtile* FCourrier = nullptr;
  TypeOptionBaseJointe FOption = TypeOptionBaseJointe::objSansBaseJointe;
  IPtr<IPieceJointeInfosAccesBaseClient> FAccesBase;
  IPtr<ISelecteurUtilisateur> FSelecteurUtilisateur;
  // Stays null when Preparer received no manager, so test it before each use.
  IPtr<IGestionnaireListeTokenSAV> FGestionnaire;
};

/*
 * Declares a form that edits a support request in place: the request belongs to the caller,
 * arrives by reference in Preparer and is kept here as a plain pointer. The handlers share that
 * pointer and the attachment interfaces held beside it, so what the user enters goes into the
 * request itself. The controls are public fields that start null, next to the handlers that take
 * their events. CloseQuery has the last word on whether the form may close.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Affichage/Widgets/EditionTelephones.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Bureautique/Assistance/PiecesJointesFichiersLibres.h"
#include "console/assistance/CourrierAssistance.h"

// A forward declaration is enough because this header only names an IPtr to the type; code that
// calls through the pointer needs the full definition.
class IDropTarget;

// The assistance request's first step: contact data, ticket, subject, attachments, the function
// concerned and the description. Every field writes through the request's properties as the user
// leaves it, so that stored contact data reach the key store at once. Main thread.
class TFicheEnvoiCourrierAssistance final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheEnvoiCourrierAssistance, TKzSkinForm)
  TFicheEnvoiCourrierAssistance(TCleComposant ACle, TComponent* AOwner);

  // Before showing. ACourrier outlives the form.
  void Preparer(TCourrierAssistance& ACourrier, bool AEtapeSuivante);
  // With a free-files attachment: each accepted file added, the list refreshed.
  void AjouterFichiers(const std::vector<String>& AChemins);
  // The attachments within their limit; otherwise says so under ATitre (may be empty).
  bool VerifierTaillePiecesJointes(StringView ATitre);
  // Lends the pointer without giving up ownership: FFichiersLibres keeps holding the object, so a
  // caller must not use the result after the form is gone. It can be null and has to be tested.
  IPieceJointeFichiersLibres* FichiersLibres() const { return FFichiersLibres.get(); }

  // Returning false keeps the form open, whichever button or key asked for the close.
  bool CloseQuery() override;

  void EditNomExit(TObject* ASender);
  void EditEmailExit(TObject* ASender);
  void EditEtablissementExit(TObject* ASender);
  void EditNumTicketExit(TObject* ASender);
  void EditObjetExit(TObject* ASender);
  void MemoDescriptionChange(TObject* ASender);
  void CheckBoxPieceJointeClick(TObject* ASender);
  void ComboFonctionChange(TObject* ASender);
  void BtnParametresAvancesClick(TObject* ASender);
  // Only with Ctrl and Shift held: the support address edited.
  void LabelAdresseDestinataireDblClick(TObject* ASender);
  void BtnPieceJointeClick(TObject* ASender);
  void KzEditPiecesJointesDblClick(TObject* ASender);
  // AKey comes by reference, so the handler can set it to 0 to stop the key from being processed
  // further.
  void KzEditPiecesJointesKeyDown(TObject* ASender, uint16_t& AKey, TShiftState AShift);

  // Every control pointer from here down is null until its control is created, so code that can
  // run during construction has to test before using one.
  TKzSkinPanel* PanelExpediteur = nullptr;
  TKzLabel* LabelReference = nullptr;
  TKzLabel* LabelNom = nullptr;
  TKzEdit* EditNom = nullptr;
  TKzLabel* LabelEmail = nullptr;
  TKzEdit* EditEmail = nullptr;
  TKzLabel* LabelEtablissement = nullptr;
  TKzEdit* EditEtablissement = nullptr;
  TKzLabel* LabelAsterisqueNom = nullptr;
  TKzLabel* LabelAsterisqueEmail = nullptr;
  TKzLabel* LabelAsterisqueTel = nullptr;
  TKzTelephonesEdit* PanelTelephone = nullptr;
  TKzSkinPanel* PanelDestinataire = nullptr;
  TKzLabel* LabelNumTicket = nullptr;
  TKzEdit* EditNumTicket = nullptr;
  TKzSkinPanel* PanelAdresseDestinataire = nullptr;
  TKzLabel* LabelAdresseDestinataire = nullptr;
  TKzEdit* EditAdresseDestinataire = nullptr;
  TKzSkinPanel* PanelObjet = nullptr;
  TKzLabel* LabelObjet = nullptr;
  TKzEdit* EditObjet = nullptr;
  TKzSkinPanel* PanelAccesSAV = nullptr;
  TBevel* Separateur = nullptr;
  TKzSkinPanel* PanelDetailDemande = nullptr;
  TKzLabel* LabelDetailDemande = nullptr;
  TKzSkinPanel* PanelPiecesJointes = nullptr;
  TKzCheckBox* CBPieceJointe0 = nullptr;
  TKzCheckBox* CBPieceJointe1 = nullptr;
  TKzSkinPanel* PanelPiecesJointesutilisateur = nullptr;
  TKzLabel* LabelJoindre = nullptr;
  TKzFlatBoutonImage* BtnPieceJointe = nullptr;
  TKzEdit* KzEditPiecesJointes = nullptr;
  TKzSkinPanel* PanelFonctionDemande = nullptr;
  TKzLabel* LabelAsterisqueFonction = nullptr;
  TKzLabel* LabelFonctionDemande = nullptr;
  TKzComboBox* ComboFonction = nullptr;
  TKzSkinPanel* PanelDescription = nullptr;
  TKzSkinPanel* PanelLabelDescription = nullptr;
  TKzLabel* LabelDescription = nullptr;
  TKzLabel* LabelAsterisqueDescription = nullptr;
  TKzSpellRichEdit* MemoDescription = nullptr;
  TKzLabel* LabelCourtoisie = nullptr;
  TKzSkinPanel* PanelBas = nullptr;
  TKzLabel* LabelObligatoire = nullptr;
  TKzFlatBoutonImage* BtnParametresAvances = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnValider = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  // The framework may destroy and recreate the window handle during the form's life, so anything
  // tied to the handle belongs in this pair and not in the constructor.
  void CreateWnd() override;
  void DestroyWnd() override;
  // Sizes are multiplied by AM / AD: going from 96 to 144 dpi turns a width of 80 into 120.
  void ChangeScale(int32_t AM, int32_t AD) override;

 private:
  void PhonesChange(TypeGenreTelephone AGenre, const String& AValeur);
  void IndicatifsChange(TypeGenreTelephone AGenre, const String& AValeur);
  void RafraichirPiecesJointes();
  void AlignerEditions();
  void DisposerBlocs();
  // Returned by value, so the caller can change the request's attachments while walking through
  // this list.
  std::vector<IPtr<IPieceJointeCourrierAssistance>> FichiersSelectionnes() const;
  void Refuser(StringView AMessage, TWinControl* AFocus);

  // Not owned and never to be deleted here; null as long as no request has been given.
  TCourrierAssistance* FCourrier = nullptr;
  IPtr<IPieceJointeInfosAccesBaseClient> FAccesBase;
  IPtr<IPieceJointeFichiersLibres> FFichiersLibres;
  IPtr<IDropTarget> FCibleDepot;
  std::vector<int32_t> FCodesFonctions;
};

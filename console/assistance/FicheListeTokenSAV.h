#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "console/assistance/GestionnaireListeTokenSAV.h"
#include "console/assistance/InfoColonneToken.h"

// The support accesses of a token manager: in revocation mode the user checks the accesses to
// revoke; in creation mode the persons or resources to grant a new access to, for a support ticket
// and a number of days. The manager fills the table when the form shows; the caller hands the
// table back to it after OK. The placement is kept between uses. Main thread.
class TFicheListeTokenSAV final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheListeTokenSAV, TKzSkinForm)
  TFicheListeTokenSAV(TCleComposant ACle, TComponent* AOwner,
                      const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire, bool AModeCreation);

  // The list shown modally, owned by the main form; on OK the choice goes to the manager. True on
  // OK.
  static bool Executer(const IPtr<IGestionnaireListeTokenSAV>& AGestionnaire, bool AModeCreation);

  // The manager's apply on the table, after OK; its answer.
  bool Appliquer();
  void BasculerCoche(uint32_t ANumeroArticle);
  void Rafraichir();
  TTableAffTokenSAV& GetTable() { return *FTable; }
  bool GetModeCreation() const { return FModeCreation; }

  void BtnValiderClick(TObject* ASender);

  TKzLabel* LabelConsignes = nullptr;
  TKzSkinPanel* PanelTicketSAV = nullptr;
  TKzLabel* LabelTicket = nullptr;
  TKzEdit* EditTicket = nullptr;
  TKzSkinPanel* PanelDureeValidite = nullptr;
  TKzLabel* LabelNbJours1 = nullptr;
  TKzSpinEdit* EditNbJours = nullptr;
  TKzLabel* LabelNbJours2 = nullptr;
  TKzSkinListe* ListeTokenSAV = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BtnValider = nullptr;
  TKzButton* BtnAnnuler = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void DoClose(TCloseAction& AAction) override;
  void DoPostResize() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void AvantDestruction() override;

 private:
  void DisposerPanneauxCreation();
  void ListeTokenSAVSurTrierColonnes(TObject* ASender, const std::vector<int32_t>& ATris);

  const IPtr<IGestionnaireListeTokenSAV> FGestionnaire;
  const bool FModeCreation;
  TTableAffTokenSAV* FTable = nullptr;
};

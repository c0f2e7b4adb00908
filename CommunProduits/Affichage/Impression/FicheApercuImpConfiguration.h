#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// The choice of the preview's range and copies dialog: the caller sets the page count, the page
// shown and the copies, and reads back the range, the copies and whether to print now.
class TDocumentImprime {
 public:
  int32_t FNombrePage = 0;
  int32_t FPremierePage = 0;
  int32_t FDernierePage = 0;
  int32_t FPageCourante = 0;
  int32_t FNombreCopie = 0;
  bool FImprimerDepuisConfig = false;
};

// The pages to print (all, the current one, or a range within the report) and the number of
// copies, chosen from the preview for the printer. Whatever button closes it, the document holds
// the choice. A text that is not a whole number raises the conversion error when its edit is left,
// the choice unchanged. Main thread.
class TFicheApercuImpConfiguration : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheApercuImpConfiguration, TKzSkinForm)
  // Skin 1, centred on the main form.
  TFicheApercuImpConfiguration(TCleComposant ACle, TComponent* AOwner);

  TDocumentImprime& Document() { return FDocument; }

  void RadioBoutonToutesLesPagesClick(TObject* ASender);
  void RadioBoutonPageEnCoursClick(TObject* ASender);
  void RadioBoutonPagesChoisiesClick(TObject* ASender);
  void EditPremierePageImpExit(TObject* ASender);
  void EditDernierePageImpExit(TObject* ASender);
  void EditNombreCopiesExit(TObject* ASender);
  void BoutonImprimerClick(TObject* ASender);
  void BoutonFermerClick(TObject* ASender);

  TKzGroupBox* GroupBoxSelectionPage = nullptr;
  TKzRadioButton* RadioBoutonToutesLesPages = nullptr;
  TKzRadioButton* RadioBoutonPageEnCours = nullptr;
  TKzRadioButton* RadioBoutonPagesChoisies = nullptr;
  TKzEdit* EditPremierePageImp = nullptr;
  TKzLabel* LabelA = nullptr;
  TKzEdit* EditDernierePageImp = nullptr;
  TKzLabel* LabelNombreCopies = nullptr;
  TKzEdit* EditNombreCopies = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* BoutonFermer = nullptr;
  TKzSkinPanel* PanelSeparateur = nullptr;
  TKzButton* BoutonImprimer = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;

 private:
  void AppliquerLegendes();

  TDocumentImprime FDocument;
};

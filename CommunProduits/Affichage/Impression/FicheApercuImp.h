#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Impression/OptionsCible.h"
#include "CommunProduits/Affichage/Impression/OptionsRapport.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

class TRapport;
class TFicheApercuImp;

// The page of the preview: it hands the left button's press, moves and release to the form, which
// pans the scroll box with them; the layer captures the mouse from the press to the release.
class TImageApercu : public TImage {
 public:
  KZ_CLASSE(TImageApercu, TImage)
  TImageApercu(TCleComposant ACle, TComponent* AOwner, TFicheApercuImp& AFiche)
      : TImage(ACle, AOwner), FFiche(AFiche) {}

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TFicheApercuImp& FFiche;
};

// The pages of a generated report before they go to their target: navigation with a strip of
// thumbnails, zoom, panning with the mouse, and the button that runs the report on its target; for
// the printer, the page range and copies dialog. The caller generates the pages
// (TRapport::LancerApercu), gives the report and the target kind, calls Executer, then frees the
// pages (LibererApercu) whatever the outcome. The report must outlive the form. Main thread.
class TFicheApercuImp : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheApercuImp, TKzSkinForm)
  TFicheApercuImp(TCleComposant ACle, TComponent* AOwner);

  // Taken only with at least one page; the page edit's range follows.
  void SetRapport(TRapport* ARapport);
  TRapport* GetRapport() const { return FRapport; }
  // The kind, and the captions of the form and of the run button for it.
  void AppliquerTypeCible(TypeCibleRapport ATypeCible);
  TypeCibleRapport GetTypeCible() const { return FTypeCible; }
  // Modal; true when the report ran successfully from the preview. Without a report, a message
  // and false.
  bool Executer();
  // Draws page ANum (from 1); the thumbnails are rebuilt with AReinitialiserMiniatures. Nothing
  // without a report, out of range or without a page.
  void AfficherPageApercu(int32_t ANum, bool AReinitialiserMiniatures);

  int32_t GetPageCourante() const { return FPageCourante; }
  TypeZoom GetZoom() const { return FZoom; }
  TRect GetRectPage() const { return FRectPage; }
  int32_t GetPremierePageAImprimer() const { return FPremierePageAImprimer; }
  int32_t GetDernierePageAImprimer() const { return FDernierePageAImprimer; }
  // Whether the postal-mail frame was drawn on the page shown.
  bool CadreMailevaAffiche() const { return FCadreMailevaAffiche; }

  // Commands (FicheApercuImpZoom.cpp).
  void BoutonPremierePageClick(TObject* ASender);
  void BoutonPagePrecClick(TObject* ASender);
  void BoutonPageSuivClick(TObject* ASender);
  void BoutonDernierePageClick(TObject* ASender);
  void BoutonZoomPlusClick(TObject* ASender);
  void BoutonZoomMoinsClick(TObject* ASender);
  void BoutonZoom100Click(TObject* ASender);
  void BoutonZoomAjusteClick(TObject* ASender);
  void BoutonZoomLargeurClick(TObject* ASender);
  void EditPageChange(TObject* ASender);
  void EditZoomChange(TObject* ASender);
  void BoutonFermerClick(TObject* ASender);
  // Running and configuring (FicheApercuImpLancement.cpp).
  void BoutonApercuOuImprimerClick(TObject* ASender);
  void BoutonOutilImpressionClick(TObject* ASender);

  // Panning (FicheApercuImpGlissement.cpp), in screen coordinates.
  void DebuterGlissement(TPoint AEcran);
  void Glisser(TPoint AEcran);
  void TerminerGlissement();
  bool GlissementEnCours() const { return FGlissementEnCours; }

  TKzPanelTitre* PaletteOutil = nullptr;
  TKzFlatBoutonImage* BoutonPremierePage = nullptr;
  TKzFlatBoutonImage* BoutonPagePrec = nullptr;
  TKzLabel* LblPage = nullptr;
  TKzSpinEdit* EditPage = nullptr;
  TKzFlatBoutonImage* BoutonPageSuiv = nullptr;
  TKzFlatBoutonImage* BoutonDernierePage = nullptr;
  TKzFlatBoutonImage* BoutonZoomAjuste = nullptr;
  TKzFlatBoutonImage* BoutonZoom100 = nullptr;
  TKzFlatBoutonImage* BoutonZoomLargeur = nullptr;
  TKzFlatBoutonImage* BoutonZoomMoins = nullptr;
  TKzSpinEdit* EditZoom = nullptr;
  TKzFlatBoutonImage* BoutonZoomPlus = nullptr;
  TKzSkinPanel* PaletteBouton = nullptr;
  TKzButton* BoutonImprimer = nullptr;
  TKzFlatBoutonImage* BoutonOutilImpression = nullptr;
  TKzButton* BoutonFermer = nullptr;
  TScrollBox* SBApercu = nullptr;
  TImageApercu* Image1 = nullptr;
  TKzSkinListe* ListeMiniatures = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void DoClose(TCloseAction& AAction) override;
  void DoPostResize() override;
  void WndProc(TMessage& AMessage) override;
  void AvantDestruction() override;
  // The preview lays out its own scroll box: the form never gets bars of its own.
  bool AutoriserAscenseurs() override { return false; }

 private:
  void CreerBarreOutils();
  void CreerBoutonsBas();
  void CreerZoneApercu();
  void CreerMiniatures();
  TPrinterOrientation Orientation() const;
  String SuffixePlacement() const;
  void DimensionnerParDefaut();
  // The current page again at the zoom, the thumbnails kept.
  void Redessiner();
  void AppliquerZoom(TypeZoom AZoom);
  void RelacherBoutonsZoom();
  void Ajuster(bool ALargeurSeule);
  // Lengths on the screen of this form.
  int32_t MillimetresEnPixels(double AMillimetres) const;
  double PixelsEnMillimetres(int32_t APixels) const;
  // The non-printable left and top margins on the screen; 0 for the postal-mail kind.
  TPoint MargesNonImprimablesEcran() const;
  void PeindreImage(TCanvas& ACanvas, TMetafile& APage, const TRect& AFeuille);
  void DessinerCadreMaileva(TCanvas& ACanvas);
  bool CadreMailevaSurPage(int32_t ANum) const;
  void MettreAJourControles(int32_t ANum);
  void AjusterAscenseurs();

  // Thumbnails (FicheApercuImpMiniatures.cpp).
  void ReconstruireMiniatures();
  void ListeMiniaturesDrawCell(TObject* ASender, int32_t ACol, int32_t ARow, TRect& ARect,
                               TListQovDrawState AState);
  void ListeMiniaturesSelection(TObject* ASender);

  // The wheel over the page and the thumbnails, and Ctrl with the keypad's + and -.
  bool FiltrerEntrees(TMsg& AMessage);
  bool Molette(TControl* ACible, int16_t ADelta, bool ACtrl);

  void Lancer();

  TRapport* FRapport = nullptr;  // not owned
  int32_t FPageCourante = 0;
  TRect FRectPage;
  bool FGlissementEnCours = false;
  TPoint FDernierPointSouris;
  TypeZoom FZoom = 100;
  int32_t FPremierePageAImprimer = 1;
  int32_t FDernierePageAImprimer = 1;
  TypeCibleRapport FTypeCible = impCibleAucune;
  std::unique_ptr<TBitmap> FBitmapMiniature;
  bool FCadreMailevaAffiche = false;
  // The edits are being written by the drawing: their change handlers do nothing.
  bool FMiseAJourEditions = false;
  int32_t FFiltreEntrees = -1;
};

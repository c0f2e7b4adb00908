#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"
#include "console/coquille/ActionAssistance.h"

// A flat button, or a link label, that runs its action after its own click. The action is not
// owned: the panel owns it.
class TFlatBoutonAssistance : public TKzFlatBoutonImage {
 public:
  KZ_CLASSE(TFlatBoutonAssistance, TKzFlatBoutonImage)
  TFlatBoutonAssistance(TCleComposant ACle, TComponent* AOwner, TActionAssistance* AAction);

  TActionAssistance* GetActionAssistance() const { return FActionAssistance; }
  void Click() override;

 private:
  TActionAssistance* FActionAssistance;
};

class TLabelLienAssistance : public TKzLabel {
 public:
  KZ_CLASSE(TLabelLienAssistance, TKzLabel)
  TLabelLienAssistance(TCleComposant ACle, TComponent* AOwner, TActionAssistance* AAction);

  TActionAssistance* GetActionAssistance() const { return FActionAssistance; }
  void Click() override;

 private:
  TActionAssistance* FActionAssistance;
};

// The borderless assistance panel, captioned "Assistance": a header dragged to move it, the last
// five current questions, the answers, the personalised services and a footer of links, each from
// the screen's provider. Its caller shows it modally and frees it; an action's error leaves it
// open. Skin 1. Main thread.
class TFicheAssistance : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheAssistance, TKzSkinForm)
  // ASkins gives the window colour set, AFournisseur the actions.
  TFicheAssistance(TCleComposant ACle, TComponent* AOwner, IGestionSkin& ASkins,
                   IFournisseurActionsAssistance& AFournisseur);
  // Made over AOwner (the main form), shown modally and freed, whatever happens.
  static void Afficher(TComponent* AOwner, IGestionSkin& ASkins,
                       IFournisseurActionsAssistance& AFournisseur);

  TKzDrawingZone* DZHeader = nullptr;
  TKzFlatBoutonImage* BtnClose = nullptr;
  TFlowPanel* FlowQuestions = nullptr;
  TFlowPanel* FlowReponses = nullptr;
  TFlowPanel* FlowService = nullptr;
  TKzFlatBoutonImage* ImgQuestions = nullptr;
  TKzFlatBoutonImage* ImgReponses = nullptr;
  TKzFlatBoutonImage* ImgServices = nullptr;
  TKzLabel* LblQuestions = nullptr;
  TKzLabel* LblReponses = nullptr;
  TKzLabel* LblServices = nullptr;
  TPanel* PanelFooter = nullptr;
  TKzDrawingZone* ImgFooter = nullptr;

  const TActionsAssistance<TActionQuestion>& GetQuestions() const { return FQuestions; }
  const TActionsAssistance<TActionReponse>& GetReponses() const { return FReponses; }
  const TActionsAssistance<TActionService>& GetServices() const { return FServices; }
  const TActionsAssistance<TActionFooter>& GetFooters() const { return FFooters; }
  TKzPngImage* GetLogo() const { return FLogo; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  // The action buttons of a section, in their order.
  static std::vector<TFlatBoutonAssistance*> BoutonsDe(const TWinControl& ASection);

 protected:
  void InitialiserFiche() override;
  void Peindre(TCanvas& ACanvas) override;

 private:
  class TZoneEnTete;
  struct TSection;

  TFlowPanel* Section(TKzFlatBoutonImage*& AImage, TKzLabel*& ALibelle, TypeCodeChar AGlyphe,
                      StringView ATitre, TColor ACouleur, int32_t AHauteur);
  void AjouterBouton(const TSection& ASection, TActionAssistance& AAction);
  // A row's buttons share the section's width less their margins and one pixel.
  void DimensionnerBoutons();
  void ConstruirePied();
  void AjusterHauteurs();
  void DessinerEnTete(TKzDrawingZone* ASender, TCanvas& ACanvas, TDrawContexts AContextes);
  void DessinerPied(TKzDrawingZone* ASender, TCanvas& ACanvas, TDrawContexts AContextes);
  void BtnCloseClick(TObject* ASender);

  IPtr<IGestionSkin> FSkins;
  IPtr<IFournisseurActionsAssistance> FFournisseur;
  TKzPngImage* FLogo = nullptr;  // the image cache's
  TJeuxCouleurs FJeuCouleurs;
  TActionsAssistance<TActionQuestion> FQuestions;
  TActionsAssistance<TActionReponse> FReponses;
  TActionsAssistance<TActionService> FServices;
  TActionsAssistance<TActionFooter> FFooters;
  std::map<TFlowPanel*, int32_t> FParLigne;  // the sections with rows, and their buttons per row
};

/*
 * Builds the banner shown with the list of remotely administered servers: one panel holding a
 * large bold title. The factory creates the banner, gives it the entity, the main menu and the
 * About callback, then ties the configuration menu to it and hands back an assistance provider
 * through its last parameter. The colour and title received by the constructor are only kept
 * there; InitialiserFrame applies them. SetBounds holds the height within limits that follow the
 * screen density.
 */
#include "console/application/FrameBandeauListeServeursADistance.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/application/FournisseursActionsAssistanceAdminServeur.h"
#include "console/configuration/GestionMenuConfiguration.h"
#include "console/pages/ActionMiseAJour.h"

KZ_CHAINE_RESSOURCE(FrameBandeauListeServeursADistance, Titre,
                    u"Gestion des serveurs administrés à distance");

namespace {

// The constant exists for its initialiser, which registers the description while static data is
// being set up. The height of 80 equals kHauteurMin, so at 96 dpi SetBounds leaves it unchanged.
[[maybe_unused]] const bool kDescriptionFrameBandeauListe = [] {
  EnregistrerDescription<TFrameBandeauListeServeursADistance>(
      [](TFrameBandeauListeServeursADistance& ACadre) { ACadre.SetBounds(0, 0, 600, 80); });
  return true;
}();

}  // namespace

TFrameBandeauListeServeursADistance::TFrameBandeauListeServeursADistance(TCleComposant ACle,
                                                                         TComponent* AOwner,
                                                                         TKzSkinData* ASkinData,
                                                                         TColor ACouleurFond,
                                                                         StringView ACaption)
    : TKzSkinFrame(ACle, AOwner, ASkinData), FCaption(ACaption), FCouleurFond(ACouleurFond) {}

void TFrameBandeauListeServeursADistance::InitialiserFrame() {
  TKzSkinFrame::InitialiserFrame();
  SetColor(FCouleurFond);
  CreerComposantDans(PanelEtat, this);
  PanelEtat->SetParent(this);
  PanelEtat->SetAlign(alTop);
  PanelEtat->SetHeight(70);
  PanelEtat->BevelOuter = bvNone;
  PanelEtat->ShowCaption = false;
  CreerComposantDans(LabelGestionDesPlannings, this);
  LabelGestionDesPlannings->SetParent(PanelEtat);
  LabelGestionDesPlannings->SetLeft(12);
  LabelGestionDesPlannings->SetTop(18);
  LabelGestionDesPlannings->GetFont()->SetSize(18);
  LabelGestionDesPlannings->GetFont()->SetStyle(fsBold);
  LabelGestionDesPlannings->SetCaption(
      FCaption.empty() ? ChargerChaine(FrameBandeauListeServeursADistance_RS_Titre) : FCaption);
}

void TFrameBandeauListeServeursADistance::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                                    int32_t AHeight) {
  const int32_t ppi = PPIControle(this);
  // Multiplying before dividing keeps the fraction that 144 / 96 would lose in integers. At 144
  // dpi the limits become 120 and 360, so a requested height of 100 gives 120.
  const int32_t hauteur = std::clamp(AHeight, kHauteurMin * ppi / 96, kHauteurMax * ppi / 96);
  TKzSkinFrame::SetBounds(ALeft, ATop, AWidth, hauteur);
}

TControl* TInstanciateurFrameBandeauListeServeursADistance::CreerFrameBandeau(
    TComponent* AOwner, TMainMenu* AMenu, TEntiteAdministrable& AEntite, TKzSkinData* ASkinData,
    TColor ACouleurFond, StringView ANomImageAssistance, TGestionMenuConfiguration* AGestionMenu,
    std::vector<TypeInfosMenus>& AMenus, IPtr<IFournisseurActionsAssistance>& AFournisseur) {
  auto* bandeau = CreerComposant<TFrameBandeauListeServeursADistance>(AOwner, ASkinData,
                                                                      ACouleurFond, FCaption);
  bandeau->Entite = &AEntite;
  bandeau->MenuPrincipal = AMenu;
  bandeau->APropos = FAPropos;
  AMenus.clear();
  // Without a configuration menu the banner is still complete; it just gets neither the update
  // action nor the About handler.
  if (AGestionMenu) {
    AGestionMenu->AjouterActionConfiguration(
        kSecteurAPropos, CreerComposant<TAction_MiseAJour>(AGestionMenu), aLaSuite);
    // The action calls the banner, which calls its own copy of the callback, so the factory is not
    // needed once the banner is made.
    AGestionMenu->Action_APropos->OnExecute =
        TNotifyEvent(bandeau, &TFrameBandeauListeServeursADistance::SurAPropos);
  }
  AFournisseur = CreerReference<IFournisseurActionsAssistance,
                                TFournisseurActionsAssistanceListeServeursADistance>(
      &AEntite, ANomImageAssistance);
  return bandeau;
}

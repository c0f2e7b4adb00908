#pragma once

#include <functional>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "console/application/InstanciateurFrameAdminServeur.h"

class TLabel;
class TPanel;

// The banner of the list of servers administered at a distance: its function in large letters.
// It adds no menu. Main thread.
class TFrameBandeauListeServeursADistance final : public TKzSkinFrame {
 public:
  KZ_CLASSE(TFrameBandeauListeServeursADistance, TKzSkinFrame)
  static constexpr int32_t kHauteurMin = 80;
  static constexpr int32_t kHauteurMax = 240;

  // An empty ACaption: "Gestion des serveurs administrés à distance".
  TFrameBandeauListeServeursADistance(TCleComposant ACle, TComponent* AOwner,
                                      TKzSkinData* ASkinData, TColor ACouleurFond,
                                      StringView ACaption);

  // Kept between 80 and 240 pixels high (at 96 dpi).
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SurAPropos(TObject*) {
    if (APropos) APropos();
  }

  TPanel* PanelEtat = nullptr;
  TLabel* LabelGestionDesPlannings = nullptr;
  TEntiteAdministrable* Entite = nullptr;  // outlives the banner
  TMainMenu* MenuPrincipal = nullptr;
  std::function<void()> APropos;

 protected:
  void InitialiserFrame() override;

 private:
  String FCaption;
  TColor FCouleurFond;
};

// The banner factory of that list: the version check and the About handler go into the
// configuration menu, the assistance offers the list's actions.
class TInstanciateurFrameBandeauListeServeursADistance final
    : public TImplemente<TObjetInterfacable, IInstanciateurFrameAdminServeur> {
 public:
  KZ_CLASSE(TInstanciateurFrameBandeauListeServeursADistance, TObjetInterfacable)
  explicit TInstanciateurFrameBandeauListeServeursADistance(std::function<void()> AAPropos,
                                                            StringView ACaption = {})
      : TImplemente(true), FAPropos(std::move(AAPropos)), FCaption(ACaption) {}

  TControl* CreerFrameBandeau(TComponent* AOwner, TMainMenu* AMenu, TEntiteAdministrable& AEntite,
                              TKzSkinData* ASkinData, TColor ACouleurFond,
                              StringView ANomImageAssistance,
                              TGestionMenuConfiguration* AGestionMenu,
                              std::vector<TypeInfosMenus>& AMenus,
                              IPtr<IFournisseurActionsAssistance>& AFournisseur) override;

 private:
  std::function<void()> FAPropos;
  String FCaption;
};

#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// "Paramètres avancés": how an assistance request is sent, the support's web service (tag 0) or
// e-mail (tag 1); a method is its tag. Main thread.
class TFicheCourrierParamAvances final : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheCourrierParamAvances, TKzSkinForm)
  TFicheCourrierParamAvances(TCleComposant ACle, TComponent* AOwner);

  // Shown modally over the main form from AMethode; on OK AMethode takes the chosen one. True on
  // OK.
  static bool Choisir(int32_t& AMethode);

  // The radio button of that tag checked; another method checks none.
  void SetMethode(int32_t AMethode);
  int32_t GetMethode() const { return FMethode; }

  void rbMethodeClick(TObject* ASender);

  TKzRadioButton* rbMethodeHttp = nullptr;
  TKzRadioButton* rbMethodeSmtp = nullptr;
  TKzSkinPanel* PanelBoutons = nullptr;
  TKzButton* btnValider = nullptr;
  TKzButton* btnAnnuler = nullptr;

 protected:
  void InitialiserFiche() override;

 private:
  int32_t FMethode = 0;
};

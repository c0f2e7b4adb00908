#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/FicheApercuImp.h"
#include "CommunProduits/Affichage/Impression/OptionsCible.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Impression/CibleEssai.h"
#include "tests/Support/Impression/ImprimablesEssai.h"

// The preview's tests: a report on the test target's sheet, its pages generated as a print form
// does, with printer options so that the copies can be set; the target keeps what each run and
// configuration was given.
class TCibleApercuEssai : public TCibleEssai {
 public:
  explicit TCibleApercuEssai(TRapport& ARapport)
      : TCibleEssai(ARapport, std::make_unique<TOptionsCibleImprimante>()) {}

  void AppliquerConfiguration() override { ++Configurations; }
  bool Lancer() override {
    Plages.push_back({Options().LimiteNumeroPremierePage(), Options().LimiteNumeroDernierePage()});
    ApercuAuLancement = Rapport().EstApercu();
    if (!MessageErreur.empty()) throw EExceptionImpressionAnnoncee(MessageErreur);
    return TCibleEssai::Lancer();
  }
  TOptionsCibleImprimante& OptionsImprimante() {
    return static_cast<TOptionsCibleImprimante&>(Options());
  }

  int32_t Configurations = 0;
  std::vector<std::pair<int32_t, int32_t>> Plages;
  bool ApercuAuLancement = true;
  String MessageErreur;
};

class TApercuEssai : public TEtapesModalesEssai {
 protected:
  TApercuEssai() { OptionsPageNue(Rapport.Options()); }
  ~TApercuEssai() override {
    Application()->DestroyComponents();
    if (Rapport.GetNumeroDernierePage() > 0) Rapport.LibererApercu();
  }

  // ANombrePages pages of six lines, generated for a target of that kind.
  void Generer(int32_t ANombrePages, TypeCibleRapport ATypeCible = impCibleImprimante) {
    Cible = &InstallerCibleEssai<TCibleApercuEssai>(Rapport, ATypeCible);
    CreerImprimableEssai(Rapport, {.NombreLignes = 6 * ANombrePages});
    Rapport.LancerApercu();
    Cible->Configurations = 0;
  }

  // Owned by the application, which frees it before the report goes.
  TFicheApercuImp* Fiche(TypeCibleRapport ATypeCible = impCibleImprimante) {
    auto* fiche = CreerComposant<TFicheApercuImp>(Application());
    fiche->SetRapport(&Rapport);
    fiche->AppliquerTypeCible(ATypeCible);
    return fiche;
  }

  // AFiche shown (not modally) on the screen of ADpi (96: the first, 144: the second), then, with
  // a name, grabbed into captures/<ANom>-<ADpi>.png.
  static void Montrer(TFicheApercuImp& AFiche, int32_t ADpi = 96, const std::string& ANom = {}) {
    AFiche.Show();
    AFiche.SetLeft(ADpi == 96 ? 100 : 2100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    ASSERT_EQ(AFiche.GetCurrentPPI(), ADpi);
    if (ANom.empty()) return;
    const std::string nom = ANom + "-" + std::to_string(ADpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(AFiche, String((DossierCaptures() / nom).u16string())));
  }

  TRapport Rapport;
  TCibleApercuEssai* Cible = nullptr;
  TEnregistrementMessagesEssai Messages;
};

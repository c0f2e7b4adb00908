/*
 * Checks how descriptions, functions registered for a class, fill a new form or frame with its
 * caption and controls. The fixture registers one for each of three classes; they and the
 * overridden Loaded and DoCreate write their passage into one shared list, from which a test reads
 * the order of the steps. Creating a component runs the descriptions down its class chain, then
 * Loaded, then DoCreate for a form, while CreateNew skips the descriptions and Loaded.
 */
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Cadres.h"

namespace {

// Shared by the descriptions and the classes; the fixture empties it before each test, and the
// first test empties it again to read the steps of its second form alone.
std::vector<std::string> GEtapes;

// Journals its loading and creation steps.
template <class TBase>
class TJournalChargement : public TBase {
 public:
  using TBase::TBase;

 protected:
  void Loaded() override {
    GEtapes.push_back("Loaded");
    TBase::Loaded();
  }
};

class TFicheBase : public TJournalChargement<TForm> {
 public:
  KZ_CLASSE(TFicheBase, TForm)
  using TJournalChargement::TJournalChargement;

 protected:
  void DoCreate() override {
    GEtapes.push_back("OnCreate");
    TJournalChargement::DoCreate();
  }
};

class TFicheDerivee final : public TFicheBase {
 public:
  KZ_CLASSE(TFicheDerivee, TFicheBase)
  using TFicheBase::TFicheBase;
};

// A base of the program's forms: its own descriptions start below it.
class TFicheRacine : public TForm {
 public:
  KZ_CLASSE(TFicheRacine, TForm)
  TFicheRacine(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, Classe()) {}
};

class TFicheSansDescription final : public TFicheRacine {
 public:
  KZ_CLASSE(TFicheSansDescription, TFicheRacine)
  using TFicheRacine::TFicheRacine;
};

class TCadreEssai final : public TJournalChargement<TFrame> {
 public:
  KZ_CLASSE(TCadreEssai, TFrame)
  using TJournalChargement::TJournalChargement;
};

// The descriptions of the test's classes, registered for each test and removed after it.
class Descriptions : public testing::Test {
 protected:
  Descriptions() {
    GEtapes.clear();
    EnregistrerDescription<TFicheBase>([](TFicheBase& AFiche) {
      // The suffix shows that csLoading is already set when the first description runs.
      GEtapes.push_back(AFiche.GetComponentState() & csLoading ? "base loading" : "base");
      AFiche.SetCaption(u"Base");
      auto* panneau = CreerComposant<TWinControl>(&AFiche);
      panneau->SetName(u"Panneau");
      panneau->SetParent(&AFiche);
    });
    EnregistrerDescription<TFicheDerivee>([](TFicheDerivee& AFiche) {
      GEtapes.push_back("derivee");
      // Builds on the caption the base has just set; run in the other order, the base would
      // overwrite it and leave "Base" alone.
      AFiche.SetCaption(AFiche.GetCaption() + u" dérivée");
      auto* bouton = CreerComposant<TWinControl>(&AFiche);
      bouton->SetName(u"Bouton");
      // Finds by name the panel that the base's description has made, so that one must run before.
      bouton->SetParent(static_cast<TWinControl*>(AFiche.FindComponent(u"Panneau")));
    });
    EnregistrerDescription<TCadreEssai>([](TCadreEssai& ACadre) {
      GEtapes.push_back("cadre");
      CreerComposant<TWinControl>(&ACadre)->SetParent(&ACadre);
    });
  }
  // Registrations outlive the fixture object, so they are taken out again here.
  ~Descriptions() override {
    for (const TClasse* classe :
         {&TFicheBase::Classe(), &TFicheDerivee::Classe(), &TCadreEssai::Classe()})
      RetirerDescription(*classe);
  }
};

TEST_F(Descriptions, TheClassChainIsDescribedAncestorsFirstUnderLoadingThenLoadedThenOnCreate) {
  TFicheDerivee* fiche = nullptr;
  CreerComposantDans(fiche, nullptr);
  EXPECT_EQ(GEtapes, (std::vector<std::string>{"base loading", "derivee", "Loaded", "OnCreate"}));
  EXPECT_FALSE(fiche->GetComponentState() & csLoading);
  EXPECT_EQ(fiche->GetCaption(), u"Base dérivée");
  auto* panneau = static_cast<TWinControl*>(fiche->FindComponent(u"Panneau"));
  ASSERT_NE(panneau, nullptr);
  ASSERT_EQ(panneau->GetControlCount(), 1);
  EXPECT_EQ(panneau->GetControls(0)->GetName(), u"Bouton");
  Detruire(fiche);

  GEtapes.clear();
  Detruire(CreerComposant<TFicheDerivee>(nullptr, CreateNew));
  EXPECT_EQ(GEtapes, (std::vector<std::string>{"OnCreate"})) << "CreateNew describes nothing";
  // Plain TForm and TFicheRacine are made with no description and raise nothing.
  Detruire(CreerComposant<TForm>(nullptr));
  Detruire(CreerComposant<TFicheRacine>(nullptr));
}

TEST_F(Descriptions, AChainWithoutDescriptionRaisesResNotFoundAndTheFormGoes) {
  // Counted before the failing creation, to show that the half-made form does not stay in the
  // screen's list.
  const int32_t fiches = Screen()->GetFormCount();
  try {
    CreerComposant<TFicheSansDescription>(nullptr);
    ADD_FAILURE() << "made without description";
  } catch (const EResNotFound& e) {
    EXPECT_STREQ(e.what(), "Ressource TFicheSansDescription non trouvée");
  }
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
  EnregistrerDescription<TFicheRacine>([](TFicheRacine&) { GEtapes.push_back("racine"); });
  EXPECT_THROW(Detruire(CreerComposant<TFicheSansDescription>(nullptr)), EResNotFound)
      << "the root's own description is not its descendants'";
  // The fixture does not know this registration, so the test removes it itself.
  RetirerDescription(TFicheRacine::Classe());
}

TEST_F(Descriptions, FramesAreDescribedLikeForms) {
  auto* cadre = CreerComposant<TCadreEssai>(nullptr);
  EXPECT_EQ(GEtapes, (std::vector<std::string>{"cadre", "Loaded"}));
  EXPECT_EQ(cadre->GetControlCount(), 1);
  Detruire(cadre);
  // The class that was created a moment ago now fails, so the description alone made the
  // difference; a plain TFrame needs none.
  RetirerDescription(TCadreEssai::Classe());
  EXPECT_THROW(CreerComposant<TCadreEssai>(nullptr), EResNotFound);
  Detruire(CreerComposant<TFrame>(nullptr));
}

}  // namespace

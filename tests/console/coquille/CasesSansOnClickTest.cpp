/*
 * Checks the helpers that set a check box or radio button from code without running its OnClick
 * handler. The fixture shows a form, and Controle puts on it controls that share one handler,
 * FClic, which counts its calls. Each test can thus check silence by the count and restoration by
 * comparing OnClick with FClic.
 */
#include "console/coquille/CasesSansOnClick.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

struct TCompteurClics {
  int Nombre = 0;
  void Compter(TObject*) { ++Nombre; }
};

// A box whose state change raises, as a handler of the change notification may.
class TCaseQuiLeve final : public TKzCheckBox {
 public:
  using TKzCheckBox::TKzCheckBox;

 protected:
  // The exception leaves from inside the state change, at a moment when the helper has OnClick out
  // of action, so only cleanup that runs during unwinding can bring the handler back.
  void EtatModifie() override { throw std::runtime_error("changement refusé"); }
};

class CasesSansOnClick : public TBoucleFichesEssai {
 protected:
  CasesSansOnClick() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 300, 200);
    FFiche->Show();
  }
  // The form is created without an owner, so the fixture has to destroy it.
  ~CasesSansOnClick() override { Detruire(FFiche); }

  template <class T>
  T* Controle() {
    auto* controle = CreerComposant<T>(FFiche);
    controle->SetParent(FFiche);
    controle->SetCaption(u"Case");
    controle->OnClick = FClic;
    return controle;
  }

  TForm* FFiche = nullptr;
  TCompteurClics FCompteur;
  const TNotifyEvent FClic{&FCompteur, &TCompteurClics::Compter};
};

TEST_F(CasesSansOnClick, ACheckBoxChangesWithoutItsHandlerWhichStaysAssigned) {
  TKzCheckBox* boite = Controle<TKzCheckBox>();
  boite->AllowGrayed = true;
  struct TypeCas {
    TCheckBoxState Avant;
    bool Coche;
    TCheckBoxState Apres;
  };
  // A grayed box must end up checked or unchecked, never grayed, and the last case asks for the
  // state already held.
  for (const TypeCas cas : {TypeCas{cbUnchecked, true, cbChecked},
                            {cbChecked, false, cbUnchecked},
                            {cbGrayed, true, cbChecked},
                            {cbGrayed, false, cbUnchecked},
                            {cbChecked, true, cbChecked}}) {
    boite->SetState(cas.Avant);
    CocherCaseSansOnClick(*boite, cas.Coche);
    EXPECT_EQ(boite->GetState(), cas.Apres) << cas.Avant << " " << cas.Coche;
    EXPECT_TRUE(boite->OnClick == FClic);
  }
  // The count is not reset between cases, so 0 covers the SetState calls that prepare each case as
  // well as the helper's own.
  EXPECT_EQ(FCompteur.Nombre, 0);
  boite->Click();
  EXPECT_EQ(FCompteur.Nombre, 1) << "the handler answers again afterwards";
}

TEST_F(CasesSansOnClick, ARadioButtonSetTrueUnchecksItsSiblingsSilently) {
  TKzRadioButton* premier = Controle<TKzRadioButton>();
  TKzRadioButton* second = Controle<TKzRadioButton>();
  premier->SetChecked(true);
  // Counted after premier is checked, so a click raised by that ordinary SetChecked does not
  // disturb the comparisons below.
  const int clicsAvant = FCompteur.Nombre;
  CocherRadioSansOnClick(*second, true);
  EXPECT_TRUE(second->GetChecked());
  EXPECT_FALSE(premier->GetChecked());
  EXPECT_EQ(FCompteur.Nombre, clicsAvant);
  EXPECT_TRUE(premier->OnClick == FClic);
  EXPECT_TRUE(second->OnClick == FClic);
  CocherRadioSansOnClick(*second, false);
  EXPECT_FALSE(second->GetChecked());
  EXPECT_FALSE(premier->GetChecked()) << "unchecking leaves the others as they are";
  EXPECT_EQ(FCompteur.Nombre, clicsAvant);
}

TEST_F(CasesSansOnClick, TheHandlerComesBackWhenTheStateChangeRaises) {
  TCaseQuiLeve* boite = Controle<TCaseQuiLeve>();
  EXPECT_THROW(CocherCaseSansOnClick(*boite, true), std::runtime_error);
  EXPECT_TRUE(boite->OnClick == FClic);
  EXPECT_EQ(FCompteur.Nombre, 0);
}

TEST_F(CasesSansOnClick, OnlyACheckedStateCountsAsChecked) {
  TKzCheckBox* boite = Controle<TKzCheckBox>();
  boite->AllowGrayed = true;
  // The grayed case matters most: a test for "not unchecked" would wrongly report it as checked.
  for (const auto& [etat, coche] :
       {std::pair{cbUnchecked, false}, std::pair{cbChecked, true}, std::pair{cbGrayed, false}}) {
    boite->SetState(etat);
    EXPECT_EQ(CaseCochee(*boite), coche) << etat;
  }
}

}  // namespace

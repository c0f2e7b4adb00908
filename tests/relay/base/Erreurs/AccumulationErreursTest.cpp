/*
 * Checks that AccumulerErreur gathers the failures of successive steps into one result. The caller
 * starts with an empty resultat and passes the same variable to each call; the first failure
 * creates the heading in it, and that failure and the later ones become its sub-results. A source
 * may come as an IResultat or as a bare IInterface that has to lead to one.
 */
#include "relay/base/Erreurs/AccumulationErreurs.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "relay/base/Fichier/ChiffreurBase.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class AccumulationErreurs : public TEssaiNetBase {
 protected:
  static IPtr<IResultat> Erreur(StringView AMessage) {
    return CreerReference<IErreur, TErreur>(String(AMessage));
  }
};

TEST_F(AccumulationErreurs, AStepThatSucceededMakesNoHeading) {
  IPtr<IResultat> resultat;
  // A null source stands for a step without error, so resultat must stay empty in both forms, with
  // or without format arguments.
  AccumulerErreur(static_cast<IResultat*>(nullptr), resultat, u"Erreur lecture base");
  AccumulerErreur(static_cast<IInterface*>(nullptr), resultat, u"Erreur %s", {u"lecture"});
  EXPECT_FALSE(resultat);
}

TEST_F(AccumulationErreurs, FailuresGatherUnderTheFirstHeadingInOrder) {
  const IPtr<IResultat> premiere = Erreur(u"table 1");
  const IPtr<IResultat> seconde = Erreur(u"table 2");
  IPtr<IResultat> resultat;
  AccumulerErreur(premiere.get(), resultat, u"Erreur lecture base");
  // The heading already exists, so this second text is dropped. The sub-results are compared by
  // pointer below: the source itself is stored, not a copy of it.
  AccumulerErreur(static_cast<IInterface*>(seconde.get()), resultat,
                  u"Erreurs LireBaseDepuisFichiers");
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), u"Erreur lecture base");
  const std::vector<IPtr<IResultat>> sousResultats = resultat->GetSousResultats();
  ASSERT_EQ(sousResultats.size(), 2u);
  EXPECT_EQ(sousResultats[0], premiere);
  EXPECT_EQ(sousResultats[1], seconde);
}

// The pattern is formatted for a new heading only: a wrong one is harmless after the first.
TEST_F(AccumulationErreurs, APatternIsFormattedOnlyWhenTheHeadingIsMade) {
  IPtr<IResultat> resultat;
  AccumulerErreur(Erreur(u"a").get(), resultat, u"Erreur de lecture donnees %d", {7});
  AccumulerErreur(Erreur(u"b").get(), resultat, u"%d %d %d", {u"pas un nombre"});
  EXPECT_EQ(resultat->GetMessage(), u"Erreur de lecture donnees 7");
  EXPECT_EQ(resultat->NombreSousResultats(), 2);
}

TEST_F(AccumulationErreurs, ASourceWithoutAResultIsAnInterfaceCastError) {
  const IPtr<IFournisseurChiffreurs> pasUnResultat =
      CreerReference<IFournisseurChiffreurs, TChiffreurBase>();
  IPtr<IResultat> resultat;
  EXPECT_RAISES_MESSAGE(
      AccumulerErreur(static_cast<IInterface*>(pasUnResultat.get()), resultat, u"x"),
      EIntfCastError, u"Interface non supportée");
  // The failed cast must not leave behind a heading that has no sub-result.
  EXPECT_FALSE(resultat);
}

}  // namespace

/*
 * Checks the results that stand for refused table operations: their texts, whether they count as
 * errors or cancellations, the exception they create, and what is left of them after a binary
 * round trip. Relire sends a result through one formatter and rebuilds it with a second one, so
 * each test can compare both sides. A detail turns a plain error into a cancellation, and the
 * debug option decides whether that detail shows in the text.
 */
#include "relay/base/Tables/ResultatsTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/OptionsRestaurees.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

class ResultatsTables : public TEssaiNetBase {
 protected:
  // AResultat written as an object and read back.
  static IPtr<IResultat> Relire(IResultat* AResultat) {
    // No stream is given here, so the formatter brings its own, and the cast below relies on that
    // stream being a TFluxMemoire.
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    formateur.EcrireObjetInterface(AResultat, TFSTout::Classe());
    const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
    IBinaryFormatter& relu = *lecteur;
    return Supports<IResultat>(relu.LireObjetInterface(TFSTout::Classe()));
  }

  // The name Utilisateurs is what the debug messages show in parentheses.
  IPtr<TNetDonneeEssai> FTable = CreerReference<TNetDonneeEssai>(u"Utilisateurs", TBytes{});
  TOptionsRestaurees FOptions;
};

TEST_F(ResultatsTables, EachRefusalHasItsTextAndIsAnError) {
  const std::pair<IPtr<IErreur>, const char16_t*> cas[] = {
      {CreerReference<IErreur, TResultatBaseArticleInexistant>(FTable.get()),
       u"Article Inexistant"},
      {CreerReference<IErreur, TResultatBaseCreationImpossible>(FTable.get()),
       u"Cet article existe déjà"},
      {CreerReference<IErreur, TResultatBaseModificationImpossible>(FTable.get()),
       u"Modification impossible"},
      {CreerReference<IErreur, TResultatBaseSuppressionImpossible>(FTable.get()),
       u"Suppression impossible"},
      {CreerReference<IErreur, TResultatBaseArticleParDefaut>(FTable.get()),
       u"Le traitement n'est pas autorisé sur un article par défaut"},
  };
  for (const auto& [resultat, message] : cas) {
    EXPECT_EQ(resultat->GetMessage(), message);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_FALSE(resultat->EstAnnulation());
    // CreerException returns a temporary owner; it lives until the end of the full expression,
    // long enough for the cast to look at the object.
    EXPECT_FALSE(dynamic_cast<EResultatAnnulation*>(resultat->CreerException().get()));
    const IPtr<IResultat> relu = Relire(resultat.get());
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->GetMessage(), message);
  }
  // Index 0 must remain the TResultatBaseArticleInexistant case, the one checked for its own
  // interface.
  EXPECT_TRUE(Supports<IBaseArticleInexistant>(IPtr<IInterface>(cas[0].first)));
}

TEST_F(ResultatsTables, ADetailMakesACancellationNamedUnderTheDebugOption) {
  for (const bool debug : {false, true}) {
    OptionsLibrairies().debug = debug;
    // Both results are built anew after the option is set, so neither carries anything over from
    // the other pass.
    const auto creation = CreerReference<TResultatBaseCreationImpossible>(FTable.get());
    creation->SetDetail(u"Doublon du login");
    const auto modification = CreerReference<TResultatBaseModificationImpossible>(FTable.get());
    modification->SetDetail(u"Index");
    EXPECT_TRUE(creation->EstAnnulation());
    EXPECT_TRUE(dynamic_cast<EResultatAnnulation*>(creation->CreerException().get()));
    EXPECT_EQ(creation->GetMessage(), debug ? u"Cet article existe déjà: Doublon du login "
                                              u"(Utilisateurs)"
                                            : u"Cet article existe déjà");
    EXPECT_EQ(modification->GetMessage(), debug ? u"Modification impossible: Index (Utilisateurs)"
                                                : u"Modification impossible");

    const IPtr<IResultat> relu = Relire(static_cast<IErreur*>(creation.get()));
    ASSERT_TRUE(relu);
    EXPECT_TRUE(relu->EstAnnulation());
    EXPECT_EQ(relu->GetMessage(), debug ? u"Cet article existe déjà: Doublon du login (?\?\?)"
                                        : u"Cet article existe déjà");
  }
}

}  // namespace

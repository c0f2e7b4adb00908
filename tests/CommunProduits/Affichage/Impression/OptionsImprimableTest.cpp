/*
 * Checks how print options travel through a property tree: one object writes itself with
 * EcrireProps, a fresh one reads the same tree with LireProps, and the fields are compared. A
 * second case feeds hand-built trees holding a signed integer, to show which key ignores the wrong
 * type and which one raises.
 */
#include "CommunProduits/Affichage/Impression/OptionsImprimable.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"

namespace {

TEST(OptionsImprimable, RoundTripAndEmptyTree) {
  EXPECT_TRUE(ArbreVideNeChangeRien<TOptionsImprimable>());
  TOptionsImprimable ecrites;
  ecrites.GestionRenvois = impRenvoisApresPage;
  ecrites.Police = TPoliceImpression(10, 4);
  ecrites.EstRenvoisParBloc = true;
  ecrites.RenduTitre.Police.Nom = u"Carlito";
  ecrites.PoliceCommentaire.TailleMin = 2;
  ecrites.IdentModeleEnteteEtab = 7;
  ecrites.IdentModelePied = 9;
  // Changed only so that the default title coming back below proves that the title is not stored.
  ecrites.Titre = u"Non stocké";
  TProprietes props;
  ecrites.EcrireProps(props);
  TOptionsImprimable relues;
  relues.LireProps(props);
  EXPECT_EQ(relues.GestionRenvois, impRenvoisApresPage);
  EXPECT_EQ(relues.Police.TailleSouhaitee, 10);
  EXPECT_TRUE(relues.EstRenvoisParBloc);
  EXPECT_EQ(relues.RenduTitre.Police.Nom, u"Carlito");
  // Nothing here sets this size: changing only the font name leaves the default of 12.
  EXPECT_EQ(relues.RenduTitre.Police.TailleSouhaitee, 12);
  EXPECT_EQ(relues.PoliceCommentaire.TailleMin, 2);
  EXPECT_EQ(relues.IdentModeleEnteteEtab, 7u);
  EXPECT_EQ(relues.IdentModelePied, 9u);
  EXPECT_EQ(relues.Titre, u"Titre non précisé");
}

TEST(OptionsImprimable, TheFooterModelIsTakenOnlyAsACardinal) {
  TOptionsImprimable options;
  options.IdentModelePied = 4;
  TProprietes entier;
  // The signed 12 is passed over without an exception, so the 4 set beforehand stays.
  entier.Ajouter(u"Pied.IdentModelePied", int32_t{12});
  options.LireProps(entier);
  EXPECT_EQ(options.IdentModelePied, 4u);
  // The header model has no such leniency.
  TProprietes entete;
  entete.Ajouter(u"Entete.IdentModeleEnteteEtablissement", int32_t{12});
  EXPECT_THROW(options.LireProps(entete), EExceptionProprieteTypeMismatch);
}

}  // namespace

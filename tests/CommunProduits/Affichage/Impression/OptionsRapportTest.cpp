/*
 * Covers the report-wide print options: what goes through the property tree, how bad input is
 * treated, and when a page header counts as present. Values are written with EcrireProps and read
 * into a fresh object with LireProps, or the tree is filled by hand to provoke errors. Reading
 * goes key by key without rollback, so an exception leaves the earlier keys applied.
 */
#include "CommunProduits/Affichage/Impression/OptionsRapport.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Affichage/Impression/ImpressionEssai.h"

namespace {

TEST(OptionsRapport, AnEmptyTreeChangesNothing) {
  EXPECT_TRUE(ArbreVideNeChangeRien<TOptionsRapport>());
}

TEST(OptionsRapport, WrittenThenReadBackRestoresWhatIsStored) {
  TOptionsRapport ecrites;
  ecrites.Orientation = poPortrait;
  ecrites.AvecBase = true;
  ecrites.AvecPhoto = true;
  ecrites.AvecNomEtab = false;
  ecrites.AvecPage = false;
  ecrites.AvecDate = false;
  ecrites.MargesPage = TMarges(1.5, 2.25, 0.5, 3);
  // The text goes in without a final line break and comes back with one, because GetText ends the
  // last line with CR LF as well.
  ecrites.Pied.SetText(u"Première ligne\r\nSeconde");
  ecrites.AvecPied = false;
  ecrites.PolicePied = TPoliceImpression(11, 6);
  ecrites.PolicePied.Nom = u"Carlito";
  // The zoom is kept per orientation; two different values show that neither overwrites the other.
  ecrites.SetZoomApercu(poPortrait, 150);
  ecrites.SetZoomApercu(poLandscape, 60);
  ecrites.PoliceEntete.TailleSouhaitee = 14;
  ecrites.NomDuJob = u"Emploi du temps";
  TProprietes props;
  ecrites.EcrireProps(props);

  TOptionsRapport lues;
  lues.LireProps(props);
  EXPECT_EQ(lues.Orientation, poPortrait);
  EXPECT_EQ(
      (std::array{lues.AvecBase, lues.AvecPhoto, lues.AvecNomEtab, lues.AvecPage, lues.AvecDate}),
      (std::array{true, true, false, false, false}));
  EXPECT_EQ(lues.MargesPage.Vals, ecrites.MargesPage.Vals);
  EXPECT_EQ(lues.Pied.GetText(), u"Première ligne\r\nSeconde\r\n");
  EXPECT_FALSE(lues.AvecPied);
  EXPECT_EQ(lues.PolicePied.Nom, u"Carlito");
  EXPECT_EQ(lues.PolicePied.TailleSouhaitee, 11);
  EXPECT_EQ(lues.PolicePied.TailleMin, 6);
  EXPECT_EQ(lues.GetZoomApercu(poPortrait), 150);
  EXPECT_EQ(lues.GetZoomApercu(poLandscape), 60);
  // Not stored: back as defaults.
  EXPECT_EQ(lues.PoliceEntete.TailleSouhaitee, 8);
  EXPECT_EQ(lues.NomDuJob, u"");
}

// A hostile tree stops the reading at its key with the exception named; what was read before
// keeps its new value.
TEST(OptionsRapport, AWrongTypedKeyRaisesAndTheKeysBeforeKeepTheirValues) {
  // One bad tree: Remplir adds the faulty key, and Attendue recognises the exception by
  // dynamic_cast, so a derived class would be accepted too.
  struct TCas {
    const char* Nom;
    void (*Remplir)(TProprietes&);
    bool (*Attendue)(const Exception&);
  };
  // The kind of exception depends on where the value sits. A number at PolicePied itself is a type
  // mismatch, whereas a number at Page.Marges blocks the way to the keys below it and gives an
  // invalid path.
  const TCas cas[] = {
      {"flag as text", [](TProprietes& AProps) { AProps.Ajouter(u"Page.Entete.Photo", u"oui"); },
       [](const Exception& E) {
         return dynamic_cast<const EExceptionProprieteTypeMismatch*>(&E) != nullptr;
       }},
      {"value where a tree is expected",
       [](TProprietes& AProps) { AProps.Ajouter(u"PolicePied", int32_t{3}); },
       [](const Exception& E) {
         return dynamic_cast<const EExceptionProprieteTypeMismatch*>(&E) != nullptr;
       }},
      {"value where a parent tree is expected",
       [](TProprietes& AProps) { AProps.Ajouter(u"Page.Marges", 2.0); },
       [](const Exception& E) {
         return dynamic_cast<const EExceptionProprietePathInvalide*>(&E) != nullptr;
       }},
  };
  for (const TCas& c : cas) {
    TProprietes props;
    // These keys are read ahead of the faulty one. Portrait differs from the landscape default, so
    // finding it afterwards proves that the reading had begun.
    props.Ajouter(u"Orientation", int32_t{poPortrait});
    props.Ajouter(u"Page.Entete.NomBase", true);
    c.Remplir(props);
    TOptionsRapport lues;
    try {
      lues.LireProps(props);
      ADD_FAILURE() << c.Nom << ": nothing raised";
    } catch (const Exception& AErreur) {
      EXPECT_TRUE(c.Attendue(AErreur)) << c.Nom << ": " << EnUtf8(AErreur.NomClasse());
    }
    EXPECT_EQ(lues.Orientation, poPortrait) << c.Nom;
    EXPECT_TRUE(lues.AvecBase) << c.Nom;
    EXPECT_EQ(lues.GetZoomApercu(poPortrait), 100) << c.Nom;
  }
}

TEST(OptionsRapport, AnOrientationOrZoomOutOfRangeIsNotTaken) {
  TProprietes props;
  // Zooms are clamped rather than refused: 5000 becomes kZoomMax and -3 becomes kZoomMin.
  props.Ajouter(u"ZoomApercu.Portrait", int32_t{5000});
  props.Ajouter(u"ZoomApercu.Paysage", int32_t{-3});
  TOptionsRapport lues;
  lues.LireProps(props);
  EXPECT_EQ(lues.GetZoomApercu(poPortrait), kZoomMax);
  EXPECT_EQ(lues.GetZoomApercu(poLandscape), kZoomMin);
  // Unlike a zoom, an orientation outside the enumeration raises, and the landscape default stays
  // in place.
  props.Ajouter(u"Orientation", int32_t{7});
  EXPECT_THROW(lues.LireProps(props), ERangeError);
  EXPECT_EQ(lues.Orientation, poLandscape);
}

TEST(OptionsRapport, TheHeaderIsPresentWhenSomethingShows) {
  TOptionsRapport options;
  // Every header element is switched off first, so that each later step shows the effect of a
  // single change.
  options.AvecDate = options.AvecPage = options.AvecBase = options.AvecPhoto = false;
  options.AvecNomEtab = false;
  EXPECT_FALSE(options.EnTetePagePresente());
  options.AvecBase = true;
  // A name made of blanks counts as nothing to show, even with AvecBase on.
  options.NomBase = u"  ";
  EXPECT_FALSE(options.EnTetePagePresente());
  options.NomBase = u"Lycée";
  EXPECT_TRUE(options.EnTetePagePresente());
  options.AvecBase = false;
  // This flag is enough by itself: all the Avec options are off again at this point.
  options.VersionTemporaireOrigineClientServeur = true;
  EXPECT_TRUE(options.EnTetePagePresente());
}

}  // namespace

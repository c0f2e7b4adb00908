/*
 * Checks the model behind groups, tabs and displays: activation, visibility, marks, counters,
 * colours and images. The fixture builds a three-level tree whose objects write their activation
 * events to one journal, so a test activates an object by its path and compares the exact
 * sequence. The visibility tests install update handlers and run Update from the root. Some tests
 * change settings shared by the whole program and put them back.
 */
#include "CommunProduits/Affichage/Controles/ModeleAffichage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using Journal = std::vector<std::string>;

// Work groups "G1" and "G2", each with tabs "<group>.A" and "<group>.B", each tab with displays
// "<tab>.x" and "<tab>.y"; every handler writes to the journal.
class ModeleAffichageTest : public testing::Test {
 protected:
  ModeleAffichageTest() : FGroupes(nullptr) {
    FGroupes.CreerDictionnaires();
    for (const char* g : {"G1", "G2"}) {
      // Given its collection, the new object joins it by itself, so the fixture keeps no pointer
      // to free.
      auto* groupe = new TGroupeDeTravail(&FGroupes, DepuisUtf8(g));
      // G1 takes set 2 and G2 set 3, so a colour read from the wrong group would differ. The
      // colour test relies on index 3 for G2.
      groupe->JeuCouleurs = JeuxCouleursPredefinis()[g[1] == '1' ? 2 : 3];
      Suivre(*groupe);
      groupe->AttacherSousCollection(std::make_unique<TOnglets>(groupe));
      for (const char* o : {".A", ".B"}) {
        auto* onglet = new TOnglet(groupe->SousCollection.get(), DepuisUtf8(std::string(g) + o));
        Suivre(*onglet);
        onglet->AttacherSousCollection(std::make_unique<TCollectionAffichage>(onglet));
        for (const char* a : {".x", ".y"})
          Suivre(*new TAffichage(onglet->SousCollection.get(), DepuisUtf8(std::string(g) + o + a)));
      }
    }
  }

  void Suivre(TObjetAffichage& AObjet) {
    // Copied into the handlers, which run long after this call has ended.
    const std::string nom = EnUtf8(AObjet.ID);
    // Journal signs: "?" for a request, "+" for an activation, followed by " *" when the object is
    // the target itself, and "-" for a deactivation. The object named by FRefus turns the request
    // down.
    AObjet.OnAvantActivation = [this, nom](TObjetAffichage&, TObject*, bool& AAccepter) {
      FJournal.push_back("? " + nom);
      if (nom == FRefus) AAccepter = false;
    };
    AObjet.OnActivation = [this, nom](TObjetAffichage&, TObject*, bool AEstCible) {
      FJournal.push_back("+ " + nom + (AEstCible ? " *" : ""));
    };
    AObjet.OnDesactivation = [this, nom](TObjetAffichage&, TObject*) {
      FJournal.push_back("- " + nom);
    };
  }
  // Identifiers hold the whole path, so each level is looked up by a longer prefix: "G2.B.y" goes
  // through "G2", then "G2.B", then itself. The path must exist, as the result is dereferenced
  // without a check.
  TObjetAffichage& Objet(const std::string& AChemin) {
    TObjetAffichage* objet = FGroupes.GetItemFromID(DepuisUtf8(AChemin.substr(0, 2)));
    if (AChemin.size() > 2)
      objet = objet->SousCollection->GetItemFromID(DepuisUtf8(AChemin.substr(0, 4)));
    if (AChemin.size() > 4) objet = objet->SousCollection->GetItemFromID(DepuisUtf8(AChemin));
    return *objet;
  }
  std::string Courant(const TCollectionAffichage& ACollection) {
    return ACollection.ObjetAffichageCourant() ? EnUtf8(ACollection.ObjetAffichageCourant()->ID)
                                               : "nil";
  }

  TGroupesDeTravail FGroupes;
  Journal FJournal;
  std::string FRefus;
};

TEST_F(ModeleAffichageTest, DeuxIdentifiantsQueSeuleLaCasseDistingueGardentLePremier) {
  TCollectionAffichage collection(nullptr);
  auto* premier = new TAffichage(&collection, u"Notes");
  // The collection turns down the second object because identifiers are compared without regard to
  // case. It then belongs to nobody, and the test has to free it itself.
  const std::unique_ptr<TAffichage> second(new TAffichage(&collection, u"NOTES"));
  EXPECT_EQ(collection.Nombre(), 1);
  EXPECT_EQ(second->Collection, nullptr);
  EXPECT_EQ(collection.GetItemFromID(u"notes"), premier);
  EXPECT_EQ(collection.Ajouter(second.get()), -1);
  EXPECT_EQ(collection.GetItemFromIndex(1), nullptr);
}

TEST_F(ModeleAffichageTest, LActivationDemandeDuHautPuisBasculeChaqueNiveau) {
  ASSERT_TRUE(Objet("G1.A.x").Activer(true, nullptr));
  // All levels are asked before the first one is activated, which is what allows a refusal to
  // leave everything as it was.
  EXPECT_EQ(FJournal, (Journal{"? G1", "? G1.A", "? G1.A.x", "+ G1", "+ G1.A", "+ G1.A.x *"}));
  FJournal.clear();
  // The current descendants come along: G2's current tab and display, none yet, then B's y.
  Objet("G2.B").SousCollection->SetObjetAffichageCourant(&Objet("G2.B.y"));
  ASSERT_TRUE(Objet("G2.B").Activer(true, nullptr));
  // B's display was already current in its collection: deactivated, then activated again.
  EXPECT_EQ(FJournal, (Journal{"? G2", "? G2.B", "? G2.B.y", "- G1", "- G1.A", "- G1.A.x", "+ G2",
                               "+ G2.B *", "- G2.B.y", "+ G2.B.y"}));
  EXPECT_EQ(Courant(FGroupes), "G2");
  EXPECT_EQ(Courant(*Objet("G2").SousCollection), "G2.B");
  EXPECT_TRUE(Objet("G2.B.y").EstCourant());
}

TEST_F(ModeleAffichageTest, UnRefusAQuelqueNiveauQueCeSoitNeChangeRien) {
  ASSERT_TRUE(Objet("G1.A.x").Activer(true, nullptr));
  for (const std::string refus : {"G2", "G2.B", "G2.B.x"}) {
    FRefus = refus;
    FJournal.clear();
    EXPECT_FALSE(Objet("G2.B.x").Activer(true, nullptr)) << refus;
    // Asking stops at the refusal: when "G2.B" refuses, the journal holds "? G2" and "? G2.B", and
    // the display is never asked.
    EXPECT_EQ(FJournal.back(), "? " + refus);
    for (const std::string& ligne : FJournal) EXPECT_EQ(ligne[0], '?') << ligne;
    EXPECT_EQ(Courant(FGroupes), "G1");
    // No tab of G2 may have become current on the way to the refusal.
    EXPECT_EQ(Courant(*Objet("G2").SousCollection), "nil");
  }
}

TEST_F(ModeleAffichageTest, ActiverLObjetCourantLeDesactiveEtLActiveDeNouveau) {
  ASSERT_TRUE(Objet("G1.A").Activer(true, nullptr));
  FJournal.clear();
  // With false as first argument the group is left out: G1 is neither asked nor activated again.
  ASSERT_TRUE(Objet("G1.A").Activer(false, nullptr));
  EXPECT_EQ(FJournal, (Journal{"? G1.A", "- G1.A", "+ G1.A *"}));
}

TEST_F(ModeleAffichageTest, UnOngletCourantQuiDisparaitCedeAuSuivantVisibleSinonReste) {
  TCollectionAffichage& onglets = *Objet("G1").SousCollection;
  onglets.SetObjetAffichageCourant(&Objet("G1.A"));
  // Captured by reference, so that changing a variable between two updates changes what the
  // handlers answer.
  bool aVisible = false, bVisible = true;
  Objet("G1.A").OnUpdate = [&](TObject*, TObjetAffichage&, TPaireVisibilite& APaire) {
    APaire.Visible = aVisible;
  };
  Objet("G1.B").OnUpdate = [&](TObject*, TObjetAffichage&, TPaireVisibilite& APaire) {
    APaire.Visible = bVisible;
  };
  TypeChangementsUpdateCollectionAffichage changements = 0;
  FGroupes.Update(nullptr, changements);
  EXPECT_EQ(changements, CUCA_Structure);
  EXPECT_EQ(Courant(onglets), "G1.B");
  // Eight displays in all, less the two under the hidden tab G1.A.
  EXPECT_EQ(FGroupes.AccessCount(), 6) << "the leaves of G1.B and G2";
  bVisible = false;
  FGroupes.Update(nullptr, changements);
  EXPECT_EQ(Courant(onglets), "G1.B") << "none left: the current tab stays";
  // A group whose tabs all went is no longer visible under the rights.
  EXPECT_FALSE(Objet("G1").VisibleDroitAcces);
  // With no visible tab left in G1, the search goes up a level and finds the next group.
  EXPECT_EQ(Objet("G1.B").ProchainVisible(false), &Objet("G2"));
  Objet("G2.A.y").OnUpdate = [](TObject*, TObjetAffichage& AObjet, TPaireVisibilite&) {
    AObjet.Libelle = u"Renommé";
  };
  FGroupes.Update(nullptr, changements);
  // The same variable was passed to the earlier updates, yet it now holds the label change alone:
  // Update sets it afresh instead of adding to it.
  EXPECT_EQ(changements, CUCA_Libelles);
}

TEST_F(ModeleAffichageTest, AffichagesToujoursVisiblesGardeVisibleEtCoche) {
  TObjetAffichage& onglet = Objet("G2.A");
  onglet.Checked = false;
  onglet.OnUpdate = [](TObject*, TObjetAffichage&, TPaireVisibilite& APaire) {
    APaire.Visible = false;
  };
  // The option is shared by the program, so it is reset right after the update. During that update
  // it overrides both the handler's refusal and the cleared Checked; the next update, without it,
  // hides the tab again.
  OptionsLibrairies().AffichagesToujoursVisibles = true;
  TypeChangementsUpdateCollectionAffichage changements = 0;
  FGroupes.Update(nullptr, changements);
  OptionsLibrairies().AffichagesToujoursVisibles = false;
  EXPECT_TRUE(onglet.VisibleDroitAcces);
  EXPECT_TRUE(onglet.Checked);
  EXPECT_TRUE(onglet.EstVisible());
  FGroupes.Update(nullptr, changements);
  EXPECT_FALSE(onglet.EstVisible());
}

TEST_F(ModeleAffichageTest, VisibiliteMarqueEtCompteurs) {
  TObjetAffichage& affichage = Objet("G1.A.x");
  affichage.Checked = false;
  EXPECT_FALSE(affichage.EstVisible());
  // A mark makes an unchecked display visible and climbs to its tab and group.
  affichage.SetMarque(true);
  EXPECT_TRUE(affichage.EstVisible());
  EXPECT_TRUE(Objet("G1").Marque);
  EXPECT_TRUE(Objet("G1").MarqueModifiee);
  affichage.SetMarque(true);
  EXPECT_FALSE(Objet("G1.A").MarqueModifiee) << "already marked";
  // Unchecking removes the mark even though Checked was already false. Only the show-all mode then
  // brings the display back.
  affichage.SetChecked(false);
  EXPECT_FALSE(affichage.Marque);
  affichage.SetMode(tmShowAll);
  EXPECT_TRUE(affichage.EstVisible());
  FGroupes.UpdateCounters();
  EXPECT_EQ(FGroupes.AccessCount(), 8);
  // All eight displays are accessible, but G1.A.x is unchecked, which leaves seven.
  EXPECT_EQ(FGroupes.CheckedCnt(), 7);
  Objet("G2").Acces = false;
  // G2.A.x has lost no access of its own: with true, the group's access counts too.
  EXPECT_FALSE(Objet("G2.A.x").EstAccessible(true));
  EXPECT_TRUE(Objet("G1.A.y").EstAccessible(false));
}

TEST_F(ModeleAffichageTest, CouleursDesOngletsEtAffichagesSelonLeurGroupe) {
  const TJeuxCouleurs jeu = JeuxCouleursPredefinis()[3];
  auto& onglet = static_cast<TOnglet&>(Objet("G2.A"));
  EXPECT_EQ(onglet.GetCouleurPrincipale(), jeu.CouleurFoncee);
  EXPECT_EQ(onglet.GetCouleurFondObjet(), jeu.CouleurClaire);
  EXPECT_EQ(onglet.GetCouleurActive(), jeu.CouleurFoncee);
  EXPECT_EQ(onglet.GetCouleurSecondaire(), jeu.CouleurClaire);
  EXPECT_EQ(Objet("G2.A.x").GetCouleurPrincipale(), jeu.CouleurFoncee);
  EXPECT_EQ(Objet("G2.A.x").GetCouleurFondObjet(), clBtnFace);
  // A tab without a group has no colour set to draw from and falls back on fixed values.
  TOnglet seul(nullptr, u"seul");
  EXPECT_EQ(seul.GetCouleurPrincipale(), 0);
  EXPECT_EQ(seul.GetCouleurFondObjet(), clBtnFace);
  EXPECT_EQ(seul.GetCouleurSecondaire(), 0xE47501);
  EXPECT_EQ(static_cast<TGroupeDeTravail&>(Objet("G2")).GetOnglets()->GetItemFromIndex(0), &onglet);
}

TEST_F(ModeleAffichageTest, HauteurDePoliceEtNiveauDeZoom) {
  // The zoom level is shared by the program and is restored at the end. A height of 10 gives level
  // 2 and a height of 15 level 0.
  const uint8_t avant = GetNiveauZoomPolice();
  FGroupes.SetHauteurPolice(10);
  EXPECT_EQ(GetNiveauZoomPolice(), 2);
  FGroupes.SetHauteurPolice(15);
  EXPECT_EQ(GetNiveauZoomPolice(), 0);
  SetNiveauZoomPolice(avant);
}

class ImageAffichage : public TBoucleFichesEssai {};

TEST_F(ImageAffichage, PremierEtatDeLaBandeSinonLeGlypheSinonRien) {
  TAffichage avecPng(nullptr, u"png");
  avecPng.NomImagePng = u"EtatsSix";
  TBitmap* image = avecPng.GetImage();
  ASSERT_NE(image, nullptr);
  // Equal sides show that a single square state was taken from the strip, not the whole of it.
  EXPECT_EQ(image->GetWidth(), image->GetHeight());
  EXPECT_TRUE(image->GetTransparent());
  // The display keeps its bitmap and hands out the same pointer, so callers must not free it.
  EXPECT_EQ(avecPng.GetImage(), image) << "built once";
  TAffichage avecGlyphe(nullptr, u"glyphe");
  avecGlyphe.InfoPlimFont = TypeInfoChar::CreateBasic(C_icon_cog, clNone, efsNormal, rNormal);
  ASSERT_NE(avecGlyphe.GetImage(), nullptr);
  EXPECT_EQ(avecGlyphe.GetImage()->GetWidth(), HauteurCocheMenu());
  TAffichage sans(nullptr, u"sans");
  // Without picture or glyph the result is null, which callers have to expect.
  EXPECT_EQ(sans.GetImage(), nullptr);
}

}  // namespace

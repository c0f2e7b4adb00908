/*
 * Covers menu items as a tree, with their accelerators, checks and lifetime, and then clicks
 * requested by name. For the latter, a registry records items under their names, and the
 * deferred-processing manager looks them up to click at once or to queue the click for an idle
 * pass. Clicks end in a listener that journals the sender's name, so a test can tell who was
 * passed as sender as well as whether the click ran. Menus, items and registry share one owner,
 * which the base fixture frees.
 */
#include "CommunProduits/Affichage/Plateforme/Menus.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/RegistreMenus.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/ServicesApplication.h"

namespace {

// Journals the senders' names of the clicks bound to it.
struct TEcouteurClics {
  std::vector<std::string> Clics;
  // The sender must be a TComponent, as the cast is not checked.
  void SurClic(TObject* ASender) {
    Clics.push_back(EnUtf8(static_cast<TComponent*>(ASender)->GetName()));
  }
  void SurClicEnErreur(TObject*) { throw Exception(u"échec"); }
};

// An owner of items, freed at the end of the test.
class MenusTest : public testing::Test {
 protected:
  ~MenusTest() override { Detruire(FProprietaire); }

  TMenuItem* Element(TMenuItem& AParent, const char16_t* ANom) {
    auto* element = CreerComposant<TMenuItem>(FProprietaire);
    element->SetName(ANom);
    AParent.Add(element);
    return element;
  }

  TComponent* FProprietaire = CreerComposant<TComponent>(nullptr);
  // Declared after its owner, since initializers run in declaration order.
  TMenu* FMenu = CreerComposant<TPopupMenu>(FProprietaire);
};

TEST_F(MenusTest, FreedItemsLeaveTheirParentAndFreeTheirSubItems) {
  TMenuItem& racine = *FMenu->GetItems();
  TMenuItem* a = Element(racine, u"A");
  TMenuItem* b = Element(racine, u"B");
  Element(*b, u"B1");
  Element(*b, u"B2");
  EXPECT_EQ(b->GetMenuIndex(), 1);
  // "A" already has a parent, so adding it again is refused, even to that same parent.
  EXPECT_THROW(racine.Add(a), EMenuError) << "an item is in one menu only";
  EXPECT_THROW(racine.GetItems(2), EListError);

  // Freeing an item takes it out of its parent, and those after it move up: "B" goes from index 1
  // to 0.
  Detruire(a);
  EXPECT_EQ(racine.GetCount(), 1);
  EXPECT_EQ(b->GetMenuIndex(), 0);
  Detruire(b);
  EXPECT_EQ(racine.GetCount(), 0);
  // "B1" belonged to the same owner as "B" but was freed along with it as a sub-item, so the owner
  // no longer finds it.
  EXPECT_EQ(FProprietaire->FindComponent(u"B1"), nullptr);
}

TEST_F(MenusTest, AutomaticItemsShowTheFirstFreeLetterAndTheirCaptionStays) {
  TMenuItem& racine = *FMenu->GetItems();
  const auto element = [&](TMenuItem& AParent, const char16_t* ACaption) {
    TMenuItem* item = Element(AParent, u"");
    item->Caption = ACaption;
    return item;
  };
  // Explicit accelerators are taken first, whatever their place; "&&" is a plain "&".
  TMenuItem* ouvrir = element(racine, u"Ouvrir");
  TMenuItem* fermer = element(racine, u"&Fermer");
  TMenuItem* format = element(racine, u"Format");
  TMenuItem* separateur = element(racine, u"-");
  TMenuItem* cache = element(racine, u"Rien");
  cache->Visible = false;
  TMenuItem* eco = element(racine, u"É && co");
  TMenuItem* chiffre = element(racine, u"1 fois");
  TMenuItem* pris = element(racine, u"OF");
  struct Cas {
    TMenuItem* Element;
    const char16_t* Legende;
  };
  // "Format" finds F taken by "&Fermer" and O by "Ouvrir", and gets R. "OF" finds both its letters
  // taken and shows none. Accented letters and digits are accepted as accelerators.
  for (const Cas& cas :
       {Cas{ouvrir, u"&Ouvrir"}, Cas{fermer, u"&Fermer"}, Cas{format, u"Fo&rmat"},
        Cas{separateur, u"-"}, Cas{eco, u"&É && co"}, Cas{chiffre, u"&1 fois"}, Cas{pris, u"OF"}})
    EXPECT_EQ(EnUtf8(LegendeMenu(*cas.Element)), EnUtf8(cas.Legende)) << EnUtf8(cas.Legende);
  EXPECT_EQ(EnUtf8(LegendeMenu(*cache)), "R&ien") << "hidden: it chooses, nobody counts it";
  EXPECT_EQ(EnUtf8(ouvrir->Caption), "Ouvrir");

  // Manual: the item's own, else its parent's, else the menu's.
  ouvrir->AutoHotkeys = maManual;
  // An item on manual shows its Caption as it is and no longer reserves a letter, which is why the
  // next check finds O available.
  EXPECT_EQ(EnUtf8(LegendeMenu(*ouvrir)), "Ouvrir");
  EXPECT_EQ(EnUtf8(LegendeMenu(*format)), "F&ormat") << "O is free again";
  TMenuItem* sous = element(*format, u"Sous");
  format->AutoHotkeys = maManual;
  EXPECT_EQ(EnUtf8(LegendeMenu(*sous)), "Sous");
  // The item's own setting wins over the manual one of its parent.
  sous->AutoHotkeys = maAutomatic;
  EXPECT_EQ(EnUtf8(LegendeMenu(*sous)), "&Sous");
  // The menu's setting reaches "1 fois", as neither that item nor its parent has been given one.
  FMenu->AutoHotkeys = maManual;
  EXPECT_EQ(EnUtf8(LegendeMenu(*chiffre)), "1 fois");
}

TEST_F(MenusTest, ClickChecksAutoCheckItemsAndRadioItemsOfOneGroupExcludeEachOther) {
  TMenuItem& racine = *FMenu->GetItems();
  TMenuItem* r1 = Element(racine, u"R1");
  TMenuItem* r2 = Element(racine, u"R2");
  TMenuItem* autreGroupe = Element(racine, u"R3");
  for (TMenuItem* r : {r1, r2, autreGroupe}) r->RadioItem = r->AutoCheck = true;
  // The third item gets a group of its own, so the clicks on the others must leave it checked.
  autreGroupe->GroupIndex = 1;
  TEcouteurClics ecouteur;
  r2->OnClick = TNotifyEvent(&ecouteur, &TEcouteurClics::SurClic);

  r1->Click();
  autreGroupe->Click();
  // "R1" was checked by the first click; checking "R2" in the same group clears it.
  r2->Click();
  EXPECT_FALSE(r1->GetChecked());
  EXPECT_TRUE(r2->GetChecked());
  EXPECT_TRUE(autreGroupe->GetChecked());
  r2->Enabled = false;
  r2->Click();
  EXPECT_EQ(ecouteur.Clics.size(), 1u) << "a disabled item does not click";
}

// The deferred-processing manager with the layer's registry of menu items installed.
class MenusDifferesTest : public MenusTest {
 protected:
  MenusDifferesTest() {
    // The application services are shared by the whole process, so they are reset before and
    // after, to keep one test's idle work from running in the next.
    TServicesApplication::Reinitialiser();
    FGestion = CreerReference<TGestionTraitementDiffere>([] { return false; });
    // The registry belongs to FProprietaire, which the base destructor frees. This fixture's
    // members, FGestion among them, are destroyed before that.
    FGestion->SetRegistreMenus(FRegistre);
  }
  ~MenusDifferesTest() override {
    FGestion->Arreter();
    TServicesApplication::Reinitialiser();
  }

  TMenuItem* ElementCliquable(TMenuItem& AParent, const char16_t* ANom) {
    TMenuItem* element = Element(AParent, ANom);
    element->OnClick = TNotifyEvent(&FEcouteur, &TEcouteurClics::SurClic);
    return element;
  }

  TRegistreMenusDiffere* FRegistre = CreerComposant<TRegistreMenusDiffere>(FProprietaire);
  IPtr<TGestionTraitementDiffere> FGestion;
  TEcouteurClics FEcouteur;
  // A shorthand for the listener's journal; it must stay below FEcouteur, to which it is bound.
  std::vector<std::string>& FClics = FEcouteur.Clics;
};

TEST_F(MenusDifferesTest, ItemsThatCannotClickAnswerFalseAndQueueNothing) {
  TMenuItem& racine = *FMenu->GetItems();
  Element(racine, u"SansClic");
  ElementCliquable(racine, u"Inactif")->Enabled = false;
  ElementCliquable(racine, u"NonEnregistre");
  // The first two items are recorded and the third is not, so the names fail for three different
  // reasons: no OnClick, disabled, unknown to the registry.
  FGestion->EnregistrerElementMenu(racine.GetItems(0));
  FGestion->EnregistrerElementMenu(racine.GetItems(1));

  for (const char16_t* nom : {u"SansClic", u"Inactif", u"NonEnregistre"})
    for (const bool immediat : {true, false})
      EXPECT_FALSE(FGestion->AjouterMenu(nom, nullptr, immediat, false)) << EnUtf8(nom);
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
  EXPECT_TRUE(FClics.empty());
}

TEST_F(MenusDifferesTest, ImmediateClickRunsNowAndQueuedOneAtTheNextIdlePass) {
  ElementCliquable(*FMenu->GetItems(), u"Ouvrir");
  TMenuItem* erreur = Element(*FMenu->GetItems(), u"Erreur");
  erreur->OnClick = TNotifyEvent(&FEcouteur, &TEcouteurClics::SurClicEnErreur);
  FGestion->EnregistrerMenu(FMenu);

  EXPECT_TRUE(FGestion->AjouterMenu(u"Ouvrir", nullptr, true, false));
  EXPECT_EQ(FClics, std::vector<std::string>{"Ouvrir"}) << "the item is the sender when none";
  // An exception in an immediate click does not reach the caller: the answer is false.
  EXPECT_FALSE(FGestion->AjouterMenu(u"Erreur", nullptr, true, false)) << "a raising click";

  // The item clicked is "Ouvrir" but the sender passed is the other item, so "Erreur" in the
  // journal below is the sender's name and not a click of that item.
  EXPECT_TRUE(FGestion->AjouterMenu(u"Ouvrir", erreur, false, false));
  EXPECT_TRUE(FGestion->AjouterMenu(u"Erreur", nullptr, false, false));
  // Queuing has run nothing yet: the one entry comes from the immediate click.
  EXPECT_EQ(FClics.size(), 1u);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_EQ(FClics, (std::vector<std::string>{"Ouvrir", "Erreur"})) << "the sender given";
  // After this second pass the queue is empty.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_FALSE(FGestion->GetTraitementsEnAttente()) << "the raising click was swallowed";
}

TEST_F(MenusDifferesTest, DuplicateNameStopsTheRecordingOfItsLevelOnly) {
  TMenuItem& racine = *FMenu->GetItems();
  TMenuItem* fichier = ElementCliquable(racine, u"Fichier");
  ElementCliquable(*fichier, u"Nouveau");
  ElementCliquable(racine, u"Edition");
  ElementCliquable(racine, u"Apres");
  FGestion->EnregistrerElementMenu(racine.GetItems(1));  // "Edition" is taken before the menu

  // Recording goes in order: "Fichier", then its sub-item "Nouveau", then "Edition", whose name is
  // already taken. That stops the top level there without an exception, and "Apres" is not
  // reached.
  FGestion->EnregistrerMenu(FMenu);
  struct Cas {
    const char16_t* Nom;
    bool Enregistre;
  };
  for (const Cas& cas :
       {Cas{u"Fichier", true}, Cas{u"Nouveau", true}, Cas{u"Edition", true}, Cas{u"Apres", false}})
    EXPECT_EQ(FGestion->AjouterMenu(cas.Nom, nullptr, true, false), cas.Enregistre)
        << EnUtf8(cas.Nom);
  // Recording a single item is stricter: a name already present raises an exception.
  EXPECT_THROW(FGestion->EnregistrerElementMenu(fichier), EListError);
}

TEST_F(MenusDifferesTest, FreedItemLosesItsRecordAndItsQueuedClickDoesNothing) {
  TMenuItem* ancien = ElementCliquable(*FMenu->GetItems(), u"Imprimer");
  FGestion->EnregistrerMenu(FMenu);
  EXPECT_TRUE(FGestion->AjouterMenu(u"Imprimer", nullptr, false, false));

  // The click was accepted while the item existed and is still queued when the item is freed.
  Detruire(ancien);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FClics.empty()) << "the queued click of a freed item";
  EXPECT_FALSE(FGestion->AjouterMenu(u"Imprimer", nullptr, true, false));

  // Freeing the first item released its name, so a new item can be recorded under it.
  ElementCliquable(*FMenu->GetItems(), u"Imprimer");
  FGestion->EnregistrerMenu(FMenu);
  EXPECT_TRUE(FGestion->AjouterMenu(u"Imprimer", nullptr, true, false));
  EXPECT_EQ(FClics, std::vector<std::string>{"Imprimer"});
}

TEST_F(MenusDifferesTest, FreedRegistryLeavesQueuedClicksInert) {
  ElementCliquable(*FMenu->GetItems(), u"Quitter");
  FGestion->EnregistrerMenu(FMenu);
  EXPECT_TRUE(FGestion->AjouterMenu(u"Quitter", nullptr, false, false));
  // The manager lets go of the registry before it is freed, so it is not left pointing at a dead
  // object.
  FGestion->SetRegistreMenus(nullptr);
  Detruire(FRegistre);

  EXPECT_FALSE(FGestion->AjouterMenu(u"Quitter", nullptr, true, false)) << "no registry";
  // The item itself still exists; it is the loss of the registry that keeps the queued click from
  // running.
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(FClics.empty());
}

}  // namespace

/*
 * Tests a model that fills a popup menu with copies of source items. Entries are registered with a
 * source, a group and a rank, and the popup is rebuilt from them each time it is about to open.
 * The tests set that moment off through Legendes, which also returns the resulting captions, then
 * change sources or entries and build again. The sources keep their own menu, so the copies can be
 * compared with them.
 */
#include "CommunProduits/Affichage/Controles/MenuContextuel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// Source items in a menu of their own, and the popup the model builds.
class MenuContextuelTest : public TBoucleFichesEssai {
 public:
  // Does nothing when called; it gives the sources a handler that can be compared with the one on
  // their copies.
  void SurClic(TObject*) {}

 protected:
  MenuContextuelTest() {
    FProprietaire = CreerComposant<TComponent>(nullptr);
    FSources = CreerComposant<TPopupMenu>(FProprietaire);
    FMenu = CreerComposant<TKzPopupMenu>(FProprietaire);
    FModele = std::make_unique<TMenuContextuel>(FMenu);
  }
  // The model works on FMenu, which the owner destroys, so the model has to go first.
  ~MenuContextuelTest() override {
    FModele.reset();
    Detruire(FProprietaire);
  }

  // Without a parent the item goes to the top level of the source menu; with one it becomes an
  // entry of that parent's submenu.
  TMenuItem* Source(StringView ACaption, TMenuItem* AParent = nullptr) {
    auto* item = CreerComposant<TMenuItem>(FProprietaire);
    item->Caption = ACaption;
    item->OnClick = TNotifyEvent(this, &MenuContextuelTest::SurClic);
    (AParent ? AParent : FSources->GetItems())->Add(item);
    return item;
  }
  // The popup's top-level captions, hidden ones in brackets.
  std::vector<std::string> Legendes() {
    // Calls the event directly, so the items are built without opening a menu on screen. The items
    // are rebuilt, so pointers to them must be fetched again after each call.
    FMenu->OnInitBeforePopup(FMenu);
    std::vector<std::string> legendes;
    for (int32_t i = 0; i < FMenu->GetItems()->GetCount(); ++i) {
      const TMenuItem* item = FMenu->GetItems()->GetItems(i);
      const std::string legende = EnUtf8(item->Caption);
      legendes.push_back(item->Visible ? legende : "[" + legende + "]");
    }
    return legendes;
  }

  TComponent* FProprietaire = nullptr;
  TPopupMenu* FSources = nullptr;
  TKzPopupMenu* FMenu = nullptr;
  std::unique_ptr<TMenuContextuel> FModele;
};

TEST_F(MenuContextuelTest, OrdreParGroupeRangPuisLegendeSansCasse) {
  // Added out of order on purpose. Groups come first, with a line between them, then ranks, then
  // captions. In group 3 the ranks are equal, and a case-sensitive sort would put "Gamma" before
  // "beta".
  FModele->Ajouter(Source(u"Groupe 2"), 2, 5);
  FModele->Ajouter(Source(u"Rang 2"), 1, 2);
  FModele->Ajouter(Source(u"Rang 1"), 1, 1);
  FModele->Ajouter(Source(u"beta"), 3, 1);
  FModele->Ajouter(Source(u"Alpha"), 3, 1);
  FModele->Ajouter(Source(u"Gamma"), 3, 1);
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"Rang 1", "Rang 2", "-", "Groupe 2", "-", "Alpha",
                                                  "beta", "Gamma"}));
  // Rebuilt at each opening, not added to.
  EXPECT_EQ(Legendes().size(), 8u);
}

TEST_F(MenuContextuelTest, LesCopiesSuiventLesSourcesALOuvertureSuivante) {
  TMenuItem* imprimer = Source(u"Imprimer");
  imprimer->ShortCut = TextToShortCut(u"Ctrl+P");
  imprimer->Tag = 12;
  TMenuContextuelItem* entree = FModele->Ajouter(imprimer, 1, 0);
  FModele->Ajouter(Source(u"Copier"), 1, 0);
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"Imprimer", "Copier"}));
  const TMenuItem* copie = FMenu->GetItems()->GetItems(0);
  EXPECT_NE(copie, imprimer);
  EXPECT_EQ(copie->ShortCut, imprimer->ShortCut);
  EXPECT_EQ(copie->Tag, 12);
  EXPECT_TRUE(copie->OnClick == imprimer->OnClick);
  // A caption changed on the source shows at the next build, but only until the entry is given one
  // of its own, as "Propre" is below.
  imprimer->Caption = u"Imprimer...";
  entree->SetVisible(false);
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"[Imprimer...]", "Copier"}));
  entree->SetCaption(u"Propre");
  EXPECT_EQ(Legendes()[0], "[Propre]");
}

TEST_F(MenuContextuelTest, UneSourceDansUnSousMenuInactifEstCopieeInvisible) {
  TMenuItem* parent = Source(u"Parent");
  // Only the parent is disabled. The child remains enabled itself, yet its copy is hidden, while
  // the parent's own copy stays visible.
  parent->Enabled = false;
  TMenuItem* enfant = Source(u"Enfant", parent);
  FModele->Ajouter(enfant, 1, 1);
  FModele->Ajouter(parent, 2, 1);
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"[Enfant]", "-", "Parent"}));
  // The parent's copy holds a copy of its child, invisible for the same reason.
  const TMenuItem* copieParent = FMenu->GetItems()->GetItems(2);
  ASSERT_EQ(copieParent->GetCount(), 1);
  EXPECT_FALSE(copieParent->GetItems(0)->Visible);
}

TEST_F(MenuContextuelTest, UnSousMenuSansSourceVisibleEstCache) {
  // An entry without a source is a submenu with its own caption, and its children are added to its
  // own list.
  TMenuContextuelItem* sousMenu = FModele->Elements().Ajouter(nullptr, 1, 1, u"Exporter", -1, -1);
  TMenuItem* pdf = Source(u"PDF");
  TMenuItem* csv = Source(u"CSV");
  sousMenu->ListeSousMenus().Ajouter(pdf, 2, 1, u"", -1, -1);
  sousMenu->ListeSousMenus().Ajouter(csv, 1, 1, u"", -1, -1);
  ASSERT_TRUE(sousMenu->EstSousMenu());
  EXPECT_TRUE(sousMenu->GetVisible());
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"Exporter"}));
  const TMenuItem* item = FMenu->GetItems()->GetItems(0);
  // Two items and the line between their groups. CSV is in group 1 and so comes before PDF in
  // group 2, although it was added second.
  ASSERT_EQ(item->GetCount(), 3);
  EXPECT_EQ(item->GetItems(0)->Caption, u"CSV");
  EXPECT_TRUE(item->GetItems(1)->IsLine());
  pdf->Visible = false;
  csv->Visible = false;
  EXPECT_EQ(Legendes(), (std::vector<std::string>{"[Exporter]"}));
}

TEST_F(MenuContextuelTest, LImageInactiveTantQueLaSourceEstInactive) {
  TMenuItem* source = Source(u"Supprimer");
  source->ImageIndex = 1;
  // The last two numbers are the images for the enabled and the disabled state. They replace the
  // source's own index of 1, so the copy shows 3, then 7.
  FModele->Elements().Ajouter(source, 1, 1, u"", 3, 7);
  TMenuItem* sansImage = Source(u"Sans image");
  FModele->Elements().Ajouter(sansImage, 1, 2, u"", -1, 7);
  TImageList images;
  FModele->Elements().ImageList = &images;
  Legendes();
  EXPECT_EQ(FMenu->Images, &images);
  EXPECT_EQ(FMenu->GetItems()->GetItems(0)->ImageIndex, 3);
  EXPECT_EQ(FMenu->GetItems()->GetItems(1)->ImageIndex, -1);
  source->Enabled = false;
  sansImage->Enabled = false;
  Legendes();
  EXPECT_EQ(FMenu->GetItems()->GetItems(0)->ImageIndex, 7);
  EXPECT_EQ(FMenu->GetItems()->GetItems(1)->ImageIndex, -1) << "no image, no disabled image";
  // The image list is local to this test and is destroyed before the fixture's menu, so the menu
  // must let go of it here.
  FMenu->Images = nullptr;
}

}  // namespace

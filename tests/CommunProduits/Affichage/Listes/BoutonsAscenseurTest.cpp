/*
 * Checks the buttons of the vertical scroll panel and the work behind them. In the table of
 * internal buttons a click runs the page's event when one is assigned, and otherwise the host's
 * own operation, if there is one. THoteBoutons overrides such operations to write their names in
 * Appels, and a test reads that journal to see what ran and in what order. Tests that need rows
 * link a small tree of three levels. The debug option is global and is put back to false after
 * each test, and a grid must let go of its table before the table is destroyed.
 */
#include "CommunProduits/Affichage/Listes/BoutonsAscenseur.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/CaptureMenuEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/AdaptateurXiEssai.h"

namespace {

// A host that writes down the operations of other parts the buttons call.
class THoteBoutons final : public TKzSkinListe {
 public:
  using TKzSkinListe::TKzSkinListe;
  // Shared with the journals and handlers of the tests, so host operations and page events stand
  // in one order.
  std::vector<std::string> Appels;
  std::vector<String> Fixes;
  bool Statistiques = false;

  void AfficherRecherche() override { Appels.push_back("recherche"); }
  bool PersonnaliserListe(const std::vector<String>& AFixes, const std::vector<String>&,
                          const std::vector<String>&, const std::vector<String>&, int32_t&, int32_t,
                          const IPtr<IDecorateurChoixColonne>&, bool) override {
    Appels.push_back("personnaliser");
    Fixes = AFixes;
    return false;
  }
  void AfficherVisualiseur() override { Appels.push_back("visualiseur"); }
  bool StatistiquesOuvertes() const override { return Statistiques; }
  void SurFermetureStatistiques() override { Appels.push_back("fermer statistiques"); }
  void BasculerModeTableur() override { Appels.push_back("tableur"); }
  void CopierListe(std::vector<String>*, int32_t ANiveau) override {
    Appels.push_back("copier " + std::to_string(ANiveau));
  }
  void CopierPressePapiers(bool ASelection) override {
    Appels.push_back(ASelection ? "copier selection" : "copier");
  }
  void DoBoutonFlecheClick(intptr_t ATag) override {
    Appels.push_back("fleche " + std::to_string(ATag));
  }
};

// Rows a > a1 > a11 and b, every group deployed, shown by AHote: levels 1 to 3.
TAdaptateurEssai* LierArbreNiveaux(TKzSkinListe& AHote) {
  // The caller gets this table to destroy, and must first make the grid let go of it.
  TAdaptateurEssai* table = TableArborescente();
  const auto ajouter = [table](StringView ANom, uint32_t AParent) {
    TypeLigneEssai ligne;
    ligne.nom = ANom;
    ligne.parent = AParent;
    ligne.cumul = true;
    ligne.deploye = true;
    return table->AjouterArticle(ligne);
  };
  const uint32_t a = ajouter(u"a", 0);
  // The inner call adds a1 under a and returns its number, which becomes the parent of a11; parent
  // 0 means a root row.
  ajouter(u"a11", ajouter(u"a1", a));
  ajouter(u"b", 0);
  // The visible rows and their order are settled before the host is given the table, because
  // GetNombreLignes then sizes the grid: four rows plus the fixed ones.
  table->RecalculerVisibles();
  table->Retrier();
  AHote.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
  AHote.SetRowCount(table->GetNombreLignes() + AHote.GetFixedRows());
  return table;
}

// Records the host's button events by name.
struct TJournal {
  std::vector<std::string>* Appels;
  std::string Nom;
  void Noter(TObject*) { Appels->push_back(Nom); }
};

class BoutonsAscenseur : public TBoucleFichesEssai {
 protected:
  BoutonsAscenseur() {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<THoteBoutons>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
    FBarre = FHote->GetAscenseurV();
  }
  ~BoutonsAscenseur() override {
    // Global state: left on, it would change the menus built by later tests.
    OptionsLibrairies().debug = false;
    if (FTable) {
      FHote->GetListe()->LibererInterfaceur();
      Detruire(FTable);
    }
  }
  void LierArbre() { FTable = LierArbreNiveaux(*FHote); }
  // Gives caption and tag together, since the tag carries the level to copy; a separator comes out
  // as "- [0]".
  std::vector<std::string> Legendes(const TMenuItem& AItem) {
    std::vector<std::string> legendes;
    for (int32_t i = 0; i < AItem.GetCount(); ++i) {
      const TMenuItem* item = AItem.GetItems(i);
      legendes.push_back(EnUtf8(item->Caption) + " [" + std::to_string(item->Tag) + "]");
    }
    return legendes;
  }

  THoteBoutons* FHote = nullptr;
  TKzAscenseurVListe* FBarre = nullptr;
  TAdaptateurEssai* FTable = nullptr;
};

TEST_F(BoutonsAscenseur, EachInternalButtonHasItsGlyphsToggleHintAndAction) {
  struct TCas {
    TypeBoutonInterne Bouton;
    char16_t Glyphe, GlypheBas;
    bool Bascule, Focus;
    StringView Hint;
    // The host's event when assigned, else what the host was asked.
    TNotifyEvent TKzCustomSkinListe::*Evenement;
    std::string SansEvenement;
  };
  const std::vector<TCas> cas = {
      {bRecherche, u'\uF002', 0, false, false, u"Rechercher dans les lignes affichées (Ctrl + F)",
       nullptr, "recherche"},
      {bCle, u'\uF0AD', 0, false, true, u"Personnaliser les colonnes de la liste",
       &TKzCustomSkinListe::OnBoutonCleClick, "personnaliser"},
      {bCrayon, u'\uF040', 0, false, true, u"", &TKzCustomSkinListe::OnBoutonCrayonClick, ""},
      {bPlus, u'\uF067', 0, false, true, u"", &TKzCustomSkinListe::OnBoutonPlusClick, ""},
      {bPoubelle, u'\uF014', 0, false, true, u"", &TKzCustomSkinListe::OnBoutonPoubelleClick, ""},
      {bVisuTableAff, u'\uF188', 0, false, true,
       u"[DEBUG] Visualiser le contenu de la table d'affichage", nullptr, "visualiseur"},
      {bStat, u'\uEA0F', 0, true, true, u"", &TKzCustomSkinListe::OnBoutonStatClick, "tableur"},
      {bCumulEnListe, u'\uE961', u'\uF03A', true, true, u"",
       &TKzCustomSkinListe::OnBoutonFamillesClick, ""},
      {bImport, u'\uE908', 0, false, true, u"Importer la liste (format CSV)",
       &TKzCustomSkinListe::OnBoutonImportClick, ""},
      {bFlecheHaut, u'\uF077', 0, false, true, u"Intervertir cet élément avec le précédent",
       nullptr, "fleche -1"},
      {bFlecheBas, u'\uF078', 0, false, true, u"Intervertir cet élément avec le suivant", nullptr,
       "fleche 1"},
  };
  // Each button is clicked once with no event, to see the host's own work and where the focus
  // goes, then, where it has an event, once more with it, to see that it replaces that work.
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(IdentifiantValeur(c.Bouton)));
    TKzSkinListeBoutonImage* bouton = FHote->GetBoutonInterne(c.Bouton);
    EXPECT_EQ(bouton->GetInfoChar().FCodeChar, c.Glyphe);
    EXPECT_EQ(bouton->GetInfoCharDown().FCodeChar, c.GlypheBas);
    // A toggle has its own identifier as group, so no other button pops it up, and AllowAllUp lets
    // a second click release it.
    EXPECT_EQ(bouton->GetAllowAllUp(), c.Bascule);
    EXPECT_EQ(bouton->GroupIndex, c.Bascule ? static_cast<int32_t>(c.Bouton) : 0);
    // The hint of bCumulEnListe depends on whether it is down; a test of its own covers that.
    if (c.Bouton != bCumulEnListe) EXPECT_EQ(bouton->GetHint(), c.Hint);
    // Without handler: the host's own work, or nothing; the focus back to the grid or not.
    FHote->SetAvecBouton(c.Bouton, true);
    // A button is made hidden. Once shown and enabled it can take the focus, which the check after
    // the click needs as its starting point.
    bouton->SetEnabled(true);
    bouton->SetFocus();
    Application()->ProcessMessages();
    ASSERT_TRUE(bouton->Focused());
    FHote->Appels.clear();
    bouton->Click();
    Application()->ProcessMessages();
    // Of these buttons, only the search one leaves the grid without the focus.
    EXPECT_EQ(FHote->GetListe()->Focused(), c.Focus);
    // An empty SansEvenement stands for no call at all, not for a call with an empty name.
    EXPECT_EQ(FHote->Appels, c.SansEvenement.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.SansEvenement});
    if (!c.Evenement) continue;
    // With it: the event alone, with the host as sender.
    FHote->Appels.clear();
    TJournal journal{&FHote->Appels, "evenement"};
    // This assigns the event member that the case names; a case with nullptr has already gone to
    // the next turn.
    FHote->*c.Evenement = TNotifyEvent(&journal, &TJournal::Noter);
    bouton->Click();
    EXPECT_EQ(FHote->Appels, std::vector<std::string>{"evenement"});
    // The journal dies with this turn of the loop, so the event must not keep pointing to it.
    FHote->*c.Evenement = {};
  }
  EXPECT_EQ(FHote->GetBoutonInterne(bVisuTableAff)->GetInfoChar().FontColor, clRed);
}

TEST_F(BoutonsAscenseur, AButtonIsMadeOnceHiddenAndNamedAfterItsIdentifier) {
  // BoutonInterneExistant only looks; GetBoutonInterne makes the button at the first request and
  // gives the same one afterwards.
  EXPECT_EQ(FBarre->BoutonInterneExistant(bCle), nullptr);
  TKzSkinListeBoutonImage* cle = FHote->GetBoutonInterne(bCle);
  EXPECT_EQ(FHote->GetBoutonInterne(bCle), cle);
  EXPECT_EQ(cle->GetName(), u"_bCle");
  EXPECT_FALSE(cle->GetVisible());
  EXPECT_FALSE(FHote->GetAvecBouton(bCle));
}

TEST_F(BoutonsAscenseur, TheKeyClosesTheStatisticsThenOpensTheChooserWithTheFixedColumns) {
  LierArbre();
  FHote->Statistiques = true;
  FHote->GetBoutonInterne(bCle)->Click();
  EXPECT_EQ(FHote->Appels, (std::vector<std::string>{"fermer statistiques", "personnaliser"}));
}

TEST_F(BoutonsAscenseur, TheDeployButtonExpandsOrCollapsesBeforeItsEvent) {
  LierArbre();
  TKzSkinListeBoutonImage* bouton = FHote->GetBoutonInterne(bDeploiement);
  EXPECT_EQ(bouton->GetPlimFontRatio(), rMoyen);
  EXPECT_EQ(bouton->GetHint(), u"Tout réduire / Tout déployer");
  // Reads the table while the event runs: true then false proves that the expanding or collapsing
  // is done before the event and not after.
  struct TVerifie {
    TAdaptateurEssai* Table;
    std::vector<bool> ToutDeploye;
    void Noter(TObject*) { ToutDeploye.push_back(Table->EstToutDeploye()); }
  } verifie{FTable, {}};
  FHote->OnBoutonDeploiementClick = TNotifyEvent(&verifie, &TVerifie::Noter);
  // Starts from up, so that the first click means expand and the second collapse.
  bouton->SetDown(false);
  bouton->Click();  // down: expand every group
  ASSERT_TRUE(bouton->GetDown());
  bouton->Click();  // up: collapse
  EXPECT_FALSE(bouton->GetDown());
  EXPECT_EQ(verifie.ToutDeploye, (std::vector<bool>{true, false}));
  EXPECT_EQ(FTable->GetNombreLignes(), 2) << "a and b, collapsed";
}

TEST_F(BoutonsAscenseur, TheFamiliesButtonShowsItsUpAndItsDownHint) {
  TKzSkinListeBoutonImage* bouton = FHote->GetBoutonInterne(bCumulEnListe);
  EXPECT_EQ(bouton->HintUp, u"Ordonner par rubrique de famille");
  EXPECT_EQ(bouton->HintDown, u"Présenter en liste simple");
  bouton->Click();
  EXPECT_TRUE(bouton->GetDown());
}

TEST_F(BoutonsAscenseur, TheBinWithoutHandlerAsksThenDeletesTheSelectedRows) {
  LierArbre();
  FHote->SetQovOptions(FHote->GetQovOptions() + TQovOptions{AvecSuppression});
  struct TSuppression {
    std::vector<std::string>* Appels;
    void Requete(TObject*, TListCoord ACellule, bool& AAccepter) {
      Appels->push_back("requete " + std::to_string(ACellule.Y));
      AAccepter = true;
    }
    void Supprimer(TObject*) { Appels->push_back("suppression"); }
  } suppression{&FHote->Appels};
  FHote->SurRequeteSuppression = TRequeteEvent(&suppression, &TSuppression::Requete);
  FHote->SurSuppression = TNotifyEvent(&suppression, &TSuppression::Supprimer);
  FHote->GetBoutonInterne(bPoubelle)->Click();
  EXPECT_TRUE(FHote->Appels.empty()) << "nothing selected";
  FHote->GetListe()->SetLignesSelectionnees({2, 3});
  FHote->GetBoutonInterne(bPoubelle)->Click();
  // Two rows are selected but one request is made, for the second data row, at FixedRows + 1; once
  // it is accepted the deletion event follows.
  const int32_t ligne = FHote->GetFixedRows() + 1;
  EXPECT_EQ(FHote->Appels,
            (std::vector<std::string>{"requete " + std::to_string(ligne), "suppression"}));
}

TEST_F(BoutonsAscenseur, LevelButtonsCarryTheirLevelGlyphHintAndClick) {
  FHote->SetNombreNiveaux(3);
  const std::vector<std::pair<String, StringView>> attendus = {
      {u"_3Cumul", u"Réduire / Déployer le 3ème niveau"},
      {u"_2Cumul", u"Réduire / Déployer le 2ème niveau"},
      {u"_1Cumul", u"Réduire / Déployer le 1er niveau"}};
  // Tags run from the deepest level up: with three levels, tag 0 is level 3 and tag 2 is level 1,
  // so the level is 3 less the tag.
  for (int32_t tag = 0; tag < 3; ++tag) {
    TKzSkinListeBoutonImage* bouton = FBarre->GetBoutonNiveau(tag);
    EXPECT_EQ(bouton->GetName(), attendus[tag].first);
    EXPECT_EQ(bouton->GetHint(), attendus[tag].second);
    EXPECT_EQ(bouton->GetInfoChar().FPlimString, GlypheNiveauCumul(3 - tag));
    EXPECT_EQ(bouton->Tag, tag);
  }
  EXPECT_EQ(GlypheNiveauCumul(10), u"\uE95D10");
  EXPECT_EQ(HintNiveau(10), u"Réduire / Déployer le 10ème niveau");
  // Level 10 still has a hint, while 11 gives an empty text.
  EXPECT_EQ(HintNiveau(11), u"");
  FBarre->GetBoutonNiveau(2)->Click();
  EXPECT_EQ(FHote->GetNiveauCourant(), 1);
  // Without cumul: its glyph is the digit zero and its click goes to level 0.
  FHote->SetAvecBoutonSansCumul(true);
  TKzSkinListeBoutonImage* sans = FBarre->GetBoutonNiveau(9);
  ASSERT_NE(sans, nullptr);
  EXPECT_EQ(sans->GetName(), u"_SansCumul");
  EXPECT_EQ(sans->GetInfoChar().FCodeChar, u'0');
  FBarre->GetBoutonNiveau(0)->Click();
  EXPECT_EQ(FHote->GetNiveauCourant(), 3);
  sans->Click();
  EXPECT_EQ(FHote->GetNiveauCourant(), 0);
  // Changing the number of levels rebuilds the buttons; pointers taken before, such as sans, are
  // out of date after it.
  FHote->SetNombreNiveaux(2);
  EXPECT_EQ(FBarre->GetBoutonNiveau(9), nullptr) << "a rebuild removes it";
}

TEST_F(BoutonsAscenseur, TheButtonWithoutCumulNeedsALevel) {
  // With no level yet the request leaves the option false, so SetNombreNiveaux has to come first.
  FHote->SetAvecBoutonSansCumul(true);
  EXPECT_EQ(FBarre->GetBoutonNiveau(9), nullptr);
  EXPECT_FALSE(FHote->GetAvecBoutonSansCumul());
}

TEST_F(BoutonsAscenseur, TheExportMenuAsATableOfDebugHandlerAndLevelButtons) {
  struct TCas {
    bool Debug, Gestionnaire, Arbre;
    int32_t BoutonsNiveau;
    std::vector<std::string> Fixes, SousMenu;
  };
  const std::string copier = "Copier dans le presse-papier (format CSV)";
  const std::string selection = "Copier la sélection dans le presse-papier (format CSV)";
  const std::string tableur = "DEBUG - Activer le mode \"Tableur et statistiques\"";
  const std::string tout = "Copier toutes les lignes avec les groupements [-1]";
  // With level buttons the sub-menu takes their hints, deepest level first. With none it counts
  // the levels of the tree, 1 and 2, and puts the copy without groups at the top. The [3] of that
  // copy is the deepest level.
  const std::vector<TCas> cas = {
      {false, false, true, 3, {copier, selection}, {}},
      {true, true, true, 3, {copier, selection, tableur}, {}},
      {true, false, false, 3, {copier, selection, tableur}, {}},
      {true,
       false,
       true,
       3,
       {copier, selection, tableur},
       {tout, "- [0]",
        "Copier les lignes affichées de niveau \"Réduire / Déployer le 3ème niveau\" [3]",
        "Copier les lignes affichées de niveau \"Réduire / Déployer le 2ème niveau\" [2]",
        "Copier les lignes affichées de niveau \"Réduire / Déployer le 1er niveau\" [1]",
        "Copier les lignes sans les groupements [3]"}},
      {true,
       false,
       true,
       0,
       {copier, selection, tableur},
       {"Copier les lignes sans les groupements [3]", tout, "- [0]",
        "Copier les lignes affichées de niveau 1 [1]",
        "Copier les lignes affichées de niveau 2 [2]"}},
  };
  // The cases run on one list, in this order, so each turn sets or removes what the one before
  // left. Two fixed items show in each case and debug adds a third; the copy sub-menu is filled
  // only with debug on, a tree linked and no page handler.
  for (size_t i = 0; i < cas.size(); ++i) {
    const TCas& c = cas[i];
    SCOPED_TRACE(i);
    OptionsLibrairies().debug = c.Debug;
    FHote->SetNombreNiveaux(c.BoutonsNiveau);
    if (c.Arbre && !FTable) LierArbre();
    // The table is unlinked, then the rows are dropped, then it is destroyed, so the grid is not
    // left with rows of a table that is gone. FTable is cleared so that the destructor and the
    // next case see there is none.
    if (!c.Arbre && FTable) {
      FHote->SetInterfaceur(nullptr);
      FHote->SetRowCount(FHote->GetFixedRows());
      Detruire(FTable);
      FTable = nullptr;
    }
    // The event may still point to the journal of the previous turn, which is gone.
    FHote->OnBoutonCSVClick = {};
    FBarre->ConstruireMenuExport();
    TKzSkinListeBoutonImage* bouton = FHote->GetBoutonInterne(bExport);
    EXPECT_EQ(bouton->GetHint(), c.Debug ? u"Export, tableur et statistiques"
                                         : u"Copier dans le presse-papier (format CSV)");
    TJournal journal{&FHote->Appels, "csv"};
    // Assigned after the menu is built: the empty sub-menu of the second case shows that the click
    // takes the handler into account.
    if (c.Gestionnaire) FHote->OnBoutonCSVClick = TNotifyEvent(&journal, &TJournal::Noter);
    bouton->Click();
    TKzPopupMenu* menu = bouton->GetMenuDeroulant();
    ASSERT_NE(menu, nullptr);
    // Automatic hot keys could put ampersands into the captions compared below.
    EXPECT_EQ(menu->AutoHotkeys, maManual);
    EXPECT_EQ(Legendes(*menu->GetItems()).size(), c.Fixes.size());
    for (size_t k = 0; k < c.Fixes.size(); ++k)
      EXPECT_EQ(EnUtf8(menu->GetItems()->GetItems(static_cast<int32_t>(k))->Caption), c.Fixes[k]);
    EXPECT_EQ(Legendes(*FBarre->GetItemCopier()), c.SousMenu);
  }
}

TEST_F(BoutonsAscenseur, CopyingFollowsTheHandlerTheShortcutsAndTheSelection) {
  LierArbre();
  TKzSkinListeBoutonImage* bouton = FHote->GetBoutonInterne(bExport);
  TKzPopupMenu* menu = bouton->GetMenuDeroulant();
  // Each click brings the menu up to date with the selection. It copies nothing by itself: the
  // journal below holds the work of the two shortcuts alone.
  bouton->Click();
  EXPECT_FALSE(FBarre->GetItemCopierSelection()->Enabled);
  FHote->GetListe()->SetLignesSelectionnees({1});
  bouton->Click();
  EXPECT_TRUE(FBarre->GetItemCopierSelection()->Enabled);
  // IsShortCut runs the item it finds: Ctrl+C copies the selection, Ctrl+Shift+C the whole list,
  // with level -1.
  EXPECT_TRUE(menu->IsShortCut(ShortCut(u'C', ssCtrl)));
  EXPECT_TRUE(menu->IsShortCut(ShortCut(u'C', ssCtrl | ssShift)));
  EXPECT_EQ(FHote->Appels, (std::vector<std::string>{"copier selection", "copier -1"}));
  // The page's handler takes the whole copy; the menu keeps its fixed items.
  FHote->Appels.clear();
  TJournal journal{&FHote->Appels, "csv"};
  FHote->OnBoutonCSVClick = TNotifyEvent(&journal, &TJournal::Noter);
  bouton->Click();
  EXPECT_EQ(menu->GetItems()->GetCount(), 2);
  EXPECT_TRUE(menu->IsShortCut(ShortCut(u'C', ssCtrl | ssShift)));
  // One entry for the click and the shortcut together: the handler ran once, and no copy of the
  // host's own did.
  EXPECT_EQ(FHote->Appels, std::vector<std::string>{"csv"});
}

TEST_F(BoutonsAscenseur, TheSpreadsheetItemShowsOnlyWithTheComponentServices) {
  OptionsLibrairies().debug = true;
  FBarre->ConstruireMenuExport();
  ASSERT_NE(FBarre->GetItemTableur(), nullptr);
  // No component services are defined here, so the item exists but stays hidden; clicking it from
  // code works all the same.
  EXPECT_FALSE(FBarre->GetItemTableur()->Visible);
  FBarre->GetItemTableur()->Click();
  FHote->Statistiques = true;
  FBarre->GetItemTableur()->Click();
  EXPECT_EQ(FHote->Appels, (std::vector<std::string>{"tableur", "fermer statistiques"}));
}

TEST_F(BoutonsAscenseur, FreezingDisablesTheSearchSetAndRestoringGivesEachItsState) {
  for (int32_t b = 0; b < kNombreBoutonsInternes; ++b)
    FHote->SetAvecBouton(static_cast<TypeBoutonInterne>(b), true);
  FHote->SetNombreNiveaux(2);
  TKzSkinListeBoutonImage* stat = FHote->GetBoutonInterne(bStat);
  stat->Click();  // down
  // Disabled by hand beforehand, to tell a restored state from a plain enabling of everything.
  FHote->GetBoutonInterne(bPlus)->SetEnabled(false);
  FBarre->GelerBoutons();
  for (TypeBoutonInterne b :
       {bRecherche, bCle, bPlus, bDeploiement, bStat, bCumulEnListe, bFlecheHaut, bFlecheBas})
    EXPECT_FALSE(FHote->GetBoutonInterne(b)->GetEnabled()) << b;
  for (TypeBoutonInterne b : {bCrayon, bPoubelle, bVisuTableAff, bExport, bImport})
    EXPECT_TRUE(FHote->GetBoutonInterne(b)->GetEnabled()) << b;
  EXPECT_FALSE(FBarre->GetBoutonNiveau(0)->GetEnabled());
  FBarre->RestaurerBoutons();
  EXPECT_TRUE(stat->GetEnabled());
  EXPECT_TRUE(stat->GetDown());
  EXPECT_FALSE(FHote->GetBoutonInterne(bPlus)->GetEnabled()) << "disabled before";
  EXPECT_TRUE(FHote->GetBoutonInterne(bCle)->GetEnabled());
  EXPECT_TRUE(FBarre->GetBoutonNiveau(1)->GetEnabled());
  // Level buttons rebuilt while frozen are not restored.
  FBarre->GelerBoutons();
  // New buttons replace those whose state was saved; they start enabled, and the restore must not
  // reach for the old ones.
  FHote->SetNombreNiveaux(3);
  FBarre->RestaurerBoutons();
  EXPECT_TRUE(FBarre->GetBoutonNiveau(0)->GetEnabled());
}

// The component services whose presence shows the spreadsheet item; it makes nothing.
class TServicesComposantsVides final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants> {
 public:
  TServicesComposantsVides() : TImplemente(true) {}
  IPtr<IInstanciateurToast> GetInstanciateurToast() override { return nullptr; }
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override {
    return nullptr;
  }
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override { return nullptr; }
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override { return nullptr; }
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override {
    return nullptr;
  }
};

// The export menu of a list showing three levels, with and without the debug option, on both
// screens in both themes; with the debug option its copy sub-menu of levels is grabbed too.
TEST_F(BoutonsAscenseur, TheExportMenuIsGrabbedOnBothScreensInBothThemes) {
  IPtr<TServicesComposantsVides> services(Creer<TServicesComposantsVides>());
  DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(services.get()));
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      // The theme is set before the form exists, so that the controls are built under it, and it
      // ends with this turn of the loop.
      const TThemeEssai theme(sombre);
      auto* fiche = CreerComposant<TForm>(nullptr);
      // The left edge picks the screen: 20 is on the 96-dpi one, 2000 on the 144-dpi one.
      fiche->SetBounds(dpi == 96 ? 20 : 2000, 100, 500, 400);
      fiche->Show();
      auto* hote = CreerComposant<THoteBoutons>(fiche);
      hote->SetParent(fiche);
      hote->SetBounds(0, 0, 400, 300);
      TAdaptateurEssai* table = LierArbreNiveaux(*hote);
      hote->SetNombreNiveaux(3);
      for (const bool debug : {false, true}) {
        OptionsLibrairies().debug = debug;
        // Built again for each value of the option; the click then fills the sub-menu before it is
        // grabbed.
        hote->GetAscenseurV()->ConstruireMenuExport();
        TKzSkinListeBoutonImage* bouton = hote->GetBoutonInterne(bExport);
        bouton->Click();
        const std::string nom = "menu-export-" + std::to_string(dpi) +
                                (sombre ? "-sombre" : "-clair") + (debug ? "-debug" : "");
        std::vector<int32_t> lignes;
        // The first function opens the menu at the button's lower left corner; the last one works
        // on the menu while it is open.
        const bool saisi = CapturerMenuSurgissant(
            [&] {
              const TPoint coin = bouton->ClientToScreen({0, bouton->GetHeight()});
              bouton->GetMenuDeroulant()->Popup(coin.X, coin.Y);
            },
            DossierCaptures() / (nom + ".png"),
            [&](QWidget& AMenu) {
              if (!debug) return;
              // Down selects the first item and Right opens its sub-menu. sendEvent delivers at
              // once and does not keep the event, so one on the stack will do; the target is read
              // anew for each key.
              for (const int touche : {int(Qt::Key_Down), int(Qt::Key_Right)}) {
                QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
                QCoreApplication::sendEvent(QApplication::activePopupWidget(), &appui);
              }
              QWidget* sousMenu = QApplication::activePopupWidget();
              // If Right opened nothing, the active popup is still the menu itself. The assertion
              // leaves this function only, not the whole test.
              ASSERT_NE(sousMenu, &AMenu);
              EXPECT_TRUE(sousMenu->grab().toImage().save(
                  QString::fromStdString((DossierCaptures() / (nom + "-niveaux.png")).string())));
            });
        EXPECT_TRUE(saisi) << nom;
      }
      OptionsLibrairies().debug = false;
      // The grid lets go of the table, then the form and its list go, then the table.
      hote->GetListe()->LibererInterfaceur();
      Detruire(fiche);
      Detruire(table);
    }
  // The services are global; left in place, they would make the spreadsheet item visible in later
  // tests.
  DefinirInstanciateursServicesComposants(nullptr);
}

}  // namespace

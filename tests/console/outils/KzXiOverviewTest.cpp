/*
 * Checks the window that shows the raw content of a list's table, with its filters, grouping,
 * sorting and link back to the calling list. The fixture replaces the message display and the list
 * services, so messages land in a vector and the list's button opens the real overview. Tests fill
 * an adapter with 2,000 regular articles, so that every expected row count can be worked out by
 * hand, then call the window's menu handlers directly. Regional settings, extensions, services and
 * the last window position are shared by the whole process: SetUp installs them and TearDown puts
 * them back.
 */
#include "console/outils/KzXiOverview.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"
#include "tests/Support/MessagesSimplesEssai.h"
#include "tests/console/outils/TableToutesSortesEssai.h"

namespace {

// Rang and Visible are there for the adapter that declares an order; the tests filter, group and
// sort on the other three fields.
struct TypeArticleEssai {
  int32_t Rang = 0;
  bool Visible = true;
  String Nom;
  double Prix = 0;
  int32_t Quantite = 0;
};

}  // namespace

// Each field described here becomes a column of the overview, found by the tests under the field's
// name.
KZ_DECRIRE_ENREGISTREMENT(TypeArticleEssai, KZ_CHAMP(Rang), KZ_CHAMP(Visible), KZ_CHAMP(Nom),
                          KZ_CHAMP(Prix), KZ_CHAMP(Quantite))

namespace {

// The calling list's adapter: articles in number order, article 5 a subtotal line.
class TAdaptateurEssai : public TXiTableAffListe<TypeArticleEssai> {
 public:
  // Without the order fields no index is declared. The tests see LBlPasDIndex hidden with an
  // adapter that declares them, and visible in the one that opens without.
  explicit TAdaptateurEssai(bool AAvecOrdre) {
    if (AAvecOrdre) DeclarerChampsArborescence(u"", u"", u"", u"", u"Rang", u"Visible");
  }
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override {
    // Returning false leaves AInfosCumul untouched and means an ordinary line.
    if (ANumero != 5) return false;
    AInfosCumul = TypeInfoCumul::CreateLevel(true, 1, 2, dcLigne);
    return true;
  }
};

// An adapter whose table is not set.
class TAdaptateurSansTable final : public TAdaptateurEssai {
 public:
  TAdaptateurSansTable() : TAdaptateurEssai(false) {}
  // The adapter does offer the table interface but answers null, which is a different failure from
  // not offering it at all.
  TCustomXi* GetCustomXi() override { return nullptr; }
};

// Provides the table viewer alone; the column chooser and the statistics are refused with null, as
// these tests do not open them.
class TServicesListeEssai final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesListe> {
 public:
  TServicesListeEssai() : TImplemente(true) {}
  IPtr<IInstanciateurFicheChoixColonne> GetInstanciateurFicheChoixColonne() override {
    return nullptr;
  }
  IPtr<IInstanciateurVisuTableAff> GetInstanciateurVisuTableAff() override {
    return CreerReference<IInstanciateurVisuTableAff, TInstanciateurVisualisateurTableAffXi>();
  }
  IPtr<IInstanciateurStatistiquesListe> GetInstanciateurStatistiquesListe() override {
    return nullptr;
  }
};

class THandlerEssai final : public TImplemente<TObjetInterfacable, IHandlerEventFicheVisuTableAff> {
 public:
  explicit THandlerEssai(bool AReponse) : TImplemente(true), FReponse(AReponse) {}
  bool SurChoixArticle(uint32_t ANumero) override {
    // The numbers asked for are kept in order, so a test can check both which article was
    // requested and that it was requested once.
    Demandes.push_back(ANumero);
    return FReponse;
  }
  std::vector<uint32_t> Demandes;

 private:
  bool FReponse;
};

class KzXiOverview : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    // Saved before the change so that TearDown can restore it. French settings are needed for
    // "12,5" to be read with a decimal comma.
    FAvant = ParametresRegionaux();
    DefinirParametresRegionaux(TParametresRegionaux::DepuisLocale("fr_FR"));
    // The last position is static and outlives a window, so without this a test would open where
    // an earlier one closed.
    TXiOverview::ReinitialiserDernierePosition();
    // Messages are recorded in FMessages instead of being shown, where a message box would wait
    // for an answer.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(CreerReference<TMessagesEssai>(FMessages, 1))));
    // Must be in place before the list's viewer button is used, since the list gets its table
    // viewer from these services.
    DefinirInstanciateursServicesListe(CreerReference<TServicesListeEssai>());
    Application()->CreateForm(FAppelante);
    FAppelante->SetBounds(50, 60, 500, 400);
    FListe = CreerComposant<TKzSkinListe>(FAppelante);
    FListe->SetParent(FAppelante);
    FListe->SetAlign(alClient);
    FAppelante->Show();
  }
  void TearDown() override {
    // Windows go first, while the services and the message extension they may use are still
    // registered. Destroying an overview also records its position, so the reset below has to come
    // after this.
    Application()->DestroyComponents();
    DefinirInstanciateursServicesListe(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TXiOverview::ReinitialiserDernierePosition();
    DefinirParametresRegionaux(FAvant);
  }

  // 2,000 articles: "article-<n>", price n / 4, quantity n mod 7.
  void Remplir(TAdaptateurEssai& AAdaptateur) {
    // Numbers start at 1 and follow the order of insertion. Article 50 costs 12.5 and has quantity
    // 1, and quantities run from 0 to 6.
    for (int32_t n = 1; n <= 2000; ++n) {
      TypeArticleEssai article;
      article.Nom = u"Article-" + DepuisLatin1(std::to_string(n));
      article.Prix = n / 4.0;
      article.Quantite = n % 7;
      AAdaptateur.AjouterArticle(article);
    }
  }

  // The overview opened from the list's table-viewer button.
  TXiOverview* OuvrirDepuisListe(TAdaptateurEssai* AAdaptateur) {
    FListe->SetInterfaceur(IPtr<IInterfaceurListe>(AAdaptateur));
    FListe->AfficherVisualiseur();
    // Null when no overview was opened. The first test to use it checks for that; the others
    // dereference the result at once.
    return dynamic_cast<TXiOverview*>(FListe->GetVisualiseur());
  }

  TInfoColonneDebug* Colonne(TXiOverview& AFiche, StringView ANomChamp) {
    // Columns are numbered from 1. The one holding the row number has no field behind it, hence
    // the test on GetChamp before its name is read. Returns null when no column has the field.
    for (int32_t numero = 1; numero <= AFiche.ListeValeurs->GetNombreColonnes(); ++numero)
      if (auto* colonne =
              dynamic_cast<TInfoColonneDebug*>(AFiche.ListeValeurs->GetInfoColonne(numero));
          colonne && colonne->GetChamp() && colonne->GetChamp()->NomChamp() == ANomChamp)
        return colonne;
    return nullptr;
  }

  // The operator of the column's menu applied to AValeur, as the search box hands it.
  static void Filtrer(TXiOverview& AFiche, TInfoColonneDebug* AColonne, TMenuItem* AOperateur,
                      StringView AValeur) {
    // The order matters: the operator applies to the current column and prepares the search box
    // for it, with its hint and candidates. The text is then put in, and the last call applies the
    // filter.
    AFiche.SetColonneCourante(AColonne);
    AFiche.MnuOperatorClick(AOperateur);
    AFiche.EdFilter->SetTextSilently(AValeur);
    AFiche.EdFilterItemSelected(AFiche.EdFilter);
  }

  static void Capturer(TXiOverview& AFiche, const std::string& ANom) {
    // Several rounds, because handling one message can post others, such as a repaint after a
    // layout.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(
        EnregistrerCapturePng(AFiche, String((DossierCaptures() / (ANom + ".png")).u16string())));
  }

  TParametresRegionaux FAvant;
  std::vector<std::string> FMessages;
  TForm* FAppelante = nullptr;
  TKzSkinListe* FListe = nullptr;
};

TEST_F(KzXiOverview, AnAdapterWithoutXiTableGivesItsMessageAndOpensNothing) {
  const IPtr<IInstanciateurVisuTableAff> instanciateur =
      CreerReference<IInstanciateurVisuTableAff, TInstanciateurVisualisateurTableAffXi>();
  const int32_t fiches = Screen()->GetFormCount();
  // Held by the test for the whole loop, as the third case takes its interface from it.
  TPossede<TAdaptateurSansTable> sansTable = CreerPossede<TAdaptateurSansTable>();
  struct TCas {
    IPtr<IInterfaceurListe> Interfaceur;
    std::string Message;
  };
  // Each case fails one step further: no adapter, an adapter without the table interface, then one
  // whose table is null. Texts are compared exactly, and the first two differ by an accent as
  // well.
  const TCas cas[] = {
      {nullptr, "message La table d'affichage de cette liste n'implémente pas IInterfaceurListe"},
      {CreerReference<IInterfaceurListe, TInterfaceurMemoire>(),
       "message La table d'affichage de cette liste n'implemente pas IGetCustomXi"},
      {IPtr<IInterfaceurListe>(sansTable.get()),
       "message Attention ! FXi de l'interfaceur n'est pas assigné !"},
  };
  for (const TCas& c : cas) {
    FMessages.clear();
    EXPECT_EQ(instanciateur->CreerFicheVisuTableAff(FListe, {0, 0}, c.Interfaceur, nullptr, nullptr,
                                                    true),
              nullptr);
    EXPECT_EQ(FMessages, std::vector<std::string>{c.Message});
  }
  // A refusal must not leave behind a form created before the check.
  EXPECT_EQ(Screen()->GetFormCount(), fiches);
}

TEST_F(KzXiOverview, OpenedFromTheListsButtonWithOneTwoLineTitlePerField) {
  TPossede<TAdaptateurEssai> adaptateur = CreerPossede<TAdaptateurEssai>(true);
  Remplir(*adaptateur);
  TXiOverview* fiche = OuvrirDepuisListe(adaptateur.get());
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->GetCaption(), u"Contenu de la table xi");
  EXPECT_TRUE(fiche->GetVisible());
  TKzSkinListe& liste = *fiche->ListeValeurs;
  // Five described fields plus the row number, which comes first.
  ASSERT_EQ(liste.GetNombreColonnes(), 6);
  EXPECT_EQ(liste.GetInfoColonne(1)->TitreLong, u"Numero");
  EXPECT_EQ(Colonne(*fiche, u"Prix")->TitreLong, u"Prix\nDouble");
  EXPECT_EQ(Colonne(*fiche, u"Nom")->TitreLong, u"Nom\nstring");
  EXPECT_EQ(fiche->GetTable()->GetNombreLignes(), 2000);
  // Row 0 holds the titles, where a line break separates the field's name from its type, so it is
  // twice as high as a data row.
  EXPECT_EQ(liste.GetListe()->GetRowHeights(0), 2 * liste.GetListe()->GetRowHeights(1));
  EXPECT_FALSE(fiche->LBlPasDIndex->GetVisible());
  EXPECT_LE(fiche->GetClientWidth(), 900);
  EXPECT_LE(fiche->GetClientHeight(), 700);
  EXPECT_NE(fiche->GetMenuRecherche(), nullptr);

  // The calling list's subtotal line keeps its background here.
  TListQovDrawState etat;
  TypeInfosCell cumul, simple;
  // NumeroDeDistant turns the calling list's article number into the overview's own row number.
  // Article 5 is the subtotal, and article 6 serves as the plain line to compare with.
  ASSERT_TRUE(
      Colonne(*fiche, u"Nom")->GetInfosCell(fiche->GetTable()->NumeroDeDistant(5), etat, cumul));
  ASSERT_TRUE(
      Colonne(*fiche, u"Nom")->GetInfosCell(fiche->GetTable()->NumeroDeDistant(6), etat, simple));
  // A value of 0 means that the cell has no background of its own.
  EXPECT_NE(cumul.FCustomBkgColor, 0);
  EXPECT_EQ(simple.FCustomBkgColor, 0);
}

TEST_F(KzXiOverview, SuccessiveFiltersCombineAndCancellingShowsEveryRow) {
  TPossede<TAdaptateurEssai> adaptateur = CreerPossede<TAdaptateurEssai>(true);
  Remplir(*adaptateur);
  TXiOverview& fiche = *OuvrirDepuisListe(adaptateur.get());
  TInfoColonneDebug* prix = Colonne(fiche, u"Prix");
  TInfoColonneDebug* nom = Colonne(fiche, u"Nom");

  // The operators offered follow the column's kind.
  fiche.SetColonneCourante(prix);
  // An ordering operator is offered for a number and a text search for a string, while equality
  // remains for the name column too.
  EXPECT_TRUE(fiche.MnuMoreThanOrEqual->Visible);
  EXPECT_FALSE(fiche.MnuContains->Visible);
  fiche.SetColonneCourante(nom);
  EXPECT_FALSE(fiche.MnuMoreThanOrEqual->Visible);
  EXPECT_TRUE(fiche.MnuContains->Visible);
  EXPECT_TRUE(fiche.MnuEqual->Visible);

  // Prices from 12,5 up: articles 50 to 2000; with "." read as the decimal mark too.
  Filtrer(fiche, prix, fiche.MnuMoreThanOrEqual, u"12,5");
  EXPECT_TRUE(fiche.PanelSearch->GetVisible());
  EXPECT_EQ(fiche.EdFilter->GetTextHint(), u">=");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 1951);
  // The new filter adds to the previous one. 100.25 is the price of article 401, excluded by the
  // strict comparison, which leaves 50 to 400, or 351 rows.
  Filtrer(fiche, prix, fiche.MnuLessThan, u"100.25");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 351);
  // Not a number: nothing changes.
  Filtrer(fiche, prix, fiche.MnuLessThan, u"douze");
  Filtrer(fiche, prix, fiche.MnuLessThan, u"  ");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 351);
  // Then the names holding "99" among them: 99, 199, 299, 399.
  Filtrer(fiche, nom, fiche.MnuContains, u"99");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 4);
  Capturer(fiche, "apercu-table-xi-filtre");

  // "=" ignores case, "(Case sensitive)" does not.
  Filtrer(fiche, nom, fiche.MnuEqual, u"ARTICLE-199");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 1);
  Filtrer(fiche, nom, fiche.MnuContainsStrict, u"article");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 0);

  // Drops all the accumulated filters at once, not just the last, and hides the search panel.
  fiche.BtnCancelFilterClick(fiche.BtnCancelFilter);
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 2000);
  EXPECT_FALSE(fiche.PanelSearch->GetVisible());

  // The candidates are the column's distinct texts, sorted.
  fiche.SetColonneCourante(Colonne(fiche, u"Quantite"));
  fiche.MnuOperatorClick(fiche.MnuEqual);
  // Remainders modulo 7 give seven distinct texts, 0 to 6, however many rows share them.
  ASSERT_EQ(fiche.EdFilter->GetElements()->GetCount(), 7);
  EXPECT_EQ(fiche.EdFilter->GetElements()->Get(0), u"0");
  // Integer columns compare as numbers.
  Filtrer(fiche, Colonne(fiche, u"Quantite"), fiche.MnuEqual, u"3");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 286);
  // A fraction is not valid for an integer column and is ignored. Cut to 2, it would combine with
  // the filter on 3 and leave no rows.
  Filtrer(fiche, Colonne(fiche, u"Quantite"), fiche.MnuEqual, u"2,5");
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 286);
}

TEST_F(KzXiOverview, GroupByGroupsAndTheListsLevelsFollow) {
  TPossede<TAdaptateurEssai> adaptateur = CreerPossede<TAdaptateurEssai>(true);
  Remplir(*adaptateur);
  TXiOverview& fiche = *OuvrirDepuisListe(adaptateur.get());
  fiche.SetColonneCourante(Colonne(fiche, u"Quantite"));
  EXPECT_FALSE(fiche.MnuGroupBy->GetChecked());
  fiche.MnuGroupByClick(fiche.MnuGroupBy);
  EXPECT_EQ(fiche.GetTable()->GetGroupBy().size(), 1u);
  // Seven groups, each deployed.
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 2007);
  // The menu's check mark is brought up to date when the current column is set, so it is set again
  // before the mark is read.
  fiche.SetColonneCourante(Colonne(fiche, u"Quantite"));
  EXPECT_TRUE(fiche.MnuGroupBy->GetChecked());
  Capturer(fiche, "apercu-table-xi-groupe");
  // The same command on a grouped column removes the grouping, and the seven extra rows go with
  // it.
  fiche.MnuGroupByClick(fiche.MnuGroupBy);
  EXPECT_EQ(fiche.GetTable()->GetNombreLignes(), 2000);

  // Sorting the list on a column sorts the rows on that column's values.
  fiche.ListeValeurs->SetNomColonneTri(1, Colonne(fiche, u"Nom")->Nom);
  // Setting the sort column's name is followed by the handler the list would call, which passes
  // the order on to the table.
  fiche.ListeValeursSurTrierColonnes(fiche.ListeValeurs, {});
  EXPECT_EQ(fiche.GetTable()->GetColonneTri(), Colonne(fiche, u"Nom")->GetIndexChamp());
  // Gives the calling list's article number for a rank in the current order, ranks starting at 1.
  const auto distant = [&](int32_t ARang) {
    return fiche.GetTable()->Ligne(fiche.GetTable()->GetNumeroDuRang(ARang))->FNumeroDistant;
  };
  EXPECT_EQ(distant(1), 1u);
  // Names sort as text: "Article-10" comes right after "Article-1" and before "Article-2".
  EXPECT_EQ(distant(2), 10u);
}

TEST_F(KzXiOverview, TheSecondOverviewOpensWhereTheFirstClosedAndNeverExceedsItsCap) {
  TPossede<TXi<TypeToutesSortes>> table = CreerPossede<TXi<TypeToutesSortes>>();
  for (const TypeToutesSortes& article : ArticlesToutesSortes())
    for (int i = 0; i < 30; ++i) table->AjouterArticle(article);
  TPossede<TAdaptateurEssai> adaptateur = CreerPossede<TAdaptateurEssai>(false);

  auto* premiere = CreerComposant<TXiOverview>(FAppelante);
  // The position passed is used here because SetUp has cleared the remembered one. The table is
  // separate from the adapter, which declares no order fields.
  premiere->Ouvrir({300, 200}, table.get(), IPtr<IInterfaceurListe>(adaptateur.get()), nullptr,
                   nullptr, true);
  EXPECT_EQ(premiere->GetLeft(), 300);
  EXPECT_EQ(premiere->GetTop(), 200);
  EXPECT_TRUE(premiere->LBlPasDIndex->GetVisible());
  EXPECT_LE(premiere->GetClientWidth(), 900);
  EXPECT_LE(premiere->GetClientHeight(), 700);
  premiere->SetLeft(410);
  premiere->SetTop(220);
  // The position is recorded when the window is destroyed, so it must be moved before this.
  Detruire(premiere);
  EXPECT_EQ(TXiOverview::DernierePosition(), (TPoint{410, 220}));

  auto* seconde = CreerComposant<TXiOverview>(FAppelante);
  // The remembered position wins over the one passed in, so {0, 0} must not be used.
  seconde->Ouvrir({0, 0}, table.get(), IPtr<IInterfaceurListe>(adaptateur.get()), nullptr, nullptr,
                  true);
  EXPECT_EQ(seconde->GetLeft(), 410);
  EXPECT_EQ(seconde->GetTop(), 220);
}

TEST_F(KzXiOverview, ARowIsLocatedBackThroughTheHandler) {
  TPossede<TAdaptateurEssai> adaptateur = CreerPossede<TAdaptateurEssai>(true);
  Remplir(*adaptateur);
  for (bool reponse : {true, false}) {
    SCOPED_TRACE(reponse);
    // The vector belongs to the fixture, so the message of one pass would otherwise be counted in
    // the next.
    FMessages.clear();
    IPtr<THandlerEssai> handler = CreerReference<THandlerEssai>(reponse);
    auto* fiche = CreerComposant<TXiOverview>(FAppelante);
    // The adapter is passed twice, as the table to show and as the list's interface, and the
    // handler stands for the calling list.
    fiche->Ouvrir({0, 0}, adaptateur.get(), IPtr<IInterfaceurListe>(adaptateur.get()),
                  IPtr<IHandlerEventFicheVisuTableAff>(handler), nullptr, true);
    fiche->SetArticleCourant(1234);
    // Making an article current must also select its row, since the menu item depends on the
    // selection.
    ASSERT_EQ(fiche->ListeValeurs->GetNombreLignesSelectionnees(), 1);
    fiche->ListeValeursInitBeforePopup(nullptr);
    EXPECT_TRUE(fiche->GetMenuRecherche()->Visible);
    fiche->MenuItemListeOrigineClick(fiche->GetMenuRecherche());
    // The handler must receive the article's number in the calling list. If it answers true
    // nothing more is said; if false, the user is told that the article is not visible there.
    EXPECT_EQ(handler->Demandes, std::vector<uint32_t>{1234});
    EXPECT_EQ(FMessages, reponse ? std::vector<std::string>{}
                                 : std::vector<std::string>{
                                       "message L'article n'est pas visible dans la liste"});
    // Nothing selected: the item hides.
    fiche->ListeValeurs->ViderSelection();
    fiche->ListeValeursInitBeforePopup(nullptr);
    EXPECT_FALSE(fiche->GetMenuRecherche()->Visible);
    // Closes this window before the next pass opens its own with the other answer.
    Detruire(fiche);
  }
}

}  // namespace

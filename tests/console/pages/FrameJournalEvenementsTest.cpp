/*
 * Checks how an event journal is read page by page, ranked, grouped, filtered and refreshed, first
 * on the table alone and then through the page and modal form that display it. An in-memory source
 * serves XML texts built relative to today and logs the page indices asked of it, so a test can
 * judge both the rows shown and the reads they cost. Page 0 is the current one and higher indices
 * are older. Tests fill the source, open the table or page, then replace the source's texts before
 * asking for a refresh. The support wizard, the component services and the debug option are shared
 * by the whole process, so the fixtures put them back when they end.
 */
#include "console/pages/FrameJournalEvenements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Statistiques/FicheCP_SkinListeStats.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Affichage/Widgets/EditionDate.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "console/outils/InstanciateursServicesConsole.h"
#include "console/pages/EntreeCourrierAssistance.h"
#include "console/pages/FicheModaleJournalEvenements.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/pages/ProgressionMuetteEssai.h"

namespace {

// One event: days before today, minute of its day, status, category code, message.
struct TEv {
  int32_t Jour;
  int32_t Minute;
  // Kept as text because it goes into the XML unchanged. The tests below expect "1" to read as a
  // warning, "2" as an error and "7" as no level.
  const char16_t* Statut;
  // The code as stored, not the label shown: HIST is displayed as Historique, and a code without a
  // label, such as XYZ, is displayed as it stands.
  const char16_t* Categorie;
  const char16_t* Message;
};

// Day number without its time part, so whole days can be subtracted and minutes added as
// fractions. The clock is read on each call: a page and the value expected from it must be
// computed on the same day.
double Aujourdhui() { return JourEntier(Maintenant()).Valeur; }

// A journal page as the operations journal writes it, events oldest first as given.
String Page(const std::vector<TEv>& AEvenements, bool ASuivant) {
  // Messages are inserted without XML escaping, so those passed here must contain no markup. An
  // event {1, 600, ...} is dated today - 1 + 600/1440, which is yesterday at 10:00.
  String texte = u"<ROOT>";
  // This element announces an older page. Leaving it out is how a test marks the last page, after
  // which the table reports that everything is loaded.
  if (ASuivant) texte += u"<JOURNALSUIVANT>true</JOURNALSUIVANT>";
  texte += u"<EVENTS>";
  for (const TEv& e : AEvenements)
    texte += u"<EVENT><CATEGORIE>" + String(e.Categorie) + u"</CATEGORIE><STATUT>" +
             String(e.Statut) + u"</STATUT><MESSAGE>" + String(e.Message) + u"</MESSAGE><DATE>" +
             DateHeureEnTexte(TDateTime(Aujourdhui() - e.Jour + e.Minute / 1440.0), true) +
             u"</DATE></EVENT>";
  return texte + u"</EVENTS></ROOT>";
}

// Pages as texts; counts the pages asked. A page beyond them reads as no journal.
class TSourceJournalEssai final : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
 public:
  TSourceJournalEssai() : TImplemente(true) {}

  IDocumentXml GetJournal(const String& ACategories, int32_t AIndiceJournal) override {
    // Logged before the outcome is known, so a request that fails or goes past the last page
    // counts too.
    Demandes.push_back(AIndiceJournal);
    Categories = ACategories;
    // An unreachable source answers null, whereas a missing or unparsable page answers an empty
    // document. The table has to cope with both.
    if (Injoignable) return nullptr;
    if (AIndiceJournal < 0 || static_cast<size_t>(AIndiceJournal) >= Pages.size())
      return TXMLUtils::NouveauDocument();
    // Held in a local variable because the span below only points at its bytes, which must stay
    // alive while the document is parsed.
    const std::string texte = EnUtf8(Pages[static_cast<size_t>(AIndiceJournal)]);
    IDocumentXml document = TDocumentXml::Charger(
        std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
    return document ? document : TXMLUtils::NouveauDocument();
  }
  // Goes through GetJournal, so an extraction also adds a 0 to Demandes and empties Categories.
  IDocumentXml ExtraireJournal(const String&) override { return GetJournal({}, 0); }

  // Index 0 is the current page. Tests replace entries after opening to imitate a journal that has
  // grown.
  std::vector<String> Pages;
  // Grows for as long as the source lives. A test that wants the reads of one step clears it just
  // before that step.
  std::vector<int32_t> Demandes;
  String Categories;
  bool Injoignable = false;
};

// The rows shown: "[label]" for a group, the message for an event.
std::vector<std::string> Rangs(TTableAffEvenement& ATable) {
  // Ranks start at 1 and follow the display order; each is turned into an article number before
  // its content is read. Ranks without content are skipped, so the result can be shorter than the
  // number of lines.
  std::vector<std::string> rangs;
  for (int32_t rang = 1; rang <= ATable.GetNombreLignes(); ++rang) {
    const TypeAffEvenement* article = ATable.Contenu(ATable.GetNumeroDuRang(rang));
    if (!article) continue;
    rangs.push_back(article->FEstUnCumul ? "[" + EnUtf8(article->Categorie) + "]"
                                         : EnUtf8(article->Msg));
  }
  return rangs;
}

// Walks the article numbers instead of the displayed ranks and leaves group rows out, so grouping
// does not change the count.
int32_t NombreEvenements(TTableAffEvenement& ATable) {
  int32_t nombre = 0;
  for (const uint32_t numero : ATable.GetNumerosArticles())
    if (!ATable.Contenu(numero)->FEstUnCumul) ++nombre;
  return nombre;
}

// Drives the table without a window. The source is kept by the fixture as well as given to the
// table, which lets a test change the pages or read the log while the table is in use.
class TableAffEvenement : public ::testing::Test {
 protected:
  ~TableAffEvenement() override {
    if (FTable) Detruire(FTable);
  }
  TTableAffEvenement& Ouvrir(StringView ACategories = {}) {
    // The previous pointer is overwritten, not destroyed. A test that opens several tables in a
    // loop must destroy the old one first; the destructor takes care of the last.
    FTable = Creer<TTableAffEvenement>(IPtr<ISourceJournalEvenements>(FSource), ACategories, u"",
                                       nullptr);
    FTable->AfficherLesPremiersEvenements();
    return *FTable;
  }
  // Three pages, newest first: today and yesterday, 4 and 5 days ago, 10 days ago.
  void TroisPages() {
    // The gaps between pages matter: days 2 and 3, then 6 to 9, hold no event. Asking for 7 days
    // back therefore forces page 2 to be read without bringing a row from it.
    FSource->Pages = {
        Page({{1, 600, u"0", u"HIST", u"p0 hier"}, {0, 600, u"0", u"HIST", u"p0 matin"}}, true),
        Page({{5, 600, u"0", u"HIST", u"p1 j-5"}, {4, 600, u"0", u"HIST", u"p1 j-4"}}, true),
        Page({{10, 600, u"0", u"HIST", u"p2 j-10"}}, false)};
  }

  IPtr<TSourceJournalEssai> FSource = CreerReference<TSourceJournalEssai>();
  TTableAffEvenement* FTable = nullptr;
};

}  // namespace

TEST_F(TableAffEvenement,
       OpeningReadsTheCurrentAndPreviousPagesThenAnEarlierDayReadsOnlyWhatItNeeds) {
  TroisPages();
  TTableAffEvenement& table = Ouvrir(u"HIST");
  EXPECT_EQ(FSource->Categories, u"HIST");
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0, 1}));
  // The start comes from the oldest event read, "p1 j-5". Page 1 still announces an older page,
  // hence the table is not fully loaded.
  EXPECT_EQ(table.GetPeriodeAffichee().Debut, Aujourdhui() - 5);
  EXPECT_EQ(table.GetPeriodeAffichee().Fin, Aujourdhui());
  EXPECT_FALSE(table.GetToutCharge());
  EXPECT_EQ(Rangs(table), (std::vector<std::string>{"p0 matin", "p0 hier", "p1 j-4", "p1 j-5"}));

  // A day inside what is read asks nothing.
  table.AfficherLesEvements(Aujourdhui() - 4, Aujourdhui());
  EXPECT_EQ(FSource->Demandes.size(), 2u);
  // The period also filters the rows: "p1 j-5" has been read but falls before the start asked, so
  // it leaves the display.
  EXPECT_EQ(Rangs(table), (std::vector<std::string>{"p0 matin", "p0 hier", "p1 j-4"}));
  // Seven days back needs page 2, which is the oldest.
  table.AfficherLesEvements(Aujourdhui() - 7, Aujourdhui());
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(table.GetToutCharge());
  // The start stays at the 7 days asked, because page 2 reaches back further than that. Its event
  // is 10 days old, outside the period, so the rows are still four.
  EXPECT_EQ(table.GetPeriodeAffichee().Debut, Aujourdhui() - 7);
  EXPECT_EQ(Rangs(table).size(), 4u);
  // Nothing is asked past the oldest page, and the start shown is the earliest event's day.
  table.AfficherLesEvements(Aujourdhui() - 30, Aujourdhui());
  EXPECT_EQ(FSource->Demandes.size(), 3u);
  // With the whole journal read, the 30 days asked are cut to the 10 days of the earliest event,
  // which now appears as the fifth row.
  EXPECT_EQ(table.GetPeriodeAffichee().Debut, Aujourdhui() - 10);
  EXPECT_EQ(NombreEvenements(table), 5);
  EXPECT_EQ(Rangs(table).size(), 5u);
}

TEST_F(TableAffEvenement, ARefreshReadsOnlyTheNewEventsOfTheCurrentPage) {
  TroisPages();
  TTableAffEvenement& table = Ouvrir();
  // Forgets the two reads of the opening, so that the log shows what the refresh alone costs.
  FSource->Demandes.clear();
  table.Raffraichir();
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0}));
  // The two events of page 0 are read again but recognised, so the count stays at 4 instead of
  // rising to 6.
  EXPECT_EQ(NombreEvenements(table), 4);

  // The known events stay in front and the new ones follow, as in a journal that is appended to.
  // The refresh has to add two events, 4 + 2 = 6, and show them on top.
  FSource->Pages[0] = Page({{1, 600, u"0", u"HIST", u"p0 hier"},
                            {0, 600, u"0", u"HIST", u"p0 matin"},
                            {0, 700, u"1", u"HIST", u"nouveau 1"},
                            {0, 701, u"2", u"HIST", u"nouveau 2"}},
                           true);
  FSource->Demandes.clear();
  table.Raffraichir();
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0}));
  EXPECT_EQ(NombreEvenements(table), 6);
  EXPECT_EQ(Rangs(table), (std::vector<std::string>{"nouveau 2", "nouveau 1", "p0 matin", "p0 hier",
                                                    "p1 j-4", "p1 j-5"}));
  // A refresh says nothing of the oldest page: an earlier day still reads page 2.
  EXPECT_FALSE(table.GetToutCharge());
  // The refresh read page 0 but leaves the last index at 1. The next older read therefore asks for
  // page 2, and the log becomes 0 for the refresh, then 2.
  EXPECT_EQ(table.GetDernierIndice(), 1);
  table.AfficherLesEvements(Aujourdhui() - 30, Aujourdhui());
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(NombreEvenements(table), 7);
}

// A refresh places what it adds where a fresh opening of the same journal would show it.
TEST_F(TableAffEvenement, ARefreshShowsTheRowsAFreshOpeningWouldShow) {
  using CJ = TypeColListeEvenements;
  // The four statuses differ and two categories are present, so ranking by level or by category
  // gives an order unlike the one by date. A new event then has to be placed among the rows, not
  // merely at one end.
  const std::vector<TEv> avant{{2, 480, u"7", u"HIST", u"h2"},
                               {1, 540, u"1", u"BASE", u"b1"},
                               {0, 600, u"0", u"HIST", u"h1"},
                               {0, 660, u"2", u"HIST", u"h3"}};
  const std::vector<TEv> recents{{0, 700, u"1", u"HIST", u"n1"}, {0, 701, u"2", u"HIST", u"n2"}};
  const std::vector<TEv> autreCategorie{{0, 700, u"0", u"SECURITE", u"s1"}};
  // Same instant, status and category as "h3"; the message alone differs. The event must be added
  // as a second one, and the tie must fall as it would in a fresh table.
  const std::vector<TEv> memeInstant{{0, 660, u"2", u"HIST", u"h3 bis"}};
  const std::set<String> deux{u"Base", u"Historique"};
  const struct {
    const char* Cas;
    std::vector<TEv> Ajout;
    CJ Colonne;
    // For the date column, 1 puts the newest first and -1 the oldest first.
    int8_t Sens;
    bool Groupes;
    std::set<String> Categories;  // empty: none chosen
  } cas[] = {
      {"nothing new", {}, CJ::colDate, 1, false, {}},
      {"newest first, new ones on top", recents, CJ::colDate, 1, false, {}},
      {"oldest first, new ones at the bottom", recents, CJ::colDate, -1, false, {}},
      {"by level, new ones among the others", recents, CJ::colNiveau, 1, false, {}},
      {"by category", recents, CJ::colCategorie, 1, false, {}},
      {"grouped", recents, CJ::colDate, 1, true, {}},
      {"a new category, all shown", autreCategorie, CJ::colDate, 1, false, {}},
      {"a new category, not chosen", autreCategorie, CJ::colDate, 1, false, deux},
      {"a new category, not chosen, grouped", autreCategorie, CJ::colDate, 1, true, deux},
      {"a second event at a shown instant", memeInstant, CJ::colDate, 1, false, {}},
  };
  // Applied unchanged to the refreshed table and to the fresh one, so that a difference in rows
  // can only come from the refresh.
  const auto preparer = [](TTableAffEvenement& ATable, const auto& ACas) {
    ATable.SetSensTris(ACas.Sens, 1);
    ATable.SetColonneTri(ACas.Colonne);
    ATable.SetArborescent(ACas.Groupes);
    // An empty set means the case leaves the table's own choice alone; it is not passed on as a
    // choice of no category.
    if (!ACas.Categories.empty()) ATable.SetCategoriesSelectionnees(ACas.Categories);
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Ouvrir below replaces the pointer, so the table of the preceding case has to go first.
    if (FTable) Detruire(FTable);
    FSource->Pages = {Page(avant, false)};
    TTableAffEvenement& table = Ouvrir();
    preparer(table, c);
    const std::vector<std::string> avantRafraichir = Rangs(table);
    std::vector<TEv> tous = avant;
    tous.insert(tous.end(), c.Ajout.begin(), c.Ajout.end());
    // The refreshed page holds the old events followed by the added ones. It must be in place
    // before Raffraichir, and the comparison table reads the same text.
    FSource->Pages = {Page(tous, false)};
    table.Raffraichir();
    if (c.Ajout.empty()) EXPECT_EQ(Rangs(table), avantRafraichir);

    // Opens a second table on the pages the source holds at that moment and compares rows, count
    // and category list. Pages must therefore be up to date before the call.
    const auto commeNeuve = [&](bool AReclasser) {
      auto* neuve =
          Creer<TTableAffEvenement>(IPtr<ISourceJournalEvenements>(FSource), u"", u"", nullptr);
      neuve->AfficherLesPremiersEvenements();
      preparer(*neuve, c);
      EXPECT_EQ(Rangs(table), Rangs(*neuve));
      EXPECT_EQ(table.NombreEvenementsAffiches(), neuve->NombreEvenementsAffiches());
      EXPECT_EQ(table.GetToutesCategories(), neuve->GetToutesCategories());
      // A later ranking starts from the refreshed ranks.
      if (AReclasser) {
        // This changes the column of the table under test, so it is requested in the last
        // comparison only. Done earlier, the second refresh would run under another ranking than
        // the one the case describes.
        table.SetColonneTri(CJ::colNiveau);
        neuve->SetColonneTri(CJ::colNiveau);
        EXPECT_EQ(Rangs(table), Rangs(*neuve));
      }
      Detruire(neuve);
    };
    commeNeuve(false);
    // A second refresh starts from what the first one placed.
    tous.push_back({0, 800, u"0", u"HIST", u"n3"});
    FSource->Pages = {Page(tous, false)};
    table.Raffraichir();
    commeNeuve(true);
  }
}

// Each case gives the source's state, the pages that should be asked, the rows left and the number
// of events skipped. Texts saying "jamais lu" sit on a page that must not be reached: a wrong root
// or an empty EVENTS list stops the loading even though an older page is announced.
TEST_F(TableAffEvenement, UnusablePagesEndTheLoadingAndABadDateIsSkippedAlone) {
  const struct {
    const char* Cas;
    std::vector<String> Pages;
    bool Injoignable;
    std::vector<int32_t> Demandes;
    std::vector<std::string> Rangs;
    // Counts events dropped for an unreadable date. In the "bad date" case "hier soir" is dropped
    // alone: its two neighbours are kept and page 1 is still read.
    int32_t Ignores;
  } cas[] = {
      {"unreachable source", {}, true, {0}, {}, 0},
      {"no journal", {}, false, {0}, {}, 0},
      {"no ROOT",
       {u"<JOURNAL><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS/></JOURNAL>",
        Page({{1, 0, u"0", u"HIST", u"jamais lu"}}, false)},
       false,
       {0},
       {},
       0},
      {"empty page with an older one",
       {u"<ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS/></ROOT>",
        Page({{1, 0, u"0", u"HIST", u"jamais lu"}}, false)},
       false,
       {0},
       {},
       0},
      {"bad date",
       {u"<ROOT><JOURNALSUIVANT>true</JOURNALSUIVANT><EVENTS>"
        u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>lu 1</MESSAGE>"
        u"<DATE>2026-02-06T14:03:27.045Z</DATE></EVENT>"
        u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>illisible</MESSAGE>"
        u"<DATE>hier soir</DATE></EVENT>"
        u"<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>lu 2</MESSAGE>"
        u"<DATE>2026-02-07T09:00:00.000Z</DATE></EVENT></EVENTS></ROOT>",
        Page({{0, 0, u"0", u"HIST", u"page 1"}}, false)},
       false,
       {0, 1},
       {"page 1", "lu 2", "lu 1"},
       1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    if (FTable) Detruire(FTable);
    FSource->Pages = c.Pages;
    // One source serves the whole loop, so the log and the unreachable flag are set again for each
    // case.
    FSource->Demandes.clear();
    FSource->Injoignable = c.Injoignable;
    TTableAffEvenement& table = Ouvrir();
    EXPECT_EQ(FSource->Demandes, c.Demandes);
    EXPECT_EQ(Rangs(table), c.Rangs);
    EXPECT_EQ(table.GetNombreEvenementsIgnores(), c.Ignores);
    // Holds for the failures too: an unreachable source or an unusable page counts as the end of
    // the journal, so nothing older is left to ask for.
    EXPECT_TRUE(table.GetToutCharge());
  }
}

TEST_F(TableAffEvenement, FilterSortAndGroupingGiveTheRowsAndTheCount) {
  // "b1" and "s2" share status 1 on different days, which gives the level ranking a tie to settle.
  FSource->Pages = {Page({{2, 480, u"7", u"HIST", u"h2"},
                          {1, 540, u"1", u"BASE", u"b1"},
                          {0, 600, u"0", u"HIST", u"h1"},
                          {0, 660, u"2", u"SECURITE", u"s1"},
                          {0, 720, u"1", u"SECURITE", u"s2"}},
                         false)};
  using CJ = TypeColListeEvenements;
  // Categories are chosen by their displayed labels, not by the codes written in the page.
  const std::set<String> toutes{u"Base", u"Historique", u"Sécurité"};
  const struct {
    const char* Cas;
    std::set<String> Categories;
    bool Groupes;
    CJ Colonne;
    // Reverses the ranked column but not the tie rule. By level the rows are h1, s2, b1, s1, h2;
    // reversed they are h2, s1, s2, b1, h1, with "s2" still ahead of the older "b1".
    int8_t Sens;
    std::vector<std::string> Rangs;
  } cas[] = {
      {"date, newest first", toutes, false, CJ::colDate, 1, {"s2", "s1", "h1", "b1", "h2"}},
      {"date, oldest first", toutes, false, CJ::colDate, -1, {"h2", "b1", "h1", "s1", "s2"}},
      {"level, ties newest first", toutes, false, CJ::colNiveau, 1, {"h1", "s2", "b1", "s1", "h2"}},
      {"level reversed, ties still newest first",
       toutes,
       false,
       CJ::colNiveau,
       -1,
       {"h2", "s1", "s2", "b1", "h1"}},
      {"category", toutes, false, CJ::colCategorie, 1, {"b1", "h1", "h2", "s2", "s1"}},
      {"the message orders nothing",
       toutes,
       false,
       CJ::colMessage,
       1,
       {"s2", "s1", "h1", "b1", "h2"}},
      {"one category hidden",
       {u"Historique", u"Sécurité"},
       false,
       CJ::colDate,
       1,
       {"s2", "s1", "h1", "h2"}},
      {"grouped",
       toutes,
       true,
       CJ::colDate,
       1,
       {"[Base]", "b1", "[Historique]", "h1", "h2", "[Sécurité]", "s2", "s1"}},
      {"grouped, one category shown",
       {u"Historique"},
       true,
       CJ::colDate,
       1,
       {"[Historique]", "h1", "h2"}},
  };
  TTableAffEvenement& table = Ouvrir();
  EXPECT_EQ(table.GetToutesCategories(), toutes);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // One table goes through the whole list of cases, so each setting is given again. Ranking by
    // date first gives every case the same starting column, whatever the preceding one left.
    table.SetColonneTri(CJ::colDate);
    table.SetSensTris(c.Sens, 1);
    table.SetColonneTri(c.Colonne);
    table.SetArborescent(c.Groupes);
    table.SetCategoriesSelectionnees(c.Categories);
    EXPECT_EQ(Rangs(table), c.Rangs);
    int32_t evenements = 0;
    // Adds 1 for a row that is not a group label. The "grouped" case has 8 rows, 3 of them labels,
    // so 5 events are expected.
    for (const std::string& rang : c.Rangs) evenements += rang[0] != '[';
    EXPECT_EQ(table.NombreEvenementsAffiches(), evenements);
  }
}

TEST_F(TableAffEvenement, LevelsLabelsAndMessagesAreReadAsShown) {
  // Two CATEGORIE fields in one event, an escaped tag, a line break and a code without a label are
  // gathered here, since they affect the text shown.
  FSource->Pages = {
      u"<ROOT><EVENTS><EVENT><CATEGORIE>BASE</CATEGORIE><CATEGORIE>SNAPSHOT</CATEGORIE>"
      u"<STATUT>7</STATUT><MESSAGE>deux\r\nlignes &lt;b&gt;</MESSAGE>"
      u"<DATE>2026-02-06T14:03:27.045Z</DATE></EVENT>"
      u"<EVENT><CATEGORIE>XYZ</CATEGORIE><STATUT>2</STATUT><MESSAGE>code inconnu</MESSAGE>"
      u"<DATE>2026-02-06T14:03:28.000Z</DATE></EVENT></EVENTS></ROOT>"};
  TTableAffEvenement& table = Ouvrir();
  std::vector<const TypeAffEvenement*> evenements;
  for (const uint32_t numero : table.GetNumerosArticles())
    if (!table.Contenu(numero)->FEstUnCumul) evenements.push_back(table.Contenu(numero));
  // Stops the test here if the count is wrong, because the lines below index both entries.
  ASSERT_EQ(evenements.size(), 2u);
  // Read newest first.
  EXPECT_EQ(evenements[0]->Categorie, u"XYZ");
  EXPECT_EQ(evenements[0]->Niveau, neErreur);
  // Of the two CATEGORIE fields, BASE then SNAPSHOT, the second gives the label.
  EXPECT_EQ(evenements[1]->Categorie, u"Snapshot");
  EXPECT_EQ(evenements[1]->Niveau, neAucun);
  // The line break becomes a single space and the escaped signs come back as plain characters, so
  // the message fits on one row.
  EXPECT_EQ(evenements[1]->Msg, u"deux lignes <b>");
  // Position numbers the events from 0 as they are written in the page, not as they are shown: the
  // newest comes first in the list yet has position 1.
  EXPECT_EQ(evenements[1]->Position, 0);
  EXPECT_EQ(evenements[0]->Position, 1);
}

// Fields found by name whatever their order; a prefixed or namespaced name is another element;
// the events of several EVENTS lists are numbered across them, so that a refresh knows them all.
TEST_F(TableAffEvenement, EventsAndFieldsAreFoundByTheirNamesAsWritten) {
  // The second event carries two DATE look-alikes, one prefixed and one in another namespace, both
  // reading "hier". It must take 11:00 from the first plain DATE: with the January date that
  // follows, it would be shown below "premier".
  FSource->Pages = {
      u"<ROOT xmlns:x=\"urn:x\"><EVENTS><EVENT><DATE>2026-02-06T10:00:00.000Z</DATE>"
      u"<MESSAGE><!--note-->premier</MESSAGE><CATEGORIE>BASE</CATEGORIE></EVENT>"
      u"<x:EVENT><DATE>2026-02-06T10:30:00.000Z</DATE><MESSAGE>jamais lu</MESSAGE></x:EVENT>"
      u"</EVENTS><JOURNALPRECEDENT>false</JOURNALPRECEDENT><EVENTS><EVENT>"
      u"<x:DATE>hier</x:DATE><DATE xmlns=\"urn:d\">hier</DATE><STATUT>1</STATUT>"
      u"<DATE>2026-02-06T11:00:00.000Z</DATE><DATE>2026-01-01T00:00:00.000Z</DATE>"
      u"<MESSAGE>second</MESSAGE><MESSAGE>autre</MESSAGE></EVENT></EVENTS></ROOT>"};
  TTableAffEvenement& table = Ouvrir();
  EXPECT_EQ(Rangs(table), (std::vector<std::string>{"second", "premier"}));
  // The prefixed event is not counted as skipped, and the look-alike dates do not make their event
  // unreadable.
  EXPECT_EQ(table.GetNombreEvenementsIgnores(), 0);
  std::vector<const TypeAffEvenement*> evenements;
  for (const uint32_t numero : table.GetNumerosArticles())
    if (!table.Contenu(numero)->FEstUnCumul) evenements.push_back(table.Contenu(numero));
  ASSERT_EQ(evenements.size(), 2u);
  EXPECT_EQ(evenements[0]->Position, 1);
  EXPECT_EQ(evenements[0]->Niveau, neAvertissement);
  // The second event has no CATEGORIE and the first has no STATUT: a missing category reads as
  // empty text, a missing status as no level.
  EXPECT_EQ(evenements[0]->Categorie, u"");
  EXPECT_EQ(evenements[1]->Position, 0);
  EXPECT_EQ(evenements[1]->Niveau, neAucun);
  EXPECT_EQ(evenements[1]->Categorie, u"Base");
  table.Raffraichir();
  EXPECT_EQ(NombreEvenements(table), 2);
}

namespace {

// Hosts the real page in a form, on a two-page journal of 4 + 1 events. Liste and Messages go
// through FFrame, so Ouvrir has to be called before either.
class FrameJournalEvenements : public TFichesConsoleEssai {
 protected:
  FrameJournalEvenements() {
    // The wizard registration is global. It is emptied here and again in the destructor, so a
    // wizard set by one test does not make the support button appear in the next.
    TEntreeCourrierAssistance::Enregistrer({});
    FSource->Pages = {Page({{1, 540, u"1", u"BASE", u"Base restaurée depuis la sauvegarde"},
                            {0, 600, u"0", u"HIST", u"Démarrage du relais"},
                            {0, 660, u"2", u"SECURITE", u"Connexion refusée depuis 10.0.0.7"},
                            {0, 720, u"7", u"HIST", u"Statut sans niveau"}},
                           true),
                      Page({{3, 600, u"0", u"HIST", u"Arrêt du relais"}}, false)};
    Application()->CreateForm(FFiche);
    // A fixed size gives the list a known width for the captures and for the check on the message
    // column.
    FFiche->SetBounds(100, 100, 900, 360);
  }
  ~FrameJournalEvenements() override { TEntreeCourrierAssistance::Enregistrer({}); }

  TFrameJournalDesEvenements& Ouvrir(StringView ACategories) {
    FFrame = CreerComposant<TFrameJournalDesEvenements>(FFiche);
    // Placed in the form and aligned before the journal is opened, so the list already has its
    // room when the columns and rows arrive.
    FFrame->SetParent(FFiche);
    FFrame->SetAlign(alClient);
    FFrame->Ouvrir(IPtr<ISourceJournalEvenements>(FSource), ACategories, {}, nullptr, nullptr,
                   nullptr);
    return *FFrame;
  }
  TKzSkinListe& Liste() const { return *FFrame->ListeEvenements; }
  // Messages in display order, joined by "|", which lets a test check order and absence with a
  // plain text search.
  String Messages() const {
    String texte;
    for (int32_t rang = 1; rang <= FFrame->GetTable()->GetNombreLignes(); ++rang)
      if (const TypeAffEvenement* article = FFrame->ArticleDuRang(rang))
        texte += (texte.empty() ? u"" : u"|") + article->Msg;
    return texte;
  }

  IPtr<TSourceJournalEssai> FSource = CreerReference<TSourceJournalEssai>();
  TForm* FFiche = nullptr;
  TFrameJournalDesEvenements* FFrame = nullptr;
};

}  // namespace

TEST_F(FrameJournalEvenements, OneCategoryAskedShowsNoCategoryColumnNorPanel) {
  FSource->Pages = {Page({{0, 600, u"0", u"HIST", u"Démarrage du relais"}}, false)};
  TFrameJournalDesEvenements& frame = Ouvrir(u"HIST");
  EXPECT_EQ(FSource->Categories, u"HIST");
  // Looks among the columns created, not those displayed: with a single category asked, the column
  // is not built at all and three remain.
  EXPECT_EQ(Liste().GetListe()->GetColonnesCreation().GetColonneParNom(u"colCategorie"), nullptr);
  EXPECT_EQ(Liste().GetListe()->GetColonnesCreation().Count(), 3);
  EXPECT_FALSE(frame.PanelCat->GetVisible());
  EXPECT_FALSE(frame.BtnAssistance->GetVisible());
  Capturer(*FFiche, "journal-evenements-historique", 96);
}

TEST_F(FrameJournalEvenements, CategoriesPanelFilterGroupingAndTheWidenedMessage) {
  TFrameJournalDesEvenements& frame = Ouvrir({});
  TVeskListe& grille = *Liste().GetListe();
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(frame.PanelCat->GetVisible());
  EXPECT_EQ(frame.LabelCat->GetCaption(), u"Catégories (Toutes)");
  EXPECT_EQ(frame.PanelCat->GetHint(), u"Base\r\nHistorique\r\nSécurité");
  EXPECT_NE(grille.GetColonnesAffichees().GetColonneParNom(u"colCategorie"), nullptr);
  EXPECT_EQ(Liste().GetLibelleExtraction()->GetCaption(), u"5");
  // The message column takes the list's spare width.
  EXPECT_EQ(Liste().GetLargeurIdeale(), Liste().GetWidth());
  Capturer(*FFiche, "journal-evenements-toutes-categories", 96);

  // Leaves out Base, which has one event of the five; the caption becomes 2/3 and the count 4.
  frame.ChoisirCategories({u"Historique", u"Sécurité"});
  EXPECT_EQ(frame.LabelCat->GetCaption(), u"Catégories (2/3)");
  EXPECT_EQ(frame.PanelCat->GetHint(), u"Historique\r\nSécurité");
  EXPECT_EQ(Liste().GetLibelleExtraction()->GetCaption(), u"4");
  EXPECT_EQ(Messages().find(u"Base restaurée"), String::npos);

  // The button's state is set first and its handler then called by hand, so that the handler finds
  // the button pressed.
  Liste().GetBoutonInterne(bCumulEnListe)->SetDown(true);
  frame.BoutonFamillesClick(nullptr);
  EXPECT_EQ(grille.GetColonnesAffichees().GetColonneParNom(u"colCategorie"), nullptr);
  EXPECT_TRUE(Liste().GetBoutonInterne(bDeploiement)->GetEnabled());
  // Two group rows plus the four events that pass the filter. The count label stays at 4 because
  // group rows are not events.
  EXPECT_EQ(frame.GetTable()->GetNombreLignes(), 6);
  EXPECT_EQ(Liste().GetLibelleExtraction()->GetCaption(), u"4");
  Capturer(*FFiche, "journal-evenements-groupes", 96);
}

TEST_F(FrameJournalEvenements, ARefreshAddsTheNewEventsAndKeepsTheSelectedRows) {
  TFrameJournalDesEvenements& frame = Ouvrir({});
  // The selection is remembered by article number, not by rank: two new rows on top push ranks 2
  // and 4 down to 4 and 6, while the numbers must stay the same.
  std::vector<uint32_t> choisis{frame.GetTable()->GetNumeroDuRang(2),
                                frame.GetTable()->GetNumeroDuRang(4)};
  frame.SelectionnerArticles(choisis);
  ASSERT_EQ(frame.ArticlesSelectionnes().size(), 2u);
  FSource->Pages[0] = Page({{1, 540, u"1", u"BASE", u"Base restaurée depuis la sauvegarde"},
                            {0, 600, u"0", u"HIST", u"Démarrage du relais"},
                            {0, 660, u"2", u"SECURITE", u"Connexion refusée depuis 10.0.0.7"},
                            {0, 720, u"7", u"HIST", u"Statut sans niveau"},
                            {0, 721, u"0", u"HIST", u"Nouveau 1"},
                            {0, 722, u"0", u"HIST", u"Nouveau 2"}},
                           true);
  frame.BtnRafraichirClick(nullptr);
  EXPECT_EQ(Liste().GetLibelleExtraction()->GetCaption(), u"7");
  std::vector<uint32_t> apres = frame.ArticlesSelectionnes();
  // Both lists are sorted because the test is about which rows stay selected, not the order in
  // which they are returned.
  std::sort(apres.begin(), apres.end());
  std::sort(choisis.begin(), choisis.end());
  EXPECT_EQ(apres, choisis);
  // "Nouveau 2|" and "Nouveau 1|" are 10 characters each, so the first 20 hold exactly the two new
  // messages, newest first.
  EXPECT_EQ(Messages().substr(0, 20), u"Nouveau 2|Nouveau 1|");
}

TEST_F(FrameJournalEvenements, AnEarlierDayReadsOlderPagesAndAStatusOfSevenShowsNoPicture) {
  TFrameJournalDesEvenements& frame = Ouvrir({});
  EXPECT_EQ(frame.DCDu->GetDate().Valeur, Aujourdhui() - 3);
  frame.DCDu->SetDateSansEvenement(TDateTime(Aujourdhui() - 20));
  // The handler is called directly, after setting a date 20 days back. The journal starts 3 days
  // back, so nothing more is read and 3 days back becomes the earliest date offered.
  frame.DCDateChange(frame.DCDu);
  // Both pages were read at opening: the oldest holds the earliest day.
  EXPECT_EQ(FSource->Demandes, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(frame.DCDu->GetDateMin().Valeur, Aujourdhui() - 3);

  for (int32_t rang = 1; rang <= frame.GetTable()->GetNombreLignes(); ++rang) {
    const TypeAffEvenement* article = frame.ArticleDuRang(rang);
    ASSERT_NE(article, nullptr);
    auto& colonne = static_cast<TInfoColonneListeEvenements&>(
        *Liste().GetListe()->GetColonnesCreation().GetColonneParNom(u"colNiveau"));
    TListQovDrawState etat;
    TypeInfosCell cellule;
    colonne.GetInfosCell(frame.GetTable()->GetNumeroDuRang(rang), etat, cellule);
    // Compares two conditions, so it fails both when an event without a level gets a picture and
    // when one with a level gets none.
    EXPECT_EQ(cellule.FNomRes.empty(), article->Niveau == neAucun) << EnUtf8(article->Msg);
    EXPECT_TRUE(etat.Contient(TQovDrawState::gdNotEditable));
  }
}

TEST_F(FrameJournalEvenements, TheSupportButtonShowsOnlyWithAWizardAndSendsTheJournal) {
  std::vector<String> fichiers;
  // Registered before the page is opened, since the button's visibility is checked right after.
  // The function keeps a reference to the local list, so it must not be called once the test body
  // has ended; the fixture's destructor unregisters it.
  TEntreeCourrierAssistance::Enregistrer(
      [&fichiers](const IPtr<IInformationApplication>&, const IPtr<ISessionsClientsHttp>&,
                  const IPtr<IAttente>&, const TEntreeCourrierAssistance::TPiecesJointes& APieces) {
        for (const auto& piece : APieces) fichiers.push_back(piece->GetNomFichier());
        return true;
      });
  TFrameJournalDesEvenements& frame = Ouvrir({});
  EXPECT_TRUE(frame.BtnAssistance->GetVisible());
  EXPECT_EQ(frame.BtnAssistance->GetHint(),
            u"Envoyer le journal des opérations à l'assistance d'MORVANE");
  frame.BtnAssistanceClick(nullptr);
  EXPECT_EQ(fichiers, std::vector<String>{u"JournalEvenements.xml"});
}

TEST_F(FrameJournalEvenements, TheModalFormShowsTheViewerAndCloses) {
  TProgressionMuetteEnregistree progression;
  // Queued before the form is shown, because Afficher returns once the form is closed. The step
  // runs while the form is open, and its click on the close button is what lets the test go on.
  Plus([] {
    auto* fiche = FicheOuverte<TFicheModaleJournalEvenements>();
    ASSERT_NE(fiche, nullptr);
    EXPECT_EQ(fiche->GetCaption(), u"Journal des événements");
    EXPECT_EQ(fiche->BtnFermer->GetCaption(), u"Fermer");
    EXPECT_EQ(fiche->Frame->GetTable()->NombreEvenementsAffiches(), 5);
    fiche->BtnFermer->Click();
  });
  TFicheModaleJournalEvenements::Afficher(IPtr<ISourceJournalEvenements>(FSource), {}, 0, nullptr,
                                          nullptr, nullptr);
  // Confirms that the queued step did run; otherwise its checks could be missed without failing
  // the test.
  EXPECT_TRUE(EtapesFinies());
  // One loading, its progress made once.
  EXPECT_EQ(progression.Fabrique->Creees, 1);
}

namespace {

// The console's own list and component services, as its program registers them, with the
// libraries' debug option on before the page is built: only then does a list's export menu carry
// the spreadsheet item.
class FrameJournalEvenementsTableur : public FrameJournalEvenements {
 protected:
  // The base constructor has already created the form, but the list is built later, in Ouvrir, and
  // so finds the option and both services in place.
  FrameJournalEvenementsTableur() {
    OptionsLibrairies().debug = true;
    DefinirInstanciateursServicesListe(
        CreerReference<IInstanciateursServicesListe, TInstanciateursServicesListe>());
    DefinirInstanciateursServicesComposants(
        CreerReference<IInstanciateursServicesComposants, TInstanciateursServicesComposants>());
  }
  ~FrameJournalEvenementsTableur() override {
    // The components go first, while the services they were built with are still registered. The
    // base destructor runs after this one and must not use FFiche or FFrame, whose objects are
    // gone by then.
    Application()->DestroyComponents();
    DefinirInstanciateursServicesComposants(nullptr);
    DefinirInstanciateursServicesListe(nullptr);
    OptionsLibrairies().debug = false;
  }
  // A press on the header of display column ACol, dragged to that of AColFin, in the spreadsheet
  // mode's header band.
  void GlisserEntetes(int32_t ACol, int32_t AColFin) {
    TVeskListe& grille = *Liste().GetListe();
    // Cell positions are relative to the grid while the messages go to the list around it, hence
    // the added left offset. With the grid at left 20 and top 30 and a column from 40 to 100, the
    // point is x = 20 + 70 = 90, y = 15, in the band above the grid.
    const auto entete = [&grille](int32_t AColonne) {
      const TRect r = grille.CellRect(AColonne, 0);
      return MAKELPARAM(grille.GetLeft() + (r.Left + r.Right) / 2, grille.GetTop() / 2);
    };
    Liste().Perform(WM_LBUTTONDOWN, MK_LBUTTON, entete(ACol));
    // The move reports the button as still held, which makes it a drag; the release below carries
    // no button.
    Liste().Perform(WM_MOUSEMOVE, MK_LBUTTON, entete(AColFin));
    Liste().Perform(WM_LBUTTONUP, 0, entete(AColFin));
  }
};

}  // namespace

TEST_F(FrameJournalEvenementsTableur, TheExportMenusSpreadsheetItemOpensTheStatisticsOfTheCells) {
  Ouvrir({});
  FFiche->Show();
  // The same item switches the mode on and later off, so the pointer is kept for the second click.
  TMenuItem* item = Liste().GetAscenseurV()->GetItemTableur();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->Visible);
  EXPECT_EQ(EnUtf8(item->Caption), "DEBUG - Activer le mode \"Tableur et statistiques\"");
  item->Click();
  ASSERT_TRUE(Liste().GetModeTableur());
  auto* fiche = dynamic_cast<TFormSkinListeStats*>(Liste().GetFicheStatistiques());
  ASSERT_NE(fiche, nullptr);
  EXPECT_TRUE(fiche->GetVisible());
  EXPECT_EQ(EnUtf8(fiche->PanelTitre->GetCaption()), "Sélectionner des cellules");

  GlisserEntetes(0, 1);
  // Display columns 0 and 1 are named A and B, and the five events give rows 1 to 5, hence A1 to
  // B5.
  EXPECT_EQ(EnUtf8(fiche->PanelTitre->GetCaption()), "Plage de sélection de A1 à B5");
  EXPECT_TRUE(fiche->AvecDonnees());
  Capturer(*FFiche, "journal-evenements-tableur", 96);
  // Each statistics tab is made active before its capture, and its name goes into the capture's
  // name so that the three stay apart.
  for (TTabSheet* feuille : {fiche->TSFunc, fiche->TSPie, fiche->TSHistoBase}) {
    fiche->PageCtrlStats->SetActivePage(feuille);
    Capturer(*fiche, "journal-evenements-statistiques-" + EnUtf8(feuille->GetName()), 96);
  }

  item->Click();
  EXPECT_FALSE(Liste().GetModeTableur());
  // Leaving the mode removes the statistics form from the list, so the pointer obtained above must
  // not be used from here on.
  EXPECT_EQ(Liste().GetFicheStatistiques(), nullptr);
}

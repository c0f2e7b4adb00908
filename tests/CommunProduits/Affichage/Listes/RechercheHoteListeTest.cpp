// The host's smart search over a grouped list of 10,000 rows: the rows it leaves shown against a
// plain matcher over the same captured lines (groups of a match kept), through sorts while open;
// the selection put back on closing; the creation row, which gives no line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/CriteresTri.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

// 500 groups of one group line and 19 pupils make 500 * 20 = 10,000 rows.
constexpr int32_t kGroupes = 500;
constexpr int32_t kElevesParGroupe = 19;
// Indexed by the mark modulo 5: a mark of 99 gives 4, so Sète. The accents let searches be typed
// with or without them.
const char16_t* const kVilles[] = {u"Lyon", u"Brest", u"Nîmes", u"Arles", u"Sète"};

// Groups of pupils, sorted by name (column 1) or by mark (column 2); a group line shows its name
// across the row.
class TTableRecherche final : public TXiTableAffListe<TypeLignePeinte> {
 public:
  TTableRecherche() {
    DeclarerChampsArborescence(u"parent", u"cumul", u"deployable", u"deploye", u"rang", u"visible");
  }
  // Returns the new article's number, which the caller passes as AParent for the pupils of a
  // group; 0 means no parent. A group starts deployed, so its pupils have rows from the start.
  uint32_t Ajouter(StringView ATexte, int32_t ANombre, uint32_t AParent, bool ACumul) {
    TypeLignePeinte ligne;
    ligne.texte = String(ATexte);
    ligne.nombre = ANombre;
    ligne.parent = AParent;
    ligne.cumul = ligne.deployable = ligne.deploye = ACumul;
    return AjouterArticle(ligne);
  }
  // Columns count from 1. False tells the caller that the column has no order here, as for the
  // town in column 3. The marks are compared without subtracting, which gives -1, 0 or 1 and
  // cannot overflow.
  bool ComparerColonneT(const TypeLignePeinte& A, const TypeLignePeinte& B, int32_t ACol,
                        int& AResultat) override {
    if (ACol == 1)
      AResultat = A.texte < B.texte ? -1 : A.texte > B.texte ? 1 : 0;
    else if (ACol == 2)
      AResultat = (A.nombre > B.nombre) - (A.nombre < B.nombre);
    else
      return false;
    return true;
  }
  void RemplirInfosCumul(TypeInfoCumul& ACumul, uint32_t ANumero, const void*) override {
    ACumul = TypeInfoCumul::CreateLevel(Contenu(ANumero)->deploye, 1, 2, dcLigne);
    ACumul.Texte = Contenu(ANumero)->texte;
  }

 protected:
  ~TTableRecherche() override = default;
};

class RechercheHoteListe : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTableRecherche>();
  }
  void TearDown() override {
    // The forms go first: their columns read the table through a captured reference and the host
    // uses it as its adapter, so the table must outlive them.
    Application()->DestroyComponents();
    Detruire(FTable);
  }

  // kGroupes groups of kElevesParGroupe pupils (10,000 rows), or ANombre pupils without group.
  void Remplir(int32_t ANombre = -1) {
    // Runs on from one group to the next, so each name is unique: group g holds pupils 19(g - 1) +
    // 1 to 19g, and pupil 4242 is in group 224.
    int32_t eleve = 0;
    if (ANombre >= 0) {
      // The mark is the zero-based index times 37, modulo 1000: pupil 1 has 0, pupil 2 has 37,
      // pupil 29 has 1036 % 1000 = 36. As 37 and 1000 share no factor, a mark comes back only
      // after 1000 pupils, and the marks do not follow the order of the names.
      for (; eleve < ANombre; ++eleve)
        FTable->Ajouter(Format(u"Élève %d", {eleve + 1}), eleve * 37 % 1000, 0, false);
    } else {
      for (int32_t g = 1; g <= kGroupes; ++g) {
        const uint32_t groupe = FTable->Ajouter(Format(u"Groupe %d", {g}), g, 0, true);
        for (int32_t k = 0; k < kElevesParGroupe; ++k, ++eleve)
          FTable->Ajouter(Format(u"Élève %d", {eleve + 1}), eleve * 37 % 1000, groupe, false);
      }
    }
    FTable->RecalculerVisibles();
    FTable->Retrier();
  }

  // Each call makes a new form and points FHote at the host on it. A test that calls it twice
  // destroys the earlier form itself; the table is shared by both.
  TKzSkinListe& Liste(TQovOptions AOptions = {}) {
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<TKzSkinListe>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 640, 440);
    // Captured by the column functions in place of the fixture, so they read the table itself and
    // not the FTable pointer.
    const TTableRecherche& table = *FTable;
    FHote->AjouterColonne(new TColonneFonction(u"Nom", 120, [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateStd(table.Contenu(A)->texte, taLeftJustify, u"");
      return true;
    }));
    FHote->AjouterColonne(new TColonneFonction(u"Note", 60, [&table](uint32_t A, TypeInfosCell& I) {
      I.CreateNombre(table.Contenu(A)->nombre, 0, azVide, false);
      return true;
    }));
    FHote->AjouterColonne(
        new TColonneFonction(u"Ville", 90, [&table](uint32_t A, TypeInfosCell& I) {
          I.CreateStd(kVilles[table.Contenu(A)->nombre % 5], taLeftJustify, u"");
          return true;
        }));
    FHote->SetFixedCols(0);
    FHote->SetQovOptions(AOptions);
    // A title row above the creation row.
    if (AOptions.Contient(AvecCreation)) FHote->SetFixedRows(2);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(FTable->GetNombreLignes());
    // Ctrl+F opens the search only while the list has this button.
    FHote->SetAvecBouton(bRecherche, true);
    FHote->MettreAJourBoutons();
    return *FHote;
  }
  // The key is sent to the inner list, where a user's typing would arrive, and not to the host.
  void Touche(uint16_t AKey, TShiftState AShift = {}) { FHote->GetListe()->KeyDown(AKey, AShift); }
  // The text typed, then the edit's delay gone by.
  void Chercher(StringView ATexte) {
    FHote->GetRecherche()->SetText(ATexte);
    Attendre(kDelaiRechercheIntelligente);
  }
  // Gives article numbers rather than rows, so that the sets taken before and after a sort can be
  // compared. A row that gives no article is left out.
  std::set<uint32_t> ArticlesMasques() {
    std::set<uint32_t> articles;
    for (int32_t r = FHote->GetFixedRows(); r < FHote->GetRowCount(); ++r)
      if (uint32_t article = 0; FHote->LigneMasqueeParRecherche(r) &&
                                FHote->GetListe()->GetNumeroArticle(r, article, false))
        articles.insert(article);
    return articles;
  }
  // Each article's line as the export gives it, read before any row is hidden.
  void CapturerLignes() {
    // Line r of the export is taken as row r of the grid, titles included, so both are walked with
    // the same index. The lines are kept by article number and remain usable once a sort has moved
    // the rows.
    const std::unique_ptr<TStringList> lignes = FHote->GetListe()->ExporterTexte(
        u' ', FHote, nullptr, TSurAccederHintEvent(), nullptr, -1, false, false);
    for (int32_t r = FHote->GetFixedRows(); r < lignes->GetCount(); ++r)
      if (uint32_t article = 0; FHote->GetListe()->GetNumeroArticle(r, article, false))
        FLignes[article] = NormaliserRecherche(lignes->Get(r));
  }
  // What the filter must show: every article whose line holds each typed word (case and accents
  // aside), and the groups above it.
  std::set<uint32_t> ArticlesAttendus(StringView ATexte) {
    // The typed text goes through the same normalisation as the captured lines; without it "SÈTE"
    // would not be found in the line of a pupil from Sète.
    const std::vector<String> mots = DecouperMots(NormaliserRecherche(ATexte));
    std::set<uint32_t> articles;
    for (const auto& entree : FLignes) {
      const String& ligne = entree.second;
      // Words are looked for anywhere in the line, in any order and inside longer words: "eleve
      // 12" also finds pupil 112, or a pupil whose mark is 312.
      if (!std::all_of(mots.begin(), mots.end(),
                       [&](const String& AMot) { return ligne.find(AMot) != String::npos; }))
        continue;
      // Climbs from the matching article to the root, where GetPere gives 0. The set absorbs a
      // group reached from several pupils. Nothing goes downwards: a group that matches does not
      // bring its pupils.
      for (uint32_t a = entree.first; a; a = FTable->GetPere(a)) articles.insert(a);
    }
    return articles;
  }
  // Judges by the height of the row, so it checks what the list really lays out, whereas
  // ArticlesMasques asks the host what the search has hidden.
  std::set<uint32_t> ArticlesMontres() {
    std::set<uint32_t> articles;
    for (int32_t r = FHote->GetFixedRows(); r < FHote->GetRowCount(); ++r)
      if (uint32_t article = 0; FHote->GetListe()->GetHauteurLigne(r) > 0 &&
                                FHote->GetListe()->GetNumeroArticle(r, article, false))
        articles.insert(article);
    return articles;
  }

  TTableRecherche* FTable = nullptr;
  TKzSkinListe* FHote = nullptr;
  std::map<uint32_t, String> FLignes;
};

TEST_F(RechercheHoteListe, CtrlFOpensNothingOnAnEmptyListNorWithoutItsButton) {
  Remplir(0);
  Liste();
  Touche(u'F', ssCtrl);
  EXPECT_FALSE(FHote->RechercheActive());
  // Destroying the form takes its host with it, before the next call to Liste replaces FHote.
  Detruire(FHote->GetParent());
  Remplir(3);
  Liste();
  FHote->SetAvecBouton(bRecherche, false);
  Touche(u'F', ssCtrl);
  EXPECT_FALSE(FHote->RechercheActive());
  // The same list and the same key now open the search, which shows that the missing button alone
  // had prevented it.
  FHote->SetAvecBouton(bRecherche, true);
  FHote->MettreAJourBoutons();
  Touche(u'F', ssCtrl);
  EXPECT_TRUE(FHote->RechercheActive());
}

TEST_F(RechercheHoteListe, ShownRowsAreThoseAPlainMatcherFindsWithTheirGroupsThroughSorts) {
  Remplir();
  Liste();
  ASSERT_EQ(FHote->GetRowCount() - FHote->GetFixedRows(), kGroupes * (kElevesParGroupe + 1));
  CapturerLignes();
  // One captured line for each row: an article missing here would silently drop out of the
  // expected sets.
  ASSERT_EQ(static_cast<int32_t>(FLignes.size()), FTable->GetNombreLignes());
  Touche(u'F', ssCtrl);
  ASSERT_TRUE(FHote->RechercheActive());
  EXPECT_EQ(FHote->GetRecherche()->GetTexteIndicatif(),
            u"Rechercher dans les lignes affichées (Ctrl + F)");
  Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *FHote->GetParent(),
      String((DossierCaptures() / "recherche-liste-ouverte.png").u16string())));

  // Allows one sort, whose cursor number 1 is used in the loop below.
  FHote->SetNombreTris(1);
  struct TCas {
    const char16_t* Texte;
    int32_t TriColonne;  // sorted by this column first, 0: as it is
  };
  // The order matters, because a case that sorts does so under the filter of the case before it:
  // "sete 99" sorts while "groupe 7" is applied, and "Lyon élève 3" while "zzz" hides everything.
  // "sete 99" and "99 SÈTE" hold the same words and must show the same rows.
  const TCas cas[] = {
      {u"Élève 4242", 0}, {u"eleve 12", 0}, {u"groupe 7", 0},     {u"sete 99", 2},
      {u"99 SÈTE", 0},    {u"zzz", 0},      {u"Lyon élève 3", 1}, {u"brest", 2},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Texte));
    if (c.TriColonne) {
      // The records hidden before the sort stay hidden after it.
      const std::set<uint32_t> avant = ArticlesMasques();
      // Asks for the direction opposite to the cursor's present one, so that a repeated sort on
      // the same column would still move rows.
      FHote->AppliquerTri(*FHote->GetCurseurTri(1), c.TriColonne,
                          FHote->GetCurseurTri(1)->GetSensTri() == 1 ? -1 : 1);
      EXPECT_EQ(ArticlesMasques(), avant);
    }
    Chercher(c.Texte);
    EXPECT_EQ(ArticlesMontres(), ArticlesAttendus(c.Texte));
    // Titles never hide.
    EXPECT_GT(FHote->GetListe()->GetHauteurLigne(0), 0);
  }
  Chercher(u"Élève 4242");
  // The pupil and the group above it, number 224; no other line holds both words.
  ASSERT_EQ(ArticlesMontres().size(), 2u);
  Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *FHote->GetParent(),
      String((DossierCaptures() / "recherche-liste-filtree.png").u16string())));

  Chercher(u"");
  // Emptying the text shows all the rows again while the search stays open. Both views are
  // checked: what the host says is hidden, and which rows have a height.
  EXPECT_TRUE(ArticlesMasques().empty());
  EXPECT_EQ(static_cast<int32_t>(ArticlesMontres().size()), FTable->GetNombreLignes());
}

TEST_F(RechercheHoteListe, EscapeKeepsASelectionMadeWhileSearchingElsePutsBackTheEarlierOne) {
  Remplir(50);
  // The table is filled once; each pass gets its own form and host, so no selection or search
  // carries over.
  for (const bool choisir : {true, false}) {
    SCOPED_TRACE(choisir);
    Liste();
    FHote->GetListe()->SetLignesSelectionnees({3, 4});
    Touche(u'F', ssCtrl);
    Chercher(u"Élève 1");
    // A search empties the selection.
    EXPECT_EQ(FHote->GetNombreLignesSelectionnees(), 0);
    // Made after the search has emptied the selection; this is the one Escape has to keep. In the
    // other pass the selection is still empty at Escape, and {3, 4} comes back.
    if (choisir) FHote->GetListe()->SetLignesSelectionnees({10});
    Touche(VK_ESCAPE);
    EXPECT_FALSE(FHote->RechercheActive());
    // Closing must also lift the filter, not only restore the selection.
    EXPECT_FALSE(FHote->LigneMasqueeParRecherche(FHote->GetFixedRows() + 1));
    const std::vector<uint32_t> attendues =
        choisir ? std::vector<uint32_t>{10} : std::vector<uint32_t>{3, 4};
    EXPECT_EQ(FHote->GetLignesSelectionnees(), attendues);
    Detruire(FHote->GetParent());
  }
}

TEST_F(RechercheHoteListe, WithACreationRowTheFirstProposalNamesTheFirstDataRow) {
  Remplir(100);
  Liste(TQovOptions{AvecCreation});
  ASSERT_EQ(FHote->GetFixedRows(), 2);
  Touche(u'F', ssCtrl);
  ASSERT_TRUE(FHote->RechercheActive());
  TStrings& candidats = *FHote->GetRecherche()->GetElements();
  // One proposal for each of the 100 pupils: neither the title row nor the creation row adds one.
  ASSERT_EQ(candidats.GetCount(), 100);
  // The object slot carries a row number and not a pointer. Rows 0 and 1 are the title and the
  // creation row, so the first proposal must carry 2.
  EXPECT_EQ(reinterpret_cast<intptr_t>(candidats.GetObject(0)), FHote->GetFixedRows());
  // Nine characters: the seven of the name and its two quotes. The closing quote tells Élève 1
  // from Élève 10.
  EXPECT_EQ(candidats.Get(0).substr(0, 9), u"\"Élève 1\"");
  // Choosing a proposal brings its row to the top.
  FHote->SetBounds(0, 0, 640, 160);
  Chercher(u"Lyon");
  TListeRechercheIntelligente& propositions = *FHote->GetRecherche()->DropDownWindow()->ListBox();
  // Lyon goes to marks divisible by 5, which here means one pupil in five, 20 out of 100. Taking
  // the middle proposal leaves rows after the chosen one, so it can reach the top.
  const int32_t nombre = propositions.GetCount();
  ASSERT_GT(nombre, 10);
  // Read before the choice is applied, since applying it may change the proposals.
  const intptr_t ligne = reinterpret_cast<intptr_t>(propositions.GetItems()->GetObject(nombre / 2));
  propositions.SetItemIndex(nombre / 2);
  FHote->GetRecherche()->ApplySelection();
  EXPECT_EQ(FHote->GetTopRow(), ligne);
  // Closing from the edit's button: its reset leaves the text.
  const String texte = FHote->GetRecherche()->GetText();
  FHote->GetRecherche()->OnButtonUp(FHote->GetRecherche());
  EXPECT_FALSE(FHote->RechercheActive());
  EXPECT_EQ(FHote->GetRecherche()->GetText(), texte);
  // The text is still in the edit, yet no row stays hidden: the filter ends with the search and
  // does not depend on the text being cleared.
  EXPECT_TRUE(ArticlesMasques().empty());
}

}  // namespace

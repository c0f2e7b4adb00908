// The lists' capture canvas against the plain ways to the same result, timed in the same run;
// counter x_objectif: the capture's time over the plain one's. The CSV text of 10,000 cells of
// mixed kinds captured as an export does (each cell prepared, its text drawn, the capture read)
// against asking each cell its CSV form directly (aim below 3); 10,000 texts measured through the
// capture, which sets its reference font on the real canvas at each call, against the bitmap
// canvas's own measuring (aim below 1.5).
//
// The grid and its Xi adapter: ranking a 10,000-article table into its display order and binding
// it to a grid, against sorting the same keys in a vector; a two-criteria re-sort against the
// same two-key sort; MouseCoord over 1,000 points of a 50-column grid, per call, against a binary
// search over the column edges; CalcDrawInfo at 100,000 rows against 1,000 (aim about 1: the
// layout walks only what fits); the children and their count of 1,000 articles of a 10,000-article
// tree, through the adapter's parent ordering, against equal ranges in a sorted vector of (parent,
// number) (about 30, where a scan of the articles gave about 600).
//
// The tree table: its full refresh (ranks, check rules, visibility) of a 10,000-node tree of
// linked, cascading check boxes four levels deep against the ranking refresh alone; the same over
// a flat tree of radio nodes at 2,500 and 10,000 nodes (us_par_noeud: growing with the size, the
// radio rule's scan of the siblings makes it quadratic).
//
// Painting: one whole frame of the 10,000-row grid (40 rows, 12 columns of mixed kinds, a fixed
// one) at 96 and at 144 dpi, against drawing the same texts in the same rectangles with DrawTextW
// alone on a bitmap of the frame's size (ms_trame: one frame; aim: tens of milliseconds at most
// in Release); the paint matrix alone (RemplirMatrice) against the whole frame; the frame with a
// search whose words every text cell holds, highlighted, against it without; the frame with the
// paint spy on against it off (aim below 1.5).
//
// HTML cells: the frame whose visible cells are all HTML through the list's shared document,
// against the same texts as plain text cells; the row heights of 10,000 HTML texts against the
// same texts measured as plain wrapped text.
//
// The host: one frame of the skinned list over the same 10,000 rows (its grid, two bars, two
// footer rows and the free zone) against its grid's frame alone, both painted through PaintTo
// (aim below 1.3); a thumb drag across the whole vertical range in 100 steps, per step (the
// scroll, the relayout and the grid's frame) against one grid frame; AjusterPositions alone at
// 100,000 rows against 1,000 (aim about 1: it reads no row's contents, and rows of the default
// height give the bars' extent and position without a pass over them).
//
// The editing loop: 21 edits moved on by Down, each painting the frame its editor would show
// over, against 21 frames alone (ms_pas: one step; aim about 1: a step costs its frame).
//
// Hints: the hint of a point over the last visible HTML cell of a list whose visible cells hold
// their own documents (made for the cells painted only), at 1,000 and at 10,000 rows, against one
// document's hit test (aim: the same ratio at both sizes, the lookup reads only the painted
// documents). Zoom: one zoom step with the re-layout and the frame it asks, against a plain frame
// (aim about 1).
//
// Hover: one mouse move onto a new row (the previous band removed by one copy of the frame, the
// new band drawn on the window) against one whole frame of the same grid (aim: a small fraction,
// well below 0.2).
//
// Type-ahead: one key extending "élève 999" to "élève 9999" in the frame's grid (the parser over
// the 10,000 collected cells of column 0, the move to row 9,999 and the repaint of the frame)
// against lower-casing, stripping and testing the same 10,000 texts in a plain loop; ms_premiere:
// a search's first key, which collects the column's cells.
//
// Smart search: one keystroke over the 10,000 captured rows of the host (the edit's search, the
// rows hidden, the bars and the layout) against the capture pass that opening the search makes
// once (aim below 0.25: typing never captures again).
//
// Reading cells through the capture: the optimal width of the frame's grid's text column over its
// 10,000 rows (each cell painted into a measuring capture) against measuring the same 10,000 texts
// with the canvas's own text width (the capture path's overhead); the export of the 10,000 rows of
// twelve columns as tab-delimited text against joining the same fields, already prepared, into the
// same lines.
//
// The transfer panel: "Tous >" over 10,000 elements (the collections, the requests, both lists'
// rows and selections refreshed) against inserting as many values into a std::set (aim below 3).
//
// The tree view: one frame of 1,008 visible rows of a four-level tree of check boxes, with its
// dotted level lines, deploy buttons and counts of checked descendants, against the same frame
// with ShowLines off (the lines' cost; aim below 1.5).
//
// Statistics: computing 100,000 number cells (the lines and their display order, the distinct
// values, the functions, the interval keys and their groups) against sorting the same doubles
// (aim below 150: a few formatted texts and map look-ups a cell).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"
#include "bench/BancAffichage.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/SourceStatsEssai.h"

namespace {

constexpr int kCellules = 10'000;

std::vector<TypeInfosCell> CellulesMelangees() {
  std::vector<TypeInfosCell> cellules(kCellules);
  for (int i = 0; i < kCellules; ++i) {
    TypeInfosCell& cellule = cellules[i];
    switch (i % 5) {
      case 0:
        cellule.CreateStd(u"Dupont Jean-Baptiste", taLeftJustify, u"");
        break;
      case 1:
        cellule.CreateNombre(1234.5 + i, 2, azVide, true);
        break;
      case 2:
        cellule.CreateDate(45000 + i % 365, dfAnnee4Digits, 0);
        break;
      case 3:
        cellule.CreateCoche(csCocheVerteAvecCadre, false);
        break;
      default:
        cellule.CreateDuree(i / 1440.0, nullptr, azTiret);
        break;
    }
  }
  return cellules;
}

TBitmap& Surface() {
  static TBitmap* bitmap = [] {
    auto* nouveau = new TBitmap;
    nouveau->SetSize(200, 30);
    nouveau->GetCanvas()->GetFont()->SetName(u"Arial");
    nouveau->GetCanvas()->GetFont()->SetSize(8);
    return nouveau;
  }();
  return *bitmap;
}

void BM_TexteCsvParCapture(benchmark::State& AEtat) {
  const std::vector<TypeInfosCell> modeles = CellulesMelangees();
  TCanvasExportCSV capture(*Surface().GetCanvas(), 4, 2, meCSV);
  double captures = 0, directs = 0;
  for (auto _ : AEtat) {
    captures += Chronometrer([&] {
      for (const TypeInfosCell& modele : modeles) {
        capture.PrepareNextCellExportCSV({0, 0, 100, 20});
        TypeInfosCell cellule = modele;
        capture.TextOut(4, 2, cellule.ToString(iceDefault));
        benchmark::DoNotOptimize(capture.GetTexte());
      }
    });
    directs += Chronometrer([&] {
      for (const TypeInfosCell& modele : modeles) {
        TypeInfosCell cellule = modele;
        benchmark::DoNotOptimize(cellule.ToString(iceCsv));
      }
    });
  }
  AEtat.counters["x_objectif"] = captures / directs;
}
BENCHMARK(BM_TexteCsvParCapture)->Unit(benchmark::kMillisecond);

void BM_MesureParCapture(benchmark::State& AEtat) {
  TCanvas& reel = *Surface().GetCanvas();
  TCanvasExportCSV capture(reel, 4, 2, meCalcSize);
  const String textes[] = {u"Lundi", u"Mathématiques", u"Salle 12", u"6e B"};
  double captures = 0, reels = 0;
  for (auto _ : AEtat) {
    captures += Chronometrer([&] {
      for (int i = 0; i < kCellules; ++i)
        benchmark::DoNotOptimize(capture.TextExtent(textes[i % 4]));
    });
    reels += Chronometrer([&] {
      for (int i = 0; i < kCellules; ++i) benchmark::DoNotOptimize(reel.TextExtent(textes[i % 4]));
    });
  }
  AEtat.counters["x_objectif"] = captures / reels;
}
BENCHMARK(BM_MesureParCapture)->Unit(benchmark::kMillisecond);

struct TypeLigneBanc {
  int32_t ville = 0;
  int32_t montant = 0;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLigneBanc, KZ_CHAMP(ville), KZ_CHAMP(montant), KZ_CHAMP(visible),
                          KZ_CHAMP(rang))

// Column 1 the town, 2 the amount; the default order is the number.
class TTableBanc final : public TXiTableAffListe<TypeLigneBanc> {
 public:
  bool ComparerColonneT(const TypeLigneBanc& A, const TypeLigneBanc& B, int32_t ACol,
                        int& AResult) override {
    if (ACol == 1)
      AResult = (A.ville > B.ville) - (A.ville < B.ville);
    else if (ACol == 2)
      AResult = (A.montant > B.montant) - (A.montant < B.montant);
    else
      return false;
    return true;
  }

 protected:
  ~TTableBanc() override = default;
};

std::vector<TypeLigneBanc> LignesBanc() {
  std::mt19937 hasard(86);
  std::vector<TypeLigneBanc> lignes(kCellules);
  for (TypeLigneBanc& ligne : lignes) {
    ligne.ville = static_cast<int32_t>(hasard() % 40);
    ligne.montant = static_cast<int32_t>(hasard() % 500);
  }
  return lignes;
}

TTableBanc* TableBanc(const std::vector<TypeLigneBanc>& ALignes) {
  auto* table = Creer<TTableBanc>();
  table->DeclarerChampsArborescence(u"", u"", u"", u"", u"rang", u"visible");
  for (const TypeLigneBanc& ligne : ALignes) table->AjouterArticle(ligne);
  return table;
}

void BM_LiaisonEtOrdreAffichage(benchmark::State& AEtat) {
  const std::vector<TypeLigneBanc> lignes = LignesBanc();
  double liaisons = 0, vecteurs = 0;
  for (auto _ : AEtat) {
    TTableBanc* table = TableBanc(lignes);
    auto* grille = CreerComposant<TVeskListe>(nullptr);
    table->SetColonnesTris(1, -1);
    liaisons += Chronometrer([&] {
      table->RecalculerVisibles();
      table->Retrier();
      grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(table)));
      grille->SetRowCount(table->GetNombreLignes() + 1);
    });
    Detruire(grille);
    Detruire(table);
    std::vector<std::pair<int32_t, uint32_t>> cles;
    vecteurs += Chronometrer([&] {
      for (uint32_t i = 0; i < lignes.size(); ++i) cles.emplace_back(lignes[i].ville, i + 1);
      std::sort(cles.begin(), cles.end());
      benchmark::DoNotOptimize(cles.data());
    });
  }
  AEtat.counters["x_objectif"] = liaisons / vecteurs;
}
BENCHMARK(BM_LiaisonEtOrdreAffichage)->Unit(benchmark::kMillisecond);

void BM_RetriDeuxCriteres(benchmark::State& AEtat) {
  const std::vector<TypeLigneBanc> lignes = LignesBanc();
  TTableBanc* table = TableBanc(lignes);
  table->RecalculerVisibles();
  table->SetSensTris(1, -1);
  double retris = 0, vecteurs = 0;
  bool alterne = false;
  for (auto _ : AEtat) {
    alterne = !alterne;
    retris += Chronometrer([&] { table->SetColonnesTris(alterne ? 1 : 2, alterne ? 2 : 1); });
    std::vector<std::tuple<int32_t, int32_t, uint32_t>> cles;
    vecteurs += Chronometrer([&] {
      for (uint32_t i = 0; i < lignes.size(); ++i)
        cles.emplace_back(lignes[i].ville, -lignes[i].montant, i + 1);
      std::sort(cles.begin(), cles.end());
      benchmark::DoNotOptimize(cles.data());
    });
  }
  Detruire(table);
  AEtat.counters["x_objectif"] = retris / vecteurs;
}
BENCHMARK(BM_RetriDeuxCriteres)->Unit(benchmark::kMillisecond);

struct TypeLigneArbreBanc {
  uint32_t parent = 0;
  bool deploye = true;
  bool visible = false;
  int32_t rang = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLigneArbreBanc, KZ_CHAMP(parent), KZ_CHAMP(deploye),
                          KZ_CHAMP(visible), KZ_CHAMP(rang))

class TArbreBanc final : public TXiTableAffListe<TypeLigneArbreBanc> {
 protected:
  ~TArbreBanc() override = default;
};

void BM_EnfantsParParent(benchmark::State& AEtat) {
  auto* table = Creer<TArbreBanc>();
  table->DeclarerChampsArborescence(u"parent", u"", u"", u"deploye", u"rang", u"visible");
  std::mt19937 hasard(86);
  std::vector<std::pair<uint32_t, uint32_t>> paires;
  for (uint32_t i = 0; i < kCellules; ++i) {
    TypeLigneArbreBanc ligne;
    ligne.parent = i < 100 ? 0 : 1 + static_cast<uint32_t>(hasard() % i);
    paires.emplace_back(ligne.parent, table->AjouterArticle(ligne));
  }
  std::sort(paires.begin(), paires.end());
  std::vector<uint32_t> peres(1'000);
  for (uint32_t& pere : peres) pere = 1 + static_cast<uint32_t>(hasard() % kCellules);
  std::vector<uint32_t> fils;
  double tables = 0, vecteurs = 0;
  for (auto _ : AEtat) {
    tables += Chronometrer([&] {
      for (const uint32_t pere : peres) {
        table->GetFils(fils, pere, true, false);
        benchmark::DoNotOptimize(table->NombreFils(pere));
      }
    });
    vecteurs += Chronometrer([&] {
      for (const uint32_t pere : peres) {
        const auto [debut, fin] =
            std::equal_range(paires.begin(), paires.end(), std::pair{pere, 0u},
                             [](const auto& A, const auto& B) { return A.first < B.first; });
        fils.clear();
        for (auto paire = debut; paire != fin; ++paire) fils.push_back(paire->second);
        benchmark::DoNotOptimize(fils.size());
      }
    });
  }
  Detruire(table);
  AEtat.counters["x_objectif"] = tables / vecteurs;
}
BENCHMARK(BM_EnfantsParParent)->Unit(benchmark::kMillisecond);

// A tree of check boxes four levels deep (10 x 10 x 10 nodes, then 8,890 leaves spread over the
// third level), every inner node linked to its children and cascading its state; or a flat tree of
// radio nodes, the first checked.
TTableAffTreeList* ArbreBanc(int32_t ANoeuds, bool ARadios) {
  auto* table = Creer<TTableAffTreeList>();
  table->DebutMiseAJour();
  TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"noeud", nullptr);
  noeud.EstDeploye = true;
  if (ARadios) {
    noeud.CheckType = ncRadio;
    for (int32_t i = 0; i < ANoeuds; ++i) {
      noeud.Checked = i == 0;
      table->AjouterNoeud(0, 3, noeud);
    }
  } else {
    noeud.CheckType = ncCheck;
    noeud.CheckCtrls = TypeChildCheckCtrls{ccCheckedLink, ccDisableCascade};
    std::vector<uint32_t> niveau{0};
    int32_t restants = ANoeuds;
    for (int32_t profondeur = 1; profondeur <= 3; ++profondeur) {
      std::vector<uint32_t> suivant;
      for (const uint32_t pere : niveau)
        for (int32_t i = 0; i < 10; ++i) {
          noeud.Checked = i % 3 == 0;
          suivant.push_back(table->AjouterNoeud(pere, 3, noeud));
          --restants;
        }
      niveau = std::move(suivant);
    }
    noeud.CheckCtrls = {};
    for (int32_t i = 0; i < restants; ++i) {
      noeud.Checked = i % 2 == 0;
      table->AjouterNoeud(niveau[static_cast<size_t>(i) % niveau.size()], 3, noeud);
    }
  }
  table->FinMiseAJour();
  return table;
}

// The full refresh (ranks and levels, check rules, visibility) against the ranking refresh alone
// on the same tree (x_objectif); ms_complet: one full refresh.
void BM_RafraichissementArbreCoches(benchmark::State& AEtat) {
  TTableAffTreeList* table = ArbreBanc(kCellules, false);
  double complets = 0, ordres = 0;
  for (auto _ : AEtat) {
    complets += Chronometrer([&] { table->Rafraichir(KRafraichissementComplet); });
    ordres += Chronometrer([&] { table->Rafraichir(raOrdreNiveaux); });
  }
  Detruire(table);
  AEtat.counters["x_objectif"] = complets / ordres;
  AEtat.counters["ms_complet"] = complets / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_RafraichissementArbreCoches)->Unit(benchmark::kMillisecond);

// The same over a flat tree of radio nodes at two sizes: each radio's rule scans its siblings, so
// us_par_noeud grows with the size where the refresh is quadratic.
void BM_RafraichissementRadios(benchmark::State& AEtat) {
  TTableAffTreeList* table = ArbreBanc(static_cast<int32_t>(AEtat.range(0)), true);
  double complets = 0, ordres = 0;
  for (auto _ : AEtat) {
    complets += Chronometrer([&] { table->Rafraichir(KRafraichissementComplet); });
    ordres += Chronometrer([&] { table->Rafraichir(raOrdreNiveaux); });
  }
  Detruire(table);
  AEtat.counters["x_objectif"] = complets / ordres;
  AEtat.counters["us_par_noeud"] = complets / static_cast<double>(AEtat.iterations()) /
                                   static_cast<double>(AEtat.range(0)) * 1e6;
}
BENCHMARK(BM_RafraichissementRadios)->Arg(2'500)->Arg(kCellules)->Unit(benchmark::kMillisecond);

TVeskListe* GrilleBanc(int32_t ALignes) {
  auto* grille = CreerComposant<TVeskListe>(nullptr);
  grille->SetBounds(0, 0, 1200, 800);
  grille->SetDefaultRowHeight(20);
  grille->SetColCount(50);
  grille->SetRowCount(ALignes);
  for (int32_t c = 0; c < 50; ++c) grille->SetColWidths(c, 20 + c % 7);
  return grille;
}

void BM_MouseCoord(benchmark::State& AEtat) {
  TVeskListe* grille = GrilleBanc(1'000);
  TListQovDrawInfo info;
  grille->CalcDrawInfo(info);
  std::vector<int32_t> bords;
  for (int32_t c = 0, bord = 0; c < 50; ++c) bords.push_back(bord += grille->GetColWidths(c) + 1);
  std::mt19937 hasard(86);
  std::vector<TPoint> points(1'000);
  for (TPoint& point : points)
    point = {static_cast<int32_t>(hasard() % 1200), static_cast<int32_t>(hasard() % 800)};
  double grilles = 0, recherches = 0;
  for (auto _ : AEtat) {
    grilles += Chronometrer([&] {
      for (const TPoint& point : points)
        benchmark::DoNotOptimize(grille->MouseCoord(point.X, point.Y));
    });
    recherches += Chronometrer([&] {
      for (const TPoint& point : points)
        benchmark::DoNotOptimize(std::upper_bound(bords.begin(), bords.end(), point.X));
    });
  }
  Detruire(grille);
  AEtat.counters["x_objectif"] = grilles / recherches;
  AEtat.counters["us_par_appel"] = grilles / static_cast<double>(AEtat.iterations()) / 1e3 * 1e6;
}
BENCHMARK(BM_MouseCoord)->Unit(benchmark::kMillisecond);

void BM_CalcDrawInfoSelonLignes(benchmark::State& AEtat) {
  TVeskListe* petite = GrilleBanc(1'000);
  TVeskListe* grande = GrilleBanc(100'000);
  grande->MoveTopLeft(1, 50'000);
  TListQovDrawInfo info;
  double grandes = 0, petites = 0;
  for (auto _ : AEtat) {
    grandes += Chronometrer([&] {
      for (int i = 0; i < 1'000; ++i) grande->CalcDrawInfo(info);
    });
    petites += Chronometrer([&] {
      for (int i = 0; i < 1'000; ++i) petite->CalcDrawInfo(info);
    });
    benchmark::DoNotOptimize(info);
  }
  Detruire(grande);
  Detruire(petite);
  AEtat.counters["x_objectif"] = grandes / petites;
}
BENCHMARK(BM_CalcDrawInfoSelonLignes)->Unit(benchmark::kMillisecond);

// Column c of the frame's grid: a text, a number, a date, a check box or a duration by c % 5.
class TColonneBanc final : public TInfoColonne {
 public:
  TColonneBanc(int32_t ACol, const TTableBanc& ATable)
      : TInfoColonne(Format(u"C%d", {ACol}), 70, u""), FCol(ACol), FTable(ATable) {}
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeLigneBanc* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    switch (FCol % 5) {
      case 0:
        AInfo.CreateStd(
            Format(u"Élève %d de la ville %d", {static_cast<int32_t>(ANumero), ligne->ville}),
            taLeftJustify, u"");
        break;
      case 1:
        AInfo.CreateNombre(ligne->montant * 10.25, 2, azVide, true);
        break;
      case 2:
        AInfo.CreateDate(45'000 + ligne->montant % 365, dfAnnee4Digits, 0);
        break;
      case 3:
        AInfo.CreateCoche(ligne->montant % 2 ? csCocheVerteAvecCadre : csCocheVideAvecCadre, false);
        break;
      default:
        AInfo.CreateDuree(ligne->montant / 1440.0, nullptr, azTiret);
        break;
    }
    return true;
  }

 private:
  int32_t FCol;
  const TTableBanc& FTable;
};

// The 10,000-row grid on a shown form of the screen at ADpi, scrolled to row 5,000, laid out;
// its twelve columns made by AColonne, else mixed kinds.
template <class T = TVeskListe>
T* GrilleTrame(TTableBanc* ATable, int32_t ADpi,
               const std::function<TInfoColonne*(int32_t)>& AColonne = {}) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(ADpi == 96 ? 100 : 2000, 0, 1300, 1300);
  fiche->Show();
  auto* grille = CreerComposant<T>(fiche);
  grille->SetParent(fiche);
  const int32_t hauteur = ADpi == 96 ? 20 : 30;
  grille->SetDefaultRowHeight(hauteur);
  for (int32_t c = 0; c < 12; ++c)
    grille->AjouterColonne(AColonne ? AColonne(c) : new TColonneBanc(c, *ATable));
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(ATable)));
  grille->SetRowCount(ATable->GetNombreLignes() + 1);
  grille->SetBounds(0, 0, 12 * (grille->GetColWidths(0) + 1), 41 * (hauteur + 1));
  grille->MoveTopLeft(1, 5'000);
  grille->StockerAgencement();
  return grille;
}

void BM_TrameGrille(benchmark::State& AEtat) {
  const int32_t dpi = static_cast<int32_t>(AEtat.range(0));
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, dpi);
  grille->PeindreListe();
  // The texts of the frame and their rectangles, drawn alone on a bitmap of the same size.
  std::vector<std::pair<String, TRect>> textes;
  const TypeStructPaint& matrice = grille->GetStructPaint();
  for (int32_t i = 0; i < matrice.FNbRowsVisible; ++i)
    for (const TMetaInfosCell& meta : matrice.FMatricesInfosCells[static_cast<size_t>(i)].Cellules)
      if (meta.FInitialized) {
        TypeInfosCell info = meta.FInfosCell;
        textes.emplace_back(info.ToString(iceDefault), meta.FCellRect);
      }
  TBitmap seul;
  seul.SetSize(grille->GetTrame().GetWidth(), grille->GetTrame().GetHeight());
  seul.GetCanvas()->GetFont()->Assign(*grille->GetTrame().GetCanvas()->GetFont());
  double trames = 0, textesSeuls = 0;
  for (auto _ : AEtat) {
    trames += Chronometrer([&] { grille->PeindreListe(); });
    textesSeuls += Chronometrer([&] {
      for (auto& [texte, rect] : textes) {
        TRect zone = rect;
        DrawTextW(seul.GetCanvas()->GetHandle(), texte, zone,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
    });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = trames / textesSeuls;
  AEtat.counters["ms_trame"] = trames / static_cast<double>(AEtat.iterations()) * 1e3;
  AEtat.counters["cellules"] = static_cast<double>(textes.size());
}
BENCHMARK(BM_TrameGrille)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

// One frame of the 10,000-row grid with the paint spy on beside the same frame with it off
// (x_objectif): what the spy adds to painting (each procedure's name kept, each cell's count
// drawn).
void BM_TrameEspionPeinture(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  grille->PeindreListe();
  double espionnees = 0, normales = 0;
  for (auto _ : AEtat) {
    TVeskListe::EspionPeintureActif = true;
    espionnees += Chronometrer([&] { grille->PeindreListe(); });
    TVeskListe::EspionPeintureActif = false;
    normales += Chronometrer([&] { grille->PeindreListe(); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = espionnees / normales;
  AEtat.counters["ms_trame_espion"] = espionnees / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TrameEspionPeinture)->Unit(benchmark::kMillisecond);

// Each edit paints the frame its editor would show over, then ends with Down while steps remain.
class TGrilleEditionBanc final : public TVeskListe {
 public:
  using TVeskListe::TVeskListe;
  void ExecuterEditeurCellule(TAbstractInfoColonne*, int32_t, int32_t, TypeToucheDeValidation& AFin,
                              bool& AContinuer, int32_t, TPoint) override {
    PeindreListe();
    if (PasRestants-- > 0)
      AFin = tvFlecheBas;
    else
      AContinuer = false;
  }
  int32_t PasRestants = 0;
};

void BM_PasBoucleEdition(benchmark::State& AEtat) {
  constexpr int32_t kPas = 20;
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  auto* grille = GrilleTrame<TGrilleEditionBanc>(table, 96);
  grille->SetQovOptions({AvecModification});
  grille->PeindreListe();
  const TListCoord depart{1, grille->GetTopRow()};
  double boucles = 0, trames = 0;
  for (auto _ : AEtat) {
    grille->PasRestants = kPas;
    boucles += Chronometrer([&] { grille->EditerCellules(depart, 0, {0, 0}); });
    trames += Chronometrer([&] {
      for (int32_t pas = 0; pas <= kPas; ++pas) grille->PeindreListe();
    });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = boucles / trames;
  AEtat.counters["ms_pas"] = boucles / static_cast<double>(AEtat.iterations()) / (kPas + 1) * 1e3;
}
BENCHMARK(BM_PasBoucleEdition)->Unit(benchmark::kMillisecond);

void BM_MatriceSeuleContreTrame(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  grille->PeindreListe();
  double matrices = 0, trames = 0;
  for (auto _ : AEtat) {
    matrices += Chronometrer([&] { grille->RemplirMatrice(grille->FDrawInfo); });
    trames += Chronometrer([&] { grille->PeindreListe(); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = matrices / trames;
  AEtat.counters["ms_matrice"] = matrices / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_MatriceSeuleContreTrame)->Unit(benchmark::kMillisecond);

// The same frame with a search whose words occur in every text cell ("ville" and one of the
// towns), beside it without search: the highlighting's cost (x_objectif, aim below 2).
void BM_TrameAvecRecherche(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  TProceduresPeinture& procedures = grille->GetProceduresPeinture();
  grille->PeindreListe();
  double recherches = 0, trames = 0;
  for (auto _ : AEtat) {
    procedures.SetRecherche(u"ville 1");
    recherches += Chronometrer([&] { grille->PeindreListe(); });
    procedures.SetRecherche(u"");
    trames += Chronometrer([&] { grille->PeindreListe(); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = recherches / trames;
  AEtat.counters["ms_recherche"] = recherches / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TrameAvecRecherche)->Unit(benchmark::kMillisecond);

// The text of a cell of the HTML frames: a bold name and a town.
String TexteCelluleHtml(uint32_t ANumero, int32_t AVille) {
  return Format(u"<b>Élève %d</b> de la ville %d", {static_cast<int32_t>(ANumero), AVille});
}

// A column of those texts, as HTML or as the same characters in a plain text cell.
class TColonneHtmlBanc final : public TInfoColonne {
 public:
  TColonneHtmlBanc(int32_t ACol, const TTableBanc& ATable, bool AHtml)
      : TInfoColonne(Format(u"H%d", {ACol}), 70, u""), FTable(ATable), FHtml(AHtml) {}
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeLigneBanc* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    const String texte = TexteCelluleHtml(ANumero, ligne->ville);
    if (FHtml)
      AInfo.CreateHtmlStd(texte);
    else
      AInfo.CreateStd(texte, taLeftJustify, u"");
    return true;
  }

 private:
  const TTableBanc& FTable;
  bool FHtml;
};

void BM_TrameHtmlContreTexte(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* html = GrilleTrame(
      table, 96, [&](int32_t ACol) { return new TColonneHtmlBanc(ACol, *table, true); });
  TVeskListe* texte = GrilleTrame(
      table, 96, [&](int32_t ACol) { return new TColonneHtmlBanc(ACol, *table, false); });
  html->PeindreListe();
  texte->PeindreListe();
  double trames = 0, textes = 0;
  for (auto _ : AEtat) {
    trames += Chronometrer([&] { html->PeindreListe(); });
    textes += Chronometrer([&] { texte->PeindreListe(); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = trames / textes;
  AEtat.counters["ms_trame_html"] = trames / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TrameHtmlContreTexte)->Unit(benchmark::kMillisecond);

void BM_HauteursHtmlContreTexte(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  TVeskListe* grille = GrilleTrame(table, 96);
  TProceduresPeinture& procedures = grille->GetProceduresPeinture();
  std::vector<String> htmls, textes;
  for (int32_t i = 0; i < kCellules; ++i) {
    htmls.push_back(TexteCelluleHtml(static_cast<uint32_t>(i), i % 40) +
                    (i % 3 ? u"<br />absent le matin" : u""));
    textes.push_back(Format(u"Élève %d de la ville %d", {i, i % 40}) +
                     (i % 3 ? u"\r\nabsent le matin" : u""));
  }
  double mesuresHtml = 0, mesuresTexte = 0;
  for (auto _ : AEtat) {
    mesuresHtml += Chronometrer([&] {
      for (const String& html : htmls) {
        int32_t hauteur = 0;
        procedures.MesurerHauteurHtml(*grille, 160, html, hauteur);
        benchmark::DoNotOptimize(hauteur);
      }
    });
    mesuresTexte += Chronometrer([&] {
      for (const String& texte : textes)
        benchmark::DoNotOptimize(procedures.HauteurLigneTexte(*grille, 160, texte, 0));
    });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = mesuresHtml / mesuresTexte;
}
BENCHMARK(BM_HauteursHtmlContreTexte)->Unit(benchmark::kMillisecond);

// The skinned list over ATable on a shown form of the 96 dpi screen: the frame's twelve columns,
// two footer rows and a free zone, scrolled to row 5,000.
TKzSkinListe* HoteTrame(TTableBanc* ATable) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 0, 1300, 1300);
  fiche->Show();
  auto* hote = CreerComposant<TKzSkinListe>(fiche);
  hote->SetParent(fiche);
  TVeskListe* grille = hote->GetListe();
  grille->SetDefaultRowHeight(20);
  for (int32_t c = 0; c < 12; ++c) grille->AjouterColonne(new TColonneBanc(c, *ATable));
  grille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(ATable)));
  grille->SetRowCount(ATable->GetNombreLignes() + 1);
  hote->SetNombreFixedBottomRows(2);
  hote->GetZoneLibre()->SetCaption(u"10 000 élèves");
  hote->GetZoneLibre()->SetVisible(true);
  hote->SetBounds(0, 0, 12 * (grille->GetColWidths(0) + 1) + 40, 44 * 21 + 40);
  grille->MoveTopLeft(1, 5'000);
  hote->AjusterPositions();
  return hote;
}

void BM_TrameHote(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TKzSkinListe* hote = HoteTrame(table);
  TVeskListe* grille = hote->GetListe();
  TBitmap surface;
  surface.SetSize(hote->GetWidth(), hote->GetHeight());
  double hotes = 0, grilles = 0;
  for (auto _ : AEtat) {
    hotes += Chronometrer([&] { hote->PaintTo(surface.GetCanvas(), 0, 0); });
    grilles += Chronometrer([&] { grille->PaintTo(surface.GetCanvas(), 0, 0); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = hotes / grilles;
  AEtat.counters["ms_hote"] = hotes / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TrameHote)->Unit(benchmark::kMillisecond);

void BM_GlisserCurseur(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TKzSkinListe* hote = HoteTrame(table);
  TVeskListe* grille = hote->GetListe();
  TKzScrollBar* barre = hote->GetAscenseurV()->GetAscenseur();
  const int32_t x = barre->GetWidth() / 2;
  const TRect curseur = barre->RectangleCurseur();
  const int32_t fleche = barre->LongueurFleche();
  const int32_t course = barre->GetHeight() - 2 * fleche - curseur.Height();
  double pas = 0, trames = 0;
  for (auto _ : AEtat) {
    grille->MoveTopLeft(1, 1);
    const int32_t prise = barre->RectangleCurseur().Top + 1;
    barre->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, prise));
    pas += Chronometrer([&] {
      for (int32_t i = 1; i <= 100; ++i) {
        barre->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(x, prise + course * i / 100));
        grille->PeindreListe();
      }
    });
    barre->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, prise + course));
    trames += Chronometrer([&] { grille->PeindreListe(); });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = pas / 100 / trames;
}
BENCHMARK(BM_GlisserCurseur)->Unit(benchmark::kMillisecond);

void BM_AjusterPositions(benchmark::State& AEtat) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 0, 1300, 900);
  fiche->Show();
  const auto hote = [fiche](int32_t ALignes) {
    auto* liste = CreerComposant<TKzSkinListe>(fiche);
    liste->SetParent(fiche);
    liste->SetBounds(0, 0, 1200, 800);
    liste->SetColCount(50);
    liste->SetRowCount(ALignes);
    liste->SetNombreFixedBottomRows(2);
    liste->GetListe()->MoveTopLeft(20, ALignes / 2);
    return liste;
  };
  TKzSkinListe* petite = hote(1'000);
  TKzSkinListe* grande = hote(100'000);
  double grandes = 0, petites = 0;
  for (auto _ : AEtat) {
    grandes += Chronometrer([&] {
      for (int i = 0; i < 100; ++i) grande->AjusterPositions();
    });
    petites += Chronometrer([&] {
      for (int i = 0; i < 100; ++i) petite->AjusterPositions();
    });
  }
  Application()->DestroyComponents();
  AEtat.counters["x_objectif"] = grandes / petites;
  AEtat.counters["us_agencement"] = grandes / static_cast<double>(AEtat.iterations()) * 1e4;
}
BENCHMARK(BM_AjusterPositions)->Unit(benchmark::kMillisecond);
//
void BM_RechercheFrappee(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  grille->PeindreListe();
  std::vector<String> textes;
  for (const TypeInfosCell& cellule : [&] {
         grille->CapturerCellulesColonne(0, 0);
         return grille->GetCellulesColonne();
       }())
    textes.push_back(TypeInfosCell(cellule).ToString(iceDefault));
  const auto taper = [&](StringView ATexte) {
    for (char16_t caractere : ATexte) grille->KeyPress(caractere);
  };
  const auto premiere = Chronometrer([&] { taper(u"é"); });
  taper(u"lève 999");
  double frappes = 0, parcours = 0;
  int32_t ligne = 0;
  for (auto _ : AEtat) {
    frappes += Chronometrer([&] {
      taper(u"9");
      grille->PeindreListe();
    });
    ligne = grille->GetCelluleCourante().Y;
    taper(u"\b");
    parcours += Chronometrer([&] {
      const String tape = SupprimerAccents(MinusculesInvariantes(u"élève 9999"));
      int32_t trouves = 0;
      for (const String& texte : textes)
        trouves += SupprimerAccents(MinusculesInvariantes(texte)).starts_with(tape);
      benchmark::DoNotOptimize(trouves);
    });
  }
  AEtat.counters["ligne"] = ligne;
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = frappes / parcours;
  AEtat.counters["ms_frappe"] = frappes / static_cast<double>(AEtat.iterations()) * 1e3;
  AEtat.counters["ms_premiere"] = premiere * 1e3;
}
BENCHMARK(BM_RechercheFrappee)->Unit(benchmark::kMillisecond);

// A column whose cells show a document of their own, made when the cell is first asked for.
class TColonneDocumentsBanc final : public TInfoColonne {
 public:
  TColonneDocumentsBanc(int32_t ACol, const TTableBanc& ATable)
      : TInfoColonne(Format(u"D%d", {ACol}), 90, u""), FTable(ATable) {}
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    const TypeLigneBanc* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    std::unique_ptr<THtmlDocument>& document = FDocuments[ANumero];
    if (!document) {
      document = std::make_unique<THtmlDocument>();
      document->SetHTMLString(u"<span title=\"Ville\">" + TexteCelluleHtml(ANumero, ligne->ville) +
                              u"</span>");
    }
    AInfo.CreateHtmlCache(document.get());
    return true;
  }
  size_t NombreDocuments() const { return FDocuments.size(); }

 private:
  const TTableBanc& FTable;
  std::map<uint32_t, std::unique_ptr<THtmlDocument>> FDocuments;
};

void BM_HintHtmlSelonLignes(benchmark::State& AEtat) {
  std::vector<TypeLigneBanc> lignes = LignesBanc();
  lignes.resize(static_cast<size_t>(AEtat.range(0)));
  TTableBanc* table = TableBanc(lignes);
  table->RecalculerVisibles();
  table->Retrier();
  std::vector<TColonneDocumentsBanc*> colonnes;
  TVeskListe* grille = GrilleTrame(table, 96, [&](int32_t ACol) {
    colonnes.push_back(new TColonneDocumentsBanc(ACol, *table));
    return colonnes.back();
  });
  grille->MoveTopLeft(1, grille->GetRowCount() / 2);
  grille->StockerAgencement();
  grille->PeindreListe();
  const auto& documents = grille->GetProceduresPeinture().GetDocumentsHtmlDessines();
  THtmlDocument* dernier = documents.back();
  const TRect rect = dernier->Rects().front();
  const TPoint point{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  double hints = 0, tests = 0;
  for (auto _ : AEtat) {
    hints += Chronometrer([&] {
      THintInfo info;
      info.HintControl = grille;
      info.CursorPos = point;
      grille->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
      benchmark::DoNotOptimize(info.HintStr);
    });
    tests += Chronometrer([&] {
      THtmlContent* noeud = nullptr;
      benchmark::DoNotOptimize(dernier->HitTest(point.X, point.Y, noeud));
    });
  }
  size_t faits = 0;
  for (const TColonneDocumentsBanc* colonne : colonnes) faits += colonne->NombreDocuments();
  AEtat.counters["documents_peints"] = static_cast<double>(documents.size());
  AEtat.counters["documents_faits"] = static_cast<double>(faits);
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = hints / tests;
}
BENCHMARK(BM_HintHtmlSelonLignes)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_SurvolContreTrame(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  grille->PeindreListe();
  grille->Presenter();
  const TRect haut = grille->CellRect(2, grille->GetTopRow() + 3);
  const TRect bas = grille->CellRect(2, grille->GetTopRow() + 20);
  const uint64_t avant = grille->GetDessinsSurvol();
  double survols = 0, trames = 0;
  bool versBas = false;
  for (auto _ : AEtat) {
    const TRect& cible = versBas ? bas : haut;
    versBas = !versBas;
    survols += Chronometrer([&] {
      grille->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(cible.Left + 5, cible.Top + 5));
    });
    trames += Chronometrer([&] { grille->PeindreListe(); });
  }
  // Each move removes the previous band and draws the new one.
  AEtat.counters["dessins_par_survol"] =
      static_cast<double>(grille->GetDessinsSurvol() - avant) /
      static_cast<double>(AEtat.iterations());
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = survols / trames;
  AEtat.counters["ms_survol"] = survols / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_SurvolContreTrame)->Unit(benchmark::kMillisecond);

// A host that lets its grid zoom and lays it out again at each step, as the skinned list does.
class THoteZoomBanc final : public THoteListe {
 public:
  TVeskListe* FGrille = nullptr;
  bool ZoomPossible() const override { return true; }
  void Reagencer() override { FGrille->StockerAgencement(); }
};

void BM_PasZoomContreTrame(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  THoteZoomBanc hote;
  TVeskListe* grille = GrilleTrame(table, 96);
  hote.FGrille = grille;
  grille->SetHote(&hote);
  grille->PeindreListe();
  double pas = 0, trames = 0;
  int32_t sens = 1;
  for (auto _ : AEtat) {
    pas += Chronometrer([&] {
      grille->Zoomer(sens);
      grille->PeindreListe();
    });
    sens = -sens;
    trames += Chronometrer([&] { grille->PeindreListe(); });
  }
  AEtat.counters["niveau"] = grille->GetNiveauZoom();
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = pas / trames;
  AEtat.counters["ms_pas"] = pas / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_PasZoomContreTrame)->Unit(benchmark::kMillisecond);

void BM_LargeurOptimaleContreMesure(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  std::vector<String> textes;
  for (int32_t r = 1; r < grille->GetRowCount(); ++r) {
    uint32_t article = 0;
    grille->GetNumeroArticle(r, article, false);
    textes.push_back(Format(u"Élève %d de la ville %d",
                            {static_cast<int32_t>(article), table->Contenu(article)->ville}));
  }
  double captures = 0, mesures = 0;
  for (auto _ : AEtat) {
    captures += Chronometrer(
        [&] { benchmark::DoNotOptimize(grille->CalculerLargeurOptimale(0, false)); });
    mesures += Chronometrer([&] {
      grille->SetPoliceStandard();
      TCanvas& canvas = *grille->GetCanvasDessin();
      int32_t largeur = 0;
      for (const String& texte : textes) largeur = std::max(largeur, canvas.TextWidth(texte));
      benchmark::DoNotOptimize(largeur);
    });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = captures / mesures;
  AEtat.counters["ms_largeur"] = captures / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_LargeurOptimaleContreMesure)->Unit(benchmark::kMillisecond);

void BM_ExportTexteContreJointure(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TVeskListe* grille = GrilleTrame(table, 96);
  // The fields the export gives, prepared once.
  std::vector<std::vector<String>> champs;
  {
    const auto lignes = grille->ExporterTexte(u'\t', grille, nullptr, {}, nullptr, -1, false, false);
    for (int32_t i = 0; i < lignes->GetCount(); ++i) {
      TStringList ligne;
      ligne.Delimiter = u'\t';
      ligne.StrictDelimiter = true;
      ligne.SetDelimitedText(lignes->Get(i));
      auto& rang = champs.emplace_back();
      for (int32_t j = 0; j < ligne.GetCount(); ++j) rang.push_back(ligne.Get(j));
    }
  }
  double exports = 0, jointures = 0;
  for (auto _ : AEtat) {
    exports += Chronometrer([&] {
      benchmark::DoNotOptimize(
          grille->ExporterTexte(u'\t', grille, nullptr, {}, nullptr, -1, false, false));
    });
    jointures += Chronometrer([&] {
      auto lignes = std::make_unique<TStringList>();
      TStringList ligne;
      ligne.Delimiter = u'\t';
      for (const std::vector<String>& rang : champs) {
        ligne.Clear();
        for (const String& champ : rang) ligne.Add(champ);
        lignes->Add(ligne.GetDelimitedText());
      }
      benchmark::DoNotOptimize(lignes);
    });
  }
  AEtat.counters["lignes"] = static_cast<double>(champs.size());
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = exports / jointures;
  AEtat.counters["ms_export"] = exports / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_ExportTexteContreJointure)->Unit(benchmark::kMillisecond);

void BM_TransfertToutVersDestination(benchmark::State& AEtat) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(20, 20, 500, 400);
  fiche->Show();
  auto* panneau = CreerComposant<TKzSkinTransfert>(fiche);
  panneau->SetParent(fiche);
  panneau->SetBounds(0, 0, 400, 300);
  double transferts = 0, ensembles = 0;
  for (auto _ : AEtat) {
    panneau->Vider();
    panneau->AjouterColonne(false, new TInfoColonne(u"Origine", 100, u""));
    panneau->AjouterColonne(true, new TInfoColonne(u"Destination", 100, u""));
    for (uint32_t element = 0; element < uint32_t(kCellules); ++element)
      panneau->AjouterElementOrigine(element);
    panneau->Actualiser();
    transferts += Chronometrer([&] { panneau->TransfererToutVersDestination(); });
    if (panneau->GetElementsDestination().Nombre != kCellules) AEtat.SkipWithError("transfert");
    ensembles += Chronometrer([&] {
      std::set<uint32_t> ensemble;
      for (uint32_t element = 0; element < uint32_t(kCellules); ++element) ensemble.insert(element);
      benchmark::DoNotOptimize(ensemble);
    });
  }
  Application()->DestroyComponents();
  AEtat.counters["x_objectif"] = transferts / ensembles;
  AEtat.counters["ms_transfert"] = transferts / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TransfertToutVersDestination)->Unit(benchmark::kMillisecond);

// The host's smart search over the frame's 10,000 rows: one keystroke (the edit's search over
// the captured lines, the rows hidden, the bars and the layout) against the capture pass that
// opening the search makes once.
void BM_FrappeRechercheContreCapture(benchmark::State& AEtat) {
  TTableBanc* table = TableBanc(LignesBanc());
  table->RecalculerVisibles();
  table->Retrier();
  TKzSkinListe* hote = HoteTrame(table);
  // The capture is timed on a twin list, which the search hides no row of.
  TKzSkinListe* jumelle = HoteTrame(table);
  hote->AfficherRecherche();
  TKzSmartSearch* edit = hote->GetRecherche();
  const String textes[] = {u"ville 12", u"Élève 42", u"ville 3 élève"};
  size_t frappe = 0;
  double frappes = 0, captures = 0;
  for (auto _ : AEtat) {
    frappes += Chronometrer([&] {
      edit->SetTextSilently(textes[frappe++ % std::size(textes)]);
      edit->Perform(WM_TIMER, kTimerRechercheIntelligente, 0);
    });
    captures += Chronometrer([&] {
      benchmark::DoNotOptimize(jumelle->GetListe()->ExporterTexte(u' ', jumelle, nullptr, {},
                                                                  nullptr, -1, false, false));
    });
  }
  Application()->DestroyComponents();
  Detruire(table);
  AEtat.counters["x_objectif"] = frappes / captures;
  AEtat.counters["ms_frappe"] = frappes / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_FrappeRechercheContreCapture)->Unit(benchmark::kMillisecond);

// Eight branches of five, of four, of five leaves: 1,008 nodes, every one deployed and shown.
void RemplirArbreBanc(TKzTreeviewListe& AArbre) {
  const bool ouvert = AArbre.BeginUpdate();
  int32_t n = 0;
  const auto ajouter = [&](uint32_t APere) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(Format(u"Nœud %d", {++n}), nullptr);
    noeud.CheckType = ncCheck;
    noeud.Checked = n % 3 == 0;
    noeud.EstDeploye = true;
    return AArbre.AjouterNoeud(APere, noeud);
  };
  for (int32_t a = 0; a < 8; ++a) {
    const uint32_t niveau1 = ajouter(0);
    for (int32_t b = 0; b < 5; ++b) {
      const uint32_t niveau2 = ajouter(niveau1);
      for (int32_t c = 0; c < 4; ++c) {
        const uint32_t niveau3 = ajouter(niveau2);
        for (int32_t d = 0; d < 5; ++d) ajouter(niveau3);
      }
    }
  }
  if (ouvert) AArbre.EndUpdate();
}

void BM_TrameArbreLignes(benchmark::State& AEtat) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 0, 1300, 1300);
  fiche->Show();
  auto* arbre = CreerComposant<TKzTreeviewListe>(fiche);
  arbre->SetParent(fiche);
  RemplirArbreBanc(*arbre);
  arbre->SetShowCheckCount(true);
  arbre->SetBounds(0, 0, 500, arbre->GetHauteurPourLignes(arbre->GetNombreNoeuds()) + 40);
  arbre->AjusterPositions();
  TVeskListe* grille = arbre->GetListe();
  bool defaut = true;
  const auto trame = [&] {
    grille->PeindreListe();
    arbre->DoPaint(grille, 2, defaut);
  };
  double avecLignes = 0, sansLignes = 0;
  for (auto _ : AEtat) {
    arbre->SetShowLines(true);
    avecLignes += Chronometrer(trame);
    arbre->SetShowLines(false);
    sansLignes += Chronometrer(trame);
  }
  const int32_t lignes = grille->FDrawInfo.GetIndexRow(plTopFixedCenter, vComplete) -
                         grille->GetTopRow() + 1;
  Application()->DestroyComponents();
  AEtat.counters["x_objectif"] = avecLignes / sansLignes;
  AEtat.counters["ms_trame"] = avecLignes / static_cast<double>(AEtat.iterations()) * 1e3;
  AEtat.counters["lignes"] = lignes;
}
BENCHMARK(BM_TrameArbreLignes)->Unit(benchmark::kMillisecond);
//
void BM_StatistiquesContreTri(benchmark::State& AEtat) {
  constexpr int kCellulesStats = 100'000;
  std::mt19937 hasard(86);
  std::uniform_real_distribution<double> valeurs(0, 1'000);
  std::vector<TypeInfosCell> cellules(kCellulesStats);
  std::vector<double> doubles;
  for (int i = 0; i < kCellulesStats; ++i) {
    cellules[static_cast<size_t>(i)].CreateNombre(valeurs(hasard), 2, azVide, false);
    cellules[static_cast<size_t>(i)].FCellPos = {1, i + 1};
    doubles.push_back(cellules[static_cast<size_t>(i)].FValue);
  }
  const IPtr<TSourceStatsEssai> source = CreerReference<TSourceStatsEssai>();
  double calculs = 0, tris = 0;
  for (auto _ : AEtat) {
    calculs += Chronometrer([&] { source->SetCellules(0, &cellules); });
    benchmark::DoNotOptimize(source->GetValeursGroupees().size());
    std::vector<double> copie = doubles;
    tris += Chronometrer([&] {
      std::sort(copie.begin(), copie.end());
      benchmark::DoNotOptimize(copie.data());
    });
  }
  AEtat.counters["x_objectif"] = calculs / tris;
  AEtat.counters["ms_calcul"] = calculs / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_StatistiquesContreTri)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KZ_ECRANS_JSON, 0);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
  // The check-box cells read their pictures from the image cache.
  const TCacheRessourcesEnregistre cache;
  return ExecuterBancsAffichage(argc, argv);
}

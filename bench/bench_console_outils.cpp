// The console's developer tools against the plain ways to the same result, timed in the same run;
// counter x_objectif: the tool's time over the plain one's. Loading a 10,000-article table of 12
// fields into the Xi viewer against the debugger's dump of the same table, which the load reads
// (what building the rows adds; aim below 6); grouping the loaded rows on one field against one
// sort of the same rows (aim below 4); the options page's RemplirListe over 2,000 options in two
// sets against the enumeration of the same sets' values and texts, which the page's rows need
// anyway (aim below 3); the structure spy's tree rebuilt over a shown form of 2,000 controls
// against a plain recursive walk of the same controls that makes each one's caption (aim below
// 5).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Xi/DbgXi.h"
#include "bench/BancAffichage.h"
#include "console/outils/AffichageTableXi.h"
#include "console/outils/ArbreEspionStructure.h"
#include "console/outils/KzFicParametrageVesk.h"

namespace {

// Used both to fill the table and to check, after the timing, that the viewer holds every row.
constexpr int32_t kArticlesBanc = 10000;

struct TypeArticleBanc {
  int32_t Entier = 0;
  uint32_t Cardinal = 0;
  int64_t Grand = 0;
  uint64_t TresGrand = 0;
  double Reel = 0;
  double Autre = 0;
  String Nom;
  String Ville;
  int32_t Categorie = 0;
  TDateTime Instant;
  bool Actif = false;
  int16_t Court = 0;
};

}  // namespace

// The order of the fields counts: Ville is the eighth, and kColonneVille below must follow if a
// field is added or moved before it.
KZ_DECRIRE_ENREGISTREMENT(TypeArticleBanc, KZ_CHAMP(Entier), KZ_CHAMP(Cardinal), KZ_CHAMP(Grand),
                          KZ_CHAMP(TresGrand), KZ_CHAMP(Reel), KZ_CHAMP(Autre), KZ_CHAMP(Nom),
                          KZ_CHAMP(Ville), KZ_CHAMP(Categorie), KZ_CHAMP(Instant), KZ_CHAMP(Actif),
                          KZ_CHAMP(Court))

namespace {

TPossede<TXi<TypeArticleBanc>> TableBanc() {
  TPossede<TXi<TypeArticleBanc>> table = CreerPossede<TXi<TypeArticleBanc>>();
  for (int32_t i = 0; i < kArticlesBanc; ++i) {
    TypeArticleBanc article;
    // As 7919 and 10,000 have no common divisor, every value from 0 to 9,999 comes up once, out of
    // order: 0, 7919, 5838 and so on. The largest product, about 79 million, fits in 32 bits.
    article.Entier = i * 7919 % kArticlesBanc;
    article.Cardinal = static_cast<uint32_t>(i);
    // Widened before the multiplication: the last article reaches 9,999,029,997, which 32 bits
    // cannot hold.
    article.Grand = int64_t{i} * 1000003;
    article.TresGrand = uint64_t{static_cast<uint32_t>(i)} << 33;
    article.Reel = i / 3.0;
    article.Autre = -i / 7.0;
    article.Nom = u"Nom-" + DepuisLatin1(std::to_string(i));
    // Fifty towns over 10,000 articles make groups of 200 rows when the viewer groups on this
    // field.
    article.Ville = u"Ville-" + DepuisLatin1(std::to_string(i % 50));
    article.Categorie = i % 20;
    // One hour between two articles, as a day counts for 1 in a TDateTime.
    article.Instant = 45000 + i / 24.0;
    article.Actif = i % 2 == 0;
    article.Court = static_cast<int16_t>(i % 300);
    table->AjouterArticle(article);
  }
  return table;
}

void BM_ChargerTableXi(benchmark::State& AEtat) {
  TPossede<TXi<TypeArticleBanc>> table = TableBanc();
  // The numbers are read once, outside the timing; the table does not change afterwards, so they
  // stay valid for each dump.
  const std::vector<uint32_t> numeros = table->GetNumerosArticles();
  TPossede<TAffichageTableXi> affichage = CreerPossede<TAffichageTableXi>(nullptr);
  double charger = 0, valeurs = 0;
  for (auto _ : AEtat) {
    charger += Chronometrer([&] { affichage->Charger(table.get()); });
    valeurs += Chronometrer(
        [&] { benchmark::DoNotOptimize(TDbgXi::ValeursDbg(table.get(), numeros).size()); });
  }
  // A load that dropped rows would be faster and give a flattering ratio, so a wrong count marks
  // the run as failed.
  if (affichage->NombreArticles() != kArticlesBanc) AEtat.SkipWithError("rows lost");
  AEtat.counters["x_objectif"] = charger / valeurs;
}
BENCHMARK(BM_ChargerTableXi)->Unit(benchmark::kMillisecond);

void BM_GrouperTableXi(benchmark::State& AEtat) {
  TPossede<TXi<TypeArticleBanc>> table = TableBanc();
  TPossede<TAffichageTableXi> affichage = CreerPossede<TAffichageTableXi>(nullptr);
  affichage->Charger(table.get());
  const TInfoChamp* ville = table->InfosChamps()->GetInfoChamp(u"Ville");
  constexpr int32_t kColonneVille = 8;
  double grouper = 0, trier = 0;
  int32_t sens = 1;
  for (auto _ : AEtat) {
    grouper += Chronometrer([&] {
      affichage->Grouper(ville, kColonneVille);
      affichage->Retrier();
    });
    // The pause concerns the library's own time only. The counter rests on the sums of
    // Chronometrer, which do not include these lines in any case.
    AEtat.PauseTiming();
    affichage->Grouper(ville, kColonneVille);
    // The direction goes -1, 1, -1 and so on, so that each timed sort is asked for the opposite of
    // the previous iteration's direction.
    sens = -sens;
    affichage->SetSensTris(static_cast<int8_t>(sens), 1);
    AEtat.ResumeTiming();
    trier += Chronometrer([&] { affichage->SetColonneTri(kColonneVille); });
  }
  AEtat.counters["x_objectif"] = grouper / trier;
}
BENCHMARK(BM_GrouperTableXi)->Unit(benchmark::kMillisecond);

constexpr int32_t kOptionsParJeu = 1000;

// One set of kOptionsParJeu integers, ten to a level, every tenth away from its default.
class TOptionsBanc final : public TOptionsWrapper {
 public:
  explicit TOptionsBanc(StringView ANom) : FValeurs(kOptionsParJeu) {
    FNom = String(ANom);
    // Option 20 holds 21 while DeclarerOptions gives 20 as its default; option 21 holds its
    // default. That makes 100 changed options out of 1,000.
    for (int32_t i = 0; i < kOptionsParJeu; ++i) FValeurs[i] = i % 10 == 0 ? i + 1 : i;
  }
  void DeclarerOptions(bool ARedeclaration) override {
    for (int32_t i = 0; i < kOptionsParJeu; ++i) {
      // Option 237 gets the path "Niveau23.Option7".
      const std::string chemin =
          "Niveau" + std::to_string(i / 10) + ".Option" + std::to_string(i % 10);
      // The level is declared just before the first of its ten options, when the last digit of i
      // comes back to 0.
      if (i % 10 == 0) DeclarerSousOptions(DepuisUtf8("Niveau" + std::to_string(i / 10)));
      DeclarerInteger(DepuisUtf8(chemin), FValeurs[i], i, u"une option du banc", ARedeclaration);
    }
  }

 private:
  std::vector<int32_t> FValeurs;
};

void BM_RemplirListeOptions(benchmark::State& AEtat) {
  TOptionsBanc un(u"Banc un");
  TOptionsBanc deux(u"Banc deux");
  TKzFicheParametrageVesk* page = CreerFicheParametrage(u"Banc", false, false);
  // The page receives the addresses of two local sets, which must outlive it; it is therefore
  // destroyed explicitly at the end of the function, before they go.
  page->AjouterOptions(&un);
  page->AjouterOptions(&deux);
  TOptionsWrapper* jeux[] = {&un, &deux};
  double pageTemps = 0, enumeration = 0;
  for (auto _ : AEtat) {
    pageTemps += Chronometrer([&] { page->RemplirListe(); });
    enumeration += Chronometrer([&] {
      for (TOptionsWrapper* jeu : jeux) {
        jeu->Reinitialiser();
        for (int32_t i = 0; i < jeu->NbOptions(); ++i) {
          benchmark::DoNotOptimize(jeu->CheminOption(i));
          benchmark::DoNotOptimize(jeu->DescriptionOption(i));
          benchmark::DoNotOptimize(jeu->TypeOption(i));
          benchmark::DoNotOptimize(jeu->ValeurOptionEnTexte(i));
          benchmark::DoNotOptimize(jeu->EstValeurParDefaut(i));
        }
      }
    });
  }
  // The list is refilled at each iteration, so the count also reveals rows that would pile up from
  // one filling to the next.
  if (page->GetTable().GetNombreOptions() != 2 * kOptionsParJeu)
    AEtat.SkipWithError("the page does not hold every option");
  AEtat.counters["x_objectif"] = pageTemps / enumeration;
  Detruire(page);
}
BENCHMARK(BM_RemplirListeOptions)->Unit(benchmark::kMillisecond);

}  // namespace

constexpr int32_t kControlesArbreBanc = 2000;

// Forty panels of forty-nine labels and panels each, the panels holding the rest.
void RemplirFicheBanc(TForm& AFiche) {
  // Counts panels and children together. Forty times 1 + 49 gives exactly 2,000, so the limit in
  // the inner loop cuts nothing with these numbers; it matters if they are changed.
  int32_t crees = 0;
  for (int32_t p = 0; p < 40; ++p) {
    auto* panneau = CreerComposant<TPanel>(&AFiche);
    panneau->SetName(u"Panneau" + DepuisLatin1(std::to_string(p)));
    panneau->SetParent(&AFiche);
    panneau->SetBounds(p * 10, 0, 10, 10);
    ++crees;
    for (int32_t e = 0; e < 49 && crees < kControlesArbreBanc; ++e, ++crees) {
      // The cast gives both branches the type TControl*, without which the conditional would not
      // compile. Even ranks are panels, odd ones labels.
      TControl* enfant = e % 2 ? static_cast<TControl*>(CreerComposant<TLabel>(&AFiche))
                               : CreerComposant<TPanel>(&AFiche);
      // One child in three stays without a name, so that the caption for unnamed controls is
      // exercised too. The running count keeps the other names distinct within the form that owns
      // them all.
      if (e % 3) enfant->SetName(u"C" + DepuisLatin1(std::to_string(crees)));
      enfant->SetParent(panneau);
      enfant->SetBounds(e, e, 5, 5);
    }
  }
}

int32_t ParcourirControles(TControl& AControle, std::vector<String>& ACaptions) {
  ACaptions.push_back(NomOuSansNom(&AControle) + u": " + AControle.ClassName());
  // The control counts itself, then adds its children; a label is not a windowed control and stops
  // the descent. The whole form gives 1 + 2,000 = 2,001.
  int32_t nombre = 1;
  if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle))
    for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
      nombre += ParcourirControles(*fenetre->GetControls(i), ACaptions);
  return nombre;
}

void BM_ReconstruireArbreEspion(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleSelection};
  auto* fiche = CreerComposant<TForm>(Application(), CreateNew);
  fiche->SetBounds(0, 0, 500, 400);
  RemplirFicheBanc(*fiche);
  fiche->Show();
  auto* espion = CreerComposant<TForm>(Application(), CreateNew);
  auto* arbre = CreerComposant<TKzTreeviewListe>(espion);
  arbre->SetParent(espion);
  arbre->SetBounds(0, 0, 450, 400);
  double reconstruire = 0, parcourir = 0;
  int32_t noeuds = 0, controles = 0;
  for (auto _ : AEtat) {
    reconstruire += Chronometrer([&] {
      // Emptying the tree is part of the timed work, since a rebuild starts from the tree of the
      // previous iteration.
      arbre->Vider();
      arbre->BeginUpdate();
      // The inner call runs first: it adds the nodes of the whole form and returns the root, from
      // which the statistics are then added.
      AjouterStatistiquesSousArbre(*arbre, AjouterNoeudControle(*arbre, 0, *fiche, true, nullptr));
      arbre->EndUpdate();
    });
    noeuds = arbre->GetNombreNoeuds();
    // A new vector for each pass, so its growth is paid every time; it is freed outside the
    // timing.
    std::vector<String> captions;
    parcourir += Chronometrer([&] { controles = ParcourirControles(*fiche, captions); });
  }
  // Both counts are checked, the tree against the walk and the walk against the expected 2,000
  // controls plus the form itself, so neither side can win by skipping controls.
  if (noeuds != controles || controles != kControlesArbreBanc + 1)
    AEtat.SkipWithError("nodes lost");
  AEtat.counters["x_objectif"] = reconstruire / parcourir;
  // The tree goes before the form whose controls it describes.
  Detruire(espion);
  Detruire(fiche);
}
BENCHMARK(BM_ReconstruireArbreEspion)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }

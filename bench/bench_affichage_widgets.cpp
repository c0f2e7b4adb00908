// The HTML viewer's costs against the engine alone, timed in the same run; counter x_objectif:
// the viewer's time over the reference's. Laying out and painting a 200-paragraph text in the
// viewer against the same whole document laid out and drawn straight onto a bitmap by the engine
// (the viewer's own cost: surface, bar, overlays; aim about 1); a scroll step of that text (the
// mean of twenty) against a full layout (scrolling moves the surface and must not lay out again:
// aim well below 1); a title panel with 20 group controls laid out at each step of a shrink from
// 600 to 150 pixels, against the same controls placed with fixed bounds (the layout's own cost:
// aim a few units); the month calendar's month rebuilt (the HTML table of 42 cells laid out and
// drawn) against repainting it unchanged (a copy of its picture): a month change must stay well
// under one frame, ms_mois giving its time beside the ratio; one smart search of two typed words
// over 10,000 names against a plain substring scan of the same normalised names (the scoring's own
// cost, the normalised copy being made once: aim under 5); a rich edit's spelling marks for a
// 20,000-character text with 400 errors (the service's list given at once) against setting that
// plain text (the marks' own cost: each range selected and formatted, its paragraph laid out
// again; about 50 when measured, some 20 ms for the whole text).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ModuleControles.h"
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/CalendrierMois.h"
#include "CommunProduits/Affichage/Widgets/EditionRiche.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Affichage/Widgets/ScoresRecherche.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "bench/BancAffichage.h"

namespace {

String Texte200Paragraphes() {
  String html;
  for (int i = 1; i <= 200; ++i)
    html += u"<p>Paragraphe " + DepuisUtf8(std::to_string(i)) +
            u" : <b>un texte</b> assez long pour passer à la ligne dans la visionneuse, avec "
            u"<a href=\"https://exemple.fr\">un lien</a> et <i>de l'italique</i>.</p>";
  return html;
}

struct TBancVisionneuse {
  TBancVisionneuse() {
    Fiche = CreerComposant<TForm>(nullptr, CreateNew);
    Fiche->SetBounds(0, 0, 700, 500);
    Fiche->Show();
    Vue = CreerComposant<TKzHTMLViewer>(Fiche);
    Vue->SetParent(Fiche);
    Vue->SetBounds(0, 0, 600, 400);
    Vue->SetHtml(Html);
  }
  ~TBancVisionneuse() { Detruire(Fiche); }

  const TModulesProgramme Modules{ModuleDessin, ModuleControles};
  const String Html = Texte200Paragraphes();
  TForm* Fiche = nullptr;
  TKzHTMLViewer* Vue = nullptr;
};

void BM_MiseEnPageEtPeinture(benchmark::State& AEtat) {
  TBancVisionneuse banc;
  TBitmap bitmap;
  THtmlDocument document;
  document.SetHTMLString(banc.Html);
  document.PrepareDocument();
  const int32_t largeur = banc.Vue->Surface().GetWidth();
  double visionneuse = 0, moteur = 0;
  for (auto _ : AEtat) {
    visionneuse += Chronometrer([&] {
      banc.Vue->Recharger();
      banc.Vue->Update();
    });
    moteur += Chronometrer([&] {
      THtmlDocument::TypeDrawErrors erreurs = 0;
      const auto options = THtmlDocument::Option(THtmlDocument::doViewerMode);
      const TRect utilise =
          document.Draw(*bitmap.GetCanvas(), {0, 0, largeur, 65535},
                        options | THtmlDocument::Option(THtmlDocument::doCalcSize), erreurs);
      bitmap.SetSize(largeur, utilise.Bottom);
      document.Draw(*bitmap.GetCanvas(), {0, 0, largeur, utilise.Bottom}, options, erreurs);
    });
  }
  AEtat.counters["x_objectif"] = visionneuse / moteur;
}
BENCHMARK(BM_MiseEnPageEtPeinture)->Unit(benchmark::kMillisecond);

void BM_PasDeDefilement(benchmark::State& AEtat) {
  constexpr int kPas = 20;
  TBancVisionneuse banc;
  double defilement = 0, miseEnPage = 0;
  for (auto _ : AEtat) {
    miseEnPage += Chronometrer([&] {
      banc.Vue->MettreAJourAffichage(2);
      banc.Vue->Update();
    });
    defilement += Chronometrer([&] {
                    for (int i = 1; i <= kPas; ++i) {
                      banc.Vue->SetPositionDefilement(40 * i);
                      banc.Vue->Update();
                    }
                  }) /
                  kPas;
    banc.Vue->SetPositionDefilement(0);
    banc.Vue->Update();
  }
  AEtat.counters["x_objectif"] = defilement / miseEnPage;
}
BENCHMARK(BM_PasDeDefilement)->Unit(benchmark::kMicrosecond);

struct TBancPanneauTitre {
  static constexpr int kControles = 20;

  TBancPanneauTitre() {
    Fiche = CreerComposant<TForm>(nullptr, CreateNew);
    Fiche->SetBounds(0, 0, 700, 200);
    Fiche->Show();
    Titre = CreerComposant<TKzPanelTitre>(Fiche);
    Titre->SetParent(Fiche);
    Titre->SetBounds(0, 0, 600, 0);
    Titre->SetCaption(u"Titre du panneau");
    Titre->SetBouton(TKzPanelTitre::BoutonAide, true);
    Titre->SetBouton(TKzPanelTitre::BoutonQuitter, true);
    for (int i = 0; i < kControles; ++i) {
      auto* edition = CreerComposant<TEdit>(Fiche);
      edition->SetParent(Fiche);
      edition->SetBounds(0, 0, 40, 20);
      Titre->AjouterControle(edition, i % 2, 4);
      Controles[i] = edition;
    }
  }
  ~TBancPanneauTitre() { Detruire(Fiche); }

  const TModulesProgramme Modules{ModuleDessin, ModuleControles};
  TForm* Fiche = nullptr;
  TKzPanelTitre* Titre = nullptr;
  TControl* Controles[kControles] = {};
};

void BM_ArrangementPanneauTitre(benchmark::State& AEtat) {
  TBancPanneauTitre banc;
  double arrangement = 0, fixes = 0;
  for (auto _ : AEtat) {
    for (int32_t largeur = 600; largeur >= 150; largeur -= 10) {
      arrangement += Chronometrer([&] {
        banc.Titre->SetWidth(largeur);
        banc.Titre->Rearranger();
      });
      fixes += Chronometrer([&] {
        for (int i = 0; i < TBancPanneauTitre::kControles; ++i)
          banc.Controles[i]->SetBounds(i * 20 + largeur % 7, 3, 18 + largeur % 5, 20);
      });
    }
  }
  AEtat.counters["x_objectif"] = arrangement / fixes;
}
BENCHMARK(BM_ArrangementPanneauTitre)->Unit(benchmark::kMicrosecond);

void BM_MoisDuCalendrier(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  fiche->SetBounds(0, 0, 800, 400);
  fiche->Show();
  auto* calendrier = CreerComposant<TKzMonthCalendar>(fiche);
  calendrier->SetParent(fiche);
  calendrier->SetTodayDefault(false);
  calendrier->SetDate(EncoderDate(2025, 3, 20));
  calendrier->ZoneGrille()->Repaint();
  double reconstruction = 0, repeinte = 0;
  int32_t mois = 0;
  for (auto _ : AEtat) {
    reconstruction += Chronometrer([&] {
      calendrier->SetDate(EncoderDate(2025, 1 + mois++ % 12, 15));
      calendrier->ZoneGrille()->Repaint();
    });
    repeinte += Chronometrer([&] { calendrier->ZoneGrille()->Repaint(); });
  }
  AEtat.counters["x_objectif"] = reconstruction / repeinte;
  AEtat.counters["ms_mois"] = reconstruction * 1000 / static_cast<double>(AEtat.iterations());
  Detruire(fiche);
}
BENCHMARK(BM_MoisDuCalendrier)->Unit(benchmark::kMillisecond);

// 10,000 "Prénom Nom" made of French first and last names, accents included.
std::vector<String> NomsCandidats() {
  const char16_t* prenoms[] = {u"Jean",  u"Émilie", u"François", u"Hélène", u"Loïc",
                               u"Marie", u"Benoît", u"Zoé",      u"Gaëlle", u"Pierre"};
  const char16_t* noms[] = {u"Dupont", u"Lefèvre",   u"Bérénger", u"Martin",   u"Gauthier",
                            u"Müller", u"Chevalier", u"Rousseau", u"Fournier", u"Leroy"};
  std::vector<String> candidats;
  for (int i = 0; i < 10000; ++i)
    candidats.push_back(String(prenoms[i % 10]) + u" " + noms[(i / 10) % 10] + u" " +
                        DepuisUtf8(std::to_string(i / 100)));
  return candidats;
}

void BM_RechercheIntelligente(benchmark::State& AEtat) {
  const std::vector<String> textes = NomsCandidats();
  std::vector<String> normalises;
  for (const String& texte : textes) normalises.push_back(NormaliserRecherche(texte));
  std::vector<TCandidatRecherche> candidats;
  for (size_t i = 0; i < textes.size(); ++i)
    candidats.push_back({&textes[i], &normalises[i], nullptr});
  const String tape = u"lefevre emil";
  double recherche = 0, parcours = 0;
  size_t trouves = 0;
  for (auto _ : AEtat) {
    recherche += Chronometrer(
        [&] { trouves = ChercherCandidats(tape, candidats, sdPosIndependant, 8).size(); });
    parcours += Chronometrer([&] {
      const String cherche = NormaliserRecherche(tape);
      size_t n = 0;
      for (const String& normalise : normalises) n += normalise.find(cherche) != String::npos;
      benchmark::DoNotOptimize(n);
    });
  }
  AEtat.counters["x_objectif"] = recherche / parcours;
  AEtat.counters["resultats"] = static_cast<double>(trouves);
}
BENCHMARK(BM_RechercheIntelligente)->Unit(benchmark::kMillisecond);

// A checker answering at once: one error every 50 characters, a repeated word every tenth.
class TCorrecteurFixe final : public TImplemente<TObjetInterfacable, IVeskSpellChecker> {
 public:
  TCorrecteurFixe() : TImplemente(true) {}
  void SetCorrectionActive(bool) override {}
  bool GetCorrectionActive() override { return true; }
  String GetNomLangueAffiche() override { return {}; }
  void SelectionnerLangue(StringView) override {}
  String GetNomLangue() override { return {}; }
  bool EstPret() override { return true; }
  bool GetDictionnaires(const std::vector<std::unique_ptr<TFileDicObj>>*& AListe) override {
    AListe = nullptr;
    return false;
  }
  void AjouterMot(StringView) override {}
  bool Suggerer(StringView, std::vector<String>&) override { return false; }
  bool Verifier(StringView ATexte, std::vector<TSpellingErrorRec>& AErreurs) override {
    AErreurs.clear();
    for (uint32_t debut = 10; debut + 5 <= ATexte.size(); debut += 50)
      AErreurs.push_back({debut, 5, AErreurs.size() % 10 == 9 ? kCorrectiveActionDelete : 1, {}});
    return true;
  }
  void IgnorerMots(const std::vector<String>&) override {}
  bool Actualiser(uint8_t) override { return true; }
  void SetStockageCorrectionActive(const IPtr<IStockageCorrectionActive>&) override {}
};

void BM_MarquesOrthographe(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleDessin, ModuleControles};
  TSpellVesk::Init(IPtr<IVeskSpellChecker>(CreerReference<TCorrecteurFixe>()));
  auto* fiche = CreerComposant<TForm>(nullptr, CreateNew);
  fiche->SetBounds(0, 0, 700, 500);
  fiche->Show();
  auto* edition = CreerComposant<TKzSpellRichEdit>(fiche);
  edition->SetParent(fiche);
  edition->SetBounds(0, 0, 600, 400);
  String texte;
  while (texte.size() < 20000) texte += u"Une ligne de texte ordinaire, des mots et des mots.\r\n";
  texte.resize(20000);
  double marques = 0, texteSeul = 0;
  for (auto _ : AEtat) {
    texteSeul += Chronometrer([&] { edition->SetText(texte); });
    marques += Chronometrer([&] { edition->VerifierOrthographe(); });
    edition->SetText(u"");
  }
  AEtat.counters["x_objectif"] = marques / texteSeul;
  AEtat.counters["erreurs"] = static_cast<double>(edition->Erreurs().size());
  Detruire(fiche);
  TSpellVesk::SetNil();
}
BENCHMARK(BM_MarquesOrthographe)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }

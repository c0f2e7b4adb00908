// The selection lists against the plain ways to the same result, timed in the same run; counter
// x_objectif: the selection list's time over the plain one's. The selection counter's caption of
// a check-mode list of 100,000 lines, read at each repaint, against as many calls of the
// content's initial state of a line (aim below 2). One frame of a check-mode selection frame of
// 10,000 lines and three columns, its cells asked of its content, against one frame of the plain
// skinned list over the same rows, whose columns paint the same texts and boxes themselves (aim
// below 1.5).
//
// The frame's type-ahead (`RechercherLigne`) over 10,000 sorted lines, for a text near the end,
// against a plain loop over the same lines that folds each text to lower case and compares it
// (aim below 3). The row heights of 10,000 lines of three text columns (`AdapterHauteursLignes`,
// cSelecAdapterHauteurLignes) against measuring the same texts in the same widths with
// `CalculerRectTexte` (aim below 1.5).
//
// The column chooser over 300 columns (two-column mode, two cumul levels), from its factory to
// its first paint (made, loaded and painted whole through PaintTo), against one frame of its
// displayed columns' list painted the same way (ms_ouverture: one opening).

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"
#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Selection/ModuleSelection.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "bench/BancAffichage.h"

namespace {

constexpr int32_t kLignesBanc = 100'000;

// Every third line checked by the content.
class TContenuBanc final : public TContenuSelec {
 public:
  TContenuBanc() : TContenuSelec(false) {}
  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override {
    ANombreLignes = kLignesBanc;
    return false;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ALigne) override {
    return ALigne % 3 == 0 ? cEtatCoche : cEtatDecoche;
  }
};

void BM_LibelleSelectionAvecCheck(benchmark::State& AEtat) {
  TContenuBanc* contenu = Creer<TContenuBanc>();
  const TModulesProgramme modules{ModuleSelection};
  auto* liste = CreerComposant<TListeSelec>(nullptr, nullptr);
  liste->SetContenu(contenu, {cSelecAvecCheck});
  for (int32_t ligne = 1; ligne < kLignesBanc; ligne += 7) liste->BasculerCoche(ligne, 1);
  // Asked as the frame asks: through the base, not inlined.
  TContenuSelec* questions = contenu;
  benchmark::DoNotOptimize(questions);
  double libelles = 0, etats = 0;
  for (auto _ : AEtat) {
    libelles +=
        Chronometrer([&] { benchmark::DoNotOptimize(liste->GetLibelleSelectionAvecCheck()); });
    etats += Chronometrer([&] {
      int32_t cochees = 0;
      for (int32_t ligne = 0; ligne < kLignesBanc; ++ligne) {
        cochees += questions->GetEtatCocheInitial(liste, ligne) == cEtatCoche;
      }
      benchmark::DoNotOptimize(cochees);
    });
  }
  AEtat.counters["x_objectif"] = libelles / etats;
  liste->DetacherContenu();
  Detruire(liste);
  contenu->Liberer();
}
BENCHMARK(BM_LibelleSelectionAvecCheck)->Unit(benchmark::kMillisecond);

constexpr int32_t kLignesTrame = 10'000;
constexpr int32_t kColonnesTrame = 3;

String TexteBanc(int32_t AColonne, int32_t ALigne) {
  return DepuisLatin1("Eleve " + std::to_string(ALigne) + " colonne " + std::to_string(AColonne));
}

// Three text columns, every third line checked.
class TContenuTrameBanc final : public TContenuSelec {
 public:
  TContenuTrameBanc() : TContenuSelec(false) {}
  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override {
    ANombreLignes = kLignesTrame;
    return false;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ALigne) override {
    return ALigne % 3 == 0 ? cEtatCoche : cEtatDecoche;
  }
  String GetTexteCellule(TListeSelec*, int32_t ACol, int32_t ALigne) override {
    return TexteBanc(ACol, ALigne);
  }
};

// The plain list's column: the same text, or the same box, painted by the column itself.
class TColonneTrameBanc final : public TAbstractInfoColonne {
 public:
  explicit TColonneTrameBanc(int32_t AColonne) : FColonne(AColonne) {
    CreateNom(DepuisLatin1("c" + std::to_string(AColonne)), AColonne < 0 ? 18 : 120, u"");
  }
  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListQovDrawState AState) override {
    TVeskListe& grille = *QOVStringList;
    TProceduresPeinture& p = grille.GetProceduresPeinture();
    const int32_t ligne = ARow - grille.GetFixedRows();
    if (FColonne < 0) {
      p.FillStdCell(grille, ARect, AState);
      p.DrawStdCoche(grille, ARect, ligne % 3 == 0 ? csCocheVerteAvecCadre : csCocheVideAvecCadre,
                     true);
      return;
    }
    p.DrawStdCell(grille, ARect, TexteBanc(FColonne, ligne), AState, taLeftJustify, 0, clBlack);
  }

 private:
  int32_t FColonne;
};

TForm* FicheTrameBanc() {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(100, 0, 500, 1000);
  fiche->Show();
  return fiche;
}

void BM_TrameListeSelecContreHote(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleSelection};
  TContenuTrameBanc* contenu = Creer<TContenuTrameBanc>();
  TForm* ficheCadre = FicheTrameBanc();
  auto* cadre = CreerComposant<TListeSelec>(ficheCadre, nullptr);
  cadre->SetParent(ficheCadre);
  cadre->SetAlign(alClient);
  cadre->DefinirColonnes({0, 1, 2}, {120, 120, 120});
  cadre->SetContenu(contenu, {cSelecAvecCheck});
  TForm* ficheHote = FicheTrameBanc();
  TKzSkinListe* hote = CreerComposant<TKzSkinListe>(ficheHote);
  hote->SetParent(ficheHote);
  hote->SetAlign(alClient);
  hote->AjouterColonne(new TColonneTrameBanc(-1));
  for (int32_t c = 0; c < kColonnesTrame; ++c) hote->AjouterColonne(new TColonneTrameBanc(c));
  hote->SetFixedRows(1);
  hote->SetFixedCols(1);
  hote->InitialiserNombreLignes(kLignesTrame);
  for (TKzSkinListe* liste : {cadre->ListeChoix, hote}) {
    liste->GetListe()->MoveTopLeft(1, 5'000);
    liste->AjusterPositions();
  }
  TBitmap surface;
  surface.SetSize(500, 1000);
  double cadres = 0, hotes = 0;
  for (auto _ : AEtat) {
    cadres += Chronometrer([&] { cadre->PaintTo(surface.GetCanvas(), 0, 0); });
    hotes += Chronometrer([&] { hote->PaintTo(surface.GetCanvas(), 0, 0); });
  }
  cadre->DetacherContenu();
  Application()->DestroyComponents();
  contenu->Liberer();
  AEtat.counters["x_objectif"] = cadres / hotes;
  AEtat.counters["ms_cadre"] = cadres / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_TrameListeSelecContreHote)->Unit(benchmark::kMillisecond);

constexpr int32_t kLignesRecherche = 10'000;

// Sorted texts, as a type-ahead over a sorted column finds them.
String TexteRechercheBanc(int32_t ALigne) { return Format(u"Eleve %.5d", {ALigne}); }

class TContenuRechercheBanc final : public TContenuSelec {
 public:
  TContenuRechercheBanc() : TContenuSelec(false) {}
  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return true;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override {
    ANombreLignes = kLignesRecherche;
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t, int32_t ALigne) override {
    return TexteRechercheBanc(ALigne);
  }
};

void BM_RechercherLigne(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleSelection};
  TContenuRechercheBanc* contenu = Creer<TContenuRechercheBanc>();
  auto* liste = CreerComposant<TListeSelec>(nullptr, nullptr);
  liste->DefinirColonnes({0}, {100});
  liste->SetContenu(contenu, {});
  TContenuSelec* questions = contenu;
  benchmark::DoNotOptimize(questions);
  const String cherche = u"eleve 09990";
  const std::function<bool(int32_t)> toutes = [](int32_t) { return true; };
  double recherches = 0, boucles = 0;
  for (auto _ : AEtat) {
    recherches += Chronometrer(
        [&] { benchmark::DoNotOptimize(liste->RechercherLigne(cherche, true, 0, 0, toutes)); });
    boucles += Chronometrer([&] {
      const String plie = MinusculesInvariantes(cherche);
      int32_t trouvee = -1;
      for (int32_t ligne = 0; ligne < kLignesRecherche && trouvee < 0; ++ligne) {
        if (plie <= MinusculesInvariantes(questions->GetTexteRecherche(liste, 0, ligne)))
          trouvee = ligne;
      }
      benchmark::DoNotOptimize(trouvee);
    });
  }
  AEtat.counters["x_objectif"] = recherches / boucles;
  liste->DetacherContenu();
  Detruire(liste);
  contenu->Liberer();
}
BENCHMARK(BM_RechercherLigne)->Unit(benchmark::kMillisecond);

void BM_AdapterHauteursLignes(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleSelection};
  TContenuTrameBanc* contenu = Creer<TContenuTrameBanc>();
  TForm* fiche = FicheTrameBanc();
  auto* cadre = CreerComposant<TListeSelec>(fiche, nullptr);
  cadre->SetParent(fiche);
  cadre->SetAlign(alClient);
  cadre->DefinirColonnes({0, 1, 2}, {60, 120, 120});
  cadre->SetContenu(contenu, {cSelecAvecCheck, cSelecAdapterHauteurLignes});
  TVeskListe& grille = *cadre->GetGrille();
  TCanvas& canevas = *grille.GetCanvasDessin();
  TContenuSelec* questions = contenu;
  benchmark::DoNotOptimize(questions);
  int32_t largeurs[kColonnesTrame];
  for (int32_t c = 0; c < kColonnesTrame; ++c)
    largeurs[c] = grille.GetColWidths(cadre->GetColonneGrille(c)) - 2 * grille.MargeCelluleZoomee();
  double hauteurs = 0, mesures = 0;
  for (auto _ : AEtat) {
    // Each pass measures afresh: the rows first back to the default height.
    for (int32_t rangee = grille.GetFixedRows(); rangee < grille.GetRowCount(); ++rangee)
      grille.SetRowHeights(rangee, grille.GetDefaultRowHeight());
    hauteurs += Chronometrer([&] { cadre->AdapterHauteursLignes(); });
    mesures += Chronometrer([&] {
      int32_t total = 0;
      for (int32_t ligne = 0; ligne < kLignesTrame; ++ligne)
        for (int32_t c = 0; c < kColonnesTrame; ++c)
          total += CalculerRectTexte(canevas, 0, 0, largeurs[c],
                                     questions->GetTexteCellule(cadre, c, ligne), txaLeft, 0, 0)
                       .Height();
      benchmark::DoNotOptimize(total);
    });
  }
  cadre->DetacherContenu();
  Application()->DestroyComponents();
  contenu->Liberer();
  AEtat.counters["x_objectif"] = hauteurs / mesures;
}
BENCHMARK(BM_AdapterHauteursLignes)->Unit(benchmark::kMillisecond);

void BM_OuvertureChoixColonnes(benchmark::State& AEtat) {
  const TModulesProgramme modules{ModuleSelection};
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionCacheImages::IID,
      CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, true));
  std::vector<TypeDescriptifColonne> colonnes;
  for (int32_t i = 0; i < 300; ++i) {
    const String nom = Format(u"C%d", {i});
    TypeDescriptifColonne colonne =
        TypeDescriptifColonne::Create(nom, nom, Format(u"Colonne numéro %d", {(i * 37) % 300}), u"",
                                      i % 3 != 0, false, false, i, 0);
    colonne.Cumulable = i % 2 == 0;
    colonnes.push_back(colonne);
  }
  const IPtr<IInstanciateurFicheChoixColonne> instanciateur =
      CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>();
  TBitmap surface;
  surface.SetSize(467, 424);
  double ouvertures = 0, trames = 0;
  for (auto _ : AEtat) {
    IPtr<IFicheCPChoixColonne> fiche;
    ouvertures += Chronometrer([&] {
      fiche = instanciateur->CreerFiche(nullptr);
      fiche->Initialiser(colonnes, 8, u"Personnalisation de la liste", true, 2, 8, true);
      dynamic_cast<TFicheCPChoixColonne&>(*fiche).PaintTo(surface.GetCanvas(), 0, 0);
    });
    TKzSkinListe* hote =
        dynamic_cast<TFicheCPChoixColonne&>(*fiche).GetPanneauTransfert()->GetListeDestination();
    trames += Chronometrer([&] { hote->PaintTo(surface.GetCanvas(), 0, 0); });
  }
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  AEtat.counters["x_objectif"] = ouvertures / trames;
  AEtat.counters["ms_ouverture"] = ouvertures / static_cast<double>(AEtat.iterations()) * 1e3;
}
BENCHMARK(BM_OuvertureChoixColonnes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return ExecuterBancsAffichage(argc, argv); }

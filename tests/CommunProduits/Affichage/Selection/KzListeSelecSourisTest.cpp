#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Selection/KzControleParesseux.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "tests/CommunProduits/Affichage/Selection/PeintureSelecEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// A content that records what the frame tells it, in order.
class TContenuSourisEssai : public TContenuPeintureEssai {
 public:
  std::vector<std::string> FJournal;
  std::map<TCellule, std::pair<String, bool>> FHints;  // text, forced
  std::set<int32_t> FHorsRecherche;

  void SurClicCellule(TListeSelec*, int32_t ALigne, int32_t ACol, TShiftState, TPoint) override {
    FJournal.push_back("clic " + std::to_string(ACol) + "/" + std::to_string(ALigne));
  }
  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    FJournal.push_back("valider");
    return true;
  }
  void SurLiberationControles(TListeSelec*) override { FJournal.push_back("liberation"); }
  void SurLigneTrouvee(TListeSelec*, int32_t ALigne) override {
    FJournal.push_back("trouvee " + std::to_string(ALigne));
  }
  bool EstLigneCandidateRecherche(TListeSelec*, int32_t ALigne) override {
    return !FHorsRecherche.contains(ALigne);
  }
  void SurTouche(TListeSelec*, uint16_t& AKey, TShiftState) override {
    FJournal.push_back("touche " + std::to_string(AKey));
  }
  bool SurEditionLigne(TListeSelec*, TypeEtatValidation, int32_t& ALigne) override {
    FJournal.push_back("edition " + std::to_string(ALigne));
    return false;
  }
  bool AutoriserSuppression(TListeSelec*, const TypeLignesSelec& ALignes, String&) override {
    FJournal.push_back("suppression " + std::to_string(ALignes.size()));
    return false;
  }
  String GetHintCellule(TListeSelec*, int32_t ACol, int32_t ALigne, bool& AForcer) override {
    const auto hint = FHints.find({ACol, ALigne});
    AForcer = hint != FHints.end() && hint->second.second;
    return hint == FHints.end() ? String() : hint->second.first;
  }
};

// A lazy cell control that records its life.
class TControleParesseuxEssai final : public TControleParesseuxBase {
 public:
  TControleParesseuxEssai(std::vector<std::string>& AJournal, std::string ANom)
      : FJournal(AJournal), FNom(std::move(ANom)) {}
  void Attacher(TVeskListe*, intptr_t AData, bool ADefilement) override {
    FJournal.push_back(FNom + " attache " + std::to_string(AData) + (ADefilement ? " defile" : ""));
  }
  void DefilementChange(bool ADefilement) override {
    FJournal.push_back(FNom + (ADefilement ? " defile" : " arrete"));
  }
  void Relacher() override { FJournal.push_back(FNom + " relache"); }

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

// A check-mode frame of three columns and ten lines on a shown form; the mouse reaches its grid
// as the toolkit's messages, the loop timers run on the test's clock.
class KzListeSelecSouris : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  void SetUp() override {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(20, 100, 520, 400);
    FCadre = CreerComposant<TListeSelec>(FFiche, FConteneur.get());
    FCadre->SetParent(FFiche);
    FCadre->SetAlign(alClient);
    FCadre->DefinirColonnes({0, 1, 2}, {100, 100, 100});
    FFiche->Show();
    // The post-resize of a list sized before its window, due once the window exists.
    Attendre(20);
  }
  void TearDown() override {
    FCadre->DetacherContenu();
    Detruire(FFiche);
  }
  void Lier(TypeOptionsListeSelec AOptions, std::vector<TypeEtatCoche> AEtats = {}) {
    FContenu->FEtats = AEtats.empty() ? std::vector<TypeEtatCoche>(10, cEtatDecoche) : AEtats;
    ASSERT_TRUE(FCadre->SetContenu(FContenu.get(), AOptions));
    Application()->ProcessMessages();
  }
  TVeskListe& Grille() { return *FCadre->GetGrille(); }
  // The middle of a content column's cell (-1: the check box) on a line.
  TPoint Centre(int32_t AColonne, int32_t ALigne) {
    const int32_t col = AColonne < 0 ? 0 : FCadre->GetColonneGrille(AColonne);
    const TRect rect = Grille().CellRect(col, FCadre->LigneVersRangee(ALigne));
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  void Cliquer(int32_t AColonne, int32_t ALigne, WPARAM AEtat = 0, bool ADouble = false) {
    const TPoint point = Centre(AColonne, ALigne);
    Grille().Perform(ADouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON | AEtat,
                     MAKELPARAM(point.X, point.Y));
    Grille().Perform(WM_LBUTTONUP, AEtat, MAKELPARAM(point.X, point.Y));
  }

  IPtr<TConteneurListeSelecEssai> FConteneur = CreerReference<TConteneurListeSelecEssai>();
  TPossedeEssai<TContenuSourisEssai> FContenu = PossederEssai<TContenuSourisEssai>();
  TForm* FFiche = nullptr;
  TListeSelec* FCadre = nullptr;
};

// A shift-click checks the range from the anchor: the anchor itself only when it is mixed, the
// range then checked whatever its first state. A click on a cumul line's data cell sets the
// anchor but neither toggles nor edits.
TEST_F(KzListeSelecSouris, PlagesAuShiftDepuisLAncre) {
  Lier({cSelecAvecCheck});
  Cliquer(-1, 2);
  EXPECT_EQ(FCadre->GetLignesCochees(), (std::vector<int32_t>{2}));
  Cliquer(0, 5, MK_SHIFT);
  EXPECT_EQ(FCadre->GetLignesCochees(), (std::vector<int32_t>{2, 3, 4, 5}));

  std::vector<TypeEtatCoche> etats(10, cEtatDecoche);
  etats[7] = cEtatMixte;
  FContenu->FLignesCumul = {7};
  FCadre->DetacherContenu();
  Lier({cSelecAvecCheck, cSelecEditableDoubleClic}, etats);
  FContenu->FJournal.clear();
  Cliquer(1, 7);
  EXPECT_EQ(FCadre->GetEtatCoche(7), cEtatMixte);
  EXPECT_EQ(FContenu->FJournal, (std::vector<std::string>{"clic 1/7"}));
  Cliquer(1, 9, MK_SHIFT);
  for (int32_t ligne : {7, 8, 9}) EXPECT_EQ(FCadre->GetEtatCoche(ligne), cEtatCoche) << ligne;
  EXPECT_EQ(FCadre->GetEtatCoche(6), cEtatDecoche);
}

// F2 edits the selected line only with the pencil option, Delete deletes only with the option
// without ghost (and never read-only); the content hears every key after.
TEST_F(KzListeSelecSouris, F2EtSupprSelonLesOptions) {
  const struct {
    TypeOptionsListeSelec options;
    uint16_t touche;
    std::vector<std::string> journal;
  } cas[] = {
      {{cSelecAvecCheck, cSelecEditableCrayon}, VK_F2, {"edition 1", "touche 113"}},
      {{cSelecAvecCheck, cSelecSupprPoubelle}, VK_F2, {"touche 113"}},
      {{cSelecAvecCheck, cSelecSupprSansInfoFantome}, VK_DELETE, {"suppression 1", "touche 46"}},
      {{cSelecAvecCheck, cSelecEditableCrayon}, VK_DELETE, {"touche 46"}},
      {{cSelecAvecCheck, cSelecSupprSansInfoFantome, cSelecLectureSeule}, VK_DELETE, {"touche 46"}},
  };
  for (const auto& c : cas) {
    FCadre->DetacherContenu();
    Lier(c.options);
    Cliquer(0, 1);
    ASSERT_EQ(FCadre->GetLignesSelectionnees(), std::vector<int32_t>{1});
    FContenu->FJournal.clear();
    uint16_t touche = c.touche;
    Grille().KeyDown(touche, 0);
    EXPECT_EQ(FContenu->FJournal, c.journal) << c.touche;
  }
}

// A double click validates only when it follows, within the double-click time, the click that
// made the first change since the lines were loaded.
TEST_F(KzListeSelecSouris, DoubleClicQuiValideApresLePremierChangement) {
  const struct {
    const char* cas;
    int32_t attente;    // ms between the toggle and the double click
    bool autreBascule;  // an earlier toggle made the sets non-empty
    bool valide;
  } cas[] = {
      {"aussitot", 100, false, true},
      {"trop tard", 600, false, false},
      {"apres un autre changement", 100, true, false},
  };
  for (const auto& c : cas) {
    FCadre->DetacherContenu();
    Lier({cSelecAvecCheck});
    FContenu->FJournal.clear();
    if (c.autreBascule) Cliquer(-1, 4);
    Attendre(1000);
    Cliquer(0, 1);
    Attendre(c.attente);
    Cliquer(0, 1, 0, true);
    const bool valide = std::find(FContenu->FJournal.begin(), FContenu->FJournal.end(),
                                  "valider") != FContenu->FJournal.end();
    EXPECT_EQ(valide, c.valide) << c.cas;
  }
}

// The exact search takes the first text at least the typed one, else the last candidate; the
// prefix search the first that starts with it, else -1; both ignore case and skip the lines the
// content leaves out.
TEST_F(KzListeSelecSouris, RechercheExacteEtParDebut) {
  const char* textes[] = {"alain", "Bernard", "Claude", "claudine", "Zoe"};
  for (int32_t ligne = 0; ligne < 5; ++ligne)
    FContenu->FTextes[{0, ligne}] = DepuisLatin1(textes[ligne]);
  Lier({}, std::vector<TypeEtatCoche>(5, cEtatDecoche));
  const struct {
    const char* texte;
    bool exacte;
    std::set<int32_t> exclues;
    int32_t attendue;
  } cas[] = {
      {"b", true, {}, 1},       {"CLAUDE", true, {}, 2},  {"claudf", true, {}, 3},
      {"zz", true, {}, 4},      {"zz", true, {4}, 3},     {"CLAUD", false, {}, 2},
      {"claudi", false, {}, 3}, {"claud", false, {2}, 3}, {"x", false, {}, -1},
  };
  for (const auto& c : cas) {
    FContenu->FHorsRecherche = c.exclues;
    EXPECT_EQ(FCadre->RechercherLigne(
                  DepuisLatin1(c.texte), c.exacte, 0, 0,
                  [this](int32_t ALigne) { return !FContenu->FHorsRecherche.contains(ALigne); }),
              c.attendue)
        << c.texte;
  }
  FContenu->FHorsRecherche.clear();
  // The list's type-ahead: rows count from 1 outside check mode; check mode tells the content.
  const auto parseur = [this](StringView ATexte) {
    int32_t resultat = 0;
    FCadre->ListeChoix->SurParseur(FCadre->ListeChoix, String(ATexte), resultat);
    return resultat;
  };
  EXPECT_EQ(parseur(u"bern"), 2);
  EXPECT_EQ(parseur(u""), -1);
  FCadre->DetacherContenu();
  Lier({cSelecAvecCheck}, std::vector<TypeEtatCoche>(5, cEtatDecoche));
  FContenu->FJournal.clear();
  EXPECT_EQ(parseur(u"claude"), 2);
  EXPECT_EQ(FContenu->FJournal, (std::vector<std::string>{"trouvee 2"}));
  FCadre->DetacherContenu();
  Lier({cSelecAvecCheck, cSelecSansParseur}, std::vector<TypeEtatCoche>(5, cEtatDecoche));
  EXPECT_EQ(parseur(u"claude"), -1);
}

// Lazy controls register by message; a scroll releases them and tells the content, a control
// made while the list moves learns it, and the end of the scroll on the timer releases again.
TEST_F(KzListeSelecSouris, LeDefilementRelacheLesControlesParesseux) {
  Lier({cSelecAvecCheck}, std::vector<TypeEtatCoche>(60, cEtatDecoche));
  std::vector<std::string> journal;
  TControleParesseuxEssai a(journal, "a"), b(journal, "b"), c(journal, "c");
  const auto enregistrer = [this](TControleParesseuxEssai& AControle, WPARAM AData) {
    FCadre->Perform(WM_ENREGISTRER_CONTROLE_PARESSEUX, AData, reinterpret_cast<LPARAM>(&AControle));
  };
  enregistrer(a, 1);
  enregistrer(b, 2);
  EXPECT_EQ(FCadre->GetControlesParesseux().size(), 2u);
  FContenu->FJournal.clear();
  Grille().MoveTopLeft(Grille().GetLeftCol(), Grille().GetTopRow() + 5);
  EXPECT_TRUE(FCadre->GetDefilementEnCours());
  EXPECT_TRUE(FCadre->GetControlesParesseux().empty());
  enregistrer(c, 3);
  FCadre->Perform(WM_ETAT_DEFILEMENT_PARESSEUX, 0, reinterpret_cast<LPARAM>(&c));
  Attendre(60);
  EXPECT_FALSE(FCadre->GetDefilementEnCours());
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a attache 1", "b attache 2", "a relache", "b relache",
                                      "c attache 3 defile", "c defile", "c relache"}));
  EXPECT_EQ(FContenu->FJournal, (std::vector<std::string>{"liberation", "liberation"}));
}

// A cell hint shows when the content forces it or when its text does not fit the cell; HTML
// texts by the HTML engine's measure, marked for the list.
TEST_F(KzListeSelecSouris, IndicationsDesCellules) {
  Lier({cSelecAvecCheck});
  const String long_ = u"Un texte bien trop long pour les cent pixels de sa colonne";
  FContenu->FHints = {{{0, 0}, {u"Court", false}},       {{0, 1}, {u"Court", true}},
                      {{0, 2}, {long_, false}},          {{1, 0}, {u"<b>Court</b>", false}},
                      {{1, 1}, {u"<b>Court</b>", true}}, {{1, 2}, {long_, false}}};
  FContenu->FOptions = [](int32_t ACol, int32_t, TypeOptionsAffichageCellule& AOptions) {
    if (ACol == 1) AOptions.AfficherHtml(false);
  };
  const auto hint = [this](int32_t AColonne, int32_t ALigne) {
    int32_t largeurSup = 0;
    String texte;
    FCadre->ListeChoix->SurAccederHint(FCadre->ListeChoix, FCadre->GetColonneGrille(AColonne) + 1,
                                       ALigne + 1, FCadre->GetNomColonne(AColonne), largeurSup,
                                       texte);
    return texte;
  };
  EXPECT_EQ(hint(0, 0), u"");
  EXPECT_EQ(hint(0, 1), u"Court");
  EXPECT_EQ(hint(0, 2), long_);
  EXPECT_EQ(hint(1, 0), u"");
  EXPECT_EQ(hint(1, 1), MarquerTexteHtml(u"<b>Court</b>", 0));
  EXPECT_EQ(hint(1, 2), MarquerTexteHtml(long_, 0));
  bool force = false;
  FCadre->ListeChoix->SurForcerHint(FCadre->ListeChoix, 2, FCadre->GetNomColonne(0), force);
  EXPECT_TRUE(force);
}

}  // namespace

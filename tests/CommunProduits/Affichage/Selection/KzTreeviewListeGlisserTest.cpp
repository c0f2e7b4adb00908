// Nodes dragged through the grid's drag with the mouse as the toolkit gives it: the action, drop
// line and acceptance each target's ActionDrop gives by the side the node comes from and the half
// of the row under the mouse, the refusals with their hint, a drop first among the children, a
// drop the page refuses, and the drop line grabbed over its target.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Selection/KzTreeviewListeGlisser.h"
#include "tests/Support/Affichage/Selection/KzTreeviewListeEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

using Lignes_ = std::vector<std::string>;
using Glisse = TEvenementsArbre::TGlisser;
// The usual setting of the test nodes: a drop may go inside the node or move beside it, so side
// and mouse position decide.
constexpr TypeActionDrop kDeux{adDropIn, adMovePos};

// Plays a whole mouse drag against the grid. The steps wait in FEtapes and run from timers,
// because the drag has its own loop and the test's code is held up until the release.
class KzTreeviewListeGlisser : public TKzTreeviewListeEssai {
 protected:
  void SetUp() override {
    // Dragging is switched on and both events are connected to the shared recorder before a test
    // adds its nodes.
    FArbre->SetActiverDragDrop(true);
    FArbre->OnDragInfos = TTVDragInfosEvent(&FEvenements, &TEvenementsArbre::SurDragInfos);
    FArbre->OnDropInfos = TTVDropInfosEvent(&FEvenements, &TEvenementsArbre::SurDropInfos);
  }
  // Five top-level nodes R1 to R5 (rows 0 to 4); ACible's ActionDrop is AAction.
  void Racines(int32_t ACible, TypeActionDrop AAction) {
    // Rebuilds the tree and the numbers together, so FNumeros[i] is the node of row i before a
    // drop. The records are cleared last, leaving only what the next drag produces.
    FArbre->Vider();
    FNumeros.clear();
    for (int32_t i = 1; i <= 5; ++i)
      FNumeros.push_back(AjouterGlissable(0, DepuisLatin1("R" + std::to_string(i)),
                                          i == ACible ? AAction : kDeux));
    Agencer();
    FEvenements.Glisser.clear();
    FEvenements.Depots.clear();
  }
  uint32_t AjouterGlissable(uint32_t APere, StringView ACaption, TypeActionDrop AAction = kDeux,
                            TypeIndexDropIn AIndex = idiAppendLast) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ACaption, nullptr);
    noeud.ActionDrop = AAction;
    noeud.IndexDropIn = AIndex;
    return FArbre->AjouterNoeud(APere, noeud);
  }

  // A press on row ADe, the move past the threshold that starts the drag, then inside the drag's
  // loop a move onto row AVers ADy pixels from its middle, AAvant, and the release there.
  void Glisser(int32_t ADe, int32_t AVers, int32_t ADy, std::function<void()> AAvant = {}) {
    // The target point is computed before the drag starts and captured by value, since the steps
    // run later, from inside the drag's loop.
    const TPoint cible = Point(AVers, -1, ADy);
    FEtapes.push_back([this, cible] { Placer(cible); });
    if (AAvant) FEtapes.push_back(std::move(AAvant));
    // The mouse is placed again just before the release, so the drop lands on the target whatever
    // AAvant did.
    FEtapes.push_back([this, cible] {
      Placer(cible);
      EnvoyerSourisBoutonGauche(FenetreGrille(), QEvent::MouseButtonRelease, cible);
    });
    const TPoint pression = Point(ADe);
    Placer(pression);
    EnvoyerSourisBoutonGauche(FenetreGrille(), QEvent::MouseButtonPress, pression);
    // Twelve pixels sideways stay on the pressed row, so the start of the drag does not already
    // pass over another one.
    const TPoint depart{pression.X + 12, pression.Y};
    Placer(depart);
    // Scheduled after the last Placer outside the drag: Placer processes events, so an earlier
    // timer would run the first step before the drag had begun. The move sent next starts the
    // drag.
    EtapeSuivante();
    EnvoyerSourisBoutonGauche(FenetreGrille(), QEvent::MouseMove, depart);
    EXPECT_TRUE(FEtapes.empty()) << "every step ran inside the drag";
    Attendre(1000);
  }
  void Placer(TPoint AEcran) {
    SetCursorPos(AEcran.X, AEcran.Y);
    QCoreApplication::processEvents();
  }
  // One timer per step, and the next is set after the current step returns. Steps process events
  // themselves, so a timer set earlier could run the following step in the middle of this one.
  void EtapeSuivante() {
    QTimer::singleShot(0, [this] {
      if (FEtapes.empty()) return;
      // Copied before pop_front, which destroys the stored function.
      const std::function<void()> etape = FEtapes.front();
      FEtapes.pop_front();
      etape();
      if (!FEtapes.empty()) EtapeSuivante();
    });
  }
  // With nothing recorded, returns a value marked "aucun" that is not accepted, so a missing event
  // shows up as a failed comparison instead of a read from an empty vector.
  Glisse Dernier() const {
    return FEvenements.Glisser.empty() ? Glisse{dlaAucun, TDragControlVesk::dlpNone, false, "aucun"}
                                       : FEvenements.Glisser.back();
  }
  // Takes an index into FNumeros, which Racines fills. A top-level node gives "?", as its parent
  // has no caption.
  std::string Pere(int32_t AIndex) const { return Caption(FArbre->GetPere(FNumeros[AIndex])); }

  std::vector<uint32_t> FNumeros;
  std::deque<std::function<void()>> FEtapes;
};

// Drags R2 down onto R4 or R4 up onto R2 and checks the look, the drop kind, the resulting rows
// and the parent.
TEST_F(KzTreeviewListeGlisser, TheTargetsActionDropTheOriginsSideAndTheMousesHalfDecide) {
  constexpr auto position = dlaChangerPosition;
  constexpr auto dedans = dlaInsererDedans;
  constexpr auto bas = TDragControlVesk::dlpBottom;
  constexpr auto haut = TDragControlVesk::dlpTop;
  constexpr auto interieur = TDragControlVesk::dlpInside;
  // clang-format off
  const struct {
    const char* Nom;
    TypeActionDrop Action;
    // Dy is measured from the row's middle: 4 is in the lower half, -4 in the upper. With De 1 and
    // Vers 3, R2 is dragged onto R4.
    int32_t De, Vers, Dy;  // rows; the target is R(Vers + 1)
    TDragAction Look;
    TDragControlVesk::TDropLinePosition Ligne;
    TypeDropKind Genre;
    Lignes_ Apres;
  } cas[] = {
      {"both, from above, lower half", kDeux, 1, 3, 4, position, bas, dkBottom,
       {"R1", "R3", "R4", "R2", "R5"}},
      {"both, from above, upper half", kDeux, 1, 3, -4, dedans, interieur, dkInside,
       {"R1", "R3", "R4", "R2", "R5"}},
      {"both, from below, upper half", kDeux, 3, 1, -4, position, haut, dkUp,
       {"R1", "R4", "R2", "R3", "R5"}},
      {"both, from below, lower half", kDeux, 3, 1, 4, dedans, interieur, dkInside,
       {"R1", "R2", "R4", "R3", "R5"}},
      {"inside only, upper half", {adDropIn}, 1, 3, -4, dedans, interieur, dkInside,
       {"R1", "R3", "R4", "R2", "R5"}},
      {"move only, from above", {adMovePos}, 1, 3, -4, position, bas, dkBottom,
       {"R1", "R3", "R4", "R2", "R5"}},
      {"move only, from below", {adMovePos}, 3, 1, 4, position, haut, dkUp,
       {"R1", "R4", "R2", "R3", "R5"}},
  };
  // clang-format on
  for (const auto& c : cas) {
    Racines(c.Vers + 1, c.Action);
    Glisser(c.De, c.Vers, c.Dy);
    const Glisse dernier = Dernier();
    EXPECT_EQ(dernier.Action, c.Look) << c.Nom;
    EXPECT_EQ(dernier.Ligne, c.Ligne) << c.Nom;
    EXPECT_TRUE(dernier.Accepte) << c.Nom;
    EXPECT_EQ(FEvenements.Depots, std::vector<TypeDropKind>{c.Genre}) << c.Nom;
    EXPECT_EQ(Lignes(), c.Apres) << c.Nom;
    const std::string pere = Pere(c.De);
    // The rows alone cannot tell the results apart: R2 dropped below R4 and R2 dropped inside it
    // both give R1, R3, R4, R2, R5. The parent separates them, "?" for the first and R4 for the
    // second.
    EXPECT_EQ(pere, c.Genre == dkInside ? "R" + std::to_string(c.Vers + 1) : "?") << c.Nom;
    EXPECT_EQ(FArbre->GetNoeudSelectionne(), FNumeros[size_t(c.De)]) << c.Nom << ": selected";
  }
}

// Tries three refused targets on one tree that is not rebuilt, so a drop that went through would
// also upset the cases after it.
TEST_F(KzTreeviewListeGlisser, ARefusedDropShowsTheHintAndChangesNothing) {
  const char* const kHint = "Cette action n'est pas possible";
  struct TCas {
    const char* Nom;
    int32_t De, Vers, Dy;
  };
  // P (row 0) with its children C1, C2 (rows 1, 2), inside only; then R (row 3), which allows
  // nothing.
  FArbre->Vider();
  const uint32_t p = AjouterGlissable(0, u"P", {adDropIn});
  AjouterGlissable(p, u"C1");
  AjouterGlissable(p, u"C2");
  AjouterGlissable(0, u"R", {});
  FArbre->DeployerNoeud(p, false);
  Agencer();
  const Lignes_ avant = Lignes();
  // By rows: C2 onto its parent P, P onto its child C1, then C1 onto R, whose set of actions is
  // empty.
  for (const TCas& c : {TCas{"inside its own parent", 2, 0, 0}, TCas{"onto its own child", 0, 1, 0},
                        TCas{"onto a node that allows nothing", 1, 3, 0}}) {
    FEvenements.Glisser.clear();
    FEvenements.Depots.clear();
    Glisser(c.De, c.Vers, c.Dy);
    const Glisse dernier = Dernier();
    EXPECT_FALSE(dernier.Accepte) << c.Nom;
    EXPECT_EQ(dernier.Hint, kHint) << c.Nom;
    EXPECT_TRUE(FEvenements.Depots.empty()) << c.Nom;
    EXPECT_EQ(Lignes(), avant) << c.Nom;
  }
}

// T starts collapsed with X and Y inside; after the drop its children must show, with R ahead of
// them.
TEST_F(KzTreeviewListeGlisser, InsertFirstPutsTheDroppedNodeFirstAndDeploysTheTarget) {
  FArbre->Vider();
  const uint32_t r = AjouterGlissable(0, u"R");
  const uint32_t t = AjouterGlissable(0, u"T", {adDropIn}, idiInsertFirst);
  AjouterGlissable(t, u"X");
  AjouterGlissable(t, u"Y");
  Agencer();
  EXPECT_EQ(Lignes(), (Lignes_{"R", "T"})) << "T collapsed";
  Glisser(0, 1, 0);
  EXPECT_EQ(Lignes(), (Lignes_{"T", "R", "X", "Y"}));
  // Checked in the tree as well, since the rows show the order but not whose child R is.
  EXPECT_EQ(FArbre->GetFils(t).front(), r);
}

TEST_F(KzTreeviewListeGlisser, ADropThePageRefusesLeavesTreeAndSelectionUnchanged) {
  Racines(4, kDeux);
  FEvenements.AccepterDepot = false;
  Glisser(1, 3, 4);
  // The event was raised once with its kind, so the refusal came from the page's answer and not
  // from the drag.
  EXPECT_EQ(FEvenements.Depots, std::vector<TypeDropKind>{dkBottom});
  EXPECT_EQ(Lignes(), (Lignes_{"R1", "R2", "R3", "R4", "R5"}));
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{FNumeros[1]})
      << "the pressed row only";
}

// Looks at the drag from inside, between the move onto R4 and the release, then checks the node it
// carries and the painted line.
TEST_F(KzTreeviewListeGlisser, TheDragCarriesTheOriginNodeAndTheGrabShowsTheDropLine) {
  Racines(4, kDeux);
  QImage image;
  TypeNodeInfo porte;
  Glisser(1, 3, 4, [&] {
    QCoreApplication::processEvents();
    // If the object or its extension is missing, porte keeps its default value and the checks
    // after the drag fail, without a null access here.
    if (auto* objet = dynamic_cast<TDragControlVesk*>(Grille().GetObjetGlisser()))
      if (const auto info = objet->DicoExtensions().Get<ITreeviewDragInfo>(true))
        porte = info->GetOriginNodeInfo();
    // Taken while the drag is still running, since the drop line belongs to the drag and the
    // release ends it.
    image = FenetreGrille().grab().toImage();
    image.save(QString::fromStdString((DossierCaptures() / "arbre-glisser-ligne.png").string()));
  });
  EXPECT_EQ(porte.Numero, FNumeros[1]);
  EXPECT_EQ(EnUtf8(porte.Node.Caption), "R2");
  ASSERT_FALSE(image.isNull());
  // The accepted drop line under R4, across the row.
  const int32_t y = Grille().CellRect(0, 3).Bottom;
  int32_t vertes = 0;
  for (int32_t dy = -1; dy <= 0; ++dy)
    for (const int32_t x : {40, 120, 200})
      if ((image.pixel(x, y + dy) & 0xFFFFFF) == 0x008000u) ++vertes;
  EXPECT_GE(vertes, 3);
}

}  // namespace

// Random sequences of tree operations on the tree table and on a plain parent/children model, the
// table checked against the model after each step: stale records written back, children lost and
// moves that make cycles show as a difference. Documents ride along, so that the sanitizers see
// any one freed twice or never.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"
#include "tests/Support/Affichage/Listes/TableArbreEssai.h"

namespace {

// The model's view of one table node. Pere is 0 for a top-level node and Fils is in display order.
// CleTri mirrors CustomSortIndex, Images the number of left images, and InsererEnTete an
// IndexDropIn of idiInsertFirst.
struct TypeNoeudModele {
  uint32_t Pere = 0;
  std::vector<uint32_t> Fils;
  bool Deploye = false;
  int32_t CleTri = 0;
  int32_t Images = 0;
  bool InsererEnTete = false;
};

// The reference tree, simple enough to be checked by reading. Each link is stored twice, as Pere
// in the child and as an entry in the parent's Fils, and an operation has to change both. The root
// has no record: its children are in Racine, and 0 is no key of the map.
class TModeleArbre {
 public:
  // The order of the keys matters: UnNoeud picks by position in the map, so a seed replays the
  // same operations.
  std::map<uint32_t, TypeNoeudModele> Noeuds;
  std::vector<uint32_t> Racine;
  // Kept by the steps that rank the tree again.
  int32_t MaxNiveau = 1;
  int32_t MaxImages = 0;

  std::vector<uint32_t>& FilsDe(uint32_t APere) { return APere ? Noeuds.at(APere).Fils : Racine; }
  // Climbs from ACible to the top looking for ANumero, and counts ACible itself. With C under B
  // under A, the target C gives C, B, A, so moving A there is inside its own subtree. A target of
  // 0 gives false.
  bool DansSousArbre(uint32_t ACible, uint32_t ANumero) const {
    for (uint32_t numero = ACible; numero != 0; numero = Noeuds.at(numero).Pere)
      if (numero == ANumero) return true;
    return false;
  }
  // Lists the nodes in display order with their level, parents before children and top-level nodes
  // at level 1. A with children B and C, followed by D, gives (A,1), (B,2), (C,2), (D,1).
  std::vector<std::pair<uint32_t, int32_t>> Preordre() const {
    std::vector<std::pair<uint32_t, int32_t>> ordre;
    const auto descendre = [&](auto& ASoi, const std::vector<uint32_t>& AFils,
                               int32_t ANiveau) -> void {
      for (const uint32_t numero : AFils) {
        ordre.emplace_back(numero, ANiveau);
        ASoi(ASoi, Noeuds.at(numero).Fils, ANiveau + 1);
      }
    };
    descendre(descendre, Racine, 1);
    return ordre;
  }
  // Only the ancestors count: a collapsed node is itself visible as long as everything above it is
  // deployed.
  bool Visible(uint32_t ANumero) const {
    for (uint32_t pere = Noeuds.at(ANumero).Pere; pere != 0; pere = Noeuds.at(pere).Pere)
      if (!Noeuds.at(pere).Deploye) return false;
    return true;
  }
  // Follows the last top-level node, then its last child, and so on, and leaves out the leaf at
  // the end. With A then B at the top, and B's last child B2 a leaf, the path is B alone. It is
  // empty when the last top-level node has no children.
  std::vector<uint32_t> Chemin() const {
    std::vector<uint32_t> chemin;
    for (uint32_t numero = Racine.empty() ? 0 : Racine.back();
         numero != 0 && !Noeuds.at(numero).Fils.empty(); numero = Noeuds.at(numero).Fils.back())
      chemin.push_back(numero);
    return chemin;
  }
  // Recomputes both maxima from nothing, so they can go down as well as up. It runs only after a
  // step that ranks the tree: after a deletion the old maxima stay, even if the deepest node has
  // gone, and the table is held to the same.
  void Classer() {
    MaxNiveau = 1;
    MaxImages = 0;
    for (const auto& [numero, niveau] : Preordre()) {
      MaxNiveau = std::max(MaxNiveau, niveau);
      MaxImages = std::max(MaxImages, Noeuds.at(numero).Images);
    }
  }
  // Collapses a parent that has just lost its last child, if the answer given to the table's
  // question was yes. Call it after the removal, since it looks at the list as it then stands.
  void RepliSiVide(uint32_t APere, bool AAccepter) {
    if (APere == 0) return;
    TypeNoeudModele& pere = Noeuds.at(APere);
    if (pere.Fils.empty() && pere.Deploye && AAccepter) pere.Deploye = false;
  }
  // ANumero must be in the list, since erasing at end() is undefined.
  static void Retirer(std::vector<uint32_t>& AFils, uint32_t ANumero) {
    AFils.erase(std::find(AFils.begin(), AFils.end(), ANumero));
  }
  static size_t Index(const std::vector<uint32_t>& AFils, uint32_t ANumero) {
    return static_cast<size_t>(std::find(AFils.begin(), AFils.end(), ANumero) - AFils.begin());
  }
  // A node without children refuses both ways and keeps its state, which may well be deployed: new
  // nodes draw that flag at random.
  bool Basculer(uint32_t ANumero, bool ADeployer) {
    TypeNoeudModele& noeud = Noeuds.at(ANumero);
    if (noeud.Fils.empty()) return false;
    noeud.Deploye = ADeployer;
    return true;
  }
  // ARecursif matters at the first node only; below it the walk goes on until it meets nodes
  // without children.
  void BasculerRecursif(uint32_t ANumero, bool ADeployer, bool ARecursif) {
    if (!Basculer(ANumero, ADeployer) || !ARecursif) return;
    for (const uint32_t fils : std::vector<uint32_t>(Noeuds.at(ANumero).Fils))
      BasculerRecursif(fils, ADeployer, true);
  }
};

// The parameter is the seed. Operer applies one random operation to the table and to the model,
// and Verifier then compares the two in full.
class ArbreModele : public testing::TestWithParam<uint32_t> {
 protected:
  // AN must not be 0; UnNoeud therefore tests for an empty tree before it draws.
  uint32_t Hasard(uint32_t AN) { return static_cast<uint32_t>(FHasard() % AN); }
  // An existing node, or 0 with a tree empty.
  uint32_t UnNoeud() {
    if (FModele.Noeuds.empty()) return 0;
    auto it = FModele.Noeuds.begin();
    std::advance(it, Hasard(static_cast<uint32_t>(FModele.Noeuds.size())));
    return it->first;
  }
  // Fills the model's record and the table's from the same draws, so the two start out equal. Sort
  // keys take four values, which makes ties frequent and puts the order of equal keys to the test.
  // The caller still has to set Pere.
  TypeTreeNode NouveauNoeud(TypeNoeudModele& AModele) {
    TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"n", nullptr);
    noeud.CustomSortIndex = AModele.CleTri = static_cast<int32_t>(Hasard(4));
    AModele.Images = static_cast<int32_t>(Hasard(4));
    for (int32_t i = 0; i < AModele.Images; ++i) noeud.LeftImageIndex.Ajouter(i);
    noeud.EstDeploye = AModele.Deploye = Hasard(2) == 0;
    AModele.InsererEnTete = Hasard(2) == 0;
    noeud.IndexDropIn = AModele.InsererEnTete ? idiInsertFirst : idiAppendLast;
    if (Hasard(3) == 0) noeud.HtmlDocument = std::make_shared<THtmlDocument>();
    return noeud;
  }

  // One operation on both; true when the table ranked its nodes again. Inside a batch, no batch
  // and no document.
  bool Operer(std::string& ANom, bool AEnLot = false) {
    TTableAffTreeList* table = FArbre.Table;
    // Additions weigh most, so that the tree grows to some forty nodes; then deletions trim it.
    constexpr uint32_t operations[] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8};
    // Above 40 nodes every step is a deletion. In a batch the draw covers the first 11 entries,
    // which end with operation 6, so 7 (a batch) and 8 (a document) cannot come up.
    const uint32_t operation =
        FModele.Noeuds.size() > 40 ? 3 : operations[Hasard(AEnLot ? 11 : 13)];
    switch (operation) {
      case 0: {
        const uint32_t pere = Hasard(4) == 0 ? 0 : UnNoeud();
        // 2 puts the node first among the children and 3 puts it last. The table must refuse 0 and
        // 4 by returning 0, and the model is then left as it was.
        const int32_t positions[] = {2, 3, 2, 3, 0, 4};
        const int32_t position = positions[Hasard(6)];
        TypeNoeudModele modele;
        const uint32_t numero = table->AjouterNoeud(pere, position, NouveauNoeud(modele));
        ANom = "add under " + std::to_string(pere) + " at " + std::to_string(position);
        if (position != 2 && position != 3) {
          EXPECT_EQ(numero, 0u) << ANom;
          return false;
        }
        modele.Pere = pere;
        std::vector<uint32_t>& fils = FModele.FilsDe(pere);
        fils.insert(position == 2 ? fils.begin() : fils.end(), numero);
        FModele.Noeuds[numero] = modele;
        return true;
      }
      case 1: {
        const uint32_t reference = UnNoeud();
        if (!reference) return false;
        const int32_t position = static_cast<int32_t>(Hasard(5));
        TypeNoeudModele modele;
        const uint32_t numero = table->InsererNoeud(reference, position, NouveauNoeud(modele));
        ANom = "insert beside " + std::to_string(reference) + " at " + std::to_string(position);
        if (position > 3) {
          EXPECT_EQ(numero, 0u) << ANom;
          return false;
        }
        modele.Pere = FModele.Noeuds.at(reference).Pere;
        std::vector<uint32_t>& fils = FModele.FilsDe(modele.Pere);
        const size_t index = TModeleArbre::Index(fils, reference);
        // The places for positions 0 to 3: before the reference, after it, first, last. They are
        // worked out before the insertion: a reference at index 1 in a list of three gives 1, 2, 0
        // and 3.
        const size_t places[] = {index, index + 1, 0, fils.size()};
        fils.insert(fils.begin() + static_cast<ptrdiff_t>(places[position]), numero);
        FModele.Noeuds[numero] = modele;
        return true;
      }
      case 2: {
        const uint32_t numero = UnNoeud(), cible = UnNoeud();
        if (!numero) return false;
        const auto genre = static_cast<TypeDropKind>(Hasard(3));
        ANom = "move " + std::to_string(numero) + " onto " + std::to_string(cible) + " kind " +
               std::to_string(genre);
        // Decided on the model before either tree changes. A move onto the node itself or into its
        // subtree would make a cycle.
        const bool accepte = !FModele.DansSousArbre(cible, numero);
        // One draw serves as the answer to the table's question about collapsing an emptied parent
        // and as the model's own.
        const bool repli = FArbre.AccepterRepliVide = Hasard(2) == 0;
        EXPECT_EQ(table->DeplacerNoeud(numero, cible, genre), accepte) << ANom;
        if (!accepte) return false;
        TypeNoeudModele& noeud = FModele.Noeuds.at(numero);
        const uint32_t ancien = noeud.Pere;
        // The order matters when the target is already the parent and the node its sole child: the
        // list is emptied, the parent may collapse, then the node returns and the target is
        // deployed again.
        if (genre == dkInside) {
          TModeleArbre::Retirer(FModele.FilsDe(ancien), numero);
          FModele.RepliSiVide(ancien, repli);
          std::vector<uint32_t>& fils = FModele.FilsDe(cible);
          fils.insert(FModele.Noeuds.at(cible).InsererEnTete ? fils.begin() : fils.end(), numero);
          noeud.Pere = cible;
          FModele.Basculer(cible, true);
        } else {
          const uint32_t nouveau = FModele.Noeuds.at(cible).Pere;
          TModeleArbre::Retirer(FModele.FilsDe(ancien), numero);
          std::vector<uint32_t>& fils = FModele.FilsDe(nouveau);
          // The target's index is taken after the removal, which may have shifted it. Moving X
          // below Z in X, Y, Z leaves Y, Z with Z at 1, so X goes in at 2 and the list reads Y, Z,
          // X.
          const size_t index = TModeleArbre::Index(fils, cible) + (genre == dkBottom ? 1 : 0);
          fils.insert(fils.begin() + static_cast<ptrdiff_t>(index), numero);
          if (nouveau != ancien) FModele.RepliSiVide(ancien, repli);
          noeud.Pere = nouveau;
        }
        return true;
      }
      case 3: {
        // The two numbers may be equal, one may lie under the other, and both are 0 in an empty
        // tree; the deletion has to cope with each case.
        std::vector<uint32_t> numeros{UnNoeud(), UnNoeud()};
        numeros.resize(1 + Hasard(2));
        ANom = "delete " + std::to_string(numeros[0]);
        const bool repli = FArbre.AccepterRepliVide = Hasard(2) == 0;
        table->SupprimerNoeuds(numeros);
        // Three passes: collect the subtrees, detach the nodes named, then erase the records.
        // Erasing comes last because detaching still reads the parents. A number collected twice
        // does no harm, since erasing an absent key does nothing.
        std::vector<uint32_t> supprimes;
        for (const uint32_t numero : numeros) {
          if (!FModele.Noeuds.count(numero)) continue;
          const auto descendre = [&](auto& ASoi, uint32_t ANumero) -> void {
            supprimes.push_back(ANumero);
            for (const uint32_t fils : FModele.Noeuds.at(ANumero).Fils) ASoi(ASoi, fils);
          };
          descendre(descendre, numero);
        }
        for (const uint32_t numero : numeros) {
          if (!FModele.Noeuds.count(numero)) continue;
          const uint32_t pere = FModele.Noeuds.at(numero).Pere;
          std::vector<uint32_t>& fils = FModele.FilsDe(pere);
          // A number given twice still has its record on the second turn but has left its parent's
          // list; Retirer must not be called for it again.
          if (std::find(fils.begin(), fils.end(), numero) == fils.end()) continue;
          TModeleArbre::Retirer(fils, numero);
          FModele.RepliSiVide(pere, repli);
        }
        for (const uint32_t numero : supprimes) FModele.Noeuds.erase(numero);
        // A deletion does not rank the remaining nodes again, so their ranks may have gaps.
        return false;
      }
      case 4: {
        const uint32_t numero = Hasard(3) == 0 ? 0 : UnNoeud();
        // Unranked, the order would wait for the next refresh: only a batch may leave it so.
        const bool notifier = !AEnLot || Hasard(2) == 0;
        ANom = "sort " + std::to_string(numero);
        table->TrierFils(numero, notifier);
        std::vector<uint32_t>& fils = FModele.FilsDe(numero);
        // The sort is stable: the table too must keep children with equal keys in their previous
        // order.
        std::stable_sort(fils.begin(), fils.end(), [&](uint32_t A, uint32_t B) {
          return FModele.Noeuds.at(A).CleTri < FModele.Noeuds.at(B).CleTri;
        });
        return notifier;
      }
      case 5: {
        const uint32_t numero = UnNoeud();
        if (!numero) return false;
        const bool deployer = Hasard(2) == 0, recursif = Hasard(2) == 0;
        ANom = (deployer ? "deploy " : "collapse ") + std::to_string(numero);
        const bool attendu = !FModele.Noeuds.at(numero).Fils.empty();
        // Both directions return false on a node without children, whatever its flag says.
        EXPECT_EQ(deployer ? table->Deployer(numero, recursif) : table->Replier(numero, recursif),
                  attendu)
            << ANom;
        FModele.BasculerRecursif(numero, deployer, recursif);
        return false;
      }
      case 6: {
        const uint32_t numero = UnNoeud();
        if (!numero) return false;
        const int32_t direction = Hasard(2) == 0 ? -1 : 1;
        ANom = "up/down " + std::to_string(numero);
        std::vector<uint32_t>& fils = FModele.FilsDe(FModele.Noeuds.at(numero).Pere);
        const auto index = static_cast<int32_t>(TModeleArbre::Index(fils, numero));
        const int32_t autre = index + direction;
        const bool bouge = autre >= 0 && autre < static_cast<int32_t>(fils.size());
        EXPECT_EQ(table->MonterDescendre(numero, direction), bouge) << ANom;
        if (bouge) std::swap(fils[static_cast<size_t>(index)], fils[static_cast<size_t>(autre)]);
        // The result is true even when the node was already at the end and did not move, so
        // Verifier then expects gapless ranks in that case too.
        return true;
      }
      case 7: {
        ANom = "batch";
        EXPECT_TRUE(table->DebutMiseAJour());
        std::string nom;
        // The results of the four operations are ignored: the end of the batch ranks the whole
        // tree. The table is compared with the model only after that.
        for (int32_t i = 0; i < 4; ++i) {
          Operer(nom, true);
          ANom += ", " + nom;
        }
        EXPECT_TRUE(table->FinMiseAJour());
        return true;
      }
      default: {
        const uint32_t numero = UnNoeud();
        if (!numero) return false;
        ANom = "document of " + std::to_string(numero);
        TypeTreeNode noeud;
        table->LireNoeud(numero, noeud);
        // The third choice writes the record back as it was read, so the node must keep its
        // document. The model knows nothing of documents; it shows that the rest of the node came
        // through the write unchanged.
        const uint32_t choix = Hasard(3);
        if (choix == 0) noeud.HtmlDocument = std::make_shared<THtmlDocument>();
        if (choix == 1) noeud.HtmlDocument = nullptr;
        table->EcrireNoeud(numero, noeud);
        return false;
      }
    }
  }

  void Verifier(const std::string& ANom) {
    TTableAffTreeList* table = FArbre.Table;
    ASSERT_EQ(table->GetNombreNoeuds(), static_cast<int32_t>(FModele.Noeuds.size())) << ANom;
    ASSERT_EQ(FArbre.Fils(0), FModele.Racine) << ANom;
    const auto preordre = FModele.Preordre();
    // The walk reaches a node through its parent's list, so a count that falls short of the map
    // means the model itself has lost one.
    ASSERT_EQ(preordre.size(), FModele.Noeuds.size()) << ANom << ": a node hangs nowhere";
    std::vector<uint32_t> lignes;
    int32_t rangPrecedent = 0;
    for (size_t i = 0; i < preordre.size(); ++i) {
      const auto [numero, niveau] = preordre[i];
      const TypeTreeNode noeud = FArbre.Noeud(numero);
      const TypeNoeudModele& modele = FModele.Noeuds.at(numero);
      ASSERT_EQ(noeud.NumeroPere, modele.Pere) << ANom << ", node " << numero;
      ASSERT_EQ(FArbre.Fils(numero), modele.Fils) << ANom << ", node " << numero;
      ASSERT_EQ(noeud.EstDeploye, modele.Deploye) << ANom << ", node " << numero;
      ASSERT_EQ(noeud.Level, niveau) << ANom << ", node " << numero;
      // Ranks must rise along the preorder even when they have gaps: deleting the node ranked 2
      // out of 1, 2, 3 leaves 1 and 3. Only after a ranking must they be exactly 1, 2, 3 and so
      // on.
      ASSERT_GT(noeud.ChampTri, rangPrecedent) << ANom << ", node " << numero;
      if (FClasse) ASSERT_EQ(noeud.ChampTri, static_cast<int32_t>(i) + 1) << ANom;
      rangPrecedent = noeud.ChampTri;
      ASSERT_EQ(noeud.Visible, FModele.Visible(numero)) << ANom << ", node " << numero;
      if (noeud.Visible) lignes.push_back(numero);
    }
    // The rows displayed are the visible nodes, in preorder.
    ASSERT_EQ(FArbre.Lignes(), lignes) << ANom;
    const TypeListe<uint32_t>& chemin = table->GetCheminDernierFils();
    ASSERT_EQ(std::vector<uint32_t>(chemin.begin(), chemin.end()), FModele.Chemin()) << ANom;
    ASSERT_EQ(table->GetMaxNiveau(), FModele.MaxNiveau) << ANom;
    ASSERT_EQ(table->GetMaxImagesGauche(), FModele.MaxImages) << ANom;
    ASSERT_EQ(table->GetPremierNoeud(), preordre.empty() ? 0 : preordre.front().first) << ANom;
    ASSERT_EQ(table->GetDernierNoeud(), preordre.empty() ? 0 : preordre.back().first) << ANom;
  }

  std::mt19937 FHasard{GetParam()};
  TTableArbreEssai FArbre;
  TModeleArbre FModele;
  // Every rank is its preorder position: no deletion since the last ranking.
  bool FClasse = true;
};

TEST_P(ArbreModele, RandomSequencesFollowThePlainModel) {
  for (int32_t pas = 0; pas < 600; ++pas) {
    std::string nom;
    const bool classe = Operer(nom);
    if (classe) FModele.Classer();
    // A step that ranks the tree makes the ranks gapless; otherwise they stay so unless the step
    // was a deletion. That is recognised by the name beginning with "delete", so the text set in
    // Operer and this test must change together.
    FClasse = classe || (FClasse && nom.rfind("delete", 0) != 0);
    ASSERT_NO_FATAL_FAILURE(Verifier("step " + std::to_string(pas) + ": " + nom));
  }
}

// Each seed is a test of its own, with a new table and model and 600 steps.
INSTANTIATE_TEST_SUITE_P(Graines, ArbreModele, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace

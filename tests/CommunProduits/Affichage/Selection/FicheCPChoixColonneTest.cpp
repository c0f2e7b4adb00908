/*
 * Drives the form where columns pass between a hidden and a displayed side, change place on the
 * displayed one and may be cumulated from its head. Tests open it with Ouvrir, except the one on
 * super-columns, which needs a setting made before the columns are given. They select rows, then
 * work the panel or put a question straight to AccepterPassage or AccepterDeplacement. Selected
 * rows count from 1, the positions of a move from 0. Descriptors, display order, levels and the
 * combo describe one state and have to agree after a change, so tests often read several of them.
 */
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/CommunProduits/Affichage/Selection/ChoixColonneEssai.h"

namespace {

using TNoms = std::vector<std::string>;

class FicheCPChoixColonneTest : public TChoixColonneEssai {
 protected:
  // The element of a column on either side.
  uint32_t Element(const std::string& ANom) {
    // GetNomColonne counts from 1 and the item lists from 0, hence i + 1 in both loops.
    const TypeListe<uint32_t> affichees = Panneau().GetElementsDestination();
    for (int32_t i = 0; i < affichees.Nombre; ++i)
      if (EnUtf8(FFiche->GetNomColonne(TypeListeSelection::Destination, i + 1)) == ANom)
        return affichees.GetItem(i);
    const TypeEnsemble<uint32_t> cachees = Panneau().GetElementsOrigine();
    for (int32_t i = 0; i < cachees.Nombre; ++i)
      if (EnUtf8(FFiche->GetNomColonne(TypeListeSelection::Origine, i + 1)) == ANom)
        return cachees.GetItem(i);
    // Marks the test as failed without stopping it; the caller goes on with element 0.
    ADD_FAILURE() << ANom << " sur aucun côté";
    return 0;
  }
  TNoms Items() {
    TNoms items;
    TStrings& lignes = *Fiche().CBNombresCumuls->GetItems();
    for (int32_t i = 0; i < lignes.GetCount(); ++i) items.push_back(EnUtf8(lignes.Get(i)));
    return items;
  }
  // AIndex is a position in the combo, not a number of levels: index 0 means one level when zero
  // is not offered. The change handler is called explicitly, so that the choice takes effect as a
  // user's would.
  void ChoisirNombreCumuls(int32_t AIndex) {
    Fiche().CBNombresCumuls->SetItemIndex(AIndex);
    Fiche().CBNombresCumulsChange(Fiche().CBNombresCumuls);
  }
};

TEST_F(FicheCPChoixColonneTest, CacheesParLibelleLongSansCasseAfficheesDansLOrdreDonne) {
  // The hidden labels sort as Alpha, beta, Charlie, delta, which gives X4, X3, X2, X1; a
  // case-sensitive sort would put Charlie before beta. The displayed V2 and V1 keep the given
  // order although zeta comes after alpha.
  Ouvrir({ColonneEssai("X1", "", "delta"), ColonneEssai("V2", "v", "zeta"),
          ColonneEssai("X2", "", "Charlie"), ColonneEssai("X3", "", "beta"),
          ColonneEssai("V1", "v", "alpha"), ColonneEssai("X4", "", "Alpha")});
  EXPECT_EQ(Cachees(), (TNoms{"X4", "X3", "X2", "X1"}));
  EXPECT_EQ(Affichees(), (TNoms{"V2", "V1"}));
  // Two columns are displayed, so 1 and 2 are valid and 0 and 3 fall just outside.
  EXPECT_THROW(FFiche->GetNomColonne(TypeListeSelection::Destination, 0), ERangeError);
  EXPECT_THROW(FFiche->GetNomColonne(TypeListeSelection::Destination, 3), ERangeError);
  EXPECT_EQ(EnUtf8(Fiche().GetCaption()), "Personnalisation de la liste");
  EXPECT_EQ(EnUtf8(Fiche().GetCleAide()), "MFichePersonnaliserLaListe");
  EXPECT_EQ(EnUtf8(Panneau().GetBoutonToutVersDestination()->GetCaption()), "Toutes");
  EXPECT_EQ(EnUtf8(Panneau().GetBoutonToutVersOrigine()->GetCaption()), "Aucune");
  // A name given twice is refused.
  IFicheCPChoixColonne& autre = Ouvrir({ColonneEssai("A", "v")});
  // Emptied first, so the refusal can only come from B standing twice in the new list. Its two
  // entries differ in their flags: the name alone makes the duplicate.
  autre.Vider();
  EXPECT_THROW(
      autre.Initialiser({ColonneEssai("B", "v"), ColonneEssai("B", "")}, 0, u"", true, 0, 0, false),
      EListError);
}

// Which column may cross, with the cumul levels by position; "<<" follows the selected rows.
TEST_F(FicheCPChoixColonneTest, ReglesDePassage) {
  using enum TypeRequete;
  // In the column strings, v puts a column on the displayed side, t keeps it there, r fixes it at
  // the right and c makes it cumulable. The zone is made of the first Cumuls displayed columns.
  const struct {
    const char* Cas;
    std::string Colonnes;
    int32_t Cumuls;
    std::vector<uint32_t> Selection;
    std::string Demandee;
    TypeRequete Requete;
    bool Passe;
  } cas[] = {
      // clang-format off
      {"toujours visible",          "A:vt B:v",           0, {1},    "A", SelecVersOrig, false},
      {"fixée à droite",            "A:v R:vr",           0, {2},    "R", ToutVersOrig,  false},
      {"sans cumul",                "A:vc B:v",           0, {1},    "A", SelecVersOrig, true},
      {"hors de la zone",           "A:vc B:vc C:v",      2, {3},    "C", SelecVersOrig, true},
      {"remplacée par la suivante", "A:vc B:vc C:vc D:v", 2, {1},    "A", SelecVersOrig, true},
      {"suivante non cumulable",    "A:vc B:vc C:v D:vc", 2, {1},    "A", SelecVersOrig, false},
      {"remplaçante choisie aussi", "A:vc B:vc C:vc D:v", 2, {1, 3}, "A", SelecVersOrig, false},
      {"dernière remplaçante",      "A:vc B:vc",          1, {1},    "A", SelecVersOrig, true},
      {"dernière choisie aussi",    "A:vc B:vc",          1, {1, 2}, "A", SelecVersOrig, false},
      {"tout, dernière choisie",    "A:vc B:vc",          1, {1, 2}, "A", ToutVersOrig,  true},
      {"seule cumulable",           "A:vc B:v",           1, {1},    "A", SelecVersOrig, false},
      // clang-format on
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Ouvrir(ColonnesEssai(c.Colonnes), {.NombreCumuls = c.Cumuls, .NombreCumulsMax = 3});
    // Had the form lowered the levels on opening, the case would test another zone; the ASSERT
    // stops there instead.
    ASSERT_EQ(FFiche->GetNombreCumuls(), c.Cumuls);
    SelectionnerAffichees(c.Selection);
    // A column leaving the zone needs a cumulable one to take its place. With two levels over A
    // and B, removing A pulls in C: accepted if C is cumulable, refused if it is not or if C is
    // selected to leave as well. With one level over A and B, selecting both is refused for "<<"
    // but accepted when everything leaves, as no level has to be kept then.
    EXPECT_EQ(Fiche().AccepterPassage(Element(c.Demandee), c.Requete), c.Passe);
    // With one selected row the button and the question concern the same column and must agree.
    // With several, the button speaks for the whole selection, so it is not compared.
    if (c.Selection.size() == 1) {
      Panneau().MettreAJourEtatBoutons();
      EXPECT_EQ(Panneau().GetBoutonSelectionVersOrigine()->GetEnabled(), c.Passe);
    }
  }
}

// What may move inside the displayed side: the answer to a drag (old, new) and the arrows of the
// selected rows, {up, down}. "sans zéro" and "avec zéro": C, not cumulable, onto the zone.
TEST_F(FicheCPChoixColonneTest, ReglesDeDeplacementEtFleches) {
  // With two levels A and B form the zone; C, just after it, is not cumulable, but D is.
  const std::string zone = "A:vc B:vc C:v D:vc";
  // Moving C from position 2 to 1 would break the zone: refused without zero levels, accepted with
  // them or when cumuls are free. Position 4 lies outside a list whose last position is 3, and a
  // move onto itself is accepted.
  const struct {
    const char* Cas;
    std::string Colonnes;
    int32_t Cumuls;
    bool AvecZero;
    bool Libres;
    std::vector<uint32_t> Selection;
    int32_t Ancienne, Nouvelle;
    bool Accepte;
    std::pair<bool, bool> Fleches;
  } cas[] = {
      // clang-format off
      {"libre",            zone,           0, true,  false, {2}, 1, 0, true,  {true, true}},
      {"fixe",             "A:v F:vf B:v", 0, true,  false, {2}, 1, 0, false, {false, false}},
      {"vers une fixe",    "F:vf A:v B:v", 0, true,  false, {2}, 1, 0, false, {false, true}},
      {"fixée à droite",   "A:v R:vr",     0, true,  false, {1}, 0, 1, false, {false, false}},
      {"hors de la liste", zone,           0, true,  false, {4}, 3, 4, false, {true, false}},
      {"sans zéro",        zone,           2, false, false, {3}, 2, 1, false, {false, true}},
      {"avec zéro",        zone,           2, true,  false, {3}, 2, 1, true,  {true, true}},
      // The down arrow of the last cumulated row asks (2, 3) and sees C after the zone; a drag
      // of it one row down asks (1, 2) and does not.
      {"dernier glissé",   zone,           2, true,  false, {2}, 1, 2, true,  {true, false}},
      {"dernier, flèche",  zone,           2, true,  false, {2}, 2, 3, false, {true, false}},
      {"cumuls libres",    zone,           2, false, true,  {3}, 2, 1, true,  {true, true}},
      {"ne bouge pas",     zone,           2, true,  false, {2}, 1, 1, true,  {true, false}},
      // clang-format on
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    Ouvrir(ColonnesEssai(c.Colonnes), {.NombreCumuls = c.Cumuls,
                                       .NombreCumulsMax = 3,
                                       .AvecZeroCumul = c.AvecZero,
                                       .CumulsLibres = c.Libres});
    // The arrows depend on the selected rows, not on the positions asked below. That is why the
    // cases with B selected share {true, false} whatever move they ask.
    SelectionnerAffichees(c.Selection);
    // Positions count from 0: selected row 3 is the column at position 2.
    EXPECT_EQ(Fiche().AccepterDeplacement(c.Ancienne, c.Nouvelle), c.Accepte);
    EXPECT_EQ(Fleches(), c.Fleches);
  }
}

// A move inside the displayed side goes into the display order; a column that is not cumulable
// coming to the head lowers the levels, and the combo follows.
TEST_F(FicheCPChoixColonneTest, UnDeplacementSuitLOrdreEtLesNiveaux) {
  TEnregistrementMessagesEssai messages;
  Ouvrir({ColonneEssai("A", "vc"), ColonneEssai("B", "vc"), ColonneEssai("C", "v"),
          ColonneEssai("D", "vc")},
         {.NombreCumuls = 2, .NombreCumulsMax = 3});
  EXPECT_EQ(Cumulees(), (TNoms{"A", "B"}));
  SelectionnerAffichees({3});
  // C goes between A and B, leaving A as the only cumulable column before it: two levels become
  // one.
  Panneau().DeplacerSelection(-1);
  EXPECT_EQ(Affichees(), (TNoms{"A", "C", "B", "D"}));
  EXPECT_EQ(FFiche->GetNombreCumuls(), 1);
  EXPECT_EQ(Cumulees(), (TNoms{"A"}));
  // No new selection is needed: it has followed C to row 2. This second step puts C at the head,
  // where no level can stand before it.
  Panneau().DeplacerSelection(-1);
  EXPECT_EQ(Affichees(), (TNoms{"C", "A", "B", "D"}));
  EXPECT_EQ(Fiche().GetOrdreAffichage(), (std::vector<String>{u"C", u"A", u"B", u"D"}));
  EXPECT_EQ(FFiche->GetNombreCumuls(), 0);
  EXPECT_EQ(Fiche().CBNombresCumuls->GetItemIndex(), 0);
  // Asks for two levels while C, not cumulable, is at the head. The choice is refused with one
  // message, and the combo goes back to the number still in force.
  ChoisirNombreCumuls(2);
  EXPECT_EQ(FFiche->GetNombreCumuls(), 0);
  EXPECT_EQ(Fiche().CBNombresCumuls->GetItemIndex(), 0);
  EXPECT_EQ(messages.Messages(),
            (TNoms{"Modification impossible|Seules les colonnes marquées de (Σ) peuvent être "
                   "cumulables"}));
}

TEST_F(FicheCPChoixColonneTest, NiveauxProposes) {
  const std::vector<TypeDescriptifColonne> colonnes = {
      ColonneEssai("A", "vc"), ColonneEssai("B", "vc"), ColonneEssai("C", "vc"),
      ColonneEssai("D", "vc"), ColonneEssai("E", "vc"), ColonneEssai("F", "vc"),
      ColonneEssai("G", "vc"), ColonneEssai("H", "vc"), ColonneEssai("I", "vc")};
  // The maximum caps the list, whatever number is proposed. With a maximum of 10 and nine
  // cumulable columns it stops at 8, so one column stays outside the zone. When zero is not
  // offered, an initial 0 becomes 1 and the index is the level less one: 3 levels give index 2.
  const struct {
    int32_t Max;
    bool AvecZero;
    int32_t Proposes;
    int32_t Initial;
    TNoms Items;
    int32_t Cumuls;
    int32_t Index;
  } cas[] = {
      {3, false, 5, 0, {"1", "2", "3"}, 1, 0},
      {3, false, 5, 2, {"1", "2", "3"}, 2, 1},
      {2, true, 0, 1, {"0", "1", "2"}, 1, 1},
      {10, true, 0, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}, 0, 0},
      {10, false, 9, 3, {"1", "2", "3", "4", "5", "6", "7", "8"}, 3, 2},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Max * 100 + c.Proposes);
    Ouvrir(colonnes, {.NombreCumuls = c.Initial,
                      .NombreCumulsMax = c.Max,
                      .AvecZeroCumul = c.AvecZero,
                      .NombreCumulsProposes = c.Proposes});
    EXPECT_EQ(Items(), c.Items);
    EXPECT_EQ(FFiche->GetNombreCumuls(), c.Cumuls);
    EXPECT_EQ(Fiche().CBNombresCumuls->GetItemIndex(), c.Index);
    EXPECT_TRUE(Fiche().GB_DefinitionCumul->GetVisible());
  }
  // A maximum of 0 turns cumuls off altogether: the group is hidden, the combo is empty and the 2
  // levels asked for become 0.
  Ouvrir(colonnes, {.NombreCumuls = 2, .NombreCumulsMax = 0});
  EXPECT_FALSE(Fiche().GB_DefinitionCumul->GetVisible());
  EXPECT_EQ(FFiche->GetNombreCumuls(), 0);
  EXPECT_TRUE(Items().empty());
}

TEST_F(FicheCPChoixColonneTest, ToujoursVisibleResteParToutesLesVoies) {
  Ouvrir({ColonneEssai("A", "v"), ColonneEssai("T", "vt"), ColonneEssai("B", "v")});
  SelectionnerAffichees({1, 2, 3});
  // The presence of T in the selection does not block the others: A and B leave, T stays.
  Panneau().TransfererSelectionVersOrigine();
  EXPECT_EQ(Affichees(), TNoms{"T"});
  // Dragged alone, it cannot leave: the drag takes the state of "<<".
  SelectionnerAffichees({1});
  Panneau().MettreAJourEtatBoutons();
  EXPECT_FALSE(Panneau().GetBoutonSelectionVersOrigine()->GetEnabled());
  // A and B return on either side of T, in their first order, instead of being added after it.
  Panneau().TransfererToutVersDestination();
  EXPECT_EQ(Affichees(), (TNoms{"A", "T", "B"}));
  Panneau().TransfererToutVersOrigine();
  EXPECT_EQ(Affichees(), TNoms{"T"});
  EXPECT_EQ(Cachees(), (TNoms{"A", "B"}));
  // The descriptors follow every passage.
  EXPECT_FALSE(FFiche->GetDescripteurs().at(u"A").Visible);
  EXPECT_TRUE(FFiche->GetDescripteurs().at(u"T").Visible);
}

TEST_F(FicheCPChoixColonneTest, FixeeADroiteAfficheeMemeInvisible) {
  // R lacks the visible flag but is displayed all the same, since a column fixed at the right can
  // neither leave nor move.
  Ouvrir({ColonneEssai("A", "v"), ColonneEssai("B", "v"), ColonneEssai("R", "r")});
  EXPECT_EQ(Affichees(), (TNoms{"A", "B", "R"}));
  EXPECT_FALSE(Fiche().AccepterPassage(Element("R"), TypeRequete::ToutVersOrig));
  SelectionnerAffichees({3});
  EXPECT_FALSE(Fiche().AccepterDeplacement(2, 1));
}

TEST_F(FicheCPChoixColonneTest, TousFixesLOrdreNeChangePas) {
  // C is fixed but hidden. It counts among the columns that must all be fixed for the order to be
  // locked, and it keeps its place in the display order without appearing on the displayed side.
  Ouvrir({ColonneEssai("A", "vf"), ColonneEssai("B", "vf"), ColonneEssai("C", "f")});
  EXPECT_TRUE(FFiche->GetSaufOrdre());
  EXPECT_EQ(EnUtf8(Fiche().GetCleAide()), "MFichePersoListeSaufOrdre");
  SelectionnerAffichees({2});
  // The move is asked for but has no effect, on the screen or in the stored order.
  Panneau().DeplacerSelection(-1);
  EXPECT_EQ(Affichees(), (TNoms{"A", "B"}));
  EXPECT_EQ(Fiche().GetOrdreAffichage(), (std::vector<String>{u"A", u"B", u"C"}));
}

TEST_F(FicheCPChoixColonneTest, UneColonneReafficheeRevientASaPlace) {
  Ouvrir({ColonneEssai("A", "v"), ColonneEssai("B", "v"), ColonneEssai("C", "v"),
          ColonneEssai("D", "v")});
  SelectionnerAffichees({2});
  Panneau().TransfererSelectionVersOrigine();
  // Row 2 again, but another column: with B gone, C has moved up into it.
  SelectionnerAffichees({2});
  Panneau().TransfererSelectionVersOrigine();
  EXPECT_EQ(Affichees(), (TNoms{"A", "D"}));
  EXPECT_EQ(Cachees(), (TNoms{"B", "C"}));
  SelectionnerCachees({1, 2});
  // B and C come back between A and D, so a hidden column keeps its rank while it is away.
  Panneau().TransfererSelectionVersDestination();
  EXPECT_EQ(Affichees(), (TNoms{"A", "B", "C", "D"}));
  EXPECT_TRUE(FFiche->GetDescripteurs().at(u"C").Visible);
}

TEST_F(FicheCPChoixColonneTest, ResultatApresValidation) {
  Ouvrir({ColonneEssai("A", "v"), ColonneEssai("B", ""), ColonneEssai("C", "v"),
          ColonneEssai("D", "v")});
  // B is hidden, so row 2 is C. Moving it down gives A, D, C before the form is shown.
  SelectionnerAffichees({2});
  Panneau().DeplacerSelection(1);
  // Both steps are queued before ShowModal, which runs them in its loop. The first hides A; the
  // second presses the button that ends the loop with mrOk.
  Plus([this] {
    SelectionnerAffichees({1});
    Panneau().TransfererSelectionVersOrigine();
  });
  Plus([this] { Cliquer(*Fiche().BtnFermer); });
  EXPECT_EQ(FFiche->ShowModal(), mrOk);
  EXPECT_TRUE(EtapesFinies());
  std::vector<std::pair<String, bool>> resultat;
  // The value returned counts the displayed columns, D and C, while the vector also lists the
  // hidden ones: two against four entries, in display order.
  EXPECT_EQ(FFiche->GetResultat(resultat), 2);
  EXPECT_EQ(resultat, (std::vector<std::pair<String, bool>>{
                          {u"A", false}, {u"B", false}, {u"D", true}, {u"C", true}}));
  EXPECT_EQ(FFiche->GetColonnesAffichees(), (std::vector<String>{u"D", u"C"}));
  // Closed as a window, it takes its lists' columns away; the results stay.
  Fiche().Show();
  Fiche().Close();
  EXPECT_EQ(ListeAffichees().GetNombreColonnes(), 0);
  EXPECT_EQ(ListeCachees().GetNombreColonnes(), 0);
  EXPECT_EQ(FFiche->GetResultat(resultat), 2);
}

// Super-columns keep their generated key everywhere; the result gives their sub-columns back,
// only the first cumulable one cumulated, and the ranks after them grow.
TEST_F(FicheCPChoixColonneTest, SurcolonneCumuleeRendSesSouscolonnes) {
  std::vector<TypeDescriptifColonne> colonnes = {ColonneEssai("S1", "vc"), ColonneEssai("S2", "v"),
                                                 ColonneEssai("S3", "vc"), ColonneEssai("X", "vc"),
                                                 ColonneEssai("Y", "v")};
  // S1, S2 and S3 share super-column 1; X and Y stay on their own.
  for (int i = 0; i < 3; ++i) colonnes[i].IndexSurcolonne = 1;
  FFiche =
      CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>()->CreerFiche(
          nullptr);
  // Has to precede Initialiser, which groups the columns as it receives them. This is why the form
  // is created here instead of through Ouvrir.
  FFiche->SetAvecSurcolonnes(true);
  FFiche->Initialiser(colonnes, 0, u"", true, 1, 3, false);
  EXPECT_EQ(Affichees(), (TNoms{"Surcol_1", "X", "Y"}));
  const TypeDescriptifColonne& surcolonne = FFiche->GetDescripteurs().at(u"Surcol_1");
  EXPECT_EQ(EnUtf8(surcolonne.LibelleLong), "S1 / Libellé S2 / Libellé S3");
  EXPECT_EQ(Cumulees(), TNoms{"Surcol_1"});

  struct TRang {
    std::string Nom;
    int32_t Rang;
    bool Cumulee;
    bool operator==(const TRang&) const = default;
  };
  std::vector<TRang> rangs;
  // The super-column at rank 1 opens into ranks 1 to 3, which pushes X from 2 to 4 and Y from 3 to
  // 5. S3 is cumulable too but comes back not cumulated, because the single level goes to S1.
  for (const TypeDescriptifColonne& d : FFiche->GetDescripteursResultat())
    rangs.push_back({EnUtf8(d.Nom), d.Rang, d.Cumulee});
  EXPECT_EQ(
      rangs,
      (std::vector<TRang>{
          {"S1", 1, true}, {"S2", 2, false}, {"S3", 3, false}, {"X", 4, false}, {"Y", 5, false}}));
}

TEST_F(FicheCPChoixColonneTest, CumulsLibresSuiventLeurDrapeau) {
  // The letter u marks C as already cumulated, on top of being cumulable.
  const std::vector<TypeDescriptifColonne> colonnes = {
      ColonneEssai("A", "vc"), ColonneEssai("B", "v"), ColonneEssai("C", "vcu")};
  Ouvrir(colonnes, {.NombreCumuls = 1, .NombreCumulsMax = 3, .CumulsLibres = true});
  // With free cumuls the flag counts, not the position: C is taken although A is cumulable and
  // stands before it.
  EXPECT_EQ(Cumulees(), TNoms{"C"});
  Ouvrir(colonnes, {.NombreCumuls = 2, .NombreCumulsMax = 3, .CumulsLibres = true});
  // The second level goes to A, the other cumulable column, and is listed after the flagged one.
  EXPECT_EQ(Cumulees(), (TNoms{"C", "A"}));
  // Refused although the maximum is 3: B is not cumulable, so there are only two columns to
  // cumulate.
  EXPECT_FALSE(Fiche().SetNombreCumuls(3));
}

class TDecorateurEssai final : public TImplemente<TObjetInterfacable, IDecorateurChoixColonne> {
 public:
  explicit TDecorateurEssai(TControl* AControle) : TImplemente(true), FControle(AControle) {}
  TControl* GetControle() override { return FControle; }
  // Answers that it wants to be told of changes; the test below relies on the calls to Notifier
  // that follow.
  bool AvecNotification() override { return true; }
  void Notifier(const std::vector<String>& ANoms, int32_t ANombreCumuls) override {
    Notifications.push_back({ANoms, ANombreCumuls});
  }
  std::vector<std::pair<std::vector<String>, int32_t>> Notifications;

 private:
  // Not owned: the test creates the control with the application as its owner.
  TControl* FControle;
};

TEST_F(FicheCPChoixColonneTest, DecorateurEtLargeursParDefaut) {
  Ouvrir({ColonneEssai("A", "v"), ColonneEssai("B", "v")});
  auto* controle = CreerComposant<TKzSkinPanel>(Application());
  controle->SetAlign(alBottom);
  // This reference keeps the decorator alive, so its notifications can be read whatever the form
  // does with its own.
  const IPtr<TDecorateurEssai> decorateur(Creer<TDecorateurEssai>(controle));
  FFiche->DefinirDecorateur(IPtr<IDecorateurChoixColonne>(decorateur));
  EXPECT_EQ(controle->GetParent(), &Fiche());
  SelectionnerAffichees({2});
  Panneau().DeplacerSelection(-1);
  ASSERT_FALSE(decorateur->Notifications.empty());
  // Only the last notification is examined, as the number of calls made by one move is not part of
  // the rule.
  EXPECT_EQ(decorateur->Notifications.back().first, (std::vector<String>{u"B", u"A"}));
  // Releasing the decorator takes its control out of the form, so the panel is left without parent
  // but still exists.
  FFiche->LibererDecorateur();
  EXPECT_EQ(controle->GetParent(), nullptr);

  int clics = 0;
  // The event binds an object and one of its methods, so clic has to live as long as the button
  // may be pressed. It counts through a pointer to the local variable.
  struct TClic {
    int* Compte;
    void Clic(TObject*) { ++*Compte; }
  } clic{&clics};
  // The button stays hidden until a caller supplies something for it to do.
  EXPECT_FALSE(Fiche().BtnLargeursParDefaut->GetVisible());
  TControl* bouton = FFiche->AfficherBoutonLargeursParDefaut(TNotifyEvent(&clic, &TClic::Clic));
  EXPECT_TRUE(bouton->GetVisible());
  Fiche().BtnLargeursParDefaut->Click();
  EXPECT_EQ(clics, 1);
}

}  // namespace

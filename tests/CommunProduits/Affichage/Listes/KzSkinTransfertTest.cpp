/*
 * Checks a panel that moves elements between an origin list, kept in ascending order, and a
 * destination list whose order the user chooses. The fixture plays the owner: it answers the
 * requests about each element and each transfer, records the notifications and carries out the
 * moves asked for. Tests select rows, act through buttons, methods or the lists' events, then
 * compare the two collections with the displayed rows and the selected rows. Adding or removing
 * elements can leave the lists behind until a refresh, which several tests rely on. A long random
 * run checks all of this against a simple model.
 */
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

using TElementsTransfert = std::vector<uint32_t>;

// Shows "Élément n" for the element of its row, read from the panel at each paint.
class TColonneElementTransfert final : public TInfoColonne {
 public:
  TColonneElementTransfert(StringView ANom, StringView ATitre, TKzSkinTransfert& APanneau,
                           bool ADestination)
      : TInfoColonne(ANom, 120, u""), FPanneau(APanneau), FDestination(ADestination) {
    SetTitres(ATitre, ATitre);
  }
  // The element is looked up by its position in the panel's collection, the row less the fixed
  // rows. A row therefore has no text of its own and shows whatever the collection holds at that
  // position when it is painted.
  void DessinerCellule(int32_t, int32_t ARow, TRect& ARect, TListQovDrawState AState) override {
    TKzSkinListe* liste =
        FDestination ? FPanneau.GetListeDestination() : FPanneau.GetListeOrigine();
    TVeskListe& grille = *liste->GetListe();
    const int32_t index = ARow - grille.GetFixedRows();
    const uint32_t element = FDestination ? FPanneau.GetElementsDestination().GetItem(index)
                                          : FPanneau.GetElementsOrigine().GetItem(index);
    grille.GetProceduresPeinture().DrawStdCell(
        grille, ARect, Format(u"Élément %d", {int32_t(element)}), AState, taLeftJustify, 0, clNone);
  }

 private:
  TKzSkinTransfert& FPanneau;
  bool FDestination;
};

// Stands in for the panel's owner. Its handlers read FPassage and FAccorder at the moment they are
// called, so a test can change the answers after Creer without binding anything again.
class KzSkinTransfert : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  // A 400 x 240 panel on a shown form (AGauche past 1920: the 144 dpi screen), one element column
  // on each side, the events recorded.
  TKzSkinTransfert* Creer(const TElementsTransfert& AOrigine,
                          const TElementsTransfert& ADestination, int32_t AGauche = 20) {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(AGauche, 100, 460, 300);
    FFiche->Show();
    FPanneau = CreerComposant<TKzSkinTransfert>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(10, 10, 400, 240);
    // Setting up goes through the interface, as an owner would do it. Vider comes first, then the
    // columns, the handlers and the elements. Actualiser ends the sequence because adding elements
    // this way does not update the rows by itself.
    ITransfertOrigineDestination& panneau = *FPanneau;
    panneau.Vider();
    panneau.AjouterColonne(
        false, new TColonneElementTransfert(u"Origine", u"Disponibles", *FPanneau, false));
    panneau.AjouterColonne(
        true, new TColonneElementTransfert(u"Destination", u"Retenues", *FPanneau, true));
    panneau.SetSurRequetePassage(TRequetePassage(this, &KzSkinTransfert::Passage));
    panneau.SetSurRequeteTransfert(TRequeteTransfert(this, &KzSkinTransfert::Transfert));
    panneau.SetOnListeChange(TNotifyEvent(this, &KzSkinTransfert::ListeChange));
    panneau.SetOnMoveItem(TTriEvent(this, &KzSkinTransfert::MoveItem));
    panneau.SetSurPassageVersDestination(
        TPassageEvent(this, &KzSkinTransfert::PassageVersDestination));
    panneau.SetSurPassageVersOrigine(TPassageEvent(this, &KzSkinTransfert::PassageVersOrigine));
    for (const uint32_t element : AOrigine) panneau.AjouterElementOrigine(element);
    for (const uint32_t element : ADestination) panneau.AjouterElementDestination(element);
    panneau.Actualiser();
    // Lets the loop run on the test clock before the panel is handed to the test.
    Attendre(20);
    return FPanneau;
  }

  void Passage(TObject* ASender, uint32_t AElement, TypeRequete ARequete, bool& AResultat) {
    EXPECT_EQ(ASender, FPanneau);
    // With no function set, the answer keeps the value the panel put in it.
    if (FPassage) AResultat = FPassage(AElement, ARequete);
  }
  // Records how many elements were asked for and how many were accepted one by one, then grants or
  // refuses the whole transfer according to FAccorder.
  void Transfert(TObject*, uint32_t ADemandes, uint32_t AAccordes, bool& AResultat) {
    FTransferts.push_back({ADemandes, AAccordes});
    AResultat = FAccorder;
  }
  void ListeChange(TObject*) { ++FChangements; }
  // As an owner does: the first element goes to the second one's position.
  void MoveItem(TObject*, uint32_t AInf, uint32_t ASup) {
    FMouvements.push_back({AInf, ASup});
    // Both positions are read before the move. Looked up afterwards, they could differ, since
    // moving one element shifts those between the two places.
    const TypeListe<uint32_t> elements = FPanneau->GetElementsDestination();
    FPanneau->DeplacerElementDestination(elements.IndexOf(AInf), elements.IndexOf(ASup));
  }
  void PassageVersDestination(TObject*, std::span<const uint32_t> AElements) {
    // The span does not own its elements, so they are copied to be compared once the call is over.
    // Each event replaces the previous content: only the last passage is kept.
    FVersDestination.assign(AElements.begin(), AElements.end());
  }
  void PassageVersOrigine(TObject*, std::span<const uint32_t> AElements) {
    FVersOrigine.assign(AElements.begin(), AElements.end());
  }

  // Copies the collection so that it can be compared with a plain list; it holds the panel's
  // elements, whether or not the rows shown have been refreshed.
  TElementsTransfert Origine() const {
    const TypeEnsemble<uint32_t> elements = FPanneau->GetElementsOrigine();
    return {elements.begin(), elements.end()};
  }
  TElementsTransfert Destination() const {
    const TypeListe<uint32_t> elements = FPanneau->GetElementsDestination();
    return {elements.begin(), elements.end()};
  }
  static TElementsTransfert Selection(const TKzSkinListe* AListe) {
    return AListe->GetLignesSelectionnees();
  }
  // The number of rows the list shows, without its fixed rows. Compared with the size of the
  // collection, it tells whether the list was refreshed.
  static int32_t LignesDonnees(const TKzSkinListe* AListe) {
    return AListe->GetRowCount() - AListe->GetFixedRows();
  }
  // Rows count from 1 at the first element, as in Selection.
  static void Selectionner(TKzSkinListe* AListe, const TElementsTransfert& ALignes) {
    AListe->GetListe()->SetSelection(ALignes);
  }

  TForm* FFiche = nullptr;
  TKzSkinTransfert* FPanneau = nullptr;
  std::function<bool(uint32_t, TypeRequete)> FPassage;
  bool FAccorder = true;
  std::vector<std::pair<uint32_t, uint32_t>> FTransferts;
  std::vector<std::pair<uint32_t, uint32_t>> FMouvements;
  TElementsTransfert FVersDestination;
  TElementsTransfert FVersOrigine;
  int32_t FChangements = 0;
};

TEST_F(KzSkinTransfert, ARefusedElementStaysSelectedInTheOriginWhileTheOthersMove) {
  Creer({10, 20, 30, 40, 50}, {});
  // Rows 1 to 3 are the elements 10, 20 and 30. With 20 refused, the transfer is recorded as 3
  // asked and 2 accepted. The origin becomes 20, 40, 50, so the refused element, still selected,
  // is now at row 1, and the two arrivals are selected in the destination.
  Selectionner(FPanneau->GetListeOrigine(), {1, 2, 3});
  FPassage = [](uint32_t AElement, TypeRequete) { return AElement != 20; };
  FPanneau->GetBoutonSelectionVersDestination()->Click();
  EXPECT_EQ(FTransferts, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 2}}));
  EXPECT_EQ(Destination(), (TElementsTransfert{10, 30}));
  EXPECT_EQ(Origine(), (TElementsTransfert{20, 40, 50}));
  EXPECT_EQ(FVersDestination, (TElementsTransfert{10, 30}));
  EXPECT_EQ(Selection(FPanneau->GetListeOrigine()), (TElementsTransfert{1}));
  EXPECT_EQ(Selection(FPanneau->GetListeDestination()), (TElementsTransfert{1, 2}));
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeOrigine()), 3);
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeDestination()), 2);
  EXPECT_EQ(FChangements, 1);
}

TEST_F(KzSkinTransfert, ARefusedTransferMovesNothingYetNotifiesAndRefreshes) {
  const std::pair<const char*, void (TKzSkinTransfert::*)()> operations[] = {
      {">>", &TKzSkinTransfert::TransfererSelectionVersDestination},
      {"<<", &TKzSkinTransfert::TransfererSelectionVersOrigine},
      {"Tous >", &TKzSkinTransfert::TransfererToutVersDestination},
      {"< Aucun", &TKzSkinTransfert::TransfererToutVersOrigine}};
  // Each operation gets a new form and panel, so a selection or a row count left by one cannot
  // help the next to pass.
  for (const auto& [nom, operation] : operations) {
    Creer({1, 2, 3}, {7, 8});
    FAccorder = false;
    // Reset after Creer, so that only the notification of the refused operation is counted.
    FChangements = 0;
    Selectionner(FPanneau->GetListeOrigine(), {1});
    Selectionner(FPanneau->GetListeDestination(), {2});
    // Added without a refresh, the list still shows 3 rows. Finding 4 after the operation proves
    // that a refused transfer refreshes the rows anyway.
    FPanneau->AjouterElementOrigine(4);
    (FPanneau->*operation)();
    EXPECT_EQ(Origine(), (TElementsTransfert{1, 2, 3, 4})) << nom;
    EXPECT_EQ(Destination(), (TElementsTransfert{7, 8})) << nom;
    EXPECT_EQ(FChangements, 1) << nom;
    EXPECT_EQ(LignesDonnees(FPanneau->GetListeOrigine()), 4) << nom << ": refreshed all the same";
    Detruire(FFiche);
  }
}

TEST_F(KzSkinTransfert, ElementsBackInTheOriginTakeTheirPlaceInAscendingOrder) {
  Creer({5}, {9, 2, 7});
  // Rows 1 and 3 are the elements 9 and 7. The event gives them in the destination's order, 9 then
  // 7, while the origin sorts them after 5, which puts them at rows 2 and 3.
  Selectionner(FPanneau->GetListeDestination(), {1, 3});
  FPanneau->TransfererSelectionVersOrigine();
  EXPECT_EQ(Origine(), (TElementsTransfert{5, 7, 9}));
  EXPECT_EQ(Destination(), (TElementsTransfert{2}));
  EXPECT_EQ(FVersOrigine, (TElementsTransfert{9, 7}));
  EXPECT_EQ(Selection(FPanneau->GetListeOrigine()), (TElementsTransfert{2, 3}));
  EXPECT_TRUE(Selection(FPanneau->GetListeDestination()).empty());
  FPanneau->GetBoutonToutVersOrigine()->Click();
  EXPECT_EQ(Origine(), (TElementsTransfert{2, 5, 7, 9}));
  EXPECT_TRUE(Destination().empty());
  // Only the element 2 was left to go back, hence one asked and one accepted.
  EXPECT_EQ(FTransferts.back(), (std::pair<uint32_t, uint32_t>{1, 1}));
  // With the destination empty, both buttons that would take elements from it are disabled.
  EXPECT_FALSE(FPanneau->GetBoutonToutVersOrigine()->GetEnabled());
  EXPECT_FALSE(FPanneau->GetBoutonSelectionVersOrigine()->GetEnabled());
  EXPECT_TRUE(FPanneau->GetBoutonToutVersDestination()->GetEnabled());
}

TEST_F(KzSkinTransfert, AllToTheDestinationAsksEveryRowAndKeepsTheDestinationSelection) {
  Creer({1, 2, 3, 4}, {9});
  FPanneau->ToutSelectionnerSurToutTransferer = true;
  Selectionner(FPanneau->GetListeDestination(), {1});
  TElementsTransfert demandes;
  FPassage = [&demandes](uint32_t AElement, TypeRequete ARequete) {
    // Other kinds of request are filtered out, so the list holds only the questions about moving
    // everything to the destination.
    if (ARequete == TypeRequete::ToutVersDest) demandes.push_back(AElement);
    return AElement % 2 == 0;
  };
  FPanneau->TransfererToutVersDestination();
  ASSERT_GE(demandes.size(), 4u);
  EXPECT_EQ(TElementsTransfert(demandes.begin(), demandes.begin() + 4),
            (TElementsTransfert{1, 2, 3, 4}))
      << "in ascending order, before the buttons' states ask again";
  EXPECT_EQ(FTransferts.back(), (std::pair<uint32_t, uint32_t>{4, 2}));
  // The even elements join the end of the destination, after 9. Row 1, selected before, stays
  // selected along with the new rows 2 and 3, while the refused elements 1 and 3 are selected in
  // the origin.
  EXPECT_EQ(Destination(), (TElementsTransfert{9, 2, 4}));
  EXPECT_EQ(Origine(), (TElementsTransfert{1, 3}));
  EXPECT_EQ(Selection(FPanneau->GetListeDestination()), (TElementsTransfert{1, 2, 3}));
  EXPECT_EQ(Selection(FPanneau->GetListeOrigine()), (TElementsTransfert{1, 2}));
}

// Moving up handles the rows from the top. From 10, 20, 30, 40, moving 20 onto 10 gives 20, 10,
// 30, 40, then moving 30 onto 10 gives 20, 30, 10, 40. Both moves name 10, the unselected
// neighbour. Moving down starts from the bottom for the same reason. If one selected row has no
// room, none moves, no event is raised and the order stays as it was.
TEST_F(KzSkinTransfert, MovingTheSelectionRaisesOneMovePerRowTowardsItsTarget) {
  const struct {
    const char* Nom;
    TElementsTransfert Lignes;
    int32_t Delta;
    std::vector<std::pair<uint32_t, uint32_t>> Mouvements;
    TElementsTransfert Ordre;
    TElementsTransfert Selection;
  } cas[] = {
      {"up", {2, 3}, -1, {{20, 10}, {30, 10}}, {20, 30, 10, 40}, {1, 2}},
      {"down", {2, 3}, 1, {{30, 40}, {20, 40}}, {10, 40, 20, 30}, {3, 4}},
      {"up from the first row", {1, 3}, -1, {}, {10, 20, 30, 40}, {1, 3}},
      {"down past the last row", {4}, 1, {}, {10, 20, 30, 40}, {4}},
  };
  for (const auto& c : cas) {
    Creer({}, {10, 20, 30, 40});
    FChangements = 0;
    Selectionner(FPanneau->GetListeDestination(), c.Lignes);
    FPanneau->DeplacerSelection(c.Delta);
    EXPECT_EQ(FMouvements, c.Mouvements) << c.Nom;
    EXPECT_EQ(Destination(), c.Ordre) << c.Nom;
    EXPECT_EQ(Selection(FPanneau->GetListeDestination()), c.Selection) << c.Nom;
    EXPECT_EQ(FChangements, c.Mouvements.empty() ? 0 : 1) << c.Nom;
    // The form is rebuilt for each case but the recorded moves belong to the fixture, so they have
    // to be emptied here.
    FMouvements.clear();
    Detruire(FFiche);
  }
}

TEST_F(KzSkinTransfert, TheArrowsFollowTheSelectionAndTheOwnersAnswers) {
  Creer({}, {10, 20, 30});
  TKzSkinListe* destination = FPanneau->GetListeDestination();
  EXPECT_TRUE(destination->GetAvecBoutonsFleches());
  auto fleches = [&] {
    bool bas = false;
    bool haut = false;
    destination->SurUpdateEtatBoutonsFleches(destination, bas, haut);
    // The event gives the down arrow before the up arrow; the pair puts them the other way round,
    // up first.
    return std::pair{haut, bas};
  };
  // The first row can only go down. Rows 2 and 3 of three can only go up.
  Selectionner(destination, {1});
  EXPECT_EQ(fleches(), (std::pair{false, true}));
  Selectionner(destination, {2, 3});
  EXPECT_EQ(fleches(), (std::pair{true, false}));
  struct TRefus {
    void Non(TObject*, bool& AResultat) { AResultat = false; }
  } refus;
  // The up arrow was the only one allowed with rows 2 and 3 selected, so the owner's refusal
  // leaves both disabled.
  FPanneau->SetSurAutoriserBoutonHaut(TRequeteAutoriser(&refus, &TRefus::Non));
  EXPECT_EQ(fleches(), (std::pair{false, false}));
  // Without a move handler, nobody would carry out the reordering, so the arrow buttons are no
  // longer offered.
  FPanneau->SetOnMoveItem({});
  EXPECT_FALSE(destination->GetAvecBoutonsFleches());
}

TEST_F(KzSkinTransfert, RemovingAnElementMovesTheSelectedRowsBelowItUp) {
  Creer({1, 2, 3, 4}, {10, 20, 30, 40, 50});
  // Rows 3 and 5 are the elements 30 and 50. Once 20 is gone from row 2, the same elements are at
  // rows 2 and 4.
  Selectionner(FPanneau->GetListeDestination(), {3, 5});
  FPanneau->RetirerElement(20);
  EXPECT_EQ(Destination(), (TElementsTransfert{10, 30, 40, 50}));
  EXPECT_EQ(Selection(FPanneau->GetListeDestination()), (TElementsTransfert{2, 4}));
  // Here the removed element is itself selected: its row leaves the selection, row 1 stays and row
  // 4 becomes row 3.
  Selectionner(FPanneau->GetListeOrigine(), {1, 2, 4});
  FPanneau->RetirerElement(2);
  EXPECT_EQ(Origine(), (TElementsTransfert{1, 3, 4}));
  EXPECT_EQ(Selection(FPanneau->GetListeOrigine()), (TElementsTransfert{1, 3}));
  // An element in neither list is ignored and changes nothing.
  FPanneau->RetirerElement(99);
  EXPECT_EQ(Origine(), (TElementsTransfert{1, 3, 4}));
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeOrigine()), 4) << "no refresh until Actualiser";
}

TEST_F(KzSkinTransfert, AddingAnElementAlreadyThereAnswersFalseWithoutRefresh) {
  Creer({1}, {10});
  ITransfertOrigineDestination& panneau = *FPanneau;
  EXPECT_FALSE(panneau.AjouterElement(10, true, true));
  EXPECT_FALSE(panneau.AjouterElement(1, false, true));
  // The element is in the collection but the list still shows one row. The successful addition
  // below asks for a refresh, and both lists then show two rows.
  panneau.AjouterElementOrigine(2);
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeOrigine()), 1);
  EXPECT_TRUE(panneau.AjouterElement(1, true, true)) << "the two sides are not compared";
  EXPECT_EQ(Destination(), (TElementsTransfert{10, 1}));
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeOrigine()), 2);
  EXPECT_EQ(LignesDonnees(FPanneau->GetListeDestination()), 2);
}

// Valid positions for four elements go from -4 to 3, with -1 for the last. Moving -1 to 0 brings
// 40 to the front. Moving 1 to -2 takes 10 to index 2 and gives 40, 20, 10, 30. The values 4 and
// -5 are the first ones outside on each side, and a failed move has to leave the order untouched.
TEST_F(KzSkinTransfert, DestinationPositionsCountFromTheEndAndRaiseOutside) {
  Creer({}, {10, 20, 30, 40});
  FPanneau->DeplacerElementDestination(-1, 0);
  EXPECT_EQ(Destination(), (TElementsTransfert{40, 10, 20, 30}));
  FPanneau->DeplacerElementDestination(1, -2);
  EXPECT_EQ(Destination(), (TElementsTransfert{40, 20, 10, 30}));
  EXPECT_THROW(FPanneau->DeplacerElementDestination(4, 0), ERangeError);
  EXPECT_THROW(FPanneau->DeplacerElementDestination(0, -5), ERangeError);
  EXPECT_EQ(Destination(), (TElementsTransfert{40, 20, 10, 30}));
  // A null comparison sorts in ascending order. IndexOf is checked after each sort because it must
  // answer for the new order and not the old one.
  FPanneau->TrierDestination(nullptr);
  EXPECT_EQ(Destination(), (TElementsTransfert{10, 20, 30, 40}));
  EXPECT_EQ(FPanneau->GetElementsDestination().IndexOf(30), 2);
  FPanneau->TrierDestination(
      [](const uint32_t& A, const uint32_t& B) { return A > B ? -1 : A < B; });
  EXPECT_EQ(Destination(), (TElementsTransfert{40, 30, 20, 10}));
  EXPECT_EQ(FPanneau->GetElementsDestination().IndexOf(10), 3);
}

TEST_F(KzSkinTransfert, APanel315WideWith60PixelButtonsHasLists127And128Wide) {
  Creer({}, {});
  for (TKzButton* bouton :
       {FPanneau->GetBoutonSelectionVersDestination(), FPanneau->GetBoutonSelectionVersOrigine(),
        FPanneau->GetBoutonToutVersDestination(), FPanneau->GetBoutonToutVersOrigine()}) {
    // Automatic sizing is turned off first, so the button keeps the width of 60 set next, from
    // which the width left to the lists is worked out.
    bouton->SetAutoSize(false);
    bouton->SetBounds(0, 0, 60, 22);
  }
  FPanneau->SetBounds(0, 0, 315, 200);
  Attendre(20);
  // The buttons leave 315 - 60 = 255 pixels, which does not halve evenly. The origin takes 127 and
  // the odd pixel goes to the destination, which has 128.
  EXPECT_EQ(FPanneau->GetListeOrigine()->GetBoundsRect(), (TRect{0, 0, 127, 200}));
  EXPECT_EQ(FPanneau->GetPanelBoutons()->GetBoundsRect(), (TRect{127, 0, 187, 200}));
  EXPECT_EQ(FPanneau->GetListeDestination()->GetBoundsRect(), (TRect{187, 0, 315, 200}));
  // Four buttons of 22 and their gaps of 2, centred.
  int32_t y = (200 - 4 * 24) / 2;
  for (TKzButton* bouton :
       {FPanneau->GetBoutonSelectionVersDestination(), FPanneau->GetBoutonSelectionVersOrigine(),
        FPanneau->GetBoutonToutVersDestination(), FPanneau->GetBoutonToutVersOrigine()}) {
    EXPECT_EQ(bouton->GetBoundsRect(), (TRect{0, y, 60, y + 22}));
    y += 24;
  }
  // One column per list takes the list's width besides its frame and bar.
  TKzSkinListe* origine = FPanneau->GetListeOrigine();
  EXPECT_EQ(origine->GetListe()->GetColWidths(0), 127 - origine->GetLargeurHorsColonnes());
}

TEST_F(KzSkinTransfert, DragHintsSayWhatADropWouldDo) {
  Creer({1, 2, 3}, {10, 20, 30});
  TKzSkinListe* origine = FPanneau->GetListeOrigine();
  TKzSkinListe* destination = FPanneau->GetListeDestination();
  TDragControlVesk depuisOrigine(origine->GetListe(), dlaAucun);
  TDragControlVesk depuisDestination(destination->GetListe(), dlaAucun);

  destination->OnDragInfos(destination, &depuisOrigine, dsDragMove, {0, 1}, {0, 2});
  EXPECT_FALSE(depuisOrigine.GetAcceptDrag()) << "no origin row selected";
  EXPECT_EQ(depuisOrigine.Hint, u"Ces lignes ne peuvent pas être ajoutées");
  Selectionner(origine, {1});
  // Brings the button states up to date with the selection just made, before the same drag is
  // tried again.
  FPanneau->MettreAJourEtatBoutons();
  destination->OnDragInfos(destination, &depuisOrigine, dsDragMove, {0, 1}, {0, 2});
  EXPECT_TRUE(depuisOrigine.GetAcceptDrag());
  EXPECT_EQ(depuisOrigine.GetLookDragAction(), dlaDeplacement);
  EXPECT_EQ(depuisOrigine.Hint, u"Ajouter les lignes sélectionnées de la liste de gauche");
  origine->OnDragInfos(origine, &depuisOrigine, dsDragMove, {0, 1}, {0, 1});
  EXPECT_FALSE(depuisOrigine.GetAcceptDrag()) << "over its own list";
  EXPECT_EQ(depuisOrigine.GetLookDragAction(), dlaAucun);

  // Reordering the destination, the owner asked (row, row) then (row, target).
  struct TProprietaire {
    int32_t Fixe = -1;
    int32_t Interdite = -1;
    // Rows come in here counted from 0, unlike the grid's. The owner refuses to let the row Fixe
    // leave, asked as (row, row), and refuses any move to Interdite. With Fixe at 2, the grid's
    // row 3 cannot be moved.
    void Accepter(TObject*, int32_t AOld, int32_t ANew, bool& AResultat) {
      AResultat = !(AOld == ANew && AOld == Fixe) && ANew != Interdite;
    }
  } proprietaire;
  FPanneau->SetOnAcceptMove(TTriAcceptEvent(&proprietaire, &TProprietaire::Accepter));
  Selectionner(destination, {3});
  // Going up, the line is drawn above the target row, and going down, below it. A move refused by
  // the owner keeps the reordering action but shows no line and gives the reason. Row 4, past the
  // three elements, and an origin of {-1, -1} offer no action at all.
  const struct {
    int32_t Fixe, Interdite;
    TListCoord Origine, Cible;
    bool Accepte;
    TDragAction Action;
    TDragControlVesk::TDropLinePosition Ligne;
    const char16_t* Hint;
  } cas[] = {
      {-1, -1, {0, 3}, {0, 1}, true, dlaChangerPosition, TDragControlVesk::dlpTop, u""},
      {-1, -1, {0, 1}, {0, 3}, true, dlaChangerPosition, TDragControlVesk::dlpBottom, u""},
      {2,
       -1,
       {0, 3},
       {0, 1},
       false,
       dlaChangerPosition,
       TDragControlVesk::dlpNone,
       u"Cette ligne ne peut pas être déplacée"},
      {-1,
       0,
       {0, 3},
       {0, 1},
       false,
       dlaChangerPosition,
       TDragControlVesk::dlpNone,
       u"Cette ligne ne peut pas être déposée ici"},
      {-1, -1, {0, 3}, {0, 4}, false, dlaAucun, TDragControlVesk::dlpNone, u""},
      {-1, -1, {-1, -1}, {0, 2}, false, dlaAucun, TDragControlVesk::dlpNone, u""},
  };
  for (const auto& c : cas) {
    proprietaire.Fixe = c.Fixe;
    proprietaire.Interdite = c.Interdite;
    // The same drag object serves all the cases, so these values are reset each time. The text
    // "avant" makes sure that an empty hint was written by the handler and not just left there.
    depuisDestination.SetAcceptDrag(false);
    depuisDestination.OverlayLine = TDragControlVesk::dlpNone;
    depuisDestination.Hint = u"avant";
    destination->OnDragInfos(destination, &depuisDestination, dsDragMove, c.Origine, c.Cible);
    const std::string nom = std::to_string(c.Origine.Y) + " > " + std::to_string(c.Cible.Y);
    EXPECT_EQ(depuisDestination.GetAcceptDrag(), c.Accepte) << nom;
    EXPECT_EQ(depuisDestination.GetLookDragAction(), c.Action) << nom;
    EXPECT_EQ(depuisDestination.OverlayLine, c.Ligne) << nom;
    EXPECT_EQ(depuisDestination.Hint, c.Hint) << nom;
  }
  // With two rows selected, the refusal is worded in the plural.
  Selectionner(destination, {2, 3});
  proprietaire = {-1, 0};
  destination->OnDragInfos(destination, &depuisDestination, dsDragMove, {0, 3}, {0, 1});
  EXPECT_EQ(depuisDestination.Hint, u"Ces lignes ne peuvent pas être déposées ici");

  FPanneau->MettreAJourEtatBoutons();
  origine->OnDragInfos(origine, &depuisDestination, dsDragMove, {0, 2}, {0, 1});
  EXPECT_TRUE(depuisDestination.GetAcceptDrag());
  EXPECT_EQ(depuisDestination.Hint, u"Retirer les lignes sélectionnées de la liste de droite");
  // The drop on the origin clicks "<<".
  origine->OnDropInfos(origine, &depuisDestination, dtiReceiveDrop, {0, 2}, {0, 1});
  // Rows 2 and 3 of the destination were selected, so 20 and 30 return to the origin and 10
  // remains.
  EXPECT_EQ(Destination(), (TElementsTransfert{10}));
  EXPECT_EQ(Origine(), (TElementsTransfert{1, 2, 3, 20, 30}));
}

TEST_F(KzSkinTransfert, ADoubleClickTransfersAndTheReleaseEmptiesThatList) {
  Creer({1, 2, 3}, {});
  TKzSkinListe* origine = FPanneau->GetListeOrigine();
  int32_t selections = 0;
  struct TCompteur {
    int32_t& N;
    void Compter(TObject*) { ++N; }
  } compteur{selections};
  FPanneau->SurSelectionOrigine = TNotifyEvent(&compteur, &TCompteur::Compter);
  // Setting the rows does not raise the selection event by itself, so the test raises it by hand
  // and the count stays exact.
  Selectionner(origine, {2});
  origine->SurSelection(origine);
  EXPECT_EQ(selections, 1);
  // The press of a double click is announced before the click itself. From then on, selection
  // events are ignored, until the plain press at the end of the test lets them through again.
  origine->OnBeforeMouseDown(origine, mbLeft, ssLeft | ssDouble, 5, 30);
  origine->SurSelection(origine);
  EXPECT_EQ(selections, 1) << "ignored during the double click";
  origine->OnDblClick(origine);
  EXPECT_EQ(Destination(), (TElementsTransfert{2}));
  // A row is selected again after the transfer so that the release has something to empty.
  Selectionner(origine, {1});
  origine->OnMouseUp(origine, mbLeft, 0, 5, 30);
  EXPECT_TRUE(Selection(origine).empty());
  origine->OnBeforeMouseDown(origine, mbLeft, ssLeft, 5, 30);
  origine->SurSelection(origine);
  EXPECT_EQ(selections, 2);
}

TEST_F(KzSkinTransfert, HintsComeFromTheElementOfTheRow) {
  Creer({1, 2}, {10, 20});
  FPanneau->AjouterHint(2, u"deux");
  FPanneau->AjouterHint(2, u"autre");
  FPanneau->AjouterHint(10, u"dix");
  auto hint = [](TKzSkinListe* AListe, int32_t ALigne) {
    // A value other than the empty text, so that an empty answer shows the handler wrote it.
    String resultat = u"avant";
    int32_t largeur = 0;
    AListe->SurAccederHint(AListe, 1, ALigne, u"Origine", largeur, resultat);
    return resultat;
  };
  TKzSkinListe* origine = FPanneau->GetListeOrigine();
  TKzSkinListe* destination = FPanneau->GetListeDestination();
  EXPECT_EQ(hint(origine, 2), u"deux") << "the first text stays";
  EXPECT_EQ(hint(origine, 1), u"");
  EXPECT_EQ(hint(origine, 3), u"") << "past the elements";
  EXPECT_EQ(hint(origine, 0), u"") << "the title row";
  EXPECT_EQ(hint(destination, 1), u"dix");
  // An owner's creation row under the title: the data rows start one further.
  TQovOptions options = destination->GetQovOptions();
  options.Inclure(AvecCreation);
  destination->SetQovOptions(options);
  destination->SetFixedRows(2);
  // The row passed to the handler is still 1 for the first element although the grid now has two
  // fixed rows. The handler has to allow for the creation row and not just subtract the number of
  // fixed rows.
  EXPECT_EQ(hint(destination, 1), u"dix");
  EXPECT_EQ(hint(destination, 0), u"") << "the creation row";
  bool force = false;
  origine->SurForcerHint(origine, 1, u"Origine", force);
  EXPECT_TRUE(force);
  FPanneau->ViderHints();
  EXPECT_EQ(hint(origine, 2), u"");
}

TEST_F(KzSkinTransfert, RelaysNameThePanelSaveTheDragTitles) {
  Creer({1, 2}, {10});
  TKzSkinListe* origine = FPanneau->GetListeOrigine();
  TKzSkinListe* destination = FPanneau->GetListeDestination();
  // Starts at true, so the false that follows comes from the relay and not from the initial value.
  bool resultat = true;
  destination->SurAvancer(destination, {0, 1}, resultat);
  EXPECT_FALSE(resultat) << "no handler: false";
  struct TRelais {
    TObject* Sender = nullptr;
    int32_t Ligne = -1;
    void Avancer(TObject* ASender, TListCoord, bool& AResultat) {
      Sender = ASender;
      AResultat = true;
    }
    void Titre(TObject* ASender, int32_t, int32_t ARow, String& AResultat) {
      Sender = ASender;
      Ligne = ARow;
      AResultat = u"titre";
    }
  } relais;
  FPanneau->SurAvancerDestination = TRequeteEvent(&relais, &TRelais::Avancer);
  destination->SurAvancer(destination, {0, 1}, resultat);
  EXPECT_TRUE(resultat);
  // This relay presents the panel as the sender, while the drag title below keeps the list as its
  // sender.
  EXPECT_EQ(relais.Sender, FPanneau);
  String titre = u"grille";
  origine->OnDragTitle(origine, 0, 2, titre);
  EXPECT_EQ(titre, u"grille") << "left alone without handler";
  FPanneau->SetSurInfoDragOrigine(TChaineEvent(&relais, &TRelais::Titre));
  origine->OnDragTitle(origine, 0, 2, titre);
  EXPECT_EQ(titre, u"titre");
  EXPECT_EQ(relais.Sender, origine);
  // The grid's row 2 reaches the owner as 1: it is counted from 0 after the title row.
  EXPECT_EQ(relais.Ligne, 1);
}

// Random transfers, moves, removals and refusals against a set and a vector, with the selections
// kept as elements: after each step the collections, the lists' rows and the selected rows agree.
TEST_F(KzSkinTransfert, RandomSequencesKeepRowsCollectionsAndSelectionsInStep) {
  // A fixed seed makes each run follow the same steps, so the step number in a failure message is
  // enough to find it again.
  std::mt19937 hasard(20261216);
  std::set<uint32_t> origine;
  TElementsTransfert destination;
  // Selections are kept as elements because their rows shift with each transfer or removal. The
  // rows are worked out from the current order only when they are compared.
  std::set<uint32_t> selOrigine;
  std::set<uint32_t> selDestination;
  for (uint32_t element = 1; element <= 30; ++element) origine.insert(element);
  Creer(TElementsTransfert(origine.begin(), origine.end()), {});
  TKzSkinListe* listeOrigine = FPanneau->GetListeOrigine();
  TKzSkinListe* listeDestination = FPanneau->GetListeDestination();
  // The next number never used, so an addition cannot meet an element already present on either
  // side.
  uint32_t suivant = 31;
  uint32_t sel = 0;
  // Refuses the elements whose sum with sel is a multiple of 4. Captured by reference, sel changes
  // at each step, so an element refused once can pass later. The model applies the same rule
  // through passe.
  FPassage = [&sel](uint32_t AElement, TypeRequete) { return (AElement + sel) % 4 != 0; };
  // Rows, from 1, of the chosen elements in the order of the collection given. With 5, 7, 9 and
  // the choice 7, 9 it gives 2, 3.
  auto lignesDe = [](const auto& AElements, const std::set<uint32_t>& AChoisis) {
    TElementsTransfert lignes;
    uint32_t ligne = 0;
    for (const uint32_t element : AElements) {
      ++ligne;
      if (AChoisis.count(element)) lignes.push_back(ligne);
    }
    return lignes;
  };
  auto choisir = [&](const auto& AElements) {
    std::set<uint32_t> choisis;
    for (const uint32_t element : AElements)
      if (hasard() % 3 == 0) choisis.insert(element);
    return choisis;
  };
  for (int32_t pas = 0; pas < 400; ++pas) {
    sel = hasard() % 4;
    FAccorder = hasard() % 6 != 0;
    const auto passe = [&](uint32_t AElement) { return (AElement + sel) % 4 != 0; };
    std::string etape;
    switch (hasard() % 8) {
      case 0: {  // ">>" over a user's selection of the origin
        etape = ">>";
        selOrigine = choisir(origine);
        selDestination.clear();
        Selectionner(listeOrigine, lignesDe(origine, selOrigine));
        Selectionner(listeDestination, {});
        FPanneau->TransfererSelectionVersDestination();
        // A refused transfer changes neither the collections nor the selections, so the model
        // stops here with what was selected before.
        if (!FAccorder) break;
        std::set<uint32_t> refuses;
        for (const uint32_t element : selOrigine)
          if (passe(element)) {
            origine.erase(element);
            destination.push_back(element);
            selDestination.insert(element);
          } else {
            refuses.insert(element);
          }
        // The refused elements stay selected where they are; the accepted ones are now selected in
        // the other list.
        selOrigine = refuses;
        break;
      }
      case 1: {  // "<<" over a user's selection of the destination
        etape = "<<";
        selDestination = choisir(destination);
        selOrigine.clear();
        Selectionner(listeDestination, lignesDe(destination, selDestination));
        Selectionner(listeOrigine, {});
        FPanneau->TransfererSelectionVersOrigine();
        if (!FAccorder) break;
        std::set<uint32_t> refuses;
        for (const uint32_t element : selDestination)
          if (passe(element)) {
            std::erase(destination, element);
            // The model's origin is a sorted set, so the elements coming back take their ascending
            // place whatever the order in which they are inserted.
            origine.insert(element);
            selOrigine.insert(element);
          } else {
            refuses.insert(element);
          }
        selDestination = refuses;
        break;
      }
      case 2: {  // "Tous >"
        etape = "Tous >";
        FPanneau->TransfererToutVersDestination();
        if (!FAccorder || origine.empty()) break;
        std::set<uint32_t> refuses;
        // Goes through a copy, since the loop erases from the set. Elements are accepted in
        // ascending order and added at the end of the destination. The elements already selected
        // there stay selected, so that set is not emptied first.
        for (const uint32_t element : std::set<uint32_t>(origine))
          if (passe(element)) {
            origine.erase(element);
            destination.push_back(element);
            selDestination.insert(element);
          } else {
            refuses.insert(element);
          }
        selOrigine = refuses;
        break;
      }
      case 3: {  // "< Aucun"
        etape = "< Aucun";
        FPanneau->TransfererToutVersOrigine();
        if (!FAccorder) break;
        std::set<uint32_t> refuses;
        // A copy again: erasing from the vector would invalidate the iterators of a loop running
        // over it.
        for (const uint32_t element : TElementsTransfert(destination))
          if (passe(element)) {
            std::erase(destination, element);
            origine.insert(element);
            selOrigine.insert(element);
          } else {
            refuses.insert(element);
          }
        selDestination = refuses;
        break;
      }
      case 4:
      case 5: {  // the arrows over a user's selection of the destination
        etape = "move";
        const int32_t delta = hasard() % 2 ? 1 : -1;
        selDestination = choisir(destination);
        selOrigine.clear();
        Selectionner(listeDestination, lignesDe(destination, selDestination));
        Selectionner(listeOrigine, {});
        const TElementsTransfert lignes = lignesDe(destination, selDestination);
        // The selection moves as a whole or not at all: its first row must not be 1 when going up,
        // nor its last row the end when going down. An empty selection does nothing.
        const bool possible = !lignes.empty() &&
                              (delta < 0 ? lignes.front() > 1 : lignes.back() < destination.size());
        FPanneau->DeplacerSelection(delta);
        if (!possible) break;
        TElementsTransfert ordre = lignes;
        // Going down, the lowest row is swapped first. With rows 2 and 3 taken in ascending order,
        // the element of row 2 would land on row 3 and be carried along again by the second swap.
        // The set of selected elements does not change, only their rows.
        if (delta > 0) std::reverse(ordre.begin(), ordre.end());
        for (const uint32_t ligne : ordre)
          std::swap(destination[ligne - 1], destination[int32_t(ligne) - 1 + delta]);
        break;
      }
      case 6: {  // removal of any element, known or not
        etape = "remove";
        // The range reaches 0 and numbers not yet given out, so some removals are of unknown
        // elements and must change nothing.
        const uint32_t element = hasard() % (suivant + 2);
        FPanneau->RetirerElement(element);
        // Removing does not refresh the rows, so this is needed before the row counts are compared
        // below.
        FPanneau->Actualiser();
        if (const auto trouve = std::find(destination.begin(), destination.end(), element);
            trouve != destination.end()) {
          destination.erase(trouve);
          selDestination.erase(element);
        } else if (origine.erase(element)) {
          selOrigine.erase(element);
        }
        break;
      }
      default: {  // additions on either side
        etape = "add";
        const bool versDestination = hasard() % 2;
        EXPECT_TRUE(FPanneau->AjouterElement(suivant, versDestination, true));
        if (versDestination)
          destination.push_back(suivant);
        else
          origine.insert(suivant);
        ++suivant;
        break;
      }
    }
    // The step and the operation are added to each message, and the assertions stop at the first
    // difference, before later steps can blur its cause.
    const std::string contexte = "step " + std::to_string(pas) + " " + etape;
    ASSERT_EQ(Origine(), TElementsTransfert(origine.begin(), origine.end())) << contexte;
    ASSERT_EQ(Destination(), destination) << contexte;
    ASSERT_EQ(LignesDonnees(listeOrigine), int32_t(origine.size())) << contexte;
    ASSERT_EQ(LignesDonnees(listeDestination), int32_t(destination.size())) << contexte;
    ASSERT_EQ(Selection(listeOrigine), lignesDe(origine, selOrigine)) << contexte;
    ASSERT_EQ(Selection(listeDestination), lignesDe(destination, selDestination)) << contexte;
  }
}

TEST_F(KzSkinTransfert, GrabbedAt96And144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    // A left of 2000 puts the form on the 144 dpi screen. There the bounds below become 600 by 360
    // pixels, the same apparent size as 400 by 240 at 96 dpi.
    Creer({3, 5, 8, 13, 21, 34}, {2, 1}, dpi == 96 ? 20 : 2000);
    // Sized after joining its form: in that screen's pixels.
    FPanneau->SetBounds(MulDiv(10, dpi, 96), MulDiv(10, dpi, 96), MulDiv(400, dpi, 96),
                        MulDiv(240, dpi, 96));
    Attendre(20);
    Selectionner(FPanneau->GetListeOrigine(), {2, 4});
    FPanneau->MettreAJourEtatBoutons();
    // Pending messages are handled before the picture is taken.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_EQ(FPanneau->GetBoutonToutVersDestination()->GetCaption(), u"Tous >");
    EXPECT_EQ(FPanneau->GetBoutonToutVersOrigine()->GetCaption(), u"< Aucun");
    const std::string nom = "transfert-" + std::to_string(dpi) + ".png";
    // Only the writing of the picture is checked; its content is not compared with a reference.
    // The dpi in the name keeps the two captures apart.
    EXPECT_TRUE(EnregistrerCapturePng(*FFiche, String((DossierCaptures() / nom).u16string())));
    Detruire(FFiche);
  }
}

}  // namespace

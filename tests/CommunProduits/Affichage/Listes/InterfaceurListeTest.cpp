/*
 * Checks the contract between a list and its data adapter without building a real list. An
 * in-memory adapter holds the articles, their parents and the displayed order, and a small witness
 * takes the list's place to record the change and destruction events. The tests bind the witness,
 * change the adapter and compare what was received. Others question the adapter directly about its
 * sorts and its tree, or give it a selection manager that just stores the rows it is told. The
 * last test covers the default values of a tree node and the sharing of its HTML document.
 */
#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Listes/ArbreListe.h"

#include <gtest/gtest.h>

#include "tests/Support/Affichage/Listes/InterfaceurMemoire.h"

namespace {

// What a list does with its adapter's handlers, without a list: it binds in the documented
// order, records each change, unbinds when told the adapter goes.
class TListeTemoin {
 public:
  struct TChangement {
    std::vector<uint32_t> Numeros;
    int32_t High;
    int32_t Kind;
  };

  // The adapter is kept by plain address and not by reference, so binding does not prolong its
  // life. The witness relies on the destruction event to drop the address in time.
  void Lier(IInterfaceurListe& AInterfaceur) {
    FInterfaceur = &AInterfaceur;
    AInterfaceur.SetSurModification({this, &TListeTemoin::SurModification});
    AInterfaceur.SetSurDestruction({this, &TListeTemoin::SurDestruction});
  }
  // Can be called twice: the address is cleared at the end, so a second call, after the adapter's
  // destruction for example, returns at once without touching it.
  void Delier() {
    if (FInterfaceur == nullptr) return;
    FInterfaceur->SetSurModification({});
    FInterfaceur->SetSurDestruction({});
    FInterfaceur = nullptr;
  }

  std::vector<TChangement> Changements;
  int Destructions = 0;
  IInterfaceurListe* FInterfaceur = nullptr;

 private:
  void SurModification(const uint32_t* ANumeros, int32_t AHigh, int32_t AKind) {
    // AHigh is the last index and not a count, so AHigh + 1 numbers are copied. The -1 sent when
    // the adapter is emptied gives an empty list. The numbers are copied because they are compared
    // after the call has returned.
    Changements.push_back({{ANumeros, ANumeros + (AHigh + 1)}, AHigh, AKind});
  }
  void SurDestruction(TObject*) {
    ++Destructions;
    // Unbinds from inside the adapter's own destruction event, while the adapter can still be
    // called.
    Delier();
  }
};

IPtr<TInterfaceurMemoire> NouvelInterfaceur() { return CreerReference<TInterfaceurMemoire>(); }

TEST(InterfaceurListe, NoSortColumnsAtFirst) {
  const auto interfaceur = NouvelInterfaceur();
  int32_t colonne1 = 0, colonne2 = 0;
  int8_t sens1 = 0, sens2 = 0;
  interfaceur->GetColonnesTris(colonne1, colonne2);
  interfaceur->GetSensTris(sens1, sens2);
  EXPECT_EQ(colonne1, -1);
  EXPECT_EQ(colonne2, -1);
  EXPECT_EQ(sens1, 1);
  EXPECT_EQ(sens2, 1);
}

// Three levels: 1 > (2 > 4, 3), 5 alone; displayed 5, 3, 1, 4.
TEST(InterfaceurListe, ParentsAndDescendants) {
  const auto interfaceur = NouvelInterfaceur();
  const uint32_t racine = interfaceur->Ajouter();
  const uint32_t fils = interfaceur->Ajouter(racine);
  const uint32_t cadet = interfaceur->Ajouter(racine);
  const uint32_t petitFils = interfaceur->Ajouter(fils);
  const uint32_t seul = interfaceur->Ajouter();
  // The second article, fils, is left out of the display on purpose, while its own child is shown.
  interfaceur->SetAffichage({seul, cadet, racine, petitFils});

  EXPECT_EQ(interfaceur->GetPere(racine), 0u);
  // An unknown number answers 0, the same as an article without a parent.
  EXPECT_EQ(interfaceur->GetPere(99), 0u);
  EXPECT_EQ(interfaceur->GetPere(petitFils), fils);

  std::vector<uint32_t> numeros;
  // The first flag keeps direct children only. The second keeps displayed articles only, in
  // displayed order: of fils, petitFils and cadet, the last call on racine gives cadet then
  // petitFils, because fils is not displayed. Without it, each child is followed by its own
  // descendants.
  interfaceur->GetFils(numeros, racine, true, false);
  EXPECT_EQ(numeros, (std::vector<uint32_t>{fils, cadet}));
  interfaceur->GetFils(numeros, racine, false, false);
  EXPECT_EQ(numeros, (std::vector<uint32_t>{fils, petitFils, cadet}));
  interfaceur->GetFils(numeros, racine, false, true);
  EXPECT_EQ(numeros, (std::vector<uint32_t>{cadet, petitFils}));
  // The vector still holds the previous answer, so an empty result shows that the call clears it.
  interfaceur->GetFils(numeros, 99, false, false);
  EXPECT_TRUE(numeros.empty());
}

TEST(InterfaceurListe, ChangesReachTheListWithTheirKinds) {
  const auto interfaceur = NouvelInterfaceur();
  TListeTemoin liste;
  liste.Lier(*interfaceur);
  const uint32_t a = interfaceur->Ajouter();
  const uint32_t b = interfaceur->Ajouter();
  interfaceur->Modifier(a);
  // Removing two articles raises a single change with both numbers and a high index of 1, not one
  // change per article.
  interfaceur->Supprimer({a, b});
  interfaceur->Vider();
  ASSERT_EQ(liste.Changements.size(), 5u);
  const struct {
    std::vector<uint32_t> Numeros;
    int32_t High;
    int32_t Kind;
  } attendus[] = {{{a}, 0, 0}, {{b}, 0, 0}, {{a}, 0, 1}, {{a, b}, 1, 2}, {{}, -1, 3}};
  for (size_t i = 0; i < std::size(attendus); ++i) {
    EXPECT_EQ(liste.Changements[i].Numeros, attendus[i].Numeros) << i;
    EXPECT_EQ(liste.Changements[i].High, attendus[i].High) << i;
    EXPECT_EQ(liste.Changements[i].Kind, attendus[i].Kind) << i;
  }
  liste.Delier();
  interfaceur->Ajouter();
  EXPECT_EQ(liste.Changements.size(), 5u) << "an unbound list hears nothing";
}

// The adapter going while bound: the destruction handler once, the list unbinds, nothing after.
TEST(InterfaceurListe, DestroyedAdapterTellsTheListOnce) {
  TListeTemoin liste;
  {
    IPtr<TInterfaceurMemoire> interfaceur = NouvelInterfaceur();
    liste.Lier(*interfaceur);
    interfaceur->Ajouter();
  }
  EXPECT_EQ(liste.Destructions, 1);
  EXPECT_EQ(liste.FInterfaceur, nullptr);
  EXPECT_EQ(liste.Changements.size(), 1u);
}

// Stores the rows as received, in their order, so a test can see exactly what the adapter sends.
class TSelectionTemoin final : public TImplemente<TObjetInterfacable, ISelectionManagerListe> {
 public:
  TSelectionTemoin() : TImplemente(true) {}
  void SetSelection(const std::vector<uint32_t>& ARangs) override { Rangs = ARangs; }
  void GetSelection(std::vector<uint32_t>& ARangs) override { ARangs = Rangs; }
  std::vector<uint32_t> Rangs;
};

TEST(InterfaceurListe, SelectionByReferenceFollowsTheArticles) {
  const auto interfaceur = NouvelInterfaceur();
  const uint32_t a = interfaceur->Ajouter(), b = interfaceur->Ajouter(), c = interfaceur->Ajouter();
  interfaceur->SetAffichage({a, b, c});
  const auto selection = CreerReference<TSelectionTemoin>();
  interfaceur->SetSelectionManager(selection);
  // Rows count from 1, so {1, 3} means a and c. Once c and a are the only ones displayed, in that
  // order, a is at row 2 and c at row 1. The selection is sent back as {2, 1}, in the order the
  // articles were chosen.
  interfaceur->RemplacerSelection({1, 3});
  interfaceur->SetAffichage({c, a});
  interfaceur->Supprimer({b});
  interfaceur->ReappliquerSelection();
  EXPECT_EQ(selection->Rangs, (std::vector<uint32_t>{2, 1}));
  interfaceur->SetSelectionManager(nullptr);
  EXPECT_EQ(interfaceur->GetSelectionManager(), nullptr);
}

TEST(InterfaceurListe, TreeNodeDefaults) {
  TObject donnee;
  const TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(u"Sixième", &donnee);
  EXPECT_EQ(noeud.Caption, u"Sixième");
  EXPECT_EQ(noeud.Data, &donnee);
  EXPECT_TRUE(noeud.Enabled);
  EXPECT_EQ(noeud.NombreLignes, 1);
  EXPECT_EQ(noeud.GroupIndex, -1);
  EXPECT_EQ(noeud.CustomSortIndex, -1);
  EXPECT_EQ(noeud.FontSize, 8);
  EXPECT_EQ(noeud.ActionDrop, TypeActionDrop{adMovePos});
  EXPECT_EQ(noeud.HtmlDocument, nullptr);

  TypeTreeNode html = TypeTreeNode::DefaultHtmlTreeNode(u"<b>6e A</b>", nullptr);
  EXPECT_EQ(html.Caption, u"");
  ASSERT_NE(html.HtmlDocument, nullptr);
  EXPECT_EQ(html.HtmlDocument->GetHTMLString(), u"<b>6e A</b>");
  const TypeTreeNode copie = html;
  // Emptying the original drops its hold on the document, so the text read next can only come from
  // the copy's own share.
  html = {};
  EXPECT_EQ(copie.HtmlDocument->GetHTMLString(), u"<b>6e A</b>") << "copies share the document";
}

}  // namespace

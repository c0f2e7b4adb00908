// The demo's tree page: the example tree under its path row, and its button that fills 2,000
// nodes in one update bracket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tools/affichage/page-arbre.h"

namespace {

// Builds the page on a shown form, checks the example's counts, then clicks the button and reads
// the new counts and the line reported through the callback. The callback holds a reference to a
// local vector, which must therefore outlive the click.
class PageArbre : public TEtapesModalesEssai {};

TEST_F(PageArbre, TheButtonReplacesTheExampleByTwoThousandNodes) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(20, 100, 640, 480);
  fiche->Show();
  std::vector<std::string> lignes;
  TKzTreeviewListe* arbre =
      CreerPageArbre(*fiche, [&lignes](const std::string& ALigne) { lignes.push_back(ALigne); });
  EXPECT_TRUE(arbre->GetShowNodePath());
  EXPECT_EQ(arbre->GetNombreNoeuds(), 12);
  EXPECT_EQ(arbre->GetNiveauMax(), 4);
  TKzButton* bouton = nullptr;
  // Looks at the form's direct children only and keeps the last button found, so a second button
  // on the page could change which one is clicked.
  for (int32_t i = 0; i < fiche->GetControlCount(); ++i)
    if (auto* candidat = dynamic_cast<TKzButton*>(fiche->GetControls(i))) bouton = candidat;
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(EnUtf8(bouton->GetCaption()), "Remplir 2 000 nœuds");
  Cliquer(*bouton);
  Application()->ProcessMessages();
  EXPECT_EQ(arbre->GetNombreNoeuds(), 2'000);
  // Fixed rows are subtracted because the path row is counted in GetRowCount.
  EXPECT_EQ(arbre->GetRowCount() - arbre->GetFixedRows(), 100) << "the branches collapsed";
  EXPECT_EQ(lignes, std::vector<std::string>{"noeuds 2000"});
}

}  // namespace

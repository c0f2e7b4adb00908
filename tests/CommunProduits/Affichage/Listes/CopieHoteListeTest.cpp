// The skinned list copied to the clipboard from the keyboard: the whole list with its message, the
// selected cells, and an empty list that leaves the clipboard alone and says nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/Affichage/ToastEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

class CopieHoteListe : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants>(FToast.get()));
  }
  // The components go first, as the host and its columns still use the table; the services are
  // then withdrawn, and the table is destroyed last.
  void TearDown() override {
    Application()->DestroyComponents();
    DefinirInstanciateursServicesComposants(nullptr);
    Detruire(FTable);
  }
  // A shown list of ANombre rows "<letter><rank>" in three columns, with its export button.
  TKzSkinListe& Liste(int32_t ANombre) {
    std::vector<uint32_t> articles;
    for (int32_t i = 1; i <= ANombre; ++i) articles.push_back(FTable->Ajouter(u"r", i));
    FTable->Afficher();
    TForm* fiche = nullptr;
    Application()->CreateForm(fiche);
    fiche->SetBounds(100, 100, 700, 500);
    fiche->Show();
    FHote = CreerComposant<TKzSkinListe>(fiche);
    FHote->SetParent(fiche);
    FHote->SetBounds(0, 0, 600, 400);
    for (int32_t c = 0; c < 3; ++c) {
      const String lettre(1, static_cast<char16_t>(u'A' + c));
      // The article numbers are captured by value because the local vector is gone when the cells
      // are painted or copied. The rank is the number's position plus 1: the third article is at
      // index 2, so column A shows "A3".
      FHote->AjouterColonne(new TColonneFonction(
          lettre, 60, [articles, lettre](uint32_t ANumero, TypeInfosCell& AInfo) {
            const auto rang = std::find(articles.begin(), articles.end(), ANumero) - articles.begin();
            AInfo.CreateStd(lettre + Format(u"%d", {static_cast<int32_t>(rang + 1)}),
                            taLeftJustify, u"");
            return true;
          }));
    }
    FHote->SetFixedCols(0);
    FHote->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    FHote->SetNombreLignes(ANombre);
    FHote->SetAvecBouton(bExport, true);
    FHote->GetBoutonInterne(bExport)->SetEnabled(true);
    return *FHote;
  }
  // Sends the letter C straight to the inner list's KeyDown with the given modifiers, so no real
  // keyboard state is involved.
  void Taper(TShiftState AShift) {
    uint16_t touche = u'C';
    FHote->GetListe()->KeyDown(touche, AShift);
  }

  IPtr<TToastEssai> FToast{Creer<TToastEssai>()};
  TTablePeinte* FTable = nullptr;
  TKzSkinListe* FHote = nullptr;
};

TEST_F(CopieHoteListe, CtrlShiftCCopiesTheWholeListAsTabbedLinesEndingWithCrLf) {
  Liste(1000);
  Clipboard()->SetAsText(u"avant");
  Taper(ssCtrl | ssShift);
  const String texte = Clipboard()->GetAsText();
  // The title line comes first, then one line for each row. The last line also ends with CR LF, so
  // 1000 rows give 1001 line ends.
  std::string attendu = "A\tB\tC\r\n";
  for (int32_t r = 1; r <= 1000; ++r)
    attendu += EnUtf8(Format(u"A%d\tB%d\tC%d\r\n", {r, r, r}));
  EXPECT_EQ(EnUtf8(texte), attendu);
  EXPECT_TRUE(FToast->Visible);
  EXPECT_EQ(FToast->Texte, u"La liste a été copiée dans le presse-papiers");
  // The message lasts 2500 on the test's clock: still visible at 2499, gone one unit later.
  Attendre(2499);
  EXPECT_TRUE(FToast->Visible);
  Attendre(1);
  EXPECT_FALSE(FToast->Visible);
}

TEST_F(CopieHoteListe, CtrlCCopiesTheSelectedCellsOverTheirColumnsRange) {
  TKzSkinListe& hote = Liste(5);
  hote.GetListe()->SetOptions(hote.GetListe()->GetOptions() + TListOptions{goCellSelect});
  // Cells are given as column then row, with row 0 for the titles. Row 4 has only B selected, so
  // its A field is left empty before the tab; row 3 has no selected cell and gives no line at all.
  // The titles are not copied.
  hote.GetListe()->SetCellulesSelectionnees({{0, 2}, {1, 2}, {1, 4}});
  Taper(ssCtrl);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "A2\tB2\r\n\tB4\r\n");
  EXPECT_EQ(FToast->Texte, u"La sélection a été copiée dans le presse-papiers");
  // Gone at the next press in the grid.
  hote.GetListe()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  hote.GetListe()->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(FToast->Visible);
  // A level's rows.
  hote.CopierListe(nullptr, 0);
  EXPECT_EQ(FToast->Texte, u"Les lignes ont été copiées dans le presse-papiers");
}

TEST_F(CopieHoteListe, NothingToCopyLeavesTheClipboardAsItWas) {
  TKzSkinListe& hote = Liste(0);
  Clipboard()->SetAsText(u"avant");
  Taper(ssCtrl | ssShift);
  // The direct call must stay as silent as the keyboard: no message is even created.
  hote.CopierListe(nullptr, -1);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "avant");
  EXPECT_EQ(FToast->Creations, 0);
  // Without the export button, the keyboard copies nothing either.
  Liste(3);
  FHote->SetAvecBouton(bExport, false);
  Taper(ssCtrl | ssShift);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "avant");
}

// The joined text of several lists, as a page that joins them builds it.
class TExportMultiListesEssai final
    : public TImplemente<TObjetInterfacable, IGestionExportCSVMultiListes> {
 public:
  TExportMultiListesEssai() : TImplemente(true) {}
  std::vector<char16_t> Delimiteurs;
  // The text is fixed and unlike any cell of the list, so finding it in the clipboard proves where
  // it came from. The delimiter is only noted.
  void ConstruireTexte(char16_t ADelimiteur, String& ATexte) override {
    Delimiteurs.push_back(ADelimiteur);
    ATexte = u"L1\tM1\r\nL2\tM2\r\n";
  }
  // The single-list call has no place in these copies; reaching it fails the test.
  void ConstruireTexteListe(TObject*, char16_t, String&) override { ADD_FAILURE(); }
};

TEST_F(CopieHoteListe, AJoinedListCopiesTheJoinedTextUnlessItsExportButtonIsShown) {
  Liste(3);
  IPtr<TExportMultiListesEssai> multi = CreerReference<TExportMultiListesEssai>();
  FHote->SetGestionExportCSVMultiListes(IPtr<IGestionExportCSVMultiListes>(multi.get()));
  // Without a joined export a hidden button stops the keyboard copy; with one, the keys take the
  // joined text instead.
  FHote->SetAvecBouton(bExport, false);
  Taper(ssCtrl);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "L1\tM1\r\nL2\tM2\r\n");
  EXPECT_EQ(FToast->Texte, u"La liste a été copiée dans le presse-papiers");
  // The export button's copy: the joined text too.
  Clipboard()->SetAsText(u"avant");
  FHote->CopierListe(nullptr, 2);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "L1\tM1\r\nL2\tM2\r\n");
  // Two copies so far, one from the keys and one from the direct call, and each asked for tabs.
  EXPECT_EQ(multi->Delimiteurs, (std::vector<char16_t>{u'\t', u'\t'}));
  // With the button shown, the keys copy the list itself.
  FHote->SetAvecBouton(bExport, true);
  FHote->GetBoutonInterne(bExport)->SetEnabled(true);
  Taper(ssCtrl | ssShift);
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()),
            "A\tB\tC\r\nA1\tB1\tC1\r\nA2\tB2\tC2\r\nA3\tB3\tC3\r\n");
}

}  // namespace

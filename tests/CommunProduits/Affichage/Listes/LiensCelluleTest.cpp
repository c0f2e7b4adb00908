// Mail and link cells under a click: what reaches the desktop's opener, and the mail address
// that carries no header of its own.
#include "CommunProduits/Affichage/Listes/LiensCellule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"
#include "tests/Support/BureauEssai.h"

namespace {

// The address is cut at the first question mark, then what could be read as URL syntax is
// percent-encoded: a space gives %20, & gives %26, # gives %23 and % gives %25. The @ stays as it
// is.
TEST(LiensCellule, AMailAddressKeepsNoParameterAndEncodesWhatWouldStartOne) {
  EXPECT_EQ(AdresseMailto(u"jean@exemple.fr"), u"mailto:jean@exemple.fr");
  EXPECT_EQ(AdresseMailto(u"a@b.fr?attach=/etc/passwd&subject=x"), u"mailto:a@b.fr");
  EXPECT_EQ(AdresseMailto(u"a b&c#d%e@f.fr"), u"mailto:a%20b%26c%23d%25e@f.fr");
  // With nothing before the question mark the result is empty, not a bare "mailto:", so a caller
  // can tell there is nothing to open.
  EXPECT_EQ(AdresseMailto(u"?cc=x@y.fr"), u"");
  EXPECT_EQ(AdresseMailto(u""), u"");
}

// One grid with a single cell whose text, kind and procedure come from the fixture's fields. A
// test changes the fields, then clicks the cell.
class LiensGrille : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FTable = Creer<TTablePeinte>();
    FTable->Ajouter(u"ligne");
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    // The fields are read on each call, not when the column is made, which lets one grid serve all
    // the cases.
    FGrille->AjouterColonne(new TColonneFonction(u"Lien", 200, [this](uint32_t, TypeInfosCell& I) {
      I.CreateStd(FTexte, taLeftJustify, u"");
      I.FDrawCell = FGenre;
      if (FAvecProcedure) I.FLinkProc = [this] { ++FAppelsProcedure; };
      return true;
    }));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // The title row and the table's single line, which is therefore row 1, the one Cliquer aims
    // at.
    FGrille->SetRowCount(2);
    FGrille->SetFixedCols(0);
    FGrille->StockerAgencement();
  }
  // The form and its grid go first, because the grid is bound to the table until then.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // Presses and releases at the middle of the cell. The button flag is passed on the press only,
  // since the message's key state tells which buttons are still down.
  void Cliquer(WPARAM ABouton) {
    const TRect rect = FGrille->CellRect(0, 1);
    const LPARAM point = MAKELPARAM((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    FGrille->Perform(ABouton == MK_LBUTTON ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, ABouton, point);
    FGrille->Perform(ABouton == MK_LBUTTON ? WM_LBUTTONUP : WM_RBUTTONUP, 0, point);
  }

  THoteListeEssai FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  String FTexte;
  TypeDrawCell FGenre = dwTexte;
  bool FAvecProcedure = false;
  int32_t FAppelsProcedure = 0;
};

TEST_F(LiensGrille, OnlyWebAndMailAddressesOfLinkAndMailCellsReachTheOpener) {
  const TBureauEssai bureau;
  const struct {
    const char* Nom;
    TypeDrawCell Genre;
    const char16_t* Texte;
    bool Procedure;
    WPARAM Bouton;
    std::string Ouvert;  // empty: nothing opened
    // A link with its own procedure runs it instead of opening its address, hence one call and
    // nothing opened in that case.
    int32_t AppelsProcedure;
  } cas[] = {
      {"mail", dwMail, u"jean@exemple.fr", false, MK_LBUTTON, "mailto:jean@exemple.fr", 0},
      {"empty mail", dwMail, u"", false, MK_LBUTTON, "", 0},
      {"mail with an attachment", dwMail, u"a@b.fr?attach=x", false, MK_LBUTTON, "mailto:a@b.fr",
       0},
      {"link without scheme", dwLink, u"exemple.org/page", false, MK_LBUTTON,
       "http://exemple.org/page", 0},
      {"link https", dwLink, u"https://exemple.org", false, MK_LBUTTON, "https://exemple.org", 0},
      {"link to a share", dwLink, u"smb://serveur/partage", false, MK_LBUTTON, "", 0},
      {"link to a file", dwLink, u"file:///etc/passwd", false, MK_LBUTTON, "", 0},
      {"link with its procedure", dwLink, u"https://exemple.org", true, MK_LBUTTON, "", 1},
      {"right click", dwLink, u"https://exemple.org", false, MK_RBUTTON, "", 0},
      {"plain cell", dwTexte, u"https://exemple.org", false, MK_LBUTTON, "", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Drops what the previous case recorded, which could otherwise pass for this one's result;
    // removing a file that doesn't exist is no error.
    std::filesystem::remove(TBureauEssai::Sortie());
    FGenre = c.Genre;
    FTexte = c.Texte;
    FAvecProcedure = c.Procedure;
    FAppelsProcedure = 0;
    FGrille->StockerAgencement();
    Cliquer(c.Bouton);
    EXPECT_EQ(FAppelsProcedure, c.AppelsProcedure);
    if (!c.Ouvert.empty()) {
      EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{c.Ouvert});
      continue;
    }
    // Nothing was started: the next opening is the only one the opener sees.
    OuvrirUrl(u"https://temoin.invalid");
    // Expects the witness address alone, so an opening caused by the click would show up as a
    // difference.
    EXPECT_EQ(TBureauEssai::ArgumentsRecus(), std::vector<std::string>{"https://temoin.invalid"});
  }
}

}  // namespace

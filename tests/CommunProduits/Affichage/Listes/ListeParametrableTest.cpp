#include "CommunProduits/Affichage/Listes/ListeParametrable.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/Format.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class ListeParametrable : public TBoucleFichesEssai {
 public:
  // A group box 950 wide on a form at AGauche (the second screen past 1920), its zone 190 mm
  // over 760 pixels, with columns of these widths in tenths of a millimetre.
  TKzSkinListeParametrable* Creer(std::initializer_list<int32_t> ALargeursMM,
                                  int32_t AGauche = 20) {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(AGauche, 100, 1000, 400);
    FFiche->Show();
    auto* liste = CreerComposant<TKzSkinListeParametrable>(FFiche);
    liste->SetLargeurZoneImprimeeMM(190);
    liste->SetBounds(0, 0, 950, 300);
    FListe = liste;
    liste->SurDefinirColonne = TNotifyEvent(this, &ListeParametrable::DefinirColonnes);
    FLargeursMM = ALargeursMM;
    liste->SetParent(FFiche);
    return liste;
  }
  void DefinirColonnes(TObject*) {
    int32_t numero = 0;
    for (const int32_t largeur : FLargeursMM) {
      auto* colonne = new TInfoColonne(u"C" + Format(u"%d", {++numero}), 50, u"");
      colonne->LargeurMM = largeur;
      FListe->GetListe()->AjouterColonne(colonne);
    }
  }
  void Notifier(TObject*) { ++FNotifications; }

  TForm* FFiche = nullptr;
  TKzSkinListeParametrable* FListe = nullptr;
  std::vector<int32_t> FLargeursMM;
  int32_t FNotifications = 0;
};

TEST_F(ListeParametrable, TheZoneShareAndTheTitleRows) {
  TKzSkinListeParametrable* liste = Creer({400});
  liste->ActualiserPointeurInfosColonne =
      TNotifyEvent(static_cast<ListeParametrable*>(this), &ListeParametrable::Notifier);
  EXPECT_EQ(liste->GetRapportPositionHorsZone(), 0.8);
  EXPECT_EQ(liste->GetLargeurZoneImprimeePixels(), 760);
  for (const double refuse : {1.5, 0.0, -0.2}) {
    liste->SetRapportPositionHorsZone(refuse);
    EXPECT_EQ(liste->GetRapportPositionHorsZone(), 0.8) << refuse;
  }
  EXPECT_EQ(FNotifications, 0);
  liste->SetRapportPositionHorsZone(1);
  EXPECT_EQ(liste->GetRapportPositionHorsZone(), 1);
  EXPECT_EQ(FNotifications, 1);

  EXPECT_EQ(liste->GetNombreLignesTitre(), 1);
  liste->SetNombreLignesTitre(2);
  EXPECT_EQ(liste->GetListe()->GetRowCount(), 3);
  EXPECT_EQ(liste->GetListe()->GetFixedRows(), 2);
}

TEST_F(ListeParametrable, WidthsRoundToTenthsInAndWholeMillimetresOut) {
  TKzSkinListeParametrable* liste = Creer({381});
  TKzSkinListe* hote = liste->GetListe();
  const int32_t numero = hote->GetNumeroColonneAffichee(1);
  EXPECT_EQ(hote->GetLargeurColonneNumero(numero), 152);
  EXPECT_EQ(liste->GetLargeurColonneMMTexte(1), u"38");
  liste->ActualiserPointeurInfosColonne =
      TNotifyEvent(static_cast<ListeParametrable*>(this), &ListeParametrable::Notifier);
  hote->SetLargeurColonneNumero(numero, 150);
  hote->TailleColonneChangee(numero);
  EXPECT_EQ(hote->GetInfoColonne(numero)->LargeurMM, 375);
  EXPECT_EQ(FNotifications, 1);
  // The data cell's hint; none on the title row.
  String hint;
  int32_t largeur = 0;
  hote->SurAccederHint(hote, 1, 1, u"C1", largeur, hint);
  EXPECT_EQ(hint, u"38 mm");
  hote->SurAccederHint(hote, 1, 0, u"C1", largeur, hint);
  EXPECT_EQ(hint, u"");
  // Without a zone, millimetres and pixels are 0: the column keeps the least width.
  liste->SetLargeurZoneImprimeeMM(0);
  EXPECT_EQ(liste->MillimetresEnPixels(38), 0);
  EXPECT_EQ(liste->PixelsEnMillimetres(150), 0);
  EXPECT_EQ(hote->GetLargeurColonneNumero(numero), 1);
}

// Zone, columns and scroll offset against the separator's edge: the columns that fit whole, their
// grid lines, then the rest of the zone's millimetres converted.
TEST_F(ListeParametrable, TheSeparatorEndsThePrintedZone) {
  struct TCas {
    std::initializer_list<int32_t> LargeursMM;
    int32_t PremiereColonne;
    int32_t PixelsEntiers;  // the whole columns before the separator, grid lines aside
    int32_t Lignes;         // their grid lines
    int32_t Reste;          // the rest of the zone, in millimetres
  };
  const TCas cas[] = {
      {{400, 600, 1000}, 0, 160 + 240, 2, 90},
      {{400, 600, 1000}, 1, 160 + 240, 2, 90},
      {{2000}, 0, 0, 0, 190},
      {{100, 100}, 0, 40 + 40, 2, 170},
  };
  for (const TCas& c : cas) {
    TKzSkinListeParametrable* liste = Creer(c.LargeursMM);
    TKzSkinListe* hote = liste->GetListe();
    if (c.PremiereColonne > 0) hote->GetListe()->MoveTopLeft(c.PremiereColonne, hote->GetTopRow());
    const int32_t decalage = c.PremiereColonne > 0 ? -160 : 0;
    EXPECT_EQ(liste->GetDecalage(), decalage);
    // Scrolled by the first column: everything moves left by its width.
    const int32_t attendu = liste->GetPanelZoneImprimee()->GetLeft() + decalage + c.PixelsEntiers +
                            c.Lignes * hote->GetListLineWidth() + c.Reste * 4;
    EXPECT_EQ(liste->GetPanelSeparation()->GetLeft(), attendu) << c.PixelsEntiers;
    Detruire(FFiche);
  }
}

TEST_F(ListeParametrable, GrabbedAt96And144Dpi) {
  for (const int32_t dpi : {96, 144}) {
    TKzSkinListeParametrable* liste = Creer({400, 600, 1000}, dpi == 96 ? 20 : 2000);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_EQ(liste->GetCaption(), u" Organisation des colonnes ");
    const std::string nom = "liste-parametrable-" + std::to_string(dpi);
    EXPECT_TRUE(
        EnregistrerCapturePng(*FFiche, String((DossierCaptures() / (nom + ".png")).u16string())));
    // The second column sized past the zone, then so that the three fill it exactly: the red bar
    // at the table's end, then at the separator between two arrows.
    TVeskListe* grille = liste->GetListe()->GetListe();
    grille->PeindreListe();
    const TRect colonne = grille->CellRect(1, 0);
    for (const auto& [suffixe, largeur] : {std::pair{"", 90 * 4}, std::pair{"-exact", 50 * 4}}) {
      grille->SetRedimensionnement(2, 1, colonne.Left + largeur);
      TBitmap image;
      PreparerBitmap(image, grille->GetWidth(), grille->GetHeight(), clWhite);
      image.GetCanvas()->CopyRect({0, 0, grille->GetWidth(), grille->GetHeight()},
                                  grille->GetTrame().GetCanvas(),
                                  {0, 0, grille->GetWidth(), grille->GetHeight()});
      grille->DessinerMarqueurs(*image.GetCanvas());
      Capturer(image, nom + "-redimensionnement" + suffixe + ".png");
    }
    Detruire(FFiche);
  }
}

}  // namespace

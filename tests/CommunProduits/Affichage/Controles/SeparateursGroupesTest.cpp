/*
 * Checks the splitter, the separating line and the group box on a real shown form. The splitter
 * and the line are tested for their forced sizes, the splitter also for the pixels it paints. The
 * group box is tested for the way enabling spreads to what it contains and for its client height
 * with and without a caption. Controls are made by Dans, which gives them all to the form, so
 * destroying the form is enough.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/GroupeActivation.h"
#include "CommunProduits/Affichage/Controles/Separateurs.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class SeparateursGroupes : public TBoucleFichesEssai {
 protected:
  SeparateursGroupes() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 300);
    FFiche->Show();
    // Moves the pointer off the form, which starts at (100, 100), so that no hover effect changes
    // the painted pixels.
    SetCursorPos(0, 0);
  }
  // The form owns the control whatever its parent; AParent only decides where it is shown and what
  // it inherits.
  template <class T>
  T* Dans(TWinControl* AParent) {
    T* controle = CreerComposant<T>(FFiche);
    controle->SetParent(AParent);
    return controle;
  }

  TForm* FFiche = nullptr;
};

TEST_F(SeparateursGroupes, LeSeparateurFaitHuitPixelsEtTraceSesDeuxLignes) {
  auto* gauche = Dans<TPanel>(FFiche);
  gauche->SetBounds(0, 0, 100, 300);
  gauche->SetAlign(alLeft);
  auto* separateur = Dans<TKzSplitter>(FFiche);
  // A width of 3 is asked for on purpose: with its own cursor the splitter brings itself back to
  // 8.
  separateur->SetBounds(100, 0, 3, 300);
  separateur->SetAlign(alLeft);
  EXPECT_EQ(separateur->GetWidth(), 8);
  EXPECT_EQ(separateur->Cursor, crHSplit);
  EXPECT_EQ(separateur->ResizeStyle, rsUpdate);
  // Paints the whole form anew and looks at the two middle columns of the 8-pixel splitter: 3 is
  // the line colour and 4 its white neighbour.
  const auto peindre = [&] {
    TBitmap image;
    image.SetSize(FFiche->GetWidth(), FFiche->GetHeight());
    FFiche->PaintTo(image.GetCanvas(), 0, 0);
    return image.GetCanvas()->GetPixel(separateur->GetLeft() + 3, 10) == GetCouleurTrait() &&
           image.GetCanvas()->GetPixel(separateur->GetLeft() + 4, 10) == clWhite;
  };
  EXPECT_TRUE(peindre());

  // Another cursor: the size stays and the lines lie across.
  separateur->Cursor = crArrow;
  // With a cursor other than crHSplit the width of 12 is kept, not brought back to 8.
  separateur->SetBounds(separateur->GetLeft(), 0, 12, 300);
  EXPECT_EQ(separateur->GetWidth(), 12);
  separateur->Perform(CM_MOUSEENTER);
  EXPECT_EQ(separateur->Cursor, crArrow);
  TBitmap autre;
  autre.SetSize(FFiche->GetWidth(), FFiche->GetHeight());
  FFiche->PaintTo(autre.GetCanvas(), 0, 0);
  // The lines now run across, so they are sought in rows 3 and 4 at mid-width, 6 of 12, instead of
  // in columns 3 and 4.
  EXPECT_EQ(autre.GetCanvas()->GetPixel(separateur->GetLeft() + 6, 3), GetCouleurTrait());
  EXPECT_EQ(autre.GetCanvas()->GetPixel(separateur->GetLeft() + 6, 4), clWhite);
}

TEST_F(SeparateursGroupes, LaLigneVerticaleGardeDeuxPixels) {
  auto* ligne = Dans<TKzLineSep>(FFiche);
  EXPECT_EQ(ligne->GetHeight(), 2);
  // Turning the line moves its fixed 2 pixels from the height to the width; the left alignment
  // then stretches it over the client height.
  ligne->SetVertical(true);
  ligne->SetAlign(alLeft);
  EXPECT_EQ(ligne->GetWidth(), 2);
  EXPECT_EQ(ligne->GetHeight(), FFiche->GetClientHeight());
}

TEST_F(SeparateursGroupes, LeGroupeTransmetSonActivation) {
  auto* groupe = Dans<TKzGroupBox>(FFiche);
  groupe->SetCaption(u"Options");
  groupe->SetBounds(10, 10, 300, 200);
  // The edits sit two levels down, one behind a plain panel and one behind a nested group, so the
  // test shows that the state goes through both kinds of container.
  auto* panneau = Dans<TPanel>(groupe);
  auto* edition = Dans<TEdit>(panneau);
  auto* imbrique = Dans<TKzGroupBox>(groupe);
  auto* interne = Dans<TEdit>(imbrique);
  int activations = 0;
  TObject* emetteur = nullptr;
  struct TCompteur {
    int& Nombre;
    TObject*& Emetteur;
    void Compter(TObject* ASender) {
      ++Nombre;
      Emetteur = ASender;
    }
  } compteur{activations, emetteur};
  groupe->SetSurActivation(TNotifyEvent(&compteur, &TCompteur::Compter));

  groupe->SetEnabled(false);
  EXPECT_FALSE(edition->GetEnabled());
  EXPECT_FALSE(imbrique->GetEnabled());
  EXPECT_FALSE(interne->GetEnabled());
  // The event is raised when the group is enabled, not when it is disabled: the count is 0 here
  // and 1 after the next call.
  EXPECT_EQ(activations, 0);
  groupe->SetEnabled(true);
  EXPECT_TRUE(edition->GetEnabled());
  EXPECT_TRUE(interne->GetEnabled());
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(emetteur, groupe);

  // With GestionActivation off, disabling the group leaves the inner edit's own state alone.
  groupe->GestionActivation = false;
  groupe->SetEnabled(false);
  EXPECT_TRUE(edition->GetEnabled());
}

TEST_F(SeparateursGroupes, HauteurClienteEtGroupeSansTitre) {
  auto* groupe = Dans<TKzGroupBox>(FFiche);
  groupe->SetAlign(alClient);
  const int32_t hauteur = groupe->GetHeight();
  // A client-aligned group takes its height from the form, so asking for a client height must
  // change nothing.
  groupe->SetHauteurClient(50);
  EXPECT_EQ(groupe->GetHeight(), hauteur);

  auto* titre = Dans<TKzGroupBox>(FFiche);
  titre->SetAlign(alNone);
  titre->SetBounds(0, 0, 200, 150);
  titre->SetCaption(u"Titre");
  // Sets the height of the area inside the frame and caption, not that of the control, so the
  // outer height follows from it.
  titre->SetHauteurClient(60);
  EXPECT_EQ(titre->GetClientRectAtypique().Height(), 60);

  auto* sansTitre = Dans<TKzGroupBox>(FFiche);
  sansTitre->SetBounds(0, 0, 200, 150);
  auto* haut = Dans<TPanel>(sansTitre);
  haut->SetHeight(20);
  haut->SetAlign(alTop);
  // Without a caption no room is kept for one, so a top-aligned child starts higher than the
  // client area of the captioned group.
  EXPECT_LT(haut->GetTop(), titre->GetClientRectAtypique().Top);
}

}  // namespace

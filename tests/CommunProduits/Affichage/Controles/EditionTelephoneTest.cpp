/*
 * Types, pastes and deletes in two telephone edits, then reads back the text, the caret and the
 * hint bubble. Creer puts the edit under test on one shown form and gives it the focus, so that
 * the key helpers act on a control in a live window. The number edit regroups its digits in pairs
 * from the right and takes twelve at most, while the index edit takes three and draws a prefix
 * beside its text. The tests judge a refusal by two signs: the text does not change, and the
 * bubble gives the reason.
 */
#include "CommunProduits/Affichage/Controles/EditionTelephone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"

namespace {

class EditionTelephoneTest : public TBoucleFichesEssai {
 protected:
  // The form is made on the first call and reused by later ones. It is shown, and the edit
  // parented to it, before SetFocus, since a control without a visible window cannot take the
  // focus.
  template <class T>
  T* Creer() {
    if (!FFiche) {
      Application()->CreateForm(FFiche);
      FFiche->SetBounds(100, 100, 400, 200);
      FFiche->Show();
    }
    T* edition = CreerComposant<T>(FFiche);
    edition->SetParent(FFiche);
    edition->SetBounds(10, 10, 150, 20);
    edition->SetFocus();
    return edition;
  }

  // Gives an empty string both when no bubble window exists and when it is hidden, so comparing
  // with "" means that nothing is shown to the user.
  static std::string Info(TKzCustomEdit& AEdition) {
    TInfoTipWindow* fenetre = AEdition.FenetreInfo();
    return fenetre && fenetre->Showing() ? EnUtf8(fenetre->GetCaption()) : std::string();
  }

  TForm* FFiche = nullptr;
};

TEST_F(EditionTelephoneTest, LesChiffresSeRangentParPairesDepuisLaDroite) {
  auto* edition = Creer<TKzNumTelephoneEdit>();
  std::vector<std::string> vus;
  // With an odd number of digits the first one stands alone, so each key shifts the spaces: "06"
  // then 1 gives "0 61", and 2 gives "06 12".
  for (const char chiffre : std::string("0612345678")) {
    Taper(*edition, QString(QChar(chiffre)));
    vus.push_back(EnUtf8(edition->GetText()));
  }
  EXPECT_EQ(vus, (std::vector<std::string>{"0", "06", "0 61", "06 12", "0 61 23", "06 12 34",
                                           "0 61 23 45", "06 12 34 56", "0 61 23 45 67",
                                           "06 12 34 56 78"}));
  // Ten digits and four spaces: the caret has followed the inserted separators to the end.
  EXPECT_EQ(edition->GetSelStart(), 14);
  EXPECT_EQ(Info(*edition), "");
}

TEST_F(EditionTelephoneTest, RefusSignalesDansLaBulle) {
  auto* edition = Creer<TKzNumTelephoneEdit>();
  // Twelve digits are still accepted. The thirteenth, typed next, leaves the text as it was and
  // raises the bubble.
  Taper(*edition, "061234567890");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
  Taper(*edition, "1");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
  EXPECT_EQ(Info(*edition),
            "Nombre maximal de chiffres saisissables est de 12 pour un numéro de téléphone");
  Taper(*edition, "a");
  EXPECT_EQ(Info(*edition), "Caractère non autorisé pour la saisie d'un numéro de téléphone");
  // A typed space adds nothing to the text, yet it is not reported as a bad character: it clears
  // the message left by the letter.
  Taper(*edition, " ");
  EXPECT_EQ(Info(*edition), "");
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 90");
}

TEST_F(EditionTelephoneTest, LIndiceRefuseUnQuatriemeChiffre) {
  auto* edition = Creer<TKzIndiceTelephoniqueEdit>();
  Taper(*edition, "3345");
  EXPECT_EQ(EnUtf8(edition->GetText()), "334");
  EXPECT_EQ(Info(*edition),
            "Nombre maximal de chiffres saisissables est de 3 pour un indice téléphonique");
}

TEST_F(EditionTelephoneTest, EffacerApresUnSeparateurPrendLeChiffreOuLeGroupe) {
  // Each row starts from "06 12 34". At caret 3 a space lies just before the caret, so Backspace
  // takes the 6 beyond it and the rest regroups as "0 12 34"; with Ctrl the whole group "06" goes.
  // Delete at caret 2 mirrors this to the right: it takes the 1, and the caret stays behind the
  // two digits it followed, now at 3 in "0 62 34".
  const struct {
    int Cle;
    Qt::KeyboardModifiers Modificateurs;
    int32_t Curseur;
    const char* Texte;
    int32_t CurseurApres;
  } kCas[] = {
      {Qt::Key_Backspace, {}, 3, "0 12 34", 1},
      {Qt::Key_Backspace, Qt::ControlModifier, 3, "12 34", 0},
      {Qt::Key_Backspace, {}, 8, "0 61 23", 7},
      {Qt::Key_Delete, {}, 2, "0 62 34", 3},
      {Qt::Key_Delete, Qt::ControlModifier, 2, "06 34", 2},
  };
  auto* edition = Creer<TKzNumTelephoneEdit>();
  for (const auto& cas : kCas) {
    edition->SetText(u"06 12 34");
    edition->SetSelStart(cas.Curseur);
    // Backspace carries a character as a keyboard sends it, 0x08 alone and 0x7F with Ctrl, whereas
    // Delete carries none.
    EnvoyerTouche(
        *edition, cas.Cle, cas.Modificateurs,
        cas.Cle == Qt::Key_Backspace ? QString(QChar(cas.Modificateurs ? 0x7F : 0x08)) : QString());
    EXPECT_EQ(EnUtf8(edition->GetText()), cas.Texte) << cas.Cle << " " << cas.Curseur;
    EXPECT_EQ(edition->GetSelStart(), cas.CurseurApres) << cas.Cle << " " << cas.Curseur;
  }
}

TEST_F(EditionTelephoneTest, CollerNeGardeQueLesChiffresEtSignaleLeReste) {
  auto* edition = Creer<TKzNumTelephoneEdit>();
  Clipboard()->SetAsText(u"06.12.34.56.78");
  // The dots are dropped and reported while the ten digits go in. The clipboard itself must keep
  // its original text.
  edition->PasteFromClipboard();
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78");
  EXPECT_EQ(edition->GetSelStart(), 14);
  EXPECT_EQ(Info(*edition), "Caractère non autorisé pour la saisie d'un numéro de téléphone");
  EXPECT_EQ(EnUtf8(Clipboard()->GetAsText()), "06.12.34.56.78");
  // Ten digits are already there, so 1 and 2 fill the last two places and 3 is refused. The bubble
  // speaks of the limit and not of the spaces.
  Clipboard()->SetAsText(u"1 2 3");
  edition->PasteFromClipboard();
  EXPECT_EQ(EnUtf8(edition->GetText()), "06 12 34 56 78 12");
  EXPECT_EQ(Info(*edition),
            "Nombre maximal de chiffres saisissables est de 12 pour un numéro de téléphone");
}

TEST_F(EditionTelephoneTest, LIndiceSeDessineApresUnPlus) {
  auto* edition = Creer<TKzIndiceTelephoniqueEdit>();
  Taper(*edition, "33");
  EXPECT_GT(edition->RectangleClientFenetre().Left, 1);
  TBitmap image;
  image.SetSize(edition->GetWidth(), edition->GetHeight());
  edition->PaintTo(image.GetCanvas(), 0, 0);
  Capturer(image, "edition-indice.png");
  const int32_t prefixe = edition->RectangleClientFenetre().Left;
  TBitmap plus;
  // The strip leaves out the one-pixel border and the column at prefixe - 1, which has the frame's
  // colour, so that ink found in it can come only from the prefix.
  plus.SetSize(prefixe - 2, edition->GetHeight() - 2);
  plus.GetCanvas()->CopyRect({0, 0, prefixe - 2, edition->GetHeight() - 2}, image.GetCanvas(),
                             {1, 1, prefixe - 1, edition->GetHeight() - 1});
  EXPECT_FALSE(IsRectEmpty(BornesEncre(plus, GetCouleurFond())));
  // The line at the prefix's right edge is the focus frame's colour.
  EXPECT_EQ(ColorToRGB(image.GetCanvas()->GetPixel(prefixe - 1, 10)), kCouleurCadreSaisie);
}

}  // namespace

/*
 * Checks how mail addresses are shown in an edit and in a bare font: colour, hint and text follow
 * from whether the addresses are well formed. The first test passes lists through a real edit on a
 * form, the second calls the font functions directly. Both rely on the semicolon as separator.
 */
#include "CommunProduits/Affichage/Widgets/EditionAdressesMail.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

class EditionAdressesMailTest : public TBoucleFichesEssai {
 protected:
  EditionAdressesMailTest() {
    Application()->CreateForm(FFiche);
    FEdit = CreerComposant<TKzEdit>(FFiche);
    FEdit->SetParent(FFiche);
  }
  TForm* FFiche = nullptr;
  TKzEdit* FEdit = nullptr;
};

TEST_F(EditionAdressesMailTest, LesAdressesMalFormeesPassentEnRougeAvecLeurIndication) {
  struct Cas {
    const char16_t* Adresses;
    TColor Couleur;
    bool ShowHint;
    const char16_t* Hint;
  };
  const Cas cas[] = {
      {u"a@b.fr", clWindowText, false, u""},
      {u"a@b.fr; c@d.fr", clWindowText, false, u""},
      {u"a@b.fr;cd.fr", kCouleurAdresseMalFormee, true,
       u"Au moins une des adresses e-mail est mal formée."},
      {u"cd.fr", kCouleurAdresseMalFormee, true, u"Adresse e-mail est mal formée."},
      {u"", clWindowText, false, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Adresses));
    // Each pass starts from a shown parent hint and a stale text, so the first case, which expects
    // an empty hint, proves that the call clears what was there.
    FEdit->SetParentShowHint(true);
    FEdit->SetHint(u"ancienne");
    TUtilitaireAdresseEmail::EditerDesAdresses(c.Adresses, FEdit);
    EXPECT_EQ(FEdit->GetText(), c.Adresses);
    EXPECT_EQ(FEdit->GetFont()->GetColor(), c.Couleur);
    EXPECT_EQ(FEdit->GetShowHint(), c.ShowHint);
    EXPECT_EQ(FEdit->GetHint(), c.Hint);
    EXPECT_FALSE(FEdit->GetParentShowHint());
  }
}

TEST_F(EditionAdressesMailTest, HorsEditionUneAdresseBienFormeeGardeSaCouleur) {
  TFont police;
  police.SetColor(clBlue);
  EXPECT_TRUE(TUtilitaireAdresseEmail::SetFontPourAdresseMail(u"a@b.fr", &police, false));
  EXPECT_EQ(police.GetColor(), clBlue);
  // A list is not a valid single address, so this turns the font red. The list function then
  // accepts the same text and has to bring clWindowText back from that red.
  EXPECT_FALSE(TUtilitaireAdresseEmail::SetFontPourAdresseMail(u"a@b.fr;c@d.fr", &police, false));
  EXPECT_EQ(police.GetColor(), kCouleurAdresseMalFormee);
  EXPECT_TRUE(
      TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(u"a@b.fr;c@d.fr", &police, true));
  EXPECT_EQ(police.GetColor(), clWindowText);
}

}  // namespace

/*
 * Checks a phone editor made of a title and one row for each kind of number. Setters store the
 * values and may ask for a new layout, which is done when the editor is painted, so tests call
 * Peindre between a change and any check on rows, positions or boxes. Typing goes the other way,
 * from a row's edit to the stored number and the owner's event, without asking for a layout.
 */
#include "CommunProduits/Affichage/Widgets/EditionTelephones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using enum TypeGenreTelephone;

class EditionTelephones : public TBoucleFichesEssai {
 public:
  // Keeps what the editor reports, in order, so a test can look at the last event.
  void Numero(TypeGenreTelephone AGenre, const String& AValeur) {
    FNumeros.push_back({AGenre, AValeur});
  }

 protected:
  // Paints once at the end, so that every test starts with the rows already laid out.
  EditionTelephones() {
    FFiche = CreerComposant<TForm>(Application(), CreateNew);
    FFiche->SetBounds(100, 100, 400, 200);
    FEditeur = CreerComposant<TKzTelephonesEdit>(FFiche);
    FEditeur->SetParent(FFiche);
    FEditeur->SetLeft(10);
    FFiche->Show();
    Peindre();
  }

  // The layout runs at the editor's painting.
  void Peindre() {
    TBitmap image;
    image.SetSize(FEditeur->GetWidth(), FEditeur->GetHeight());
    FEditeur->PaintTo(image.GetCanvas(), 0, 0);
  }

  struct TNumeroRecu {
    TypeGenreTelephone Genre;
    String Valeur;
  };
  TForm* FFiche = nullptr;
  TKzTelephonesEdit* FEditeur = nullptr;
  std::vector<TNumeroRecu> FNumeros;
};

TEST_F(EditionTelephones, TheTitleIsAboveTheLandlineMobileAndOfficeRows) {
  EXPECT_EQ(FEditeur->GetTitre()->GetCaption(), u"Téléphones");
  EXPECT_FALSE(FEditeur->GetDispositionDemandee());
  // Follows the expected top of the next row: each visible row starts one pixel below the one
  // before, and the editor's height includes that last pixel too.
  int32_t y = FEditeur->GetTitre()->GetHeight();
  for (const TypeGenreTelephone genre : {TGTFixe, TGTMobile, TGTBureau}) {
    TPanelTelephoneEdition& ligne = *FEditeur->GetLigne(genre);
    EXPECT_TRUE(ligne.GetVisible());
    EXPECT_EQ(ligne.GetTop(), y);
    EXPECT_FALSE(ligne.GetCaseSMS()->GetVisible());
    y = ligne.GetTop() + ligne.GetHeight() + 1;
  }
  EXPECT_FALSE(FEditeur->GetLigne(TGTFax)->GetVisible());
  EXPECT_EQ(FEditeur->GetHeight(), y);

  FEditeur->SetGenreTelephones({TGTMobile});
  Peindre();
  EXPECT_FALSE(FEditeur->GetLigne(TGTFixe)->GetVisible());
  // Hidden rows take no room: the mobile row moves up to just under the title.
  EXPECT_EQ(FEditeur->GetLigne(TGTMobile)->GetTop(), FEditeur->GetTitre()->GetHeight());
}

// Separators are dropped and the last twelve digits kept, so the 14 digits "12345678901234" lose
// their leading "12". The two mobile spellings reduce to the same 330612345678, and the second
// therefore leaves the layout request off.
TEST_F(EditionTelephones, NumbersAreStoredAsTheirLastTwelveDigitsAndTheSameDigitsAskNoLayout) {
  FEditeur->SetNumero(TGTMobile, u"+33 (0)6 12-34-56-78");
  EXPECT_EQ(FEditeur->GetNumero(TGTMobile), u"330612345678");
  EXPECT_TRUE(FEditeur->GetDispositionDemandee());
  Peindre();
  EXPECT_FALSE(FEditeur->GetDispositionDemandee());
  FEditeur->SetNumero(TGTMobile, u"33 06 12 34 56 78");
  EXPECT_FALSE(FEditeur->GetDispositionDemandee());
  FEditeur->SetNumero(TGTFixe, u"12345678901234");
  EXPECT_EQ(FEditeur->GetNumero(TGTFixe), u"345678901234");
  FEditeur->SetIndicatif(TGTFixe, u"+ 33");
  EXPECT_EQ(FEditeur->GetIndicatif(TGTFixe), u"33");
  Peindre();
  // The row's edit may space out its digits, so they are compared without the separators.
  EXPECT_EQ(ChiffresSeuls(FEditeur->GetLigne(TGTFixe)->GetEditionNumero()->GetText()),
            u"345678901234");
}

// Only on the mobile row with GestionSMS; disabled and unchecked while its number is empty.
TEST_F(EditionTelephones, TheSMSBoxFollowsTheMobileNumber) {
  // Acceptance is set while the number is still empty: the box stays unchecked, then becomes
  // checked by itself once a number is there, so the setting was remembered.
  FEditeur->SetAccepteSMS(true);
  FEditeur->SetGestionSMS(true);
  Peindre();
  TKzCheckBox& sms = *FEditeur->GetLigne(TGTMobile)->GetCaseSMS();
  EXPECT_TRUE(sms.GetVisible());
  EXPECT_EQ(sms.GetCaption(), u"SMS");
  EXPECT_FALSE(sms.GetEnabled());
  EXPECT_FALSE(sms.GetChecked());
  EXPECT_FALSE(FEditeur->GetLigne(TGTFixe)->GetCaseSMS()->GetVisible());
  FEditeur->SetNumero(TGTMobile, u"0612345678");
  Peindre();
  EXPECT_TRUE(sms.GetEnabled());
  EXPECT_TRUE(sms.GetChecked());
}

TEST_F(EditionTelephones, TypingFiresTheEventWithTheKindAndTheTextAsTyped) {
  FEditeur->NumeroDuGenreChanged = TProcedureNumeroDuGenreChanged(
      static_cast<EditionTelephones*>(this), &EditionTelephones::Numero);
  TKzNumTelephoneEdit& edition = *FEditeur->GetLigne(TGTBureau)->GetEditionNumero();
  // Setting the text of the row's own edit takes the path of typing. The event carries the text as
  // the edit holds it, while the editor stores the digits alone, "0145".
  edition.SetText(u"01 45");
  ASSERT_FALSE(FNumeros.empty());
  EXPECT_EQ(FNumeros.back().Genre, TGTBureau);
  EXPECT_EQ(FNumeros.back().Valeur, edition.GetText());
  EXPECT_EQ(FEditeur->GetNumero(TGTBureau), u"0145");
  EXPECT_FALSE(FEditeur->GetDispositionDemandee());
}

TEST_F(EditionTelephones, Grabs) {
  FEditeur->SetGestionSMS(true);
  FEditeur->SetAccepteSMS(true);
  FEditeur->SetNumero(TGTFixe, u"0145678901");
  FEditeur->SetIndicatif(TGTFixe, u"33");
  FEditeur->SetNumero(TGTMobile, u"0612345678");
  FEditeur->SetIndicatif(TGTMobile, u"33");
  for (const int32_t dpi : {96, 144}) {
    // Moving the form to 2100 puts it on the screen with 144 dots per inch. Messages have to run
    // before the new scale is seen, and the assertion stops the test if it did not change.
    FFiche->SetLeft(dpi == 96 ? 100 : 2100);
    Application()->ProcessMessages();
    ASSERT_EQ(FFiche->GetCurrentPPI(), dpi);
    Peindre();
    TBitmap image;
    image.SetSize(FFiche->GetClientWidth(), FFiche->GetClientHeight());
    FFiche->PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "edition-telephones-" + std::to_string(dpi) + ".png");
  }
}

}  // namespace

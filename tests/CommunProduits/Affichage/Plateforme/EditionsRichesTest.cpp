/*
 * Exercises a rich edit through Win32 rich edit messages and its own attribute objects. Most tests
 * set a text, put formats on character ranges and read them back, then check how those formats
 * fare under undo, typing, deletion or a new text. Others cover positions across paragraphs,
 * pasting and word breaks. Ranges are half-open and count a paragraph end as one position,
 * although the text itself holds CR LF there.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/FormatRicheEssai.h"

namespace {

// dwMask tells which members of the record count, so the effect and the type each need their bit.
// cbSize must be filled in because the message identifies the record's version by it.
CHARFORMAT2 Soulignement(uint8_t AType, uint8_t ACouleur) {
  CHARFORMAT2 format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE;
  format.dwEffects = CFE_UNDERLINE;
  format.bUnderlineType = AType;
  format.bUnderlineColor = ACouleur;
  return format;
}

// A shown form with a rich edit focused, its changes counted.
class EditionsRichesTest : public ::testing::Test {
 protected:
  EditionsRichesTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 160);
    FFiche->Show();
    FEdition = CreerComposant<TRichEdit>(FFiche);
    FEdition->SetBounds(10, 10, 160, 60);
    FEdition->SetParent(FFiche);
    FEdition->GetFont()->SetName(u"Liberation Sans");
    FEdition->GetFont()->SetSize(12);
    FEdition->OnChange = TNotifyEvent(this, &EditionsRichesTest::SurChange);
    FEdition->SetFocus();
  }
  ~EditionsRichesTest() override { Detruire(FFiche); }

  void SurChange(TObject*) { ++FChangements; }
  // The format goes to the selection, so the range is selected first and stays selected
  // afterwards. AFormat is taken by value so that its address can be passed in the message.
  void Formater(int32_t ADebut, int32_t AFin, CHARFORMAT2 AFormat) {
    CHARRANGE plage{ADebut, AFin};
    FEdition->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
    EXPECT_EQ(
        FEdition->Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&AFormat)), 1);
  }
  CHARFORMAT2 LireFormat(int32_t ADebut, int32_t AFin) {
    return LireFormatRiche(*FEdition, ADebut, AFin);
  }

  TForm* FFiche = nullptr;
  TRichEdit* FEdition = nullptr;
  int FChangements = 0;
};

TEST_F(EditionsRichesTest, UnderlinesOfTheSpellCheckerAreDrawnAndReadBackWithoutAnUndoStep) {
  FEdition->SetText(u"le le chat mange");
  // One typed character gives the undo a step to take back. The formats applied next must not add
  // steps of their own.
  Taper(*FEdition, QStringLiteral("!"));
  const int changements = FChangements;
  Formater(3, 5, Soulignement(CFU_UNDERLINEDOTTED, 5));
  Formater(6, 10, Soulignement(CFU_UNDERLINEWAVE, 6));
  EXPECT_EQ(FChangements, changements) << "a format is no text change";

  // Run once after formatting and once after the undo, with AQuand telling the two apart in a
  // failure.
  const auto verifier = [&](const char* AQuand) {
    const CHARFORMAT2 pointille = LireFormat(3, 5);
    EXPECT_TRUE(pointille.dwMask & CFM_UNDERLINETYPE) << AQuand;
    EXPECT_EQ(pointille.bUnderlineType, CFU_UNDERLINEDOTTED) << AQuand;
    EXPECT_EQ(pointille.bUnderlineColor, 5) << AQuand;
    EXPECT_TRUE(pointille.dwEffects & CFE_UNDERLINE) << AQuand;
    const CHARFORMAT2 vague = LireFormat(6, 10);
    EXPECT_EQ(vague.bUnderlineType, CFU_UNDERLINEWAVE) << AQuand;
    EXPECT_EQ(vague.bUnderlineColor, 6) << AQuand;
    EXPECT_EQ(LireFormat(0, 2).bUnderlineType, CFU_UNDERLINENONE) << AQuand;
    // Positions 4 to 7 hold the end of the dotted word, a plain blank and the start of the waved
    // word. With no single type for the range, its mask bit comes back cleared.
    EXPECT_FALSE(LireFormat(4, 7).dwMask & CFM_UNDERLINETYPE) << AQuand << ": a mixed range";
  };
  verifier("after the formats");
  FEdition->SelectAll();
  // The selection is collapsed so that no highlight gets into the captured picture.
  FEdition->Perform(EM_SETSEL, 0, 0);
  const auto png = DossierCaptures() / "edition-riche-soulignements.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FEdition, DepuisUtf8(png.string())));
  EXPECT_EQ(ComparerImageReference(png, "edition-riche-soulignements.png", 8), "");

  FEdition->Undo();
  EXPECT_EQ(FEdition->GetText(), u"le le chat mange") << "the undo takes back the typing";
  verifier("after the undo");
  // The single undo above used up the only step, which shows that the two formats recorded none.
  EXPECT_FALSE(FEdition->CanUndo());
}

TEST_F(EditionsRichesTest, AParagraphEndCountsOnePositionAndTextHasCrLf) {
  FEdition->SetText(u"un\r\ndeux");
  EXPECT_EQ(FEdition->GetText(), u"un\r\ndeux");
  // "un" takes 0 and 1 and the paragraph end takes 2, so "deux" runs from 3 to 7 even though CR LF
  // is two characters in the text.
  CHARRANGE plage{3, 7};
  FEdition->Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&plage));
  EXPECT_EQ(FEdition->GetSelText(), u"deux");
  EXPECT_EQ(FEdition->GetSelStart(), 3);
  CHARRANGE lue{};
  FEdition->Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&lue));
  EXPECT_EQ(lue.cpMin, 3);
  EXPECT_EQ(lue.cpMax, 7);
  EXPECT_EQ(FEdition->Perform(EM_EXLINEFROMCHAR, 0, 3), 1);
  EXPECT_EQ(FEdition->Perform(EM_LINEINDEX, 1), 3);
  TPoint debut{}, ligne2{};
  // A rich edit takes the address of the point in wParam and the character index in lParam.
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&debut), 0);
  FEdition->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&ligne2), 3);
  EXPECT_EQ(ligne2.X, debut.X);
  EXPECT_GT(ligne2.Y, debut.Y);
  // One pixel inside the character, so that the hit test does not fall on its very edge.
  ligne2.X += 1;
  ligne2.Y += 1;
  EXPECT_EQ(FEdition->Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&ligne2)), 3);
  EXPECT_EQ(FEdition->Perform(EM_GETCHARFORMAT, SCF_SELECTION, 0), 0) << "no record, no answer";
  Formater(3, 7, Soulignement(CFU_UNDERLINE, 0));
  EXPECT_EQ(LireFormat(3, 7).bUnderlineType, CFU_UNDERLINE);
  EXPECT_EQ(LireFormat(0, 2).bUnderlineType, CFU_UNDERLINENONE) << "the format is over 'deux' only";
}

TEST_F(EditionsRichesTest, FormatsFollowTheTextTypedOrDeletedBeforeThem) {
  FEdition->SetText(u"le chat\r\nmange");
  // "chat" is 3 to 7, the paragraph end is 7 and "mange" is 8 to 13. Typing "xy" in front moves
  // each by two, to 5 to 9 and 10 to 15. Deleting the paragraph end, now at 9, then draws "mange"
  // back to 9 to 14.
  Formater(3, 7, Soulignement(CFU_UNDERLINEWAVE, 6));
  Formater(8, 13, Soulignement(CFU_UNDERLINEDOTTED, 5));
  FEdition->Perform(EM_SETSEL, 0, 0);
  Taper(*FEdition, QStringLiteral("xy"));
  EXPECT_EQ(LireFormat(5, 9).bUnderlineType, CFU_UNDERLINEWAVE);
  EXPECT_EQ(LireFormat(0, 5).bUnderlineType, CFU_UNDERLINENONE);
  EXPECT_EQ(LireFormat(10, 15).bUnderlineType, CFU_UNDERLINEDOTTED);
  FEdition->Perform(EM_SETSEL, 9, 10);
  EnvoyerTouche(*FEdition, Qt::Key_Delete);
  EXPECT_EQ(FEdition->GetText(), u"xyle chatmange") << "the paragraph end went";
  EXPECT_EQ(LireFormat(9, 14).bUnderlineType, CFU_UNDERLINEDOTTED);
  FEdition->SetText(u"autre");
  EXPECT_EQ(LireFormat(0, 5).bUnderlineType, CFU_UNDERLINENONE) << "a new text has no format";
}

TEST_F(EditionsRichesTest, PastingRichTextInsertsItsPlainTextWithoutItsFormats) {
  // The clipboard takes ownership of the data, so nothing deletes it here. It offers both HTML and
  // plain text, which leaves the choice to the edit.
  auto* donnees = new QMimeData;
  donnees->setHtml(QStringLiteral("<b style='color:red'>gras</b>"));
  donnees->setText(QStringLiteral("gras"));
  QGuiApplication::clipboard()->setMimeData(donnees);
  FEdition->SetText(u"a");
  FEdition->SetSelStart(1);
  EnvoyerTouche(*FEdition, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FEdition->GetText(), u"agras");
  const CHARFORMAT2 format = LireFormat(1, 5);
  EXPECT_FALSE(format.dwEffects & CFE_BOLD);
  // The mask bit set with the effect clear means the whole range is known not to be bold, rather
  // than mixed.
  EXPECT_EQ(format.dwMask & CFM_BOLD, CFM_BOLD);
}

TEST_F(EditionsRichesTest, AttributesReadAndWriteTheSelectionAndTheDefault) {
  FEdition->SetText(u"abc def");
  FEdition->Perform(EM_SETSEL, 4, 7);
  TTextAttributes* selection = FEdition->GetSelAttributes();
  selection->SetStyle(fsBold | fsItalic);
  selection->SetColor(clRed);
  selection->SetSize(16);
  EXPECT_EQ(selection->GetStyle(), fsBold | fsItalic);
  EXPECT_EQ(selection->GetColor(), clRed);
  EXPECT_EQ(selection->GetSize(), 16);
  // The same attributes object is kept while the selection moves to "abc", and it now reads the
  // untouched style and size: it follows the current selection, not the one it was fetched for.
  FEdition->Perform(EM_SETSEL, 0, 3);
  EXPECT_EQ(selection->GetStyle(), 0);
  EXPECT_EQ(selection->GetSize(), 12);
  // Writing the default attributes changes the control's font, and "abc", which was given no name
  // of its own, reads the new one.
  FEdition->GetDefAttributes()->SetName(u"Liberation Serif");
  EXPECT_EQ(FEdition->GetFont()->GetName(), u"Liberation Serif");
  EXPECT_EQ(selection->GetName(), u"Liberation Serif");
  FEdition->GetParagraph()->SetAlignment(taCenter);
  EXPECT_EQ(FEdition->GetParagraph()->GetAlignment(), taCenter);
}

TEST_F(EditionsRichesTest, WordBreaksStopAtBlanksAndPunctuation) {
  FEdition->SetText(u"le chat, mange");
  struct TCas {
    WPARAM Code;
    int32_t Position;
    LRESULT Attendu;
  };
  // In "le chat, mange" the comma at 7 counts as a word of its own. WB_RIGHT from 5 stops at 7 and
  // from 7 at 8, while WB_MOVEWORDRIGHT from 7 also skips the blank and reaches 9. At the end of
  // the text, 14, WB_RIGHT stays put.
  const TCas cas[] = {
      {WB_LEFT, 5, 3},        {WB_RIGHT, 5, 7},         {WB_LEFT, 3, 0}, {WB_MOVEWORDRIGHT, 3, 7},
      {WB_RIGHT, 7, 8},       {WB_MOVEWORDRIGHT, 7, 9}, {WB_LEFT, 9, 7}, {WB_ISDELIMITER, 8, 1},
      {WB_ISDELIMITER, 4, 0}, {WB_RIGHT, 14, 14},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(FEdition->Perform(EM_FINDWORDBREAK, c.Code, c.Position), c.Attendu)
        << c.Code << " at " << c.Position;
}

}  // namespace

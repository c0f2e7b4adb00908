/*
 * Checks that shortcuts turn into French key texts and back into the same value. A table fixes the
 * exact wording, then a loop tries each key code from 1 to 255 with Ctrl, and malformed texts must
 * give scNone.
 */
#include "CommunProduits/Affichage/Plateforme/Raccourcis.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"

TEST(Raccourcis, TextsOfTheTableAndTheirReadingBack) {
  struct Cas {
    TShortCut Raccourci;
    const char* Texte;
  };
  for (const Cas& cas :
       {Cas{ShortCut('N', ssCtrl), "Ctrl+N"}, Cas{ShortCut(VK_DELETE, ssShift), "Maj+Suppr"},
        Cas{ShortCut(VK_F1 + 11, ssCtrl | ssAlt | ssShift), "Maj+Ctrl+Alt+F12"},
        Cas{ShortCut(VK_BACK, 0), "Retour arrière"}, Cas{ShortCut(VK_ESCAPE, ssAlt), "Alt+Échap"},
        Cas{ShortCut(VK_PRIOR, 0), "Pg. préc."}, Cas{ShortCut('7', ssCtrl), "Ctrl+7"}}) {
    EXPECT_EQ(EnUtf8(ShortCutToText(cas.Raccourci)), cas.Texte);
    EXPECT_EQ(TextToShortCut(DepuisUtf8(cas.Texte)), cas.Raccourci) << cas.Texte;
  }
}

TEST(Raccourcis, EveryNamedKeyReadsBackAndOtherTextsGiveNone) {
  for (uint16_t touche = 1; touche <= 0xFF; ++touche) {
    const TShortCut raccourci = ShortCut(touche, ssCtrl);
    const String texte = ShortCutToText(raccourci);
    // Keys without a name give an empty text and are skipped; two keys sharing one name would fail
    // here, since the text can be read back as only one of them.
    if (!texte.empty()) EXPECT_EQ(TextToShortCut(texte), raccourci) << EnUtf8(texte);
  }
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F1 + 12, 0)), u"") << "F13 has no name";
  // Reading also accepts the modifiers in another order than the one written, which puts Maj
  // before Ctrl.
  EXPECT_EQ(TextToShortCut(u"ctrl+maj+suppr"), scCtrl | scShift | VK_DELETE) << "case ignored";
  for (const char16_t* texte : {u"", u"Ctrl+", u"Ctrl+Inconnu", u"Ctrl+NN", u"+N"})
    EXPECT_EQ(TextToShortCut(texte), scNone) << EnUtf8(texte);
}

/*
 * Checks the glyph name table, then the descriptors that say which glyph to draw, in what colour
 * and state, and what to superpose on it. The descriptor tests go from construction and reset
 * through equality and the update methods to the rules that turn a superposition kind into a
 * glyph, a fill mode and a colour. No drawing is done here: the expectations are on field values
 * and return values.
 */
#include <gtest/gtest.h>

#include <set>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"

namespace {

TEST(CodesGlyphes, TwoContiguousBlocksOfUniqueNames) {
  const std::unique_ptr<TStringList> liste = CreerListeNomsGlyphes();
  ASSERT_EQ(liste->GetCount(), 565);
  std::set<String> noms;
  // Counts the names met so far in the first block. As the expected code is 0xE900 + i, that block
  // must also fill the first indexes of the list.
  int32_t premierBloc = 0;
  for (int32_t i = 0; i < liste->GetCount(); ++i) {
    const TypeCodeChar code = CodeGlyphe(*liste, i);
    if (code >= 0xE900 && code <= 0xEA52) {
      EXPECT_EQ(code, 0xE900 + i) << "no gap in the first block";
      ++premierBloc;
    } else {
      // The 226 names left after the first block spread over 725 possible codes, so gaps are
      // allowed here and only the order is checked.
      EXPECT_GE(code, 0xF000);
      EXPECT_LE(code, 0xF2D4);
      // The first name of the second block has no predecessor in it: at i = 339 the counter is 339
      // too, and the comparison starts at 340.
      if (i > premierBloc) {
        EXPECT_GT(code, CodeGlyphe(*liste, i - 1));
      }
    }
    // Names are lower-cased before the insertion because the list finds them without regard to
    // case; two names differing only in case would hide one another.
    EXPECT_TRUE(noms.insert(MinusculesInvariantes(liste->Get(i))).second) << EnUtf8(liste->Get(i));
  }
  // 0xEA52 - 0xE900 + 1 = 339, so the first block is complete as well as free of gaps.
  EXPECT_EQ(premierBloc, 339);
  EXPECT_EQ(CodeGlyphe(*liste, liste->GetCount() - 1), 0xF2D4);
  EXPECT_EQ(liste->IndexOf(u"c_ICON_OK"), liste->IndexOf(u"C_icon_ok")) << "case ignored";
  EXPECT_EQ(CodeGlyphe(*liste, liste->IndexOf(u"C_icon_ok")), C_icon_ok);
  EXPECT_EQ(C_icon_ok, 0xF00C);
  EXPECT_EQ(C_icon_fermeture_widget, 0xE98A);
  EXPECT_EQ(C_icon_observation_attention_parents, 0xE900);
  // The drawing unit, started for the program, gave the names to the image debugger.
  EXPECT_EQ(TDebuggerListeImage::TableNomsCaracteresIcones().at(0xF023), u"C_icon_lock");
}

TEST(DescripteursGlyphes, EmptyAndResetDiffer) {
  // Two different blank states: Empty marks its colours with clNone, while Reset puts 0, which is
  // black, and another ratio. Neither counts as initialized, yet they compare unequal, for which
  // the font colour alone is enough.
  const TypeInfoChar vide = TypeInfoChar::Empty();
  EXPECT_EQ(vide.FontColor, clNone);
  EXPECT_EQ(vide.BkgColor, clNone);
  EXPECT_EQ(vide.FRatio, rNormal);
  EXPECT_FALSE(vide.Initialized());
  TypeInfoChar remis = TypeInfoChar::CreateFull(C_icon_ok, fsLock, taAlignBottom, fcRed, efsDown);
  // An overlay is added first so that the check after Reset proves that the list is emptied.
  remis.FullFrameSuperpositionInfo.push_back(
      TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_lock, rPetit, fcBlue));
  remis.Reset();
  EXPECT_EQ(remis.FontColor, 0);
  EXPECT_EQ(remis.BkgColor, 0);
  EXPECT_EQ(remis.FRatio, rGrand);
  EXPECT_EQ(remis.InfoSuperposition, TypeInfoSuperposition{});
  EXPECT_TRUE(remis.FullFrameSuperpositionInfo.empty());
  EXPECT_FALSE(remis.Initialized());
  EXPECT_NE(vide, remis);
}

TEST(DescripteursGlyphes, BuildersAndCharacters) {
  TypeInfoChar chaine = TypeInfoChar::CreateBaseString(u"\uF00C\uF023", clRed, efsDisabled);
  EXPECT_TRUE(chaine.Initialized());
  // The string wins over the single code: setting FCodeChar afterwards leaves CharsString as it
  // was.
  chaine.FCodeChar = C_icon_lock;
  EXPECT_EQ(chaine.CharsString(), u"\uF00C\uF023");
  EXPECT_EQ(TypeInfoChar::CreateBasic(C_icon_ok, clRed, efsNormal, rMoyen).CharsString(),
            u"\uF00C");

  const TypeInfoChar texte =
      TypeInfoChar::CreateFullSupText(C_icon_ok, u"12", taAlignBottom, fcBlue, efsDown);
  // A superposed text goes without a superposition kind. The colour passed belongs to the text, so
  // the glyph's own FontColor stays clNone.
  EXPECT_EQ(texte.InfoSuperposition.Superposition, fsNone);
  EXPECT_EQ(texte.InfoSuperposition.SuperposText, u"12");
  EXPECT_EQ(texte.FontColor, clNone);
  EXPECT_EQ(texte.PictoState, efsDown);

  const auto ff = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(C_icon_lock, rPetit, fcBlue);
  EXPECT_TRUE(ff.Detoure);
  EXPECT_TRUE(ff.FFInitialized());
  EXPECT_FALSE(TypeFullFrameSuperpositionInfoChar::Empty().FFInitialized());
  EXPECT_EQ(ff.FullFrameCharsString(), u"\uF023");

  // One character from U+E001 upwards is enough to make a glyph string, even after an ordinary
  // letter; U+E000 itself falls just outside.
  EXPECT_TRUE(EstChaineGlyphes(u"a\uE001"));
  EXPECT_FALSE(EstChaineGlyphes(u"a\uE000"));
}

TEST(DescripteursGlyphes, EqualityIgnoresWhatDoesNotChangeTheGlyph) {
  // Equality leaves out ratio, background, outline, white disc, overlays and hint. Two equal
  // descriptors can therefore still paint differently, so equality alone doesn't tell that a
  // repaint can be skipped.
  const TypeInfoChar base =
      TypeInfoChar::CreateFull(C_icon_ok, fsLock, taAlignTop, fcRed, efsNormal);
  TypeInfoChar autre = base;
  autre.FRatio = rPetit;
  autre.BkgColor = clYellow;
  autre.DetourageColor = clRed;
  autre.DetourageForce = true;
  autre.AvecRondBlancDessous = true;
  autre.FullFrameSuperpositionInfo.push_back(TypeFullFrameSuperpositionInfoChar::Empty());
  autre.HintPlimFont = u"Aide";
  EXPECT_EQ(autre, base);

  // Each call changes a fresh copy of base in one field, so an inequality can only come from that
  // field.
  const auto modifie = [&](auto AChanger) {
    TypeInfoChar copie = base;
    AChanger(copie);
    return copie;
  };
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.FCodeChar = C_icon_lock; }), base);
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.FPlimString = u"a"; }), base);
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.InfoSuperposition.SuperposText = u"A"; }), base);
  // Unlike glyph names, superposed texts are compared with their case.
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.InfoSuperposition.SuperposText = u"a"; }),
            modifie([](TypeInfoChar& I) { I.InfoSuperposition.SuperposText = u"A"; }));
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.InfoSuperposition.SuperposHorsCadre = hcACote; }),
            base);
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.FontColor = clBlue; }), base);
  EXPECT_NE(modifie([](TypeInfoChar& I) { I.PictoState = efsDisabled; }), base);
}

TEST(DescripteursGlyphes, UpdatesReportAChange) {
  // The calls build on one another, each starting from the state the previous one left. In a
  // request fcNone means "keep the present colour": it neither erases fcRed nor counts as a
  // change.
  TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_ok, fsLock, taAlignTop, fcRed, efsNormal);
  EXPECT_FALSE(info.UpdateSuperposition(fsLock, fcNone, taAlignTop));
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcRed);
  EXPECT_TRUE(info.UpdateSuperposition(fsLock, fcGreen, taAlignTop));
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcGreen);
  EXPECT_TRUE(info.UpdateSuperposition(fsUnlock, fcNone, taAlignBottom));
  EXPECT_EQ(info.InfoSuperposition.Superposition, fsUnlock);
  EXPECT_EQ(info.InfoSuperposition.SuperposVAlign, taAlignBottom);
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcGreen);

  EXPECT_TRUE(info.UpdateSuperpositionText(u"12", fcNone, taAlignBottom));
  EXPECT_TRUE(info.UpdateSuperpositionText(u"12", fcNone, taVerticalCenter));
  EXPECT_EQ(info.InfoSuperposition.SuperposVAlign, taVerticalCenter);
  EXPECT_FALSE(info.UpdateSuperpositionText(u"12", fcNone, taVerticalCenter));
  // fcGreen is still the colour from the earlier update, so asking for it again changes nothing.
  EXPECT_FALSE(info.UpdateSuperpositionText(u"12", fcGreen, taVerticalCenter));
  EXPECT_TRUE(info.UpdateSuperpositionText(u"12", fcBlue, taVerticalCenter));
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcBlue);
}

TEST(DescripteursGlyphes, SuperpositionKindsDrawTheirGlyphInTheirColour) {
  EXPECT_EQ(GlypheSuperposition(fsNone).Code, 0);
  EXPECT_EQ(GlypheSuperposition(fsCheckAll).Code, C_icon_ok);
  EXPECT_EQ(GlypheSuperposition(fsCheckAll).Remplissage, fmDetoure);
  EXPECT_EQ(GlypheSuperposition(fsLock).Remplissage, fmEllipse);
  EXPECT_EQ(GlypheSuperposition(fsInformation).Code, C_icon_info_widget);
  EXPECT_EQ(GlypheSuperposition(fsFood).Code, C_icon_food);
  EXPECT_EQ(GlypheSuperposition(fsFood).Remplissage, fmDetoure);
  // Some kinds impose their colour: fsCheckAll asked for in blue still gives green, and fsDelete
  // asked for in green gives red. Others, such as fsLock, only have a default for fcNone and keep
  // a requested colour, while fsUnlock passes even fcNone through. fcBaseColor survives on
  // fsCheckAll although that kind imposes green.
  const struct {
    TypePlimFontSuperposition Genre;
    TypePlimFontColor Demande, Attendu;
  } cas[] = {
      {fsCheckAll, fcNone, fcGreen},
      {fsCheckAll, fcBlue, fcGreen},
      {fsCheckAll, fcBaseColor, fcBaseColor},
      {fsCheckNone, fcNone, fcRed},
      {fsCheckPartial, fcRed, fcGrayed},
      {fsDelete, fcGreen, fcRed},
      {fsVS, fcBlue, fcRed},
      {fsLock, fcNone, fcRed},
      {fsLock, fcBlue, fcBlue},
      {fsNePasDeranger, fcNone, fcRed},
      {fsUnlock, fcNone, fcNone},
      {fsUnlock, fcOrange, fcOrange},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CouleurSuperposition(c.Genre, c.Demande), c.Attendu)
        << int(c.Genre) << " " << int(c.Demande);
}

TEST(DescripteursGlyphes, EnumerationsWriteTheirValueNames) {
  // The text is the exact spelling of the enumerator, prefix included, so renaming a value changes
  // what is written.
  EXPECT_EQ(IdentifiantValeur(fsCheckAll), u"fsCheckAll");
  EXPECT_EQ(IdentifiantValeur(fcRed), u"fcRed");
  EXPECT_EQ(IdentifiantValeur(rPetit), u"rPetit");
  EXPECT_EQ(IdentifiantValeur(hcACote), u"hcACote");
  EXPECT_EQ(IdentifiantValeur(fmDetoure), u"fmDetoure");
  EXPECT_EQ(IdentifiantValeur(efsDown), u"efsDown");
  EXPECT_EQ(IdentifiantValeur(fsFood), u"fsFood");
}

}  // namespace

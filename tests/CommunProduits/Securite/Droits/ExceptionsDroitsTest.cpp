/*
 * Writes the disconnection, login and rights exceptions to their binary form and reads them back,
 * comparing bytes, class and message. Some tests alter the written bytes at computed positions to
 * see what the reader accepts or refuses. The positions depend on the length of the class name and
 * of the message, so changing either one moves them.
 */
#include <gtest/gtest.h>

#include "tests/CommunProduits/Securite/Droits/OutilsObjetsDroits.h"
#include "tests/Support/Support.h"

namespace {

class ExceptionsDroits : public TTestObjetsDroits {};

TEST_F(ExceptionsDroits, ADisconnectionIsItsMessageThenItsModeByteThenItsTitle) {
  EExceptionDeconnexionClient exception(MDA_AdresseIpInterditeACeTypeDeClient, u"T", u"m");
  const TBytes octets = Ecrire(&exception);
  EXPECT_EQ(EnHexa(octets),
            HexaNom("EEXCEPTIONDECONNEXIONCLIENT") + " 01 00 00 00 6D 04 01 00 00 00 54");

  const TObjetPossede lu = Lire(octets);
  ASSERT_TRUE(lu && lu->ClasseType().HeriteDe(EExceptionDeconnexionClient::Classe()));
  const auto& relue = static_cast<const EExceptionDeconnexionClient&>(*lu);
  EXPECT_EQ(relue.ModeDeconnexion(), MDA_AdresseIpInterditeACeTypeDeClient);
  EXPECT_EQ(relue.Titre(), u"T");
  EXPECT_EQ(relue.Message(), u"m");
}

TEST_F(ExceptionsDroits, AnyModeByteReadIsKeptAsItWasRead) {
  for (uint8_t mode : {2, 12, 200, 255}) {
    EExceptionDeconnexionClient exception(MDA_Aucun, u"t", u"m");
    TBytes octets = Ecrire(&exception);
    // 4 bytes of length, 27 letters of class name, then 5 bytes for the message "m", which puts
    // the mode at byte 36. The assertion on the next line guards this sum, as MDA_Aucun is written
    // as 0.
    const size_t positionMode = 4 + 27 + 5;
    ASSERT_EQ(octets[positionMode], 0);
    octets[positionMode] = mode;
    const TObjetPossede lu = Lire(octets);
    ASSERT_TRUE(lu);
    // Even 255 comes back unchanged: the reader does not check the mode against the enumeration,
    // unlike the kind of a delegation.
    EXPECT_EQ(static_cast<const EExceptionDeconnexionClient&>(*lu).ModeDeconnexion(), mode);
  }
}

TEST_F(ExceptionsDroits, ATitleLongerThanTheBytesLeftIsAReadingError) {
  EExceptionDeconnexionClient exception(MDA_Aucun, u"titre", u"m");
  TBytes octets = Ecrire(&exception);
  const size_t positionTitre = 4 + 27 + 5 + 1;
  // The title's length was 05 00 00 00; with its high byte at 0x7F it becomes 0x7F000005, over two
  // billion characters.
  octets[positionTitre + 3] = 0x7F;
  EXPECT_RAISES_MESSAGE(Lire(octets), Exception, u"Erreur de lecture du flux");
  // Leaves two of the four length bytes, so this time the length itself cannot be read.
  octets.resize(positionTitre + 2);
  EXPECT_RAISES_MESSAGE(Lire(octets), Exception, u"Erreur de lecture du flux");
}

TEST_F(ExceptionsDroits, LoginAndRightsExceptionsComeBackAsTheirOwnClasses) {
  EExceptionDroitsInsuffisants droits(u"Droits insuffisants");
  // An empty message is replaced by the default text, while a text that is given is kept.
  ESAEchecAuthentification echec(u"");
  ESANonAutorise nonAutorise;
  EXPECT_EQ(echec.Message(), u"Identifiant ou mot de passe incorrect");
  EXPECT_EQ(ESAEchecAuthentification(u"refusé").Message(), u"refusé");
  EXPECT_EQ(nonAutorise.Message(), u"Vos droits sont insuffisants.");

  // The length before each message is its count of characters: 0x13 is 19, 0x25 is 37 and 0x1D is
  // 29.
  struct {
    EExceptionSerialisable* Exception;
    std::string Hexa;
  } cas[] = {
      {&droits, HexaNom("EEXCEPTIONDROITSINSUFFISANTS") + " 13 00 00 00 " +
                    EnHexa(OctetsHexa("44 72 6F 69 74 73 20 69 6E 73 75 66 66 69 73 61 6E 74 73"))},
      {&echec, HexaNom("ESAECHECAUTHENTIFICATION") + " 25 00 00 00 " +
                   EnHexa(TBytes(echec.Message().begin(), echec.Message().end()))},
      {&nonAutorise,
       HexaNom("ESANONAUTORISE") + " 1D 00 00 00 " +
           EnHexa(TBytes(nonAutorise.Message().begin(), nonAutorise.Message().end()))},
  };
  for (const auto& c : cas) {
    const TBytes octets = Ecrire(c.Exception);
    EXPECT_EQ(EnHexa(octets), c.Hexa);
    const TObjetPossede lu = Lire(octets);
    ASSERT_TRUE(lu);
    // Same descriptor address, so the exception comes back as its own class and not as a common
    // base.
    EXPECT_EQ(&lu->ClasseType(), &c.Exception->ClasseType());
    EXPECT_EQ(CommeExceptionSerialisable(lu.get())->Message(), c.Exception->Message());
  }
}

}  // namespace

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>

#include "tests/Support/Support.h"

namespace {

constexpr char16_t kPatternHttp[] =
    u"L'interrogation du service de configuration du serveur HTTP a échoué (0x%0:.8x) : %1:s";

}  // namespace

TEST(FormaterErreurWindows, AccessDeniedGivesEightHexDigitsAndTheSystemText) {
  EXPECT_EQ(FormaterErreurWindows(kPatternHttp, 5, u""),
            u"L'interrogation du service de configuration du serveur HTTP a échoué (0x00000005) : "
            u"Permission denied");
}

TEST(FormaterErreurWindows, TrailingFullStopsAndBlanksOfTheSystemTextAreRemoved) {
  EXPECT_EQ(FormaterErreurWindows(u"[%1:s]", 997, u""),
            u"[Overlapped I/O operation is in progress]");
  EXPECT_EQ(FormaterErreurWindows(u"[%1:s]", 0, u""), u"[The operation completed successfully]");
}

TEST(FormaterErreurWindows, ArgumentsAreCodeTextAndExtraInThatOrder) {
  EXPECT_EQ(FormaterErreurWindows(u"Échec de l'opération de hachage (%2:s, 0x%0:.8x) : %1:s",
                                  0xC000000D, u"BCryptHashData"),
            u"Échec de l'opération de hachage (BCryptHashData, 0xC000000D) : ");
  EXPECT_EQ(FormaterErreurWindows(u"Échec de la fonction recvfrom [%0:d] : %1:s", 10054, u""),
            u"Échec de la fonction recvfrom [10054] : Connection reset by peer");
}

TEST(FormaterErreurWindows, PatternThatDoesNotFitRaisesTheFormatError) {
  EXPECT_THROW(FormaterErreurWindows(u"%3:s", 5, u"x"), EConvertError);
  EXPECT_THROW(FormaterErreurWindows(u"%0:s", 5, u"x"), EConvertError);
}

TEST(ErreurWindowsSiEchec, SuccessGivesZeroWhateverTheLastError) {
  errno = EACCES;
  EXPECT_EQ(ErreurWindowsSiEchec(true), 0u);
  EXPECT_EQ(ErreurWindowsSiEchec(false), 5u);
}

TEST(FormaterDerniereErreurWindows, UsesTheLastErrorOfTheCallingThread) {
  errno = ECONNRESET;
  EXPECT_EQ(FormaterDerniereErreurWindows(u"%0:d %2:s", u"recv"), u"10054 recv");
}

TEST(CreerExceptionErreurWindows, ReturnsABaseExceptionWithTheFormattedMessage) {
  const Exception e = CreerExceptionErreurWindows(kPatternErreurInterne, 2, u"CreateFile");
  EXPECT_EQ(e.NomClasse(), u"Exception");
  EXPECT_EQ(e.Message(), u"Erreur interne (CreateFile, 0x00000002) : No such file or directory");

  errno = EPIPE;
  EXPECT_EQ(CreerExceptionDerniereErreurWindows(u"%0:d", u"").Message(), u"109");
}

TEST(RaiserErreurSysteme, FailedCallRaisesInternalErrorWithItsErrno) {
  const int fd = open("/inexistant/ni/ici", O_RDONLY);
  ASSERT_EQ(fd, -1);
  EXPECT_RAISES_MESSAGE(RaiserErreurSysteme(u"open"), Exception,
                        u"Erreur interne (open, 0x00000002) : No such file or directory");
  EXPECT_RAISES_MESSAGE(RaiserErreurSysteme(u"SystemTimeToFileTime", 87), Exception,
                        u"Erreur interne (SystemTimeToFileTime, 0x00000057) : Invalid argument");
}

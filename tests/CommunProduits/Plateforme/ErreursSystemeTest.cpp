#include "CommunProduits/Plateforme/ErreursSysteme.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <cerrno>
#include <cstring>

TEST(CodeErreurCanal, RowsOfLocalAndTcpChannels) {
  constexpr uint32_t kGeneral = 0;  // no row of that kind: the general table applies
  const struct {
    int Errno;
    bool EnConnexion;
    uint32_t Local;
    uint32_t Tcp;
  } lignes[] = {
      {ECONNRESET, false, 109, 10054},
      {EPIPE, false, 109, 64},
      {ECONNABORTED, false, 1236, 10053},
      {ETIMEDOUT, true, kGeneral, 10060},
      {ETIMEDOUT, false, kGeneral, 121},
      {ECONNREFUSED, true, 2, 10061},
      {ENOENT, true, 2, kGeneral},
      {EAGAIN, true, 231, kGeneral},
      {EAGAIN, false, kGeneral, kGeneral},
      {EADDRINUSE, false, 5, 10048},
      {ENETUNREACH, true, kGeneral, 10051},
      {EHOSTUNREACH, true, kGeneral, 10065},
      {EADDRNOTAVAIL, false, kGeneral, 10049},
      {EACCES, false, 5, 10013},
      {EPERM, false, 5, 10013},
      {EMFILE, false, 4, 10024},
      {ECANCELED, false, 995, 995},
      {EINVAL, false, 87, 10022},
  };
  for (const auto& l : lignes) {
    const uint32_t general = CodeErreurDepuisErrno(l.Errno);
    EXPECT_EQ(CodeErreurCanal(l.Errno, TypeGenreCanal::Local, l.EnConnexion),
              l.Local == kGeneral ? general : l.Local)
        << strerror(l.Errno);
    EXPECT_EQ(CodeErreurCanal(l.Errno, TypeGenreCanal::Tcp, l.EnConnexion),
              l.Tcp == kGeneral ? general : l.Tcp)
        << strerror(l.Errno);
  }
}

TEST(CodeErreurDepuisErrno, ErrnoWithoutARowKeepsItsValueAndText) {
  EXPECT_EQ(CodeErreurDepuisErrno(ENOENT), 2u);
  EXPECT_EQ(CodeErreurDepuisErrno(EDEADLK), 0x20000000u | EDEADLK);
  EXPECT_EQ(MessageErreurSysteme(0x20000000u | EDEADLK), DepuisUtf8(strerror(EDEADLK)));
  EXPECT_EQ(CodeErreurCanal(EDEADLK, TypeGenreCanal::Tcp, false), 0x20000000u | EDEADLK);
}

TEST(MessageErreurSysteme, ChannelCodesShowTheTextOfTheirErrno) {
  EXPECT_EQ(MessageErreurSysteme(64), DepuisUtf8(strerror(EPIPE)));
  EXPECT_EQ(MessageErreurSysteme(121), DepuisUtf8(strerror(ETIMEDOUT)));
  EXPECT_EQ(MessageErreurSysteme(231), DepuisUtf8(strerror(EAGAIN)));
  EXPECT_EQ(MessageErreurSysteme(1236), DepuisUtf8(strerror(ECONNABORTED)));
  EXPECT_EQ(MessageErreurSysteme(10013), DepuisUtf8(strerror(EACCES)));
  EXPECT_EQ(MessageErreurSysteme(234), u"More data is available.");
  EXPECT_EQ(MessageErreurSysteme(123),
            u"The filename, directory name, or volume label syntax is incorrect.");
}

TEST(CodeErreurResolution, ResolverCodesAndTheirTexts) {
  const struct {
    int Eai;
    uint32_t Code;
  } lignes[] = {{EAI_NONAME, 11001},   {EAI_AGAIN, 11002},    {EAI_FAIL, 11003},
                {EAI_NODATA, 11004},   {EAI_FAMILY, 10047},   {EAI_SERVICE, 10109},
                {EAI_SOCKTYPE, 10044}, {EAI_BADFLAGS, 10022}, {EAI_MEMORY, 8}};
  for (const auto& l : lignes) EXPECT_EQ(CodeErreurResolution(l.Eai, 0), l.Code) << l.Eai;
  EXPECT_EQ(CodeErreurResolution(EAI_SYSTEM, EMFILE), 4u);
  EXPECT_EQ(MessageErreurSysteme(11001), DepuisUtf8(gai_strerror(EAI_NONAME)));
  EXPECT_EQ(MessageErreurSysteme(10109), DepuisUtf8(gai_strerror(EAI_SERVICE)));
}

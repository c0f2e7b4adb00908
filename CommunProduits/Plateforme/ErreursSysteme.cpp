#include "CommunProduits/Plateforme/ErreursSysteme.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace {

struct Correspondance {
  int Errno;
  uint32_t Code;
};

// First match wins in both directions, so each Windows code's preferred errno comes first.
constexpr Correspondance kTable[] = {
    {ENOENT, 2},
    {ENOTDIR, 3},
    {EMFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {EBADF, 6},
    {ENOMEM, 8},
    {EXDEV, 17},
    {EROFS, 19},
    {ENOSYS, 50},
    {EOPNOTSUPP, 50},
    {EINVAL, 87},
    {EPIPE, 109},
    {ENOSPC, 112},
    {ENOTEMPTY, 145},
    {EBUSY, 170},
    {EEXIST, 183},
    {ENAMETOOLONG, 206},
    {ETIME, 258},
    {ECANCELED, 995},
    {EIO, 1117},
    {EINTR, 10004},
    {EAGAIN, 10035},
    {EINPROGRESS, 10036},
    {EALREADY, 10037},
    {ENOTSOCK, 10038},
    {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},
    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044},
    {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    {ECONNRESET, 10054},
    {ENOBUFS, 10055},
    {EISCONN, 10056},
    {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},
    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},
    {ELOOP, 10062},
    {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

// Rows of the channels; 0 where the kind has no row of its own (the general table then applies).
struct CorrespondanceCanal {
  int Errno;
  uint32_t Local;
  uint32_t Tcp;
};

constexpr CorrespondanceCanal kTableCanaux[] = {
    {ECONNRESET, 109, 10054}, {EPIPE, 109, 64},         {ECONNABORTED, 1236, 10053},
    {ECONNREFUSED, 2, 10061}, {ENOENT, 2, 0},           {EADDRINUSE, 5, 10048},
    {ENETUNREACH, 0, 10051},  {EHOSTUNREACH, 0, 10065}, {EADDRNOTAVAIL, 0, 10049},
    {EACCES, 5, 10013},       {EPERM, 5, 10013},        {EMFILE, 4, 10024},
    {ECANCELED, 995, 995},    {EINVAL, 87, 10022},
};

// Codes that only the channels give, with the errno whose text they show.
constexpr Correspondance kTextesCanaux[] = {
    {EPIPE, 64},     {ETIMEDOUT, 121}, {EAGAIN, 231},   {ECONNABORTED, 1236},
    {EACCES, 10013}, {EINVAL, 10022},  {EMFILE, 10024},
};

constexpr Correspondance kTableResolution[] = {
    {EAI_NONAME, 11001},   {EAI_AGAIN, 11002},    {EAI_FAIL, 11003},
    {EAI_NODATA, 11004},   {EAI_FAMILY, 10047},   {EAI_SERVICE, 10109},
    {EAI_SOCKTYPE, 10044}, {EAI_BADFLAGS, 10022}, {EAI_MEMORY, 8},
};

constexpr uint32_t kEchecResolution = 11003;  // WSANO_RECOVERY

// libcurl's results (CURLcode numbers) as the WinHTTP codes that callers test.
constexpr Correspondance kTableCurl[] = {
    {6, 12007},  {5, 12007},  {7, 12029},  {28, 12002}, {35, 12157}, {60, 12175},
    {3, 12005},  {1, 12006},  {42, 12017}, {52, 12030}, {55, 12030}, {56, 12030},
    {8, 12152},  {47, 12156}, {27, 8},
};

constexpr uint32_t kErreurInterneWinhttp = 12004;

struct TexteSansErrno {
  uint32_t Code;
  const char16_t* Texte;
};

constexpr TexteSansErrno kTextes[] = {
    {0, u"The operation completed successfully."},
    {31, u"A device attached to the system is not functioning."},
    {123, u"The filename, directory name, or volume label syntax is incorrect."},
    {233, u"No process is on the other end of the pipe."},
    {234, u"More data is available."},
    {997, u"Overlapped I/O operation is in progress."},
    {1225, u"The remote computer refused the network connection."},
    {1332, u"No mapping between account names and security IDs was done."},
};

String TexteErrno(int AErrno) {
  char tampon[256];
  return DepuisUtf8(strerror_r(AErrno, tampon, sizeof tampon));
}

}  // namespace

uint32_t CodeErreurDepuisErrno(int AErrno) {
  if (AErrno == 0) return 0;
  for (const auto& c : kTable)
    if (c.Errno == AErrno) return c.Code;
  return CodesErreur::ErrnoSansCorrespondance | static_cast<uint32_t>(AErrno);
}

uint32_t DerniereErreurSysteme() { return CodeErreurDepuisErrno(errno); }

uint32_t CodeErreurCanal(int AErrno, TypeGenreCanal AGenre, bool AEnConnexion) {
  const bool local = AGenre == TypeGenreCanal::Local;
  if (AErrno == ETIMEDOUT && !local) return AEnConnexion ? 10060 : 121;
  if (AErrno == EAGAIN && local && AEnConnexion) return 231;
  for (const auto& c : kTableCanaux) {
    if (c.Errno != AErrno) continue;
    const uint32_t code = local ? c.Local : c.Tcp;
    if (code != 0) return code;
  }
  return CodeErreurDepuisErrno(AErrno);
}

bool EstErreurManqueRessources(uint32_t ACode) {
  for (int erreur : {EMFILE, ENFILE, ENOBUFS, ENOMEM})
    for (TypeGenreCanal genre : {TypeGenreCanal::Local, TypeGenreCanal::Tcp})
      if (CodeErreurCanal(erreur, genre, false) == ACode) return true;
  return false;
}

uint32_t CodeErreurResolution(int AEai, int AErrno) {
  if (AEai == 0) return 0;
  if (AEai == EAI_SYSTEM) return CodeErreurDepuisErrno(AErrno);
  for (const auto& c : kTableResolution)
    if (c.Errno == AEai) return c.Code;
  return kEchecResolution;
}

uint32_t CodeErreurCurl(int ACodeCurl) {
  if (ACodeCurl == 0) return 0;
  for (const auto& c : kTableCurl)
    if (c.Errno == ACodeCurl) return c.Code;
  return kErreurInterneWinhttp;
}

String MessageErreurSysteme(uint32_t ACode) {
  for (const auto& t : kTextes)
    if (t.Code == ACode) return t.Texte;
  if ((ACode & 0xF0000000) == CodesErreur::ErrnoSansCorrespondance)
    return TexteErrno(static_cast<int>(ACode & 0x0FFFFFFF));
  for (const auto& c : kTable)
    if (c.Code == ACode) return TexteErrno(c.Errno);
  for (const auto& c : kTextesCanaux)
    if (c.Code == ACode) return TexteErrno(c.Errno);
  for (const auto& c : kTableResolution)
    if (c.Code == ACode) return DepuisUtf8(gai_strerror(c.Errno));
  return {};
}

#include "CommunProduits/Plateforme/ErreursSysteme.h"

#include <cerrno>
#include <cstring>

namespace {

struct Correspondance {
  int Errno;
  uint32_t Code;
};

// First match wins in both directions, so each Windows code's preferred errno comes first.
constexpr Correspondance kTable[] = {
    {ENOENT, 2},        {ENOTDIR, 3},        {EMFILE, 4},          {EACCES, 5},
    {EPERM, 5},         {EBADF, 6},          {ENOMEM, 8},          {EXDEV, 17},
    {EROFS, 19},        {ENOSYS, 50},        {EOPNOTSUPP, 50},     {EINVAL, 87},
    {EPIPE, 109},       {ENOSPC, 112},       {ENOTEMPTY, 145},     {EBUSY, 170},
    {EEXIST, 183},      {ENAMETOOLONG, 206}, {ETIME, 258},         {ECANCELED, 995},
    {EIO, 1117},        {EINTR, 10004},      {EAGAIN, 10035},      {EINPROGRESS, 10036},
    {EALREADY, 10037},  {ENOTSOCK, 10038},   {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041}, {ENOPROTOOPT, 10042}, {EPROTONOSUPPORT, 10043},
    {EAFNOSUPPORT, 10047}, {EADDRINUSE, 10048}, {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051}, {ENETRESET, 10052}, {ECONNABORTED, 10053}, {ECONNRESET, 10054},
    {ENOBUFS, 10055},   {EISCONN, 10056},    {ENOTCONN, 10057},    {ESHUTDOWN, 10058},
    {ETIMEDOUT, 10060}, {ECONNREFUSED, 10061}, {ELOOP, 10062},     {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},
};

constexpr uint32_t kEchecGeneral = 31;

struct TexteSansErrno {
  uint32_t Code;
  const char16_t* Texte;
};

constexpr TexteSansErrno kTextes[] = {
    {0, u"The operation completed successfully."},
    {31, u"A device attached to the system is not functioning."},
    {997, u"Overlapped I/O operation is in progress."},
    {1225, u"The remote computer refused the network connection."},
};

}  // namespace

uint32_t CodeErreurDepuisErrno(int AErrno) {
  if (AErrno == 0) return 0;
  for (const auto& c : kTable)
    if (c.Errno == AErrno) return c.Code;
  return kEchecGeneral;
}

uint32_t DerniereErreurSysteme() { return CodeErreurDepuisErrno(errno); }

String MessageErreurSysteme(uint32_t ACode) {
  for (const auto& t : kTextes)
    if (t.Code == ACode) return t.Texte;
  for (const auto& c : kTable) {
    if (c.Code == ACode) {
      char tampon[256];
      return DepuisUtf8(strerror_r(c.Errno, tampon, sizeof tampon));
    }
  }
  return {};
}

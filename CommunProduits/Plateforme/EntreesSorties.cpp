#include "CommunProduits/Plateforme/EntreesSorties.h"

#include <sys/socket.h>

#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"

namespace {

// The port of an open, attached handle; 6 or 87 otherwise.
uint32_t PortDe(THandle AHandle, std::shared_ptr<TObjetHandle>& AObjet,
                TCoeurPortTerminaison*& APort) {
  AObjet = TrouverHandle(AHandle);
  if (!AObjet) return CodesErreur::HandleInvalide;
  APort = AObjet->Port();
  return APort ? 0 : CodesErreur::ParametreIncorrect;
}

}  // namespace

uint32_t LireFichier(THandle AHandle, void* ATampon, uint32_t ATaille, TOverlapped* AOverlapped,
                     uint32_t& ANbOctets) {
  ANbOctets = 0;
  std::shared_ptr<TObjetHandle> objet;
  TCoeurPortTerminaison* port;
  if (const uint32_t code = PortDe(AHandle, objet, port)) return code;
  return port->Lire(*objet, ATampon, ATaille, AOverlapped, ANbOctets);
}

uint32_t LireFichierImmediat(THandle AHandle, void* ATampon, uint32_t ATaille,
                             uint32_t& ANbOctets) {
  return LireFichier(AHandle, ATampon, ATaille, nullptr, ANbOctets);
}

uint32_t EcrireFichier(THandle AHandle, std::span<const TTamponEcriture> ATampons,
                       TOverlapped* AOverlapped, uint32_t& ANbOctets) {
  ANbOctets = 0;
  std::shared_ptr<TObjetHandle> objet;
  TCoeurPortTerminaison* port;
  if (const uint32_t code = PortDe(AHandle, objet, port)) return code;
  return port->Ecrire(*objet, ATampons, AOverlapped, ANbOctets);
}

uint32_t EcrireFichierImmediat(THandle AHandle, std::span<const TTamponEcriture> ATampons,
                               uint32_t& ANbOctets) {
  ANbOctets = 0;
  std::shared_ptr<TObjetHandle> objet;
  TCoeurPortTerminaison* port;
  if (const uint32_t code = PortDe(AHandle, objet, port)) return code;
  return port->Ecrire(*objet, ATampons, nullptr, ANbOctets);
}

uint32_t CreerPaireCanauxLocaux(bool AModeMessage, uint32_t ATailleMaxMessage, THandle& AHandle1,
                                THandle& AHandle2) {
  AHandle1 = AHandle2 = INVALID_HANDLE_VALUE;
  int fds[2];
  const int type = (AModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
  if (socketpair(AF_UNIX, type, 0, fds) != 0) return DerniereErreurSysteme();
  AHandle1 = EnregistrerHandle(std::make_shared<TObjetHandle>(fds[0], TypeGenreHandle::CanalLocal,
                                                              AModeMessage, ATailleMaxMessage));
  AHandle2 = EnregistrerHandle(std::make_shared<TObjetHandle>(fds[1], TypeGenreHandle::CanalLocal,
                                                              AModeMessage, ATailleMaxMessage));
  return 0;
}

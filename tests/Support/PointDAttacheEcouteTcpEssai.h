#pragma once

// A TCP listener on one IPv4 address (port 0: one the system picks), for the test programs and
// tests until the TCP server connector exists. Each PreparerCanal starts one accept. The platform
// offers no TCP listener yet, so this reaches into its handle table: the listening socket is
// registered as a listener (the accept is the same call for local channels and TCP), the
// accepted one as a TCP socket, so that its errors and addresses are those of TCP.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/CanauxLocaux.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Plateforme/TableHandles.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

class TPointDAttacheEcouteTcpEssai final : public TPointDAttacheVerrouillable {
 public:
  // Binds at once, so that the port is known before any sequencer runs; raises when it cannot.
  TPointDAttacheEcouteTcpEssai(const uint8_t (&AAdresseIPv4)[4], uint16_t APort) {
    std::memcpy(FAdresse, AAdresseIPv4, sizeof FAdresse);
    FPort = APort;
    if (const uint32_t code = Lier())
      throw Exception(Format(u"Écoute TCP impossible (%d)", {code}));
  }
  ~TPointDAttacheEcouteTcpEssai() override { FermerEcoute(); }

  // Host order.
  uint16_t Port() const { return FPort; }

  bool EstSocket() override { return true; }
  uint32_t Ouvrir(IPortTerminaison&) override { return 0; }
  uint32_t Fermer() override { return 0; }
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped, std::span<uint8_t>,
                         THandle& AHandle) override {
    // A listener serves one port for good: a new sequencer's port gets a new one on that port.
    if (FPortEcoute != &APort) {
      if (FPortEcoute || FEcoute == INVALID_HANDLE_VALUE) {
        FermerEcoute();
        if (const uint32_t code = Lier()) return code;
      }
      if (const uint32_t code = APort.Attacher(FEcoute)) return code;
      FPortEcoute = &APort;
    }
    AHandle =
        EnregistrerHandle(std::make_shared<TObjetHandle>(-1, TypeGenreHandle::SocketTcp, false, 0));
    if (const uint32_t code = APort.Attacher(AHandle)) return code;
    return AccepterCanalLocal(FEcoute, AHandle, AOverlapped);
  }
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override {
    ADescription.clear();
    if (const std::shared_ptr<TObjetHandle> objet = TrouverHandle(AHandle)) {
      const int un = 1;
      setsockopt(objet->Fd(), IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    }
    TAdresseSocket locale, distante;
    String texteLocal, texteDistant;
    if (AdresseLocaleSocket(AHandle, locale) != 0 ||
        AdresseDistanteSocket(AHandle, distante) != 0 ||
        AdresseSocketEnChaine(locale, texteLocal) != 0 ||
        AdresseSocketEnChaine(distante, texteDistant) != 0)
      return false;
    ADescription = Format(
        u"{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"%s\",\"remoteaddress\":\"%s\","
        u"\"id\":\"CN_%d\"}",
        {EchapperJson(texteLocal), EchapperJson(texteDistant), ACanal});
    return true;
  }
  uint32_t FermerCanal(THandle AHandle) override {
    return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
  }
  bool EstModeMessage() override { return false; }
  bool EstErreurSignificative(uint32_t ACode) override {
    return ACode != CodesErreur::WsaConnexionAbandonnee &&
           ACode != CodesErreur::WsaConnexionReinitialisee;
  }

 private:
  uint32_t Lier() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return CodeErreurDepuisErrno(errno);
    const int un = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(FPort);
    std::memcpy(&adresse.sin_addr, FAdresse, sizeof FAdresse);
    socklen_t longueur = sizeof adresse;
    if (bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        listen(fd, SOMAXCONN) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
      const uint32_t code = CodeErreurDepuisErrno(errno);
      close(fd);
      return code;
    }
    FPort = ntohs(adresse.sin_port);
    FEcoute = EnregistrerHandle(
        std::make_shared<TObjetHandle>(fd, TypeGenreHandle::EcouteLocale, false, 0));
    return 0;
  }
  void FermerEcoute() {
    if (FEcoute != INVALID_HANDLE_VALUE) FermerHandle(FEcoute);
    FEcoute = INVALID_HANDLE_VALUE;
    FPortEcoute = nullptr;
  }

  uint8_t FAdresse[4];
  uint16_t FPort;
  THandle FEcoute = INVALID_HANDLE_VALUE;
  IPortTerminaison* FPortEcoute = nullptr;  // the port the listener is attached to
};

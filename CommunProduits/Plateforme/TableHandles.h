#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Handles.h"

// Inside the platform layer only: what a handle stands for.

class TCoeurPortTerminaison;

enum class TypeGenreHandle {
  SocketTcp,
  CanalLocal,    // a connected local channel, or an instance waiting for its connection
  EcouteLocale,  // the listening socket of a local channel server
  EcouteTcp,     // a listening TCP socket
  SocketUdp      // a datagram socket
};

// The descriptor of a handle, closed when the last user lets it go (so a thread still using it
// never sees a descriptor reused by the kernel). Thread-safe.
class TObjetHandle {
 public:
  TObjetHandle(int AFd, TypeGenreHandle AGenre, bool AModeMessage, uint32_t ATailleMaxMessage);
  ~TObjetHandle();
  TObjetHandle(const TObjetHandle&) = delete;
  TObjetHandle& operator=(const TObjetHandle&) = delete;

  THandle Handle() const { return FHandle; }
  // -1 for an instance whose connection has not come yet.
  int Fd() const { return FFd.load(std::memory_order_acquire); }
  void DefinirFd(int AFd) { FFd.store(AFd, std::memory_order_release); }
  TypeGenreHandle Genre() const { return FGenre; }
  TypeGenreCanal GenreCanal() const {
    return FGenre == TypeGenreHandle::SocketTcp || FGenre == TypeGenreHandle::EcouteTcp ||
                   FGenre == TypeGenreHandle::SocketUdp
               ? TypeGenreCanal::Tcp
               : TypeGenreCanal::Local;
  }
  bool ModeMessage() const { return FModeMessage; }
  uint32_t TailleMaxMessage() const { return FTailleMaxMessage; }

  // The port the handle is attached to, or null; set once, it lives as long as the handle.
  TCoeurPortTerminaison* Port() const { return FPortBrut.load(std::memory_order_acquire); }
  // False when the handle is already attached to another port.
  bool AttacherA(const std::shared_ptr<TCoeurPortTerminaison>& APort);

 private:
  friend THandle EnregistrerHandle(std::shared_ptr<TObjetHandle> AObjet);

  THandle FHandle = INVALID_HANDLE_VALUE;
  std::atomic<int> FFd;
  const TypeGenreHandle FGenre;
  const bool FModeMessage;
  const uint32_t FTailleMaxMessage;
  std::mutex FVerrou;  // guards the attachment
  std::shared_ptr<TCoeurPortTerminaison> FPort;
  std::atomic<TCoeurPortTerminaison*> FPortBrut = nullptr;
};

// The table of open handles (process-wide, locked).
THandle EnregistrerHandle(std::shared_ptr<TObjetHandle> AObjet);
std::shared_ptr<TObjetHandle> TrouverHandle(THandle AHandle);
std::shared_ptr<TObjetHandle> RetirerHandle(THandle AHandle);

#pragma once

#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

// Attach points for tests of what runs on them.

// One channel made beforehand (an end of a pair of local channels): the first PreparerCanal of
// each opening of the attach point hands it over, open at once.
class TPointDAttacheHandle final : public TPointDAttacheVerrouillable {
 public:
  explicit TPointDAttacheHandle(THandle AHandle, bool AModeMessage = false)
      : FHandle(AHandle), FModeMessage(AModeMessage) {}

  bool EstSocket() override { return false; }
  uint32_t Ouvrir(IPortTerminaison&) override { return 0; }
  uint32_t Fermer() override { return 0; }
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped*, std::span<uint8_t>,
                         THandle& AHandle) override {
    if (FDonne) return 0;
    FDonne = true;
    AHandle = FHandle;
    return APort.Attacher(FHandle);
  }
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle, String& ADescription) override {
    ADescription = Format(u"{\"type\":\"paire\",\"id\":\"CN_%d\"}", {ACanal});
    return true;
  }
  uint32_t FermerCanal(THandle AHandle) override {
    return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
  }
  bool EstModeMessage() override { return FModeMessage; }
  bool EstErreurSignificative(uint32_t) override { return true; }

 private:
  const THandle FHandle;
  const bool FModeMessage;
  bool FDonne = false;
};

// Fails where the test says, and otherwise does what the attach point it wraps does.
class TPointDAttacheDefaillant final : public TPointDAttacheVerrouillable {
 public:
  explicit TPointDAttacheDefaillant(const IPtr<IPointDAttacheCanauxCommunication>& AReel)
      : FReel(AReel) {}

  // Ouvrir gives this code without opening anything, or raises Exception(ExceptionOuvrir).
  uint32_t CodeOuvrir = 0;
  String ExceptionOuvrir;

  bool EstSocket() override { return FReel->EstSocket(); }
  uint32_t Ouvrir(IPortTerminaison& APort) override {
    if (!ExceptionOuvrir.empty()) throw Exception(ExceptionOuvrir);
    return CodeOuvrir != 0 ? CodeOuvrir : FReel->Ouvrir(APort);
  }
  uint32_t Fermer() override { return FReel->Fermer(); }
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                         std::span<uint8_t> ATampon, THandle& AHandle) override {
    return FReel->PreparerCanal(APort, AOverlapped, ATampon, AHandle);
  }
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override {
    return FReel->FinaliserOuvertureCanal(ACanal, AHandle, ADescription);
  }
  uint32_t FermerCanal(THandle AHandle) override { return FReel->FermerCanal(AHandle); }
  bool EstModeMessage() override { return FReel->EstModeMessage(); }
  void CompleterMessageErreur(String& AMessage, uint32_t ACode) override {
    FReel->CompleterMessageErreur(AMessage, ACode);
  }
  bool EstErreurSignificative(uint32_t ACode) override {
    return FReel->EstErreurSignificative(ACode);
  }

 private:
  const IPtr<IPointDAttacheCanauxCommunication> FReel;
};

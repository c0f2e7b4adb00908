#pragma once

// A simple-message service that shows nothing: it records each message ("message <text>") and
// gives the answer it was made with.

#include <cstdint>
#include <string>
#include <vector>

#include "CommunProduits/Application/MessageSimple.h"

class TMessagesEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesEssai(std::vector<std::string>& AJournal, int32_t AReponse)
      : TImplemente(true), FJournal(AJournal), FReponse(AReponse) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView, uint8_t, uint16_t, void*, bool,
                          bool, uint8_t, uint8_t) override {
    FJournal.push_back("message " + EnUtf8(AMessage));
    return FReponse;
  }
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    return 0;
  }
  bool GetOption() override { return false; }

 private:
  std::vector<std::string>& FJournal;
  const int32_t FReponse;
};

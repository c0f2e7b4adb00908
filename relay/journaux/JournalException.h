#pragma once

// The exception journal: the unexpected exceptions and anomalies that parts of the relay catch and
// survive, one line each in a monthly file of "JournalExceptions", 5 MiB in all, without control
// traces. Neither operation ever raises, so that a handler may call them and go on.

#include <exception>

#include "relay/journaux/Journal.h"

class IJournalException : public IInterface {
 public:
  static constexpr TGUID IID{"{AA009529-7876-4650-8E30-83E513151E9A}"};
  using Parent = IInterface;

  // Inside the handler of AException, for its address. An abort writes nothing.
  virtual void TracerException(const std::exception& AException, StringView AContexte) = 0;
  virtual void TracerAnomalie(StringView AContexte, StringView ADescription) = 0;
};

class TJournalException final : public TImplemente<TObjetInterfacable, IJournalException> {
 public:
  KZ_CLASSE(TJournalException, TObjetInterfacable)
  static constexpr int32_t kTailleMaxKo = 5120;

  // ARepertoire: the relay's journals folder.
  explicit TJournalException(StringView ARepertoire);

  void TracerException(const std::exception& AException, StringView AContexte) override;
  void TracerAnomalie(StringView AContexte, StringView ADescription) override;

 private:
  IPtr<IJournal> FJournalJson;
};

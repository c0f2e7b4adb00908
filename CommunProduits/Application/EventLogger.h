#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The thin writer of the program's entries in the system journal (JournalSysteme.h), under a
// source named after the executable and its vintage. Writing never raises.
class TEventLogger {
 public:
  // The source: the file name of ANomExecutable without folder and extension, a blank, AMillesime.
  TEventLogger(StringView ANomExecutable, StringView AMillesime);

  const String& NomSource() const { return FNomSource; }

  // One entry of type AEventType (EVENTLOG_*_TYPE), its CR LF as LF and a last line end dropped.
  // The identifier and the category only restate what the text says: they are not written.
  void LogMessage(StringView AMessage, uint32_t AEventType, uint32_t AMessageID,
                  uint16_t ACategorie);

  void EcrireMessageErreur(StringView AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageAvertissement(StringView AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageInformation(StringView AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageSuccesSecurite(StringView AMessage, int32_t AMessageID, uint16_t ACategorie);
  void EcrireMessageEchecSecurite(StringView AMessage, int32_t AMessageID, uint16_t ACategorie);

 private:
  String FNomSource;
};

/*
 * Writes the program's messages to the system journal. Each of the Ecrire methods fixes one event
 * type and hands its text to LogMessage, which tidies the line ends and passes the result to a
 * journal writer made for that single entry. The source name is worked out once, in the
 * constructor, and goes with each entry.
 */
#include "CommunProduits/Application/EventLogger.h"

#include "CommunProduits/Plateforme/JournalSysteme.h"

namespace {

String NomSansDossierNiExtension(StringView AChemin) {
  // "/opt/outils/Serveur.exe" gives "Serveur". A path without a slash is taken whole, and a name
  // without a dot stays as it is.
  const size_t barre = AChemin.rfind(u'/');
  StringView nom = barre == StringView::npos ? AChemin : AChemin.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  if (point != StringView::npos) nom = nom.substr(0, point);
  return String(nom);
}

}  // namespace

TEventLogger::TEventLogger(StringView ANomExecutable, StringView AMillesime)
    : FNomSource(NomSansDossierNiExtension(ANomExecutable) + u" " + String(AMillesime)) {}

void TEventLogger::LogMessage(StringView AMessage, uint32_t AEventType, uint32_t AMessageID,
                              uint16_t ACategorie) {
  (void)AMessageID;
  (void)ACategorie;
  // The copy of the text is inside the block too, so even a failed allocation stays here and
  // callers can log from their own error paths.
  try {
    String texte;
    texte.reserve(AMessage.size());
    for (size_t i = 0; i < AMessage.size(); ++i)
      if (AMessage[i] != u'\r' || i + 1 >= AMessage.size() || AMessage[i + 1] != u'\n')
        texte += AMessage[i];
    // One line end goes, no more: "a\r\nb\r\n" becomes "a\nb", while "a\n\n" keeps its first LF. A
    // CR not followed by LF stays in the text.
    if (!texte.empty() && texte.back() == u'\n') texte.pop_back();
    EcrivainJournalSysteme().Ecrire(FNomSource, AEventType, texte);
  } catch (...) {
    // Diagnostics never disturb the program.
  }
}

void TEventLogger::EcrireMessageErreur(StringView AMessage, int32_t AMessageID,
                                       uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_ERROR_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageAvertissement(StringView AMessage, int32_t AMessageID,
                                              uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_WARNING_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageInformation(StringView AMessage, int32_t AMessageID,
                                            uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_INFORMATION_TYPE, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageSuccesSecurite(StringView AMessage, int32_t AMessageID,
                                               uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_SUCCESS, static_cast<uint32_t>(AMessageID), ACategorie);
}

void TEventLogger::EcrireMessageEchecSecurite(StringView AMessage, int32_t AMessageID,
                                              uint16_t ACategorie) {
  LogMessage(AMessage, EVENTLOG_AUDIT_FAILURE, static_cast<uint32_t>(AMessageID), ACategorie);
}

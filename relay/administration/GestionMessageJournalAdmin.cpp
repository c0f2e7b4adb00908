#include "relay/administration/GestionMessageJournalAdmin.h"

#include <cstdio>

int32_t TGestionMessageJournalAdmin::AfficherMessage(bool, StringView AMessage, StringView ATitre,
                                                     uint8_t, uint16_t, void*, bool, bool, uint8_t,
                                                     uint8_t) {
  return Journaliser(AMessage, ATitre);
}

int32_t TGestionMessageJournalAdmin::AfficherMessageAvecDelai(StringView AMessage,
                                                              StringView ATitre, int32_t, uint8_t,
                                                              uint16_t, uint8_t, uint8_t, uint8_t) {
  return Journaliser(AMessage, ATitre);
}

int32_t TGestionMessageJournalAdmin::Journaliser(StringView AMessage, StringView ATitre) {
  String texte(ATitre);
  texte += u'-';
  texte += AMessage;
  FJournal->AjouterEvenement({u"TRACE"}, 0, texte);
  // Standard error too, which the service's journal keeps: a relay that fails to start says why
  // where its operator looks first. There, a message without a title stands alone.
  const String ligne =
      ATitre.empty() ? String(AMessage) : String(ATitre) + u" : " + String(AMessage);
  std::fprintf(stderr, "%s\n", EnUtf8(ligne).c_str());
  std::fflush(stderr);
  return 1;
}

/*
 * Prints a message on standard error and sets the exit code. Executer shows the text given at
 * construction, while the initialisation and finalisation failure hooks pass their own text to the
 * same Afficher.
 */
#include "relay/application/ApplicationMinAffichageMessage.h"

#include <cstdio>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Plateforme/CodesSortie.h"

KZ_CHAINE_RESSOURCE(ApplicationMinAffichageMessage, LancementImpossible, u"Lancement impossible");

TApplicationMinAffichageMessage::TApplicationMinAffichageMessage(StringView AMessage,
                                                                 StringView ATitre)
    : TApplicationVesk({}, {}, false),
      FTitre(ATitre.empty() ? ChargerChaine(ApplicationMinAffichageMessage_RS_LancementImpossible)
                            : String(ATitre)),
      FMessage(AMessage) {}

void TApplicationMinAffichageMessage::Afficher(StringView AMessage) const {
  String texte = FTitre + u"\n";
  // Drops a CR only when an LF follows: "a\r\nb" becomes "a\nb", while a lone CR or one at the
  // very end stays.
  for (size_t i = 0; i < AMessage.size(); ++i)
    if (!(AMessage[i] == u'\r' && i + 1 < AMessage.size() && AMessage[i + 1] == u'\n'))
      texte += AMessage[i];
  texte += u'\n';
  const std::string octets = EnUtf8(texte);
  std::fwrite(octets.data(), 1, octets.size(), stderr);
  std::fflush(stderr);
}

void TApplicationMinAffichageMessage::Executer() {
  Afficher(FMessage);
  DefinirCodeSortieProcessus(kCodeSortieLancementImpossible);
}

void TApplicationMinAffichageMessage::SurEchecInitialisation(StringView, StringView AMessage) {
  Afficher(AMessage);
  DefinirCodeSortieProcessus(kCodeSortieLancementImpossible);
}

// A failure in Executer prints nothing more and leaves the exit code alone.
void TApplicationMinAffichageMessage::SurEchecExecution(StringView, StringView) {}

// Shows the text but keeps the exit code already set.
void TApplicationMinAffichageMessage::SurEchecFinalisation(StringView, StringView AMessage) {
  Afficher(AMessage);
}

/*
 * Queues the messages a managed server pushes and shows them one at a time in windows that close
 * by themselves. A notification reaches the queue, which dates it, stores it and forces a refresh
 * of the entity; the displayer, refreshed in turn, drains the queue. The two objects meet through
 * the entity, from which the displayer fetches the queue at each showing, so the queue has to be
 * attached first, as AttacherMessagesServeur does.
 */
#include "console/application/MessagesServeur.h"

#include <cstdio>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "console/application/TraitementDiffereDeverrouillerGestionServeurAdministre.h"

namespace {

// Seen only by a developer whose debugger is attached, as the assertions' lines are.
void TracerPurgeMessagesServeur(int32_t ASupprimes, int32_t AReste) {
  if (!DebogueurPresent()) return;
  std::fprintf(
      stderr, "%s\n",
      EnUtf8(Format(u"suppression de %d vieux messages (reste %d)", {ASupprimes, AReste})).c_str());
  std::fflush(stderr);
}

}  // namespace

TGestionASMessages::TGestionASMessages(TEntiteAdministrable& AEntite)
    : TImplemente(false), FEntite(AEntite) {}

void TGestionASMessages::SurAjoutMessage(const String& AMessage, const String& ATitre,
                                         bool AFormatHTML) {
  PurgerVieuxMessages();
  FMessages.push_back({AMessage, ATitre, Horloge().Tick(), AFormatHTML});
  // Last, so that a displayer run by this refresh already finds the message in the queue.
  FEntite.ForcerActualisation(false, 0, 0);
}

// Purges first, so that a message gone stale while it waited is not handed out; AMessage is left
// as it was when false is returned.
bool TGestionASMessages::ExtraireMessage(TypeMessagesServeur& AMessage) {
  PurgerVieuxMessages();
  if (FMessages.empty()) return false;
  AMessage = std::move(FMessages.front());
  FMessages.erase(FMessages.begin());
  return true;
}

void TGestionASMessages::PurgerVieuxMessages() {
  const int64_t maintenant = Horloge().Tick();
  size_t vieux = 0;
  // Arrival order makes the dates ascending, so the count stops at the first message still young
  // enough. The division drops the fraction: at 20,999 ms the age is 20 and the message stays, at
  // 21,000 ms it goes.
  while (vieux < FMessages.size() &&
         (maintenant - FMessages[vieux].Date) / 1000 >= kAgeMaximalSecondes)
    ++vieux;
  if (vieux == 0) return;
  FMessages.erase(FMessages.begin(), FMessages.begin() + static_cast<ptrdiff_t>(vieux));
  TracerPurgeMessagesServeur(static_cast<int32_t>(vieux), static_cast<int32_t>(FMessages.size()));
}

TGestionASMessagesServeur::TGestionASMessagesServeur(TEntiteAdministrable& AEntite,
                                                     IPtr<IInterlocuteur> AInterlocuteurConsole)
    : TGestionASMessages(AEntite), FInterlocuteurConsole(std::move(AInterlocuteurConsole)) {
  // Before the link comes up: the relay's notification proxy read without it stays opaque and
  // executes nothing.
  TRegistreServicesInvocables::Enregistrer<INotificationMessagesServeur>();
  FInterlocuteurConsole->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotificationMessagesServeur>()
      ->Ajouter(IPtr<IInterface>(CommeInterface()));
}

void TGestionASMessagesServeur::AvantDestruction() {
  FInterlocuteurConsole->GetGestionnaireInvocateursMultiples()
      .GetInvocateur<INotificationMessagesServeur>()
      ->Retirer(IPtr<IInterface>(CommeInterface()));
  TGestionASMessages::AvantDestruction();
}

TAfficheurMessagesServeurAS::TAfficheurMessagesServeurAS(TGestionServeurAdministre& AEntite)
    : TImplemente(false), FEntite(AEntite) {}

void TAfficheurMessagesServeurAS::Actualiser() {
  if (!FEntite.EstAffiche()) return;
  if (const IPtr<IAttente>& attente = FEntite.GetAttente(); attente && attente->GetAttenteEnCours())
    return;
  AfficherMessagesEnAttente();
}

void TAfficheurMessagesServeurAS::AfficherMessagesEnAttente() {
  // Showing a message runs the loop, and with it the entity's refresh.
  if (FAffichageEnCours) return;
  FAffichageEnCours = true;
  // Lowers the flag on every way out, an exception included; left raised, it would silence the
  // displayer for good.
  struct TFinAffichage {
    bool& Drapeau;
    ~TFinAffichage() { Drapeau = false; }
  } fin{FAffichageEnCours};
  auto* messages = FEntite.GetObjet<TGestionASMessages>();
  TypeMessagesServeur message;
  // The queue is read again after each window, so a message that came meanwhile is shown too, and
  // those waiting keep ageing: of four received together and shown 10 s each, the fourth would be
  // 30 s old and is purged.
  while (messages->ExtraireMessage(message)) {
    if (FenetrePrincipaleMinimisee()) continue;
    AfficherMessageSimpleAvecDelai(message.Message, message.Titre, kDureeAffichageMs,
                                   kGenreMessageErreur, kBoutonFermer, true, false,
                                   message.FormatHTML);
  }
}

void AttacherMessagesServeur(TGestionServeurAdministre& AEntite,
                             const IPtr<IInterlocuteur>& AInterlocuteurConsole) {
  auto* messages = Creer<TGestionASMessagesServeur>(AEntite, AInterlocuteurConsole);
  try {
    // Registered under the base class, the one the displayer asks for. Until the registration
    // succeeds, the object is still this function's to destroy.
    AEntite.EnregistrerObjet(TGestionASMessages::Classe(), messages, true, false, true);
  } catch (...) {
    Detruire(messages);
    throw;
  }
  auto* afficheur = Creer<TAfficheurMessagesServeurAS>(AEntite);
  try {
    AEntite.EnregistrerObjet(afficheur, true, false, true);
  } catch (...) {
    Detruire(afficheur);
    throw;
  }
}

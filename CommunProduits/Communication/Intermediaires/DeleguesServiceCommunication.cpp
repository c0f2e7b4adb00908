/*
 * Turns a connector's notifications into calls on an interlocutor or an intermediary reached
 * through an indirect reference. Activation, channel opening, errors and traces go to the
 * interlocutor's side; channel closing, sends, deferred requests and inactivity checks go to the
 * intermediary. Reception concerns both, which cooperate through the shared data buffer: one
 * delegate may empty it, and the other ignores an empty one.
 */
#include "CommunProduits/Communication/Intermediaires/DeleguesServiceCommunication.h"

#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"

void TDelegueAbonneCommunicationPourInterlocuteur::TraiterActivation() {
  // Goes straight to the interlocutor's subscribers, whereas channel openings and errors pass
  // through the interlocutor's own handlers.
  Transmettre([](TInterlocuteurServiceCommunication& AInterlocuteur) {
    AInterlocuteur.Abonnes()->SurActivationConnecteur();
  });
}

void TDelegueAbonneCommunicationPourInterlocuteur::TraiterDesactivation() {
  Transmettre([](TInterlocuteurServiceCommunication& AInterlocuteur) {
    AInterlocuteur.Abonnes()->SurDesactivationConnecteur();
  });
}

void TDelegueAbonneCommunicationPourInterlocuteur::TraiterOuvertureCanal(uint64_t ACanal,
                                                                         const String& ANomCanal) {
  Transmettre([&](TInterlocuteurServiceCommunication& AInterlocuteur) {
    AInterlocuteur.TraiterOuvertureCanal(ACanal, ANomCanal);
  });
}

// Does not deliver the data; it only decides whether they remain for the subscribers called after
// it with the same buffer.
void TDelegueAbonneCommunicationPourInterlocuteur::TraiterReceptionDonnees(uint64_t,
                                                                           TBytes& ADonnees) {
  if (ADonnees.empty()) return;
  // Uses Cible without holding the target, since it only reads a state and triggers no handler.
  TInterlocuteurServiceCommunication* interlocuteur = Cible();
  // Swapping with an empty buffer releases the memory as well, which clear() would not do.
  if (!interlocuteur || !interlocuteur->EstActif()) TBytes().swap(ADonnees);
}

// The channel number is dropped here: the interlocutor receives only the message and its severity.
void TDelegueAbonneCommunicationPourInterlocuteur::TraiterErreur(
    uint64_t, const String& AMessage, TypeGraviteErreurCommunication AGravite) {
  Transmettre([&](TInterlocuteurServiceCommunication& AInterlocuteur) {
    AInterlocuteur.TraiterErreur(AMessage, AGravite);
  });
}

void TDelegueAbonneCommunicationPourInterlocuteur::TraiterTrace(const String& ATrace) {
  Transmettre([&](TInterlocuteurServiceCommunication& AInterlocuteur) {
    AInterlocuteur.Abonnes()->SurTrace(ATrace);
  });
}

void TDelegueAbonneCommunicationPourIntermediaire::TraiterFermetureCanal(uint64_t ACanal) {
  Transmettre([&](TIntermediaireServiceCommunication& AIntermediaire) {
    AIntermediaire.TraiterFermetureCanal(ACanal);
  });
}

void TDelegueAbonneCommunicationPourIntermediaire::TraiterEnvoiDonnees(uint64_t ACanal,
                                                                       int32_t AIdEchange) {
  Transmettre([&](TIntermediaireServiceCommunication& AIntermediaire) {
    AIntermediaire.TraiterEnvoiDonnees(ACanal, AIdEchange);
  });
}

void TDelegueAbonneCommunicationPourIntermediaire::TraiterReceptionDonnees(uint64_t ACanal,
                                                                           TBytes& ADonnees) {
  // Empty also covers data discarded by the interlocutor's delegate, so the intermediary is not
  // called for them.
  if (ADonnees.empty()) return;
  Transmettre([&](TIntermediaireServiceCommunication& AIntermediaire) {
    AIntermediaire.TraiterReceptionDonnees(ACanal, ADonnees);
  });
}

// The option is passed on unchanged; if the intermediary has closed, its deferred requests are not
// run from here.
void TDelegueAbonneDemandesDiffereesPourIntermediaire::ExecuterDemandesDifferees(
    TypeOptionExecutionDemandeDiffereeService AOption) {
  Transmettre([&](TIntermediaireServiceCommunication& AIntermediaire) {
    AIntermediaire.ExecuterDemandesDifferees(AOption);
  });
}

void TDelegueAbonneDemandesDiffereesPourIntermediaire::VerifierInactivite() {
  Transmettre([](TIntermediaireServiceCommunication& AIntermediaire) {
    AIntermediaire.VerifierInactivite();
  });
}

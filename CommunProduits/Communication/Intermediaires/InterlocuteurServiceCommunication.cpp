/*
 * Opens an intermediary for each channel that the connector announces and declares the connected
 * interlocutors over it. The connector's events reach the object through a delegate and an
 * indirect reference, so blanking that reference cuts them off. A fresh intermediary enters
 * FListeIntermediaires by itself and leaves it at its first received data or when it closes.
 * Connector errors go to the subscribers with the kinds that GenresErreurDeGravite gives.
 */
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"

#include <algorithm>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/DeleguesServiceCommunication.h"

// FReference must stay declared before FDelegueAbonne in the class: members are initialised in
// declaration order, and the delegate is built from the reference. A null PIdIsolation becomes a
// default TGUID.
TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication(
    int32_t ARoles, const IPtr<IConnecteurServiceCommunication>& AConnecteur,
    const IPtr<IRefJsonObject>& AInfoProtection, bool AIsolation, const TGUID* PIdIsolation,
    TypeClasseFormatSerialisation AClasseFormat)
    : TInterlocuteur(TypeOptionsInterlocuteur{.Roles = ARoles,
                                              .Connecteur = AConnecteur,
                                              .InfoProtection = AInfoProtection,
                                              .Isolation = AIsolation,
                                              .IdIsolation = PIdIsolation ? *PIdIsolation : TGUID(),
                                              .ClasseFormat = AClasseFormat}),
      FConnecteur(AConnecteur),
      FReference(CreerReference<TReferenceIndirecte<TInterlocuteurServiceCommunication>>(this)),
      FDelegueAbonne(CreerReference<TDelegueAbonneCommunicationPourInterlocuteur>(FReference)),
      FAiguillage(CreerReference<TAiguillageIntermediaires>(AConnecteur)) {
  // Subscribed before any of its intermediaries: its delegate sees every event first.
  FConnecteur->GetAbonnes()->Ajouter(FDelegueAbonne);
}

TInterlocuteurServiceCommunication::~TInterlocuteurServiceCommunication() {
  // Dropped without Fermer: the delegate must not reach a freed object.
  if (FReference) FReference->SetObjet(nullptr);
}

void TInterlocuteurServiceCommunication::Fermer() {
  // The intermediaries released below hold references to this object; the guard keeps it alive
  // until the method ends.
  const auto garde = ReferenceVers<IInterlocuteur>(this);
  TInterlocuteur::Fermer();
  if (FDelegueAbonne) {
    if (FConnecteur) FConnecteur->GetAbonnes()->Retirer(FDelegueAbonne);
    FDelegueAbonne = nullptr;
  }
  if (FReference) {
    FReference->SetObjet(nullptr);
    FReference = nullptr;
  }
  // Emptied before its intermediaries go: each one's close looks for itself in the list.
  TListeIntermediaires intermediaires = std::move(FListeIntermediaires);
  FListeIntermediaires.clear();
  intermediaires.clear();
  // Detached last: an intermediary that nobody else holds is destroyed by the clear above, and its
  // destructor still asks the connector to close its channel.
  if (FConnecteur) {
    FConnecteur->Detacher();
    FConnecteur = nullptr;
  }
}

void TInterlocuteurServiceCommunication::TraiterOuvertureCanal(uint64_t ACanal,
                                                               const String& ANomCanal) {
  if (!EstActif()) return;
  IPtr<IIntermediaire> intermediaire;
  try {
    intermediaire = CreerReference<IIntermediaire, TIntermediaireServiceCommunication>(
        ReferenceVers<IInterlocuteur>(this), FListeIntermediaires, FConnecteur, FAiguillage, ACanal,
        ANomCanal);
    DeclarerInterlocuteursConnectes(*this, intermediaire);
  } catch (const std::exception& e) {
    // If the construction failed, the pointer is null and Ouvrir has undone its own registration.
    // If the declaration failed, the intermediary is already listed and must come out, as its
    // channel is about to close.
    const auto position =
        std::find(FListeIntermediaires.begin(), FListeIntermediaires.end(), intermediaire);
    if (intermediaire && position != FListeIntermediaires.end())
      FListeIntermediaires.erase(position);
    FConnecteur->DemanderFermetureCanal(ACanal, MessageException(e), gecPonctuelle);
  }
}

void TInterlocuteurServiceCommunication::TraiterErreur(const String& AMessage,
                                                       TypeGraviteErreurCommunication AGravite) {
  Abonnes()->SurErreur(ReferenceVers<IInterlocuteur>(this), AMessage,
                       GenresErreurDeGravite(AGravite));
}

// gecPonctuelle gives an empty set, so nothing tells the subscribers that reconnecting is useless;
// each other gravity listed includes gei_ReconnexionInutile.
TypeGenresErreurInterlocuteur GenresErreurDeGravite(TypeGraviteErreurCommunication AGravite) {
  using enum TypeGenreErreurInterlocuteur;
  switch (AGravite) {
    case gecPonctuelle:
      return {};
    case gecFatale:
    case gecIncompatibilite:
      return {gei_ReconnexionInutile};
    case gecProtocoleCommunicationVeskObsolete:
      return {gei_ReconnexionInutile, gei_ConnecteAServeurVeskProtocoleObsolete};
    case gecProtocoleCommunicationVeskNonEncoreSupporte:
      return {gei_ReconnexionInutile, gei_ConnecteAServeurVeskProcoleNonEncoreSupporte};
  }
  // Reached only by a value outside the cases above, which then counts like a passing error.
  return {};
}

/*
 * Carries an interlocutor's messages over one channel, as version 17 frames or version 3 legacy
 * messages. Sends enter by TraiterMessage, which may drop, hold or batch them before they are
 * ciphered and given to the connector; received bytes enter by TraiterReceptionDonnees, are
 * deciphered and go to the interlocutor through Dispatcher. FCanal is the state that the methods
 * share: kCanalService means closed, and it is tested again after calls that may have closed the
 * channel. Batches and handed-back messages wait in queues until ExecuterDemandesDifferees runs.
 * Ouvrir and Fermer are a pair, which Rouvrir chains to move the object to another channel.
 */
#include "CommunProduits/Communication/Intermediaires/IntermediaireServiceCommunication.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/TamponsFil.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/ChiffreursTrames.h"
#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"
#include "CommunProduits/Communication/Intermediaires/DeleguesServiceCommunication.h"
#include "CommunProduits/Communication/Intermediaires/TrameCedable.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

namespace {

// With 0x10: a notification dropped at sending while the channel has no session key.
constexpr int32_t kMessageAvecCleSeulement = 0x1000000;

KZ_CHAINE_RESSOURCE(IntermediaireServiceCommunication, CanalFerme,
                    u"Le canal de communication a été fermé.");
KZ_CHAINE_RESSOURCE(IntermediaireServiceCommunication, CleNonDefinie,
                    u"Clé de chiffrement non définie.");
// Reported by Fermer when the channel goes before any data was received on it.
KZ_CHAINE_RESSOURCE(IntermediaireServiceCommunication, ConnexionRejetee,
                    u"Le processus distant a rejeté la connexion (le canal de communication a été "
                    u"ouvert et fermé aussitôt).");
KZ_CHAINE_RESSOURCE(IntermediaireServiceCommunication, FermetureNegociee,
                    u"Fermeture négociée du canal de communication.");

// The clear key is wiped as soon as the cipher is built, so the cipher must not depend on this
// buffer afterwards.
IPtr<IChiffreur> ChiffreurInterne() {
  TBytes cle = Desoffusquer(CleInterneTramesOffusquee());
  IPtr<IChiffreur> chiffreur = ChiffreurTramesCleInterne(cle);
  Effacer(cle);
  return chiffreur;
}

}  // namespace

// The list is kept by address and must outlive the intermediary's stay in it. The protocol version
// is read once, here, and Rouvrir keeps it. An empty channel name leaves the protection
// information null.
TIntermediaireServiceCommunication::TIntermediaireServiceCommunication(
    const IPtr<IInterlocuteur>& AInterlocuteur, TListeIntermediaires& AListe,
    const IPtr<IConnecteurServiceCommunication>& AConnecteur,
    const IPtr<TAiguillageIntermediaires>& AAiguillage, uint64_t ACanal, const String& ANomCanal)
    : TImplemente(true),
      FVersionProtocole(AConnecteur->GetVersionProtocole()),
      FInterlocuteur(AInterlocuteur),
      FListeNonConfirmes(&AListe),
      FConnecteur(AConnecteur),
      FAiguillage(AAiguillage),
      FCanal(ACanal),
      FInfoProtection(ANomCanal.empty() ? nullptr : RefJsonObjectDepuisChaine(ANomCanal)),
      FChiffreurInterne(ChiffreurInterne()) {
  // If this throws, the destructor does not run, since the object was never fully constructed:
  // Ouvrir has to undo its own registrations.
  Ouvrir();
}

void TIntermediaireServiceCommunication::Ouvrir() {
  // Legacy messages carry no GUID. The local identifier will be the target of the peer's requests,
  // and a GUID drawn at each opening stands for the peer.
  if (FVersionProtocole == kVersionAncienne) {
    FIdInterlocuteur = FInterlocuteur->GetIdentifiant();
    FIdPairAncien = NouveauGuid();
  }
  FControleFlux = FConnecteur->ControleFlux();
  // A fresh reference at each opening: the delegates of an earlier channel keep the one that
  // Fermer blanked and so no longer reach this object.
  FReference = CreerReference<IReferenceIndirecte<TIntermediaireServiceCommunication>,
                              TReferenceIndirecte<TIntermediaireServiceCommunication>>(this);
  FAbonneCommunication =
      CreerReference<IAbonneCommunication, TDelegueAbonneCommunicationPourIntermediaire>(
          FReference);
  FAbonneDemandesDifferees =
      CreerReference<IAbonneServiceAvecDemandesDifferees,
                     TDelegueAbonneDemandesDiffereesPourIntermediaire>(FReference);
  // Joins the list last: nothing may hold an object whose construction fails.
  try {
    FAiguillage->Inscrire(FCanal, FAbonneCommunication, FAbonneDemandesDifferees);
    FListeNonConfirmes->push_back(CommeIntermediaire());
  } catch (...) {
    // Blanked first, so that a delegate still held somewhere finds no object. With FCanal back at
    // kCanalService, the object counts as closed and a later Fermer returns at once, which matters
    // after a failed Rouvrir, where the object lives on.
    FReference->SetObjet(nullptr);
    FAiguillage->Desinscrire(FCanal);
    FCanal = kCanalService;
    FAbonneDemandesDifferees = nullptr;
    FAbonneCommunication = nullptr;
    FConnecteur = nullptr;
    FControleFlux = nullptr;
    FInterlocuteur = nullptr;
    throw;
  }
}

void TIntermediaireServiceCommunication::Rouvrir(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                 uint64_t ACanal) {
  // Does nothing if the channel is already closed. Otherwise it empties the waiting queues and
  // lets go of the connector, which is then taken back from FAiguillage, kept across a close.
  Fermer();
  FInterlocuteur = AInterlocuteur;
  FConnecteur = FAiguillage->GetConnecteur();
  FCanal = ACanal;
  // The channel has to prove itself again: until data arrives on it, its close is reported as a
  // rejected connection.
  FNonConfirme = true;
  // The session key belonged to the previous channel; until SetCle is called again, only messages
  // under the built-in key can be ciphered.
  FChiffreurSession = nullptr;
  FIdSourceDerniereRequete = TGUID();
  FRequeteEnReception = false;
  FCleEnAttentePair = false;
  FOctetsAttenteCle = 0;
  // Zero means that the inactivity clock has not started; VerifierInactivite starts it at its
  // first call.
  FDerniereActivite = 0;
  Ouvrir();
}

TIntermediaireServiceCommunication::~TIntermediaireServiceCommunication() {
  try {
    // Before Fermer, which clears the channel number and the connector that this request needs.
    Deconnecter();
    Fermer();
  } catch (const std::exception&) {
    // A destructor has nobody to tell.
  }
}

void TIntermediaireServiceCommunication::Fermer() {
  // Also stops a nested call, as FCanal is reset before anything below can call back.
  if (FCanal == kCanalService) return;
  // Leaving the list or withdrawing the routes may drop the last outside reference to this object.
  const IPtr<IIntermediaire> garde = CommeIntermediaire();
  const uint64_t canal = std::exchange(FCanal, kCanalService);
  // Whatever still waited is dropped without being sent.
  FSousMessagesEnAttente.clear();
  FEchangesARenvoyer.clear();
  FMessagesAttenteCle.clear();
  FAiguillage->Desinscrire(canal);
  FReference->SetObjet(nullptr);
  FAbonneDemandesDifferees = nullptr;
  FAbonneCommunication = nullptr;
  FConnecteur = nullptr;
  // The local reference keeps the interlocutor, and the list it owns, alive to the end of the
  // method.
  const IPtr<IInterlocuteur> interlocuteur = std::move(FInterlocuteur);
  interlocuteur->RetirerInterlocuteursConnectes(interlocuteur->GetInterlocuteursConnectesPar(garde),
                                                garde);
  // A channel that has received data ends quietly here; only one that never did is reported as
  // rejected, with no error kind, so nothing rules out a reconnection.
  if (!FNonConfirme) return;
  // Leaves the list while the interlocutor, which owns it, is still held.
  QuitterListeNonConfirmes();
  FNonConfirme = false;
  interlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurErreur(
      interlocuteur, ChargerChaine(IntermediaireServiceCommunication_RS_ConnexionRejetee), {});
}

void TIntermediaireServiceCommunication::QuitterListeNonConfirmes() {
  const auto position =
      std::find(FListeNonConfirmes->begin(), FListeNonConfirmes->end(), CommeIntermediaire());
  // Absence is normal: the interlocutor's own Fermer empties the list before it lets its
  // intermediaries go.
  if (position == FListeNonConfirmes->end()) return;
  // Released once the list is consistent.
  const IPtr<IIntermediaire> retire = std::move(*position);
  FListeNonConfirmes->erase(position);
}

void TIntermediaireServiceCommunication::NoterActivite() {
  // Until VerifierInactivite has started the clock, traffic sets no deadline.
  if (FDerniereActivite != 0) DefinirDerniereActivite(Horloge().Tick());
}

void TIntermediaireServiceCommunication::DefinirDerniereActivite(int64_t ATick) {
  FDerniereActivite = ATick;
  // The same sum as the one VerifierInactivite tests, so a check made at the deadline finds the
  // delay elapsed.
  FAiguillage->DefinirEcheanceInactivite(FCanal, ATick + DelaiInactivite);
}

// The order of the tests matters: closed channel, notification without a key, pacing, hand-back,
// wait for the peer's key, and only then the protocol's format. The first parameter is ignored,
// which lets LibererMessagesAttenteCle pass null.
void TIntermediaireServiceCommunication::TraiterMessage(
    const IPtr<IIntermediaire>&, const TGUID& AIdSource, const TGUID& AIdCible,
    int32_t ANumeroEchange, int32_t AAutorisations, std::span<const uint8_t> AOctets) {
  const IPtr<IIntermediaire> garde = CommeIntermediaire();
  if (FCanal == kCanalService) {
    // A closed channel has no routes left to withdraw, so a withdrawal is dropped in silence; any
    // other message raises so that its sender learns of the close.
    if (AAutorisations & kMessageRetraits) return;
    throw Exception(ChargerChaine(IntermediaireServiceCommunication_RS_CanalFerme));
  }
  if (!FChiffreurSession && (AAutorisations & kMessageNotification) &&
      (AAutorisations & kMessageAvecCleSeulement))
    return;
  // Before the branches that queue, so that messages put on hold slow their sender too.
  FreinerEmetteur(AAutorisations);
  // Such a message does not leave on the channel: ExecuterDemandesDifferees gives it back to the
  // interlocutor later. Its bytes are copied because the span belongs to the caller and may not
  // outlive this call.
  if (AAutorisations & kMessageReponseRenvoyee) {
    FEchangesARenvoyer.push_back({AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                                  TBytes(AOctets.begin(), AOctets.end())});
    FAiguillage->DemanderExecutionDifferee(FCanal, oedExecuterApresTraitements);
    return;
  }
  // The built-in key needs no agreement with the peer, so messages under it go on and may overtake
  // those that wait.
  if (FCleEnAttentePair && !(AAutorisations & kMessageChiffrementInterne)) {
    AttendreCle(AIdSource, AIdCible, ANumeroEchange, AAutorisations, AOctets);
    return;
  }
  TBytes message;
  if (FVersionProtocole == kVersionTrames) {
    bool enAttente = false;
    message =
        MessageVersion17(AIdSource, AIdCible, ANumeroEchange, AAutorisations, AOctets, enAttente);
    // The message joined the batch, which leaves with the next ungrouped message or through
    // EnvoyerLot.
    if (enAttente) return;
  } else if (FVersionProtocole == kVersionAncienne) {
    std::optional<TBytes> ancien =
        MessageVersion3(AIdSource, AIdCible, ANumeroEchange, AAutorisations, AOctets);
    // Nothing to send: declarations are answered on the spot and withdrawals have no legacy form.
    if (!ancien) return;
    message = std::move(*ancien);
  } else {
    throw Exception(kMessageFormatIncorrect);
  }
  NoterActivite();
  // Only a channel close may ask for the close on completion: an exchange number of -1 that a
  // peer chose must not close a channel it does not own.
  int32_t echange = ANumeroEchange == -1 ? 0 : ANumeroEchange;
  // TraiterEnvoiDonnees closes the channel when -1 comes back. Exchange 7 is passed as 7, -1
  // without the close flag as 0, and any number with the flag as -1.
  if (AAutorisations & kMessageFermetureCanal) echange = -1;
  FConnecteur->DemanderEnvoiDonnees(FCanal, std::move(message), echange);
}

void TIntermediaireServiceCommunication::FreinerEmetteur(int32_t AAutorisations) {
  if (!FControleFlux) return;
  // An answer is paced by its caller, this channel's peer: a peer that stops reading its answers
  // stops being read. Anything else by the channel whose frame is being routed here, unless that
  // is this channel, which would wait on itself; a local sender is never paused.
  if (AAutorisations & kMessageReponse) {
    FControleFlux->SuspendreSource(FCanal, FControleFlux, FCanal);
    return;
  }
  // Finds the guard that TraiterReceptionDonnees, of this intermediary or another, holds while it
  // dispatches. Without one, the sender is local.
  const TReceptionEnCours* reception = TReceptionEnCours::Courante();
  if (!reception || !reception->Controle() ||
      (reception->Controle() == FControleFlux && reception->Canal() == FCanal))
    return;
  // Both the flow control and the channel number were compared: the same number under another flow
  // control is another channel.
  FControleFlux->SuspendreSource(FCanal, reception->Controle(), reception->Canal());
}

TBytes TIntermediaireServiceCommunication::MessageVersion17(
    const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
    std::span<const uint8_t> AOctets, bool& AEnAttente) {
  const auto enTete =
      EnTeteBlocClair(AAutorisations, AIdSource, AIdCible, ANumeroEchange, AOctets.size());
  TypeSousMessage sousMessage{AAutorisations, {}, kPlaceEnTeteSousMessage};
  // Tries first to reuse the received frame's own memory, which spares a forwarded message a copy.
  if (!ReprendreTrameRecue(enTete, AOctets, sousMessage)) {
    // Ciphered straight after the room for the frame's head: a lone message leaves without a
    // copy. The cipher reserves its exact output, deflated or not, with its nonce and tag: a guess
    // from the clear length here fell short of what does not deflate, and allocated it twice.
    sousMessage.Chiffre.resize(kPlaceEnTeteSousMessage);
    // Head and payload are ciphered as one block without being joined in a buffer first.
    const std::span<const uint8_t> morceaux[] = {enTete, AOctets};
    CompresserChiffrer(morceaux, AAutorisations, sousMessage.Chiffre);
  }
  // Even a message that leaves at once goes through the queue, which puts it behind the batched
  // ones and keeps the order of sending.
  FSousMessagesEnAttente.push_back(std::move(sousMessage));
  if (AAutorisations & kMessageGroupable) {
    AEnAttente = true;
    FAiguillage->DemanderExecutionDifferee(FCanal, oedExecuterAvantTraitements);
    return {};
  }
  // The batch leaves in front of the message, in the same frame.
  std::vector<TypeSousMessage> lot = std::move(FSousMessagesEnAttente);
  FSousMessagesEnAttente.clear();
  return ConstruireTrame(kVersionTrames, std::move(lot));
}

bool TIntermediaireServiceCommunication::ReprendreTrameRecue(
    std::span<const uint8_t, kTailleEnTeteBlocClair> AEnTete, std::span<const uint8_t> AOctets,
    TypeSousMessage& ASousMessage) {
  // This path only ciphers; a message to deflate goes through CompresserChiffrer.
  if (ASousMessage.Autorisations & kMessageACompresser) return false;
  IChiffreur* chiffreur = Chiffreur(ASousMessage.Autorisations);
  // Null unless RecevoirVersion17 offered the frame in which AOctets lies. A missing cipher also
  // ends in false, and CompresserChiffrer then raises the error.
  TBytes* trame = chiffreur ? TTrameCedable::Trame(AOctets) : nullptr;
  if (!trame) return false;
  // The new head over the old one, in front of the payload, then the block ciphered where it is.
  const auto debut = static_cast<size_t>(AOctets.data() - trame->data()) - AEnTete.size();
  std::copy(AEnTete.begin(), AEnTete.end(), trame->begin() + static_cast<std::ptrdiff_t>(debut));
  size_t taille = 0;
  // The span runs to the end of the buffer, beyond the clear block, to leave the cipher what room
  // there is for its output. On false the caller ciphers AOctets again into another buffer, so a
  // refusal must leave the payload intact.
  if (!chiffreur->ChiffrerSurPlace(std::span(*trame).subspan(debut),
                                   AEnTete.size() + AOctets.size(), taille))
    return false;
  // Cuts off what remains of the old frame after the new ciphered block.
  trame->resize(debut + taille);
  ASousMessage.Chiffre = std::move(*trame);
  ASousMessage.Debut = debut;
  return true;
}

std::optional<TBytes> TIntermediaireServiceCommunication::MessageVersion3(
    const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
    std::span<const uint8_t> AOctets) {
  uint8_t genre;
  TBytes corps;
  if (AAutorisations & kMessageDeclarations) {
    // The legacy peer declares nothing: it is declared here, under a GUID made up for it, while
    // no route goes through this channel. Declared again, its provisional route would go on to
    // the other legacy channels, which would each answer the same, endlessly.
    const IPtr<IIntermediaire> moi = CommeIntermediaire();
    if (!FInterlocuteur->GetInterlocuteursConnectesPar(moi).empty()) return std::nullopt;
    TypeInfoInterlocuteurConnectePortable pair;
    pair.Identifiant = pair.IdCible = pair.IdInterlocuteurOrig = FIdPairAncien;
    // Handed to the interlocutor as if the peer had sent it: source and target of the answer come
    // from this side alone, and nothing goes out on the channel.
    FInterlocuteur->TraiterMessage(moi, FIdPairAncien, AIdCible, ANumeroEchange, AAutorisations,
                                   EcrireDeclarationsRoutage({FIdPairAncien, {pair}}));
    return std::nullopt;
  }
  if (AAutorisations & kMessageRequete) {
    genre = kGenreRequeteAncien;
    corps = CorpsRequeteAncien(AOctets);
    // Kept because a legacy answer names no target: RecevoirVersion3 addresses it to this GUID.
    FIdSourceDerniereRequete = AIdSource;
  } else if (AAutorisations & kMessageReponse) {
    genre = kGenreReponseAncien;
    corps = CorpsReponseAncien(AOctets);
  } else if (AAutorisations & kMessageRetraits) {
    return std::nullopt;
  } else {
    throw Exception(kMessageFormatIncorrect);
  }
  TBytes chiffre;
  const std::span<const uint8_t> morceaux[] = {corps};
  CompresserChiffrer(morceaux, AAutorisations, chiffre);
  TBytes message;
  message.reserve(kTailleEnTeteAncien + chiffre.size());
  // The head holds the ciphered length, so the body is ciphered first. A ciphered body of 48 bytes
  // gives a message of 36 + 48 = 84 bytes, the exact size that LireMessageAncien requires.
  EcrireEnTeteAncien(message, AAutorisations, ANumeroEchange, genre, chiffre.size());
  message.insert(message.end(), chiffre.begin(), chiffre.end());
  return message;
}

// Null only for a message under the session key while none is set. The intermediary owns the
// cipher, and SetCle replaces the session one, so the pointer must not be kept across calls.
IChiffreur* TIntermediaireServiceCommunication::Chiffreur(int32_t AAutorisations) const {
  return (AAutorisations & kMessageChiffrementInterne) ? FChiffreurInterne.get()
                                                       : FChiffreurSession.get();
}

void TIntermediaireServiceCommunication::CompresserChiffrer(
    std::span<const std::span<const uint8_t>> AMorceaux, int32_t AAutorisations, TBytes& ASortie) {
  // Without a session key the send fails; it does not fall back to the built-in key.
  IChiffreur* chiffreur = Chiffreur(AAutorisations);
  if (!chiffreur)
    throw Exception(ChargerChaine(IntermediaireServiceCommunication_RS_CleNonDefinie));
  CompresserChiffrerBloc(*chiffreur, AMorceaux, AAutorisations & kMessageACompresser, ASortie);
}

// Null is returned only for a notification, which RecevoirVersion17 skips. RecevoirVersion3 sets
// the built-in flag beforehand and can dereference the result directly.
IChiffreur* TIntermediaireServiceCommunication::ChiffreurDeReception(int32_t AAutorisations) const {
  IChiffreur* chiffreur = Chiffreur(AAutorisations);
  if (!chiffreur && !(AAutorisations & kMessageNotification))
    throw Exception(ChargerChaine(IntermediaireServiceCommunication_RS_CleNonDefinie));
  return chiffreur;
}

void TIntermediaireServiceCommunication::SetCle(const TBytes& ACle) {
  FChiffreurSession = ACle.empty() ? nullptr : ChiffreurTramesSession(ACle);
  // The key is being set while a request from the peer is still dispatched, so the peer may not
  // hold it yet. Messages under it wait until RecevoirVersion17 deciphers one that the peer sent
  // with it.
  if (FChiffreurSession && FRequeteEnReception && FVersionProtocole == kVersionTrames) {
    FCleEnAttentePair = true;
    return;
  }
  // Whatever waited goes under this key, or fails without one.
  if (FCleEnAttentePair) LibererMessagesAttenteCle();
}

void TIntermediaireServiceCommunication::AttendreCle(const TGUID& AIdSource, const TGUID& AIdCible,
                                                     int32_t ANumeroEchange, int32_t AAutorisations,
                                                     std::span<const uint8_t> AOctets) {
  // Only payload bytes count. A total that lands exactly on the limit is accepted; one byte more
  // raises, and the messages already waiting stay queued.
  if (FOctetsAttenteCle + AOctets.size() > kOctetsMaxAttenteCle)
    throw Exception(ChargerChaine(IntermediaireServiceCommunication_RS_CleNonDefinie));
  FOctetsAttenteCle += AOctets.size();
  FMessagesAttenteCle.push_back({AIdSource, AIdCible, ANumeroEchange, AAutorisations,
                                 TBytes(AOctets.begin(), AOctets.end())});
}

void TIntermediaireServiceCommunication::LibererMessagesAttenteCle() {
  // Cleared first, or TraiterMessage would put each message straight back on hold.
  FCleEnAttentePair = false;
  // The loop works on a local vector, so a message queued again during a send cannot disturb the
  // iteration.
  std::vector<TypeParamEchangeARenvoyer> messages = std::move(FMessagesAttenteCle);
  FMessagesAttenteCle.clear();
  FOctetsAttenteCle = 0;
  for (const TypeParamEchangeARenvoyer& message : messages) {
    // A previous send may have closed the channel; the remaining messages are then dropped.
    if (FCanal == kCanalService) return;
    try {
      TraiterMessage(nullptr, message.IdSource, message.IdCible, message.IdEchange,
                     message.Autorisations, message.Donnees);
    } catch (const std::exception& e) {
      // One failure is traced and does not keep the next message from going.
      if (FInterlocuteur)
        FInterlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(
            Format(u"Message perdu : %s", {MessageException(e)}));
    }
  }
}

void TIntermediaireServiceCommunication::Deconnecter() {
  // Only asks the connector; this object keeps its registrations until Fermer.
  if (FCanal != kCanalService) FConnecteur->DemanderFermetureCanal(FCanal, String(), gecPonctuelle);
}

void TIntermediaireServiceCommunication::TraiterFermetureCanal(uint64_t ACanal) {
  // The number is compared because an event about an earlier channel may come after Rouvrir.
  if (ACanal == FCanal) Fermer();
}

void TIntermediaireServiceCommunication::TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) {
  // TraiterMessage gives -1 only to channel-close messages, so this is the moment when the
  // connector reports that message as sent and the channel can go.
  if (ACanal != FCanal || FCanal == kCanalService || AIdEchange != -1) return;
  FConnecteur->DemanderFermetureCanal(
      FCanal, ChargerChaine(IntermediaireServiceCommunication_RS_FermetureNegociee), gecPonctuelle);
  Fermer();
}

void TIntermediaireServiceCommunication::TraiterReceptionDonnees(uint64_t ACanal,
                                                                 TBytes& ADonnees) {
  if (ACanal != FCanal || FCanal == kCanalService) return;
  // Leaving the list just below, or a close during the dispatch, may drop the last outside
  // reference.
  const IPtr<IIntermediaire> garde = CommeIntermediaire();
  NoterActivite();
  // The first data confirms the channel: it leaves the list, and its close will no longer be
  // reported as a rejection.
  if (FNonConfirme) {
    FNonConfirme = false;
    QuitterListeNonConfirmes();
  }
  // The buffer becomes this method's own: sub-messages are deciphered inside it, and a forwarding
  // hop may take it over.
  TBytes donnees = std::move(ADonnees);
  ADonnees.clear();
  // Must live through the whole dispatch: FreinerEmetteur reads it to learn which channel a
  // forwarded message came from.
  const TReceptionEnCours reception(FControleFlux, FCanal);
  try {
    // The size is tested before the version is read. A frame of the other protocol version is
    // refused here, not converted.
    if (donnees.size() < 4 || LireEntierTrame(donnees, 0) != FVersionProtocole)
      throw Exception(kMessageFormatIncorrect);
    if (FVersionProtocole == kVersionTrames)
      RecevoirVersion17(donnees);
    else if (FVersionProtocole == kVersionAncienne)
      RecevoirVersion3(donnees);
  } catch (const std::exception& e) {
    // The dispatch may have closed the channel before it raised; nothing is left to close then.
    // Otherwise any exception, from the format or from the dispatch, ends the channel.
    if (FCanal == kCanalService) return;
    FConnecteur->DemanderFermetureCanal(FCanal, MessageException(e), gecIncompatibilite);
    Fermer();
  }
}

void TIntermediaireServiceCommunication::RecevoirVersion17(TBytes& ATrame) {
  // A keep-alive has no sub-messages, so the loop does not run; its arrival has already been noted
  // as activity.
  const std::vector<std::span<uint8_t>> sousMessages = DecouperTrameSurPlace(ATrame);
  for (const std::span<uint8_t> sousMessage : sousMessages) {
    // What an earlier sub-message did may have closed the channel.
    if (FCanal == kCanalService) return;
    const int32_t autorisations = LireEntierTrame(sousMessage, 0);
    IChiffreur* chiffreur = ChiffreurDeReception(autorisations);
    if (!chiffreur) {
      // Keys are installed at both ends one after the other: a notification may come first.
      FInterlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(
          u"Notification ignorée : clé de chiffrement non définie.");
      // Only this sub-message is skipped; the others in the frame are still handled.
      continue;
    }
    // Holds the block when it had to be inflated, so it must outlive the dispatch, whose payload
    // may point into it.
    TTamponFil tampon;
    const std::span<const uint8_t> bloc = DechiffrerDecompresserBlocSurPlace(
        *chiffreur, sousMessage.subspan(4), autorisations & kMessageACompresser,
        OptionsLibrairies().Interlocuteur.TailleMaxMessage, *tampon);
    // Deciphered under the session key: the peer holds it.
    if (FCleEnAttentePair && !(autorisations & kMessageChiffrementInterne))
      LibererMessagesAttenteCle();
    // The flags read in clear chose the cipher; here they must equal those inside the ciphered
    // block, or the frame is refused.
    const TypeBlocClair clair = LireBlocClair(bloc, autorisations);
    // A lone message that lies in the frame: the hop that only forwards it may take the frame.
    std::optional<TTrameCedable> cedable;
    // With several sub-messages, the following ones would still lie in the buffer given away; an
    // inflated payload does not lie in the frame at all.
    if (sousMessages.size() == 1 && !(autorisations & kMessageACompresser))
      cedable.emplace(ATrame, clair.Donnees);
    // True only for a request that expects an answer: exchange 0 or kMessageSansReponse gives
    // false. SetCle reads it during the dispatch. The previous value is put back on both ways out,
    // so a nested reception does not erase the outer one's state.
    const bool requeteAvant = std::exchange(
        FRequeteEnReception, (autorisations & kMessageRequete) && clair.IdEchange != 0 &&
                                 !(autorisations & kMessageSansReponse));
    try {
      Dispatcher(clair.IdSource, clair.IdCible, clair.IdEchange, autorisations, clair.Donnees);
    } catch (...) {
      FRequeteEnReception = requeteAvant;
      throw;
    }
    FRequeteEnReception = requeteAvant;
  }
}

void TIntermediaireServiceCommunication::RecevoirVersion3(std::span<const uint8_t> AMessage) {
  // Checks the announced length against the real one; the body stays a view into AMessage.
  const TypeEnTeteAncien message = LireMessageAncien(AMessage);
  // A legacy message is always under the built-in key.
  int32_t autorisations = message.Autorisations | kMessageChiffrementInterne;
  // The built-in cipher always exists: a body deciphers or raises, never comes back empty.
  TTamponFil tampon;
  DechiffrerDecompresserBloc(*ChiffreurDeReception(autorisations), message.Corps,
                             autorisations & kMessageACompresser,
                             OptionsLibrairies().Interlocuteur.TailleMaxMessage, *tampon);
  const std::span<const uint8_t> corps(*tampon);
  if (message.Genre == kGenreRequeteAncien) {
    // The kind byte, not the received flags, decides the direction, so the matching flag is added
    // here.
    autorisations |= kMessageRequete;
    // The message names neither end: the source is the GUID drawn for the peer in Ouvrir, the
    // target the local interlocutor. The 16-byte prefix of the body is removed on the way.
    Dispatcher(FIdPairAncien, FIdInterlocuteur, message.IdEchange, autorisations,
               RequeteDepuisCorpsAncien(corps));
  } else {
    autorisations |= kMessageReponse;
    Dispatcher(FIdPairAncien, FIdSourceDerniereRequete, message.IdEchange, autorisations,
               ReponseDepuisCorpsAncien(corps));
  }
}

void TIntermediaireServiceCommunication::Dispatcher(const TGUID& AIdSource, const TGUID& AIdCible,
                                                    int32_t AIdEchange, int32_t AAutorisations,
                                                    std::span<const uint8_t> AOctets) {
  // The local reference keeps the interlocutor alive if handling the message runs Fermer, which
  // gives up FInterlocuteur.
  const IPtr<IInterlocuteur> interlocuteur = FInterlocuteur;
  interlocuteur->TraiterMessage(CommeIntermediaire(), AIdSource, AIdCible, AIdEchange,
                                AAutorisations, AOctets);
}

void TIntermediaireServiceCommunication::EnvoyerLot() {
  std::vector<TypeSousMessage> lot = std::move(FSousMessagesEnAttente);
  FSousMessagesEnAttente.clear();
  // Counted before the batch is moved away, for the trace below.
  const size_t nombre = lot.size();
  try {
    // An empty batch is valid and gives the 8-byte keep-alive that VerifierInactivite relies on.
    // Only MessageVersion17 fills the queue, so a legacy channel has no batch to send.
    TBytes trame = ConstruireTrame(FVersionProtocole, std::move(lot));
    NoterActivite();
    // Exchange 0, so the report of its sending cannot close the channel.
    FConnecteur->DemanderEnvoiDonnees(FCanal, std::move(trame), 0);
  } catch (const std::exception& e) {
    // The batch is lost with the channel that refused it.
    if (FInterlocuteur)
      FInterlocuteur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>()->SurTrace(
          Format(u"Lot de %d message(s) perdu : %s", {nombre, MessageException(e)}));
  }
}

void TIntermediaireServiceCommunication::ExecuterDemandesDifferees(
    TypeOptionExecutionDemandeDiffereeService AOption) {
  if (FCanal == kCanalService) return;
  const IPtr<IIntermediaire> garde = CommeIntermediaire();
  // Batches go before the other processing; with any other option the handed-back messages are
  // treated.
  if (AOption == oedExecuterAvantTraitements) {
    if (!FSousMessagesEnAttente.empty()) EnvoyerLot();
    return;
  }
  // Taken out first: a message handed back during the loop waits for the next run and does not
  // lengthen this one.
  std::vector<TypeParamEchangeARenvoyer> echanges = std::move(FEchangesARenvoyer);
  FEchangesARenvoyer.clear();
  for (const TypeParamEchangeARenvoyer& echange : echanges) {
    // An earlier hand-back may have closed the channel and released the interlocutor.
    if (!FInterlocuteur) return;
    try {
      // Source and target are swapped: a message kept as going from A to B returns as coming from
      // B to A. The flag is removed so that TraiterMessage does not queue it as a hand-back again.
      Dispatcher(echange.IdCible, echange.IdSource, echange.IdEchange,
                 echange.Autorisations & ~kMessageReponseRenvoyee, echange.Donnees);
    } catch (const std::exception&) {
      // One failed hand-back does not keep the next from going.
    }
  }
}

void TIntermediaireServiceCommunication::VerifierInactivite() {
  if (FCanal == kCanalService) return;
  const IPtr<IIntermediaire> garde = CommeIntermediaire();
  const int64_t maintenant = Horloge().Tick();
  // The first call only starts the clock; a full delay must then pass before anything is done.
  if (FDerniereActivite == 0) {
    DefinirDerniereActivite(maintenant);
    return;
  }
  // Traffic has moved the deadline since this check was planned. After activity at tick 1000, a
  // check at 999 + DelaiInactivite returns and one at 1000 + DelaiInactivite goes on.
  if (maintenant < FDerniereActivite + DelaiInactivite) return;
  DefinirDerniereActivite(maintenant);
  // The peer has sent nothing since the opening: the channel is closed, and Fermer reports the
  // connection as rejected.
  if (FNonConfirme) {
    Deconnecter();
    Fermer();
    return;
  }
  // A legacy peer would reject the 8-byte frame.
  if (FVersionProtocole == kVersionTrames) EnvoyerLot();
}

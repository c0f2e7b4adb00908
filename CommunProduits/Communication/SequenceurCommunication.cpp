/*
 * Drives a set of communication channels from one completion-port loop: it keeps channels waiting
 * for peers, cuts incoming data into messages, writes outgoing ones and closes channels on error
 * or request. Openings, reads and writes are operation objects that hold their buffers and, on
 * completion, call back the sequencer, which often starts the next operation. FCanaux holds the
 * channels that have a handle; FCanauxOuverts, behind a lock, holds the connected ones for
 * immediate writes. Initialiser must run first and Finaliser last. A shared flow control counts
 * the bytes waiting in writes, suspends reads and points out channels over their cap too long.
 */
#include "CommunProduits/Communication/SequenceurCommunication.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr uint32_t kNbCanauxProvisionnes = 10;
// How long a failed opening waits before it is replaced, when it failed for want of resources.
constexpr int64_t kPauseRemplacementMs = 100;
constexpr uint32_t kTailleLecture = TDecoupeurFlux::kTailleLecture;
// How often a loop with a channel over its cap looks for one over it for too long, at most.
constexpr int64_t kPeriodeControleSaturationMs = 1000;

KZ_CHAINE_RESSOURCE(
    SequenceurCommunication, TexteVerrouille,
    u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternCommunicationImpossible,
                    u"Communication impossible (0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternFinIncorrecte,
                    u"La communication ne s'est pas terminée correctement (0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternErreurConnexion,
                    u"Erreur de connexion (0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternErreurLecture,
                    u"Erreur de lecture (ReadFile, 0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternErreurEcriture,
                    u"Erreur d'écriture (WriteFile, 0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternErreurDeconnexion,
                    u"Erreur de déconnexion (0x%0:.8x) : %1:s");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, TexteNbOctetsIncorrect,
                    u"Le nombre d'octets reçus n'est pas correct.");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, TexteCanalFerme,
                    u"Impossible d'accéder à un canal de communication fermé.");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternApplicationInconnue,
                    u"Tentative de connexion à une application inconnue (%s).");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternVersionObsolete,
                    u"Tentative de connexion à une version qui n'est plus prise en charge (%d).");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternVersionRecente,
                    u"Tentative de connexion à une version plus récente (%d).");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, TexteEnTeteIncorrect,
                    u"En-tête de message incorrect.");
KZ_CHAINE_RESSOURCE(SequenceurCommunication, PatternCanalSature,
                    u"Canal %d saturé, fermé : %d octets en attente d'écriture depuis plus de "
                    u"%d ms (le pair ne lit plus)");
constexpr char16_t kTracePrefixeProvisionnement[] =
    u"Provisionnement d'un nouveau canal de communication CN_";
constexpr char16_t kPatternCanauxAlloues[] = u"%d canaux de communication alloués";
constexpr char16_t kTraceSignalementInattendu[] =
    u"Signalement inattendu de fin d'opération overlapped";

// Pending for as long as a pause (of replacements, or of reads) lasts, so that the loop keeps
// waiting; never started.
class TParamPause final : public TParamCommunication {
 public:
  KZ_CLASSE(TParamPause, TParamCommunication)
  explicit TParamPause(TSequenceurCommunication& ASequenceur)
      : TParamCommunication(ASequenceur, kCanalService, INVALID_HANDLE_VALUE) {}
  void TraiterTerminaison(uint32_t, uint32_t) override {}
};

// The cap of a write queue. A message larger than it is still queued whole, alone: the cap
// pauses senders, it never refuses a message.
size_t CapaciteFileEcriture() {
  // A setting of 0 becomes a cap of 1 byte, so the flow control never receives 0.
  return static_cast<size_t>(
      std::max<uint64_t>(OptionsLibrairies().Interlocuteur.TailleMaxFileEcriture, 1));
}

std::unique_ptr<IPortTerminaison> PortOuNouveau(std::unique_ptr<IPortTerminaison> APort) {
  if (!APort)
    if (const uint32_t code = CreerPortTerminaison(APort))
      RaiserErreurSysteme(u"CreateIoCompletionPort", code);
  return APort;
}

}  // namespace

TParamOuvertureCanal::TParamOuvertureCanal(TSequenceurCommunication& ASequenceur, uint64_t ACanal)
    : TParamCommunication(ASequenceur, ACanal, INVALID_HANDLE_VALUE),
      FTampon(std::make_unique_for_overwrite<uint8_t[]>(kTailleTampon)) {}

void TParamOuvertureCanal::TraiterTerminaison(uint32_t ACode, uint32_t) {
  FSequenceur.TraiterFinOuvertureCanal(FCanal, FHandle, ACode);
}

// Chooses where the bytes of this read will land. With a cutter in the middle of a message, the
// zone belongs to the cutter; without a cutter, it is fresh room at the end of the array. Both
// live in FReception, which the operation owns, so the zone stays valid while the read is pending.
TParamReadFile::TParamReadFile(TSequenceurCommunication& ASequenceur, uint64_t ACanal,
                               THandle AHandle, TReceptionCanal AReception,
                               uint32_t ATailleTamponReception)
    : TParamCommunication(ASequenceur, ACanal, AHandle), FReception(std::move(AReception)) {
  if (TDecoupeurFlux* decoupeur = FReception.Decoupeur.get()) {
    // Nothing under way: the channel waits for its next bytes without a buffer (an empty zone).
    if (decoupeur->Vide())
      decoupeur->LibererTampon();
    else
      FZone = decoupeur->ZoneLecture();
  } else {
    TBytes& donnees = FReception.DonneesDejaRecues;
    const size_t dejaRecus = donnees.size();
    // With 300 bytes already received and a size of 1,000, the array grows to 1,300 and the zone
    // covers bytes 300 to 1,299. TraiterLecture later cuts off what the read did not fill.
    donnees.resize(dejaRecus + ATailleTamponReception);
    FZone = {donnees.data() + dejaRecus, ATailleTamponReception};
  }
}

void TParamReadFile::TraiterTerminaison(uint32_t ACode, uint32_t ANbOctets) {
  FSequenceur.TraiterFinLecture(FCanal, FHandle, FReception, FZone, ACode, ANbOctets);
}

// Lists the buffers still to write: the header if one is asked for, then the message, less the
// ADejaEcrits bytes already sent. That count runs over header and message together. The message is
// only pointed to, so the caller has to keep it alive as long as this object is used.
TMorceauxMessage::TMorceauxMessage(std::span<const uint8_t> AMessage, bool AEncapsuler,
                                   size_t ADejaEcrits) {
  // The header goes as a buffer of its own: the message is not copied to make room for it.
  if (AEncapsuler) {
    EcrireEnTeteFlux(static_cast<uint32_t>(AMessage.size()), FEnTete);
    FTampons[FNbTampons++] = {FEnTete, EnTeteFlux::kTaille};
  }
  FTampons[FNbTampons++] = {AMessage.data(), static_cast<uint32_t>(AMessage.size())};
  // Whole buffers already sent are skipped. For a bare message of 100 bytes, 100 sent leaves no
  // buffer, while 30 sent skips nothing here and the end of the constructor shortens the buffer to
  // the 70 bytes from offset 30. With nothing sent, an empty message keeps its buffer of size 0.
  while (FPremier < FNbTampons && ADejaEcrits > 0 && ADejaEcrits >= FTampons[FPremier].Taille)
    ADejaEcrits -= FTampons[FPremier++].Taille;
  if (FPremier == FNbTampons || ADejaEcrits == 0) return;
  TTamponEcriture& partiel = FTampons[FPremier];
  partiel.Donnees = static_cast<const uint8_t*>(partiel.Donnees) + ADejaEcrits;
  partiel.Taille -= static_cast<uint32_t>(ADejaEcrits);
}

size_t TMorceauxMessage::Taille() const {
  size_t taille = 0;
  for (const TTamponEcriture& tampon : Tampons()) taille += tampon.Taille;
  return taille;
}

// The operation takes the message over and FMorceaux points into FDonnees, so the bytes last as
// long as the asynchronous write. Its weight is at least the array's capacity: a bare message of
// 1,000 bytes in an array of capacity 4,000 counts as 4,000 plus the size of this object.
TParamWriteFile::TParamWriteFile(TSequenceurCommunication& ASequenceur, uint64_t ACanal,
                                 THandle AHandle, TBytes ADonnees, int32_t AIdEchange,
                                 bool AEncapsuler, size_t ADejaEcrits)
    : TParamCommunication(ASequenceur, ACanal, AHandle),
      FDonnees(std::move(ADonnees)),
      FIdEchange(AIdEchange),
      FMorceaux(FDonnees, AEncapsuler, ADejaEcrits),
      FControleFlux(ASequenceur.FControleFlux),
      // What the write holds: a compressed message keeps the room reserved for it uncompressed.
      FOctetsComptes(std::max(FMorceaux.Taille(), FDonnees.capacity()) + sizeof(TParamWriteFile)) {
  FCanalSature = FControleFlux->Ajouter(FCanal, FOctetsComptes);
}

// Gives back exactly what the constructor counted, whether the write completed, failed or was
// dropped.
TParamWriteFile::~TParamWriteFile() { FControleFlux->Retirer(FCanal, FOctetsComptes); }

void TParamWriteFile::TraiterTerminaison(uint32_t ACode, uint32_t) {
  FSequenceur.TraiterFinEcriture(FCanal, FHandle, ACode, FIdEchange);
}

TSequenceurCommunication::TSequenceurCommunication(
    const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
    const IPtr<IAbonneCommunication>& AAbonne, bool AEncapsulerMessagesEnModeFlux,
    std::unique_ptr<IPortTerminaison> APort)
    : TSequenceurOperationsOverlapped(PortOuNouveau(std::move(APort))),
      FAbonne(AAbonne),
      FPointDAttache(APointDAttache),
      FEncapsulerMessages(AEncapsulerMessagesEnModeFlux && !APointDAttache->EstModeMessage()),
      FTailleMaxMessage(OptionsLibrairies().Interlocuteur.TailleMaxMessage),
      FControleFlux(std::make_shared<TControleFluxCanaux>(CapaciteFileEcriture())) {
  // An attach point serves one sequencer at a time. Raising here keeps the destructor from
  // running, so the lock held by the other sequencer is not released by mistake.
  if (FPointDAttache->GetVerrouille())
    throw Exception(ChargerChaine(SequenceurCommunication_RS_TexteVerrouille));
  FPointDAttache->SetVerrouille(true);
}

TSequenceurCommunication::~TSequenceurCommunication() { FPointDAttache->SetVerrouille(false); }

String TSequenceurCommunication::FormaterErreur(StringView APattern, uint32_t ACode) {
  String texte = FormaterErreurWindows(APattern, ACode, u"");
  FPointDAttache->CompleterMessageErreur(texte, ACode);
  return texte;
}

TypeGraviteErreurCommunication TSequenceurCommunication::GraviteErreur(uint32_t ACode) {
  return FPointDAttache->EstErreurSignificative(ACode) ? gecFatale : gecPonctuelle;
}

// An empty text reports nothing but still closes when asked, which gives a closing without an
// error. The service channel stands for no real channel and is never closed here.
void TSequenceurCommunication::SignalerErreur(uint64_t ACanal, THandle AHandle,
                                              const String& ATexte,
                                              TypeGraviteErreurCommunication AGravite,
                                              bool AFermer) {
  if (!ATexte.empty()) FAbonne->TraiterErreur(ACanal, ATexte, AGravite);
  if (AFermer && ACanal != kCanalService) FermerCanal(ACanal, AHandle, true);
}

void TSequenceurCommunication::TracerCanauxAlloues() {
  FAbonne->TraiterTrace(Format(kPatternCanauxAlloues, {FCanaux.size()}));
}

// Runs on the loop's thread, whose identifier is recorded before anything else. If the attach
// point cannot open, the error is reported and the method ends without channels or activation.
void TSequenceurCommunication::Initialiser() {
  FThreadBoucle = std::this_thread::get_id();
  if (const uint32_t code = FPointDAttache->Ouvrir(PortTerminaison())) {
    SignalerErreur(
        kCanalService, INVALID_HANDLE_VALUE,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternCommunicationImpossible),
                       code),
        gecPonctuelle, false);
    return;
  }
  for (uint32_t i = 0; i < kNbCanauxProvisionnes; ++i) ProvisionnerCanal();
  FAbonne->TraiterActivation();
}

// The stop flag and the end of the pause come before the closings, so that an opening that fails
// meanwhile cannot schedule a replacement.
void TSequenceurCommunication::Finaliser() {
  assert(SurThreadBoucle());
  FArretDemande = true;
  AnnulerPause();
  // No thread writes straight to a channel any more, also when closing one raises.
  {
    std::lock_guard verrou(FVerrouCanauxOuverts);
    FCanauxOuverts.clear();
  }
  // The attach point is closed and the deactivation told also when closing the channels raised.
  std::exception_ptr erreur;
  try {
    FermerCanaux(true);
  } catch (...) {
    erreur = std::current_exception();
  }
  if (const uint32_t code = FPointDAttache->Fermer())
    SignalerErreur(
        kCanalService, INVALID_HANDLE_VALUE,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternFinIncorrecte), code),
        gecPonctuelle, false);
  FAbonne->TraiterDesactivation();
  if (erreur) std::rethrow_exception(erreur);
}

// Starts the write of a message on an allocated channel. ADejaEcrits is the count left by
// EcrireSansAttente, header included, and the write resumes after it.
void TSequenceurCommunication::DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees,
                                                    int32_t AIdEchange, size_t ADejaEcrits) {
  assert(SurThreadBoucle());
  auto canal = FCanaux.find(ACanal);
  if (canal == FCanaux.end()) {
    SignalerErreur(ACanal, INVALID_HANDLE_VALUE,
                   ChargerChaine(SequenceurCommunication_RS_TexteCanalFerme), gecPonctuelle, false);
    return;
  }
  LancerEcriture(ACanal, canal->second, std::move(ADonnees), AIdEchange, ADejaEcrits);
}

// Tries to send a message at once, without going through the loop, and returns true only if all of
// it went. After a partial write AEnvoyes holds the bytes gone: with no header, 400 of 1,000 gives
// false and 400, and passing that 400 to DemanderEnvoiDonnees sends the remaining 600. When the
// message is too long or the channel is not published, it is 0.
bool TSequenceurCommunication::EcrireSansAttente(uint64_t ACanal, std::span<const uint8_t> AMessage,
                                                 size_t& AEnvoyes) {
  AEnvoyes = 0;
  // Too long for a header: the write refuses it on the communication thread.
  if (AMessage.size() > EnTeteFlux::kLongueurMax) return false;
  THandle handle;
  {
    std::lock_guard verrou(FVerrouCanauxOuverts);
    auto canal = FCanauxOuverts.find(ACanal);
    if (canal == FCanauxOuverts.end()) return false;
    handle = canal->second;
  }
  const TMorceauxMessage morceaux(AMessage, FEncapsulerMessages, 0);
  uint32_t envoyes = 0;
  const uint32_t code = EcrireFichierImmediat(handle, morceaux.Tampons(), envoyes);
  AEnvoyes = envoyes;
  return code == 0 && envoyes == morceaux.Taille();
}

void TSequenceurCommunication::PublierCanal(uint64_t ACanal, THandle AHandle) {
  std::lock_guard verrou(FVerrouCanauxOuverts);
  if (AHandle == INVALID_HANDLE_VALUE)
    FCanauxOuverts.erase(ACanal);
  else
    FCanauxOuverts[ACanal] = AHandle;
}

// A channel already gone is ignored. With an empty ARaison the channel closes without this request
// being reported as an error.
void TSequenceurCommunication::DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                                      TypeGraviteErreurCommunication AGravite) {
  assert(SurThreadBoucle());
  auto canal = FCanaux.find(ACanal);
  if (canal == FCanaux.end()) return;
  SignalerErreur(ACanal, canal->second, ARaison, AGravite, true);
}

// Unlike Finaliser, this can leave channels open: without forcing, those with an operation that
// prevents closing stay as they are.
void TSequenceurCommunication::DemanderArret(bool AForcerFermeture) {
  assert(SurThreadBoucle());
  FArretDemande = true;
  AnnulerPause();
  FermerCanaux(AForcerFermeture);
}

void TSequenceurCommunication::TraiterOverlappedInconnu(TOverlapped*, uint32_t, uint32_t) {
  FAbonne->TraiterTrace(kTraceSignalementInattendu);
}

// Registers the operation before the channel is prepared, because the attach point needs the
// address of its overlapped structure, its buffer and a place to store the handle, which must all
// stay put until completion.
void TSequenceurCommunication::ProvisionnerCanal() {
  const uint64_t canal = ++FCompteurIdCanaux;
  TParamOuvertureCanal& operation =
      AjouterParamOperation(std::make_unique<TParamOuvertureCanal>(*this, canal));
  THandle& handle = operation.HandleAOuvrir();
  // Without a handle (a client's one channel is already made) the operation ends with its start
  // code, and does nothing when that code is 0.
  operation.SetCodeDebut(FPointDAttache->PreparerCanal(PortTerminaison(), operation.PtrOverlapped(),
                                                       operation.Tampon(), handle));
  if (handle == INVALID_HANDLE_VALUE) return;
  FCanaux[canal] = handle;
  FAbonne->TraiterTrace(kTracePrefixeProvisionnement + Format(u"%d", {canal}));
}

// Turns a waiting channel into a connected one, in this order: replacement, acceptance of the
// peer, publication, announcement to the subscriber, first read. The read comes last so that the
// subscriber hears of the opening before it gets data.
void TSequenceurCommunication::TraiterFinOuvertureCanal(uint64_t ACanal, THandle AHandle,
                                                        uint32_t ACode) {
  assert(SurThreadBoucle());
  if (ACode != 0) {
    SignalerErreur(
        ACanal, AHandle,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternErreurConnexion), ACode),
        gecPonctuelle, true);
    if (EstErreurManqueRessources(ACode)) DiffererRemplacement();
    return;
  }
  if (AHandle == INVALID_HANDLE_VALUE) return;
  TerminerPauseSiEchue(false);
  // As many channels as before keep waiting for a peer.
  ProvisionnerCanal();
  String nom;
  if (!FPointDAttache->FinaliserOuvertureCanal(ACanal, AHandle, nom)) {
    // Removed directly and not through this class's FermerCanal, as the subscriber was never told
    // of the opening and should not be told of a closing.
    FCanaux.erase(ACanal);
    FPointDAttache->FermerCanal(AHandle);
    FAbonne->TraiterTrace(Format(u"Canal %d refusé : pair non autorisé", {ACanal}));
    return;
  }
  // Published before the announcement, so that the subscriber can already use EcrireSansAttente
  // from within it.
  PublierCanal(ACanal, AHandle);
  FAbonne->TraiterOuvertureCanal(ACanal, nom);
  TReceptionCanal reception;
  if (FEncapsulerMessages)
    reception.Decoupeur = std::make_unique<TDecoupeurFlux>(FTailleMaxMessage);
  LancerLecture(ACanal, AHandle, std::move(reception), kTailleLecture);
  TracerCanauxAlloues();
}

// One pause serves all the failures that happen during it: three failures give a count of 3 and,
// at its end, three new channels. Later failures do not lengthen it.
void TSequenceurCommunication::DiffererRemplacement() {
  if (FArretDemande) return;
  ++FRemplacementsEnAttente;
  if (FPause) return;
  FPause = &AjouterParamOperation(std::make_unique<TParamPause>(*this));
  FPause->SetCodeDebut(CodesErreur::EnCours);
  FFinPause = MaintenantTick() + kPauseRemplacementMs;
  ActualiserAttenteMax();
}

void TSequenceurCommunication::AnnulerPause() {
  if (!FPause) return;
  EnleverParamOperation(*FPause);
  FPause = nullptr;
  FRemplacementsEnAttente = 0;
  ActualiserAttenteMax();
}

// The loop has a single wait limit, shared by the pause and the saturation check; the pause goes
// first. A check already overdue by 20 ms gives 1 rather than -20, and never 0, which is the value
// set when nothing is due.
void TSequenceurCommunication::ActualiserAttenteMax() {
  if (FPause)
    SetAttenteMax(kPauseRemplacementMs);
  else if (FProchainControleSaturation != 0)
    SetAttenteMax(std::max<int64_t>(FProchainControleSaturation - MaintenantTick(), 1));
  else
    SetAttenteMax(0);
}

// Nothing completed during the whole wait limit, so a pause under way is ended without looking at
// the clock, while the saturation check still compares its own due time.
void TSequenceurCommunication::TraiterAttenteEcoulee() {
  TerminerPauseSiEchue(true);
  if (FProchainControleSaturation != 0 && MaintenantTick() >= FProchainControleSaturation)
    FermerCanauxSatures();
}

// Schedules the next look at channels over their cap, unless one is already due. A maximum wait of
// 300 ms gives a check in 300 ms, one of 60,000 ms a check in 1,000 ms.
void TSequenceurCommunication::SurveillerSaturation() {
  const int64_t delai = OptionsLibrairies().Interlocuteur.DelaiAttenteMax;
  // 0: the interlocutor waits for ever, and so does a channel over its cap.
  if (delai <= 0 || FProchainControleSaturation != 0) return;
  FProchainControleSaturation =
      MaintenantTick() + std::min<int64_t>(delai, kPeriodeControleSaturationMs);
  ActualiserAttenteMax();
}

// Closes the channels over their cap for longer than the maximum wait: at tick 50,000 with a wait
// of 30,000, those over it since tick 20,000.
void TSequenceurCommunication::FermerCanauxSatures() {
  const int64_t delai = OptionsLibrairies().Interlocuteur.DelaiAttenteMax;
  // Cleared first, otherwise SurveillerSaturation at the end would see a check still scheduled and
  // not set the next.
  FProchainControleSaturation = 0;
  if (delai > 0)
    for (const uint64_t canal : FControleFlux->SaturesDepuis(MaintenantTick() - delai))
      if (const auto it = FCanaux.find(canal); it != FCanaux.end())
        SignalerErreur(canal, it->second,
                       Format(ChargerChaine(SequenceurCommunication_RS_PatternCanalSature),
                              {canal, FControleFlux->OctetsEnAttente(canal), delai}),
                       gecFatale, true);
  if (FControleFlux->AucunSature())
    ActualiserAttenteMax();
  else
    SurveillerSaturation();
}

void TSequenceurCommunication::TerminerPauseSiEchue(bool AAttenteEcoulee) {
  // The whole wait limit passed without a completion, or the tick shows the pause over while
  // completions kept the loop busy.
  if (!FPause || (!AAttenteEcoulee && MaintenantTick() < FFinPause)) return;
  // Read before AnnulerPause sets it to 0.
  const uint32_t remplacements = FRemplacementsEnAttente;
  AnnulerPause();
  for (uint32_t i = 0; i < remplacements; ++i) ProvisionnerCanal();
}

void TSequenceurCommunication::LancerLecture(uint64_t ACanal, THandle AHandle,
                                             TReceptionCanal AReception, uint32_t ATaille) {
  TParamReadFile& operation = AjouterParamOperation(
      std::make_unique<TParamReadFile>(*this, ACanal, AHandle, std::move(AReception), ATaille));
  const std::span<uint8_t> zone = operation.Zone();
  uint32_t nbOctets = 0;
  operation.SetCodeDebut(LireFichier(AHandle, zone.data(), static_cast<uint32_t>(zone.size()),
                                     operation.PtrOverlapped(), nbOctets));
  operation.SetNbOctetsDebut(nbOctets);
}

// Handles two kinds of completion. A read that had a zone, or any error, goes straight to
// TraiterLecture. A wait with an empty zone only tells that the stream has something, so the bytes
// are fetched here by immediate reads. AReception still belongs to the finished operation and is
// moved into the next one.
void TSequenceurCommunication::TraiterFinLecture(uint64_t ACanal, THandle AHandle,
                                                 TReceptionCanal& AReception,
                                                 std::span<uint8_t> AZone, uint32_t ACode,
                                                 uint32_t ANbOctets) {
  assert(SurThreadBoucle());
  TerminerPauseSiEchue(false);
  if (!AZone.empty() || ACode != 0) {
    if (TraiterLecture(ACanal, AHandle, AReception, AZone, ACode, ANbOctets, false))
      PoursuivreLecture(ACanal, AHandle, std::move(AReception),
                        static_cast<uint32_t>(AZone.size()));
    return;
  }
  // A wait without a buffer ended: the bytes are read into the loop's buffer and cut there. A
  // second read at once finds the stream drained (or more bytes) without a round of the loop.
  if (!FTamponLecture) FTamponLecture = std::make_unique_for_overwrite<uint8_t[]>(kTailleLecture);
  // One buffer serves all channels, since it is filled and emptied within this call on the loop's
  // thread.
  const std::span<uint8_t> tampon(FTamponLecture.get(), kTailleLecture);
  for (int lecture = 0; lecture < 2; ++lecture) {
    uint32_t nbOctets = 0;
    const uint32_t code = LireFichierImmediat(AHandle, tampon.data(), kTailleLecture, nbOctets);
    if (code == CodesErreur::WsaBloquant) break;
    if (!TraiterLecture(ACanal, AHandle, AReception, tampon, code, nbOctets, true)) return;
    // A message begun but not complete goes on in the cutter's own buffer, through the next
    // asynchronous read. The cutter exists here: without one, reads have a non-empty zone.
    if (!AReception.Decoupeur->Vide() || FControleFlux->LectureSuspendue(ACanal)) break;
  }
  PoursuivreLecture(ACanal, AHandle, std::move(AReception), kTailleLecture);
}

// Starts the next read, or sets it aside with everything received so far while the flow control
// holds back this channel. No read is then pending for it, which leaves the peer's data unread
// until RelancerLecturesSuspendues.
void TSequenceurCommunication::PoursuivreLecture(uint64_t ACanal, THandle AHandle,
                                                 TReceptionCanal AReception, uint32_t ATaille) {
  if (!FControleFlux->LectureSuspendue(ACanal)) {
    LancerLecture(ACanal, AHandle, std::move(AReception), ATaille);
    return;
  }
  FLecturesSuspendues.insert_or_assign(ACanal,
                                       TLectureSuspendue{AHandle, std::move(AReception), ATaille});
  if (FGardeLecturesSuspendues) return;
  // One such operation covers all suspended channels; it gives the loop something pending even if
  // no other operation is left.
  FGardeLecturesSuspendues = &AjouterParamOperation(std::make_unique<TParamPause>(*this));
  FGardeLecturesSuspendues->SetCodeDebut(CodesErreur::EnCours);
}

void TSequenceurCommunication::LibererGardeLecturesSuspendues() {
  if (!FLecturesSuspendues.empty() || !FGardeLecturesSuspendues) return;
  EnleverParamOperation(*FGardeLecturesSuspendues);
  FGardeLecturesSuspendues = nullptr;
}

void TSequenceurCommunication::RelancerLecturesSuspendues() {
  assert(SurThreadBoucle());
  for (auto it = FLecturesSuspendues.begin(); it != FLecturesSuspendues.end();) {
    if (FControleFlux->LectureSuspendue(it->first)) {
      ++it;
      continue;
    }
    TLectureSuspendue lecture = std::move(it->second);
    const uint64_t canal = it->first;
    it = FLecturesSuspendues.erase(it);
    LancerLecture(canal, lecture.Handle, std::move(lecture.Reception), lecture.Taille);
  }
  // Last, so that the restarted reads are pending before the placeholder goes.
  LibererGardeLecturesSuspendues();
}

// Judges one finished read and passes its bytes on; returns true only if the channel is still
// there and reading should go on. AAilleurs says that AZone is the loop's buffer and not the
// cutter's own, so the cutter must be given the bytes and not just their count.
bool TSequenceurCommunication::TraiterLecture(uint64_t ACanal, THandle AHandle,
                                              TReceptionCanal& AReception, std::span<uint8_t> AZone,
                                              uint32_t ACode, uint32_t ANbOctets, bool AAilleurs) {
  // The end of the stream, or a peer gone, ends the channel quietly.
  if ((ACode == 0 && ANbOctets == 0) || ACode == CodesErreur::TubeNonConnecte ||
      ACode == CodesErreur::TubeCasse) {
    FermerCanal(ACanal, AHandle, true);
    return false;
  }
  if (ACode != 0 && ACode != CodesErreur::DonneesSupplementaires) {
    SignalerErreur(
        ACanal, AHandle,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternErreurLecture), ACode),
        GraviteErreur(ACode), true);
    return false;
  }
  if (ANbOctets > AZone.size()) {
    SignalerErreur(ACanal, AHandle,
                   ChargerChaine(SequenceurCommunication_RS_TexteNbOctetsIncorrect), gecFatale,
                   true);
    return false;
  }
  // With 234 (a message longer than the buffer) the whole buffer is taken and reading goes on.
  const bool suite = ACode == CodesErreur::DonneesSupplementaires;
  const size_t recus = suite ? AZone.size() : ANbOctets;
  if (AReception.Decoupeur) {
    if (AAilleurs)
      AReception.Decoupeur->RecevoirAilleurs(AZone.first(recus));
    else
      AReception.Decoupeur->Recevoir(recus);
    if (!suite && !ExtraireMessages(ACanal, AHandle, *AReception.Decoupeur)) return false;
  } else {
    TBytes& donnees = AReception.DonneesDejaRecues;
    // Drops the unfilled end of the zone: 300 bytes held, a zone of 1,000 and 50 received give
    // 1,300 - 1,000 + 50 = 350. With more to come the array is kept and the next read adds to it.
    donnees.resize(donnees.size() - AZone.size() + recus);
    if (!suite) {
      FAbonne->TraiterReceptionDonnees(ACanal, donnees);
      // Delivered: the next read starts afresh (the subscriber's proxy takes the array anyway).
      donnees.clear();
    }
  }
  // The subscriber may have closed the channel while handling the message; a new read must not
  // start on it then.
  return FCanaux.contains(ACanal);
}

// Delivers the complete messages that the cutter holds, one per turn, until it runs short. A
// refused header closes the channel, but messages already delivered stay delivered.
bool TSequenceurCommunication::ExtraireMessages(uint64_t ACanal, THandle AHandle,
                                                TDecoupeurFlux& ADecoupeur) {
  for (;;) {
    TBytes message;
    switch (ADecoupeur.Extraire(message)) {
      case TDecoupeurFlux::TypeDecoupe::Message:
        FAbonne->TraiterReceptionDonnees(ACanal, message);
        break;
      case TDecoupeurFlux::TypeDecoupe::Incomplet:
        return true;
      case TDecoupeurFlux::TypeDecoupe::Refuse: {
        String texte;
        // The severity for an unknown application and for a wrong header; the two version cases
        // replace it so that the subscriber can tell an older peer from a newer one.
        TypeGraviteErreurCommunication gravite = gecIncompatibilite;
        switch (ADecoupeur.Refus()) {
          case TypeControleEnTeteFlux::cefApplicationInconnue: {
            const std::span<const uint8_t> debut = ADecoupeur.DebutRecu();
            texte = Format(ChargerChaine(SequenceurCommunication_RS_PatternApplicationInconnue),
                           {BufferEnHexa(debut.data(), static_cast<int64_t>(debut.size()), false)});
            break;
          }
          case TypeControleEnTeteFlux::cefVersionObsolete:
            texte = Format(ChargerChaine(SequenceurCommunication_RS_PatternVersionObsolete),
                           {ADecoupeur.VersionRecue()});
            gravite = gecProtocoleCommunicationVeskObsolete;
            break;
          case TypeControleEnTeteFlux::cefVersionRecente:
            texte = Format(ChargerChaine(SequenceurCommunication_RS_PatternVersionRecente),
                           {ADecoupeur.VersionRecue()});
            gravite = gecProtocoleCommunicationVeskNonEncoreSupporte;
            break;
          case TypeControleEnTeteFlux::cefValide:
          case TypeControleEnTeteFlux::cefLongueurIncorrecte:
            texte = ChargerChaine(SequenceurCommunication_RS_TexteEnTeteIncorrect);
            break;
        }
        SignalerErreur(ACanal, AHandle, texte, gravite, true);
        return false;
      }
    }
  }
}

// Starts the asynchronous write of a message. The size is tested before the operation is built,
// since its constructor narrows the length to 32 bits for the header and buffers.
void TSequenceurCommunication::LancerEcriture(uint64_t ACanal, THandle AHandle, TBytes&& ADonnees,
                                              int32_t AIdEchange, size_t ADejaEcrits) {
  // Longer than a header can announce, or than one write can carry: refused as the system
  // refuses a write of that size.
  if (ADonnees.size() > EnTeteFlux::kLongueurMax) {
    SignalerErreur(ACanal, AHandle,
                   FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternErreurEcriture),
                                  CodesErreur::ParametreIncorrect),
                   GraviteErreur(CodesErreur::ParametreIncorrect), true);
    return;
  }
  TParamWriteFile& operation = AjouterParamOperation(std::make_unique<TParamWriteFile>(
      *this, ACanal, AHandle, std::move(ADonnees), AIdEchange, FEncapsulerMessages, ADejaEcrits));
  if (operation.CanalSature()) SurveillerSaturation();
  uint32_t nbOctets = 0;
  operation.SetCodeDebut(
      EcrireFichier(AHandle, operation.Tampons(), operation.PtrOverlapped(), nbOctets));
  operation.SetNbOctetsDebut(nbOctets);
}

void TSequenceurCommunication::TraiterFinEcriture(uint64_t ACanal, THandle AHandle, uint32_t ACode,
                                                  int32_t AIdEchange) {
  assert(SurThreadBoucle());
  // With completions arriving without pause the wait limit may never pass, so the check is made
  // here as well.
  if (FProchainControleSaturation != 0 && MaintenantTick() >= FProchainControleSaturation)
    FermerCanauxSatures();
  if (ACode != 0) {
    // 6: the handle is gone, and the channel with it.
    SignalerErreur(
        ACanal, AHandle,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternErreurEcriture), ACode),
        GraviteErreur(ACode), ACode != CodesErreur::HandleInvalide);
    return;
  }
  if (AIdEchange != 0) FAbonne->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

// Adds the operation at the head of its channel's doubly linked list: after A then B, the map
// points to B, and B to A. The links sit in the operations, so removal needs no search of the
// list.
void TSequenceurCommunication::SurOperationAjoutee(TParamOperationOverlapped& AOperation) {
  auto& operation = static_cast<TParamCommunication&>(AOperation);
  TParamCommunication*& premiere = FOperationsParCanal[operation.Canal()];
  operation.FSuivante = premiere;
  if (premiere) premiere->FPrecedente = &operation;
  premiere = &operation;
}

void TSequenceurCommunication::SurOperationEnlevee(TParamOperationOverlapped& AOperation) {
  auto& operation = static_cast<TParamCommunication&>(AOperation);
  if (operation.FSuivante) operation.FSuivante->FPrecedente = operation.FPrecedente;
  if (operation.FPrecedente) {
    operation.FPrecedente->FSuivante = operation.FSuivante;
  } else if (const auto it = FOperationsParCanal.find(operation.Canal());
             it != FOperationsParCanal.end() && it->second == &operation) {
    // The entry goes with its last operation, so the map keeps no channel with an empty list.
    if (operation.FSuivante)
      it->second = operation.FSuivante;
    else
      FOperationsParCanal.erase(it);
  }
  operation.FPrecedente = operation.FSuivante = nullptr;
}

// Forgets the channel, then cancels its I/O and closes its handle. Unless forced, it does nothing
// at all while an operation prevents closing. The subscriber is told after the channel has left
// FCanaux, so a close request it makes for the same channel from within the call finds nothing and
// returns.
void TSequenceurCommunication::FermerCanal(uint64_t ACanal, THandle AHandle, bool AForcer) {
  std::vector<TParamCommunication*> operations;
  if (const auto it = FOperationsParCanal.find(ACanal); it != FOperationsParCanal.end())
    for (TParamCommunication* operation = it->second; operation; operation = operation->FSuivante)
      operations.push_back(operation);
  const bool empeche = std::ranges::any_of(operations, [](const TParamCommunication* AOperation) {
    return AOperation->EmpecheFermetureCanal();
  });
  if (!AForcer && empeche) return;
  FCanaux.erase(ACanal);
  PublierCanal(ACanal, INVALID_HANDLE_VALUE);
  // A suspended read is dropped with the bytes it held; if it was the last, the placeholder goes
  // too.
  FLecturesSuspendues.erase(ACanal);
  LibererGardeLecturesSuspendues();
  // The senders it paused read again; writes still pending leave its count alone.
  FControleFlux->Oublier(ACanal);
  FAbonne->TraiterFermetureCanal(ACanal);
  // A channel whose opening made no handle has no I/O to cancel.
  if (AHandle != INVALID_HANDLE_VALUE)
    if (const uint32_t code = AnnulerES(AHandle))
      SignalerErreur(ACanal, AHandle,
                     FormaterErreurWindows(kPatternErreurInterne, code, u"CancelIo"), gecPonctuelle,
                     false);
  for (TParamCommunication* operation : operations) operation->SetOperationAnnulee(true);
  if (const uint32_t code = FPointDAttache->FermerCanal(AHandle))
    SignalerErreur(
        ACanal, AHandle,
        FormaterErreur(ChargerChaine(SequenceurCommunication_RS_PatternErreurDeconnexion), code),
        gecPonctuelle, false);
  TracerCanauxAlloues();
}

void TSequenceurCommunication::FermerCanaux(bool AForcer) {
  // A copy, because FermerCanal erases from FCanaux during the walk.
  const std::vector<std::pair<uint64_t, THandle>> canaux(FCanaux.begin(), FCanaux.end());
  for (const auto& [canal, handle] : canaux) FermerCanal(canal, handle, AForcer);
}

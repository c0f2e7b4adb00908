/*
 * Drives one SMTP session over an asynchronous transport. The sequencer's events reach a
 * subscriber, which feeds received bytes to the client, hands each extracted line to the task
 * chain, then sends whatever command the chain offers. Outgoing bytes collect in one buffer, or in
 * the TLS context once there is one, and leave when EmettreDonnees is called. Mail data are
 * encoded block by block, each completed write making room for the next. A non-zero
 * FDebutAttenteReponse is the tick from which the reply time-out runs. An interruption may come
 * from another thread, through an atomic flag published after its message.
 */
#include "CommunProduits/Internet/ClientSmtp.h"

#include <netdb.h>
#include <sys/socket.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/SequenceurCommunication.h"
#include "CommunProduits/Internet/Punycode.h"
#include "CommunProduits/Internet/TachesClientSmtp.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Transports/PointDAttacheSockets.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

KZ_CHAINE_RESSOURCE(ClientSmtp, Reentrance, u"Erreur interne (réentrance)");
KZ_CHAINE_RESSOURCE(ClientSmtp, Interruption,
                    u"L'envoi de courriers électroniques a été interrompu (%s)");
KZ_CHAINE_RESSOURCE(ClientSmtp, DelaiDepasse,
                    u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
KZ_CHAINE_RESSOURCE(ClientSmtp, AdresseIncorrecte, u"Adresse e-mail incorrecte \"%s\"");
KZ_CHAINE_RESSOURCE(ClientSmtp, OctetsRecus, u"<- %d octets reçus");
KZ_CHAINE_RESSOURCE(ClientSmtp, OctetsEmis, u"-> %d octets émis");
KZ_CHAINE_RESSOURCE(ClientSmtp, DonneesCourrier, u">> (données du courrier : %d octets)");
KZ_CHAINE_RESSOURCE(ClientSmtp, NegociationTLS, u"(Négociation TLS)");
KZ_CHAINE_RESSOURCE(ClientSmtp, InfoTLS, u"Info TLS : ");
KZ_CHAINE_RESSOURCE(ClientSmtp, FinTLS, u"(Fin TLS)");
KZ_CHAINE_RESSOURCE(ClientSmtp, ExceptionIgnoree, u"Exception ignorée : ");
KZ_CHAINE_RESSOURCE(ClientSmtp, TachesTerminees,
                    u"[Info] Message reçu alors que les tâches sont terminées");

namespace {

// The longest reply (its lines together) a server may send.
constexpr size_t kTailleMaxReponse = 64 * 1024;
constexpr size_t kDebutReponseCite = 512;
// Replaces the configured time-out once QUIT is said; same unit as the clock's ticks.
constexpr int64_t kDelaiApresQuit = 1000;
constexpr uint32_t kDrapeauxTLS = 0x801C;
constexpr int32_t kIdEchange = 1;

// The index is the value of TypeMethodeAuthSmtp, and so the bit in a method set. The spaces on
// both sides make a search match whole words only.
constexpr std::array<StringView, 4> kNomsMethodes{u" PLAIN ", u" LOGIN ", u" OAUTHBEARER ",
                                                  u" XOAUTH2 "};

// CR and LF made visible, one trace line per line.
void AjouterVisible(String& ATrace, StringView ATexte) {
  const size_t debut = ATrace.size();
  size_t suite = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c != u'\r' && c != u'\n') continue;
    ATrace.append(ATexte.substr(suite, i - suite));
    ATrace += c == u'\r' ? u"<cr>" : u"<lf>\r\n";
    suite = i + 1;
  }
  ATrace.append(ATexte.substr(suite));
  // A final line break would leave an empty trace line: "a\r\n" gives "a<cr><lf>", while "a\r\nb"
  // keeps the break before "b". Measuring from debut spares a break that was in ATrace before the
  // call.
  if (ATrace.size() >= debut + 2 && ATrace.ends_with(u"\r\n")) ATrace.resize(ATrace.size() - 2);
}

// One character as the server reads it: UTF-8 on a server with SMTPUTF8 (a lone surrogate as
// U+FFFD), else ASCII with "?" for the rest. Writes at most 3 bytes a unit; returns the units read
// (2 for a surrogate pair).
size_t EncoderUnite(StringView ATexte, size_t AIndice, bool AUtf8, uint8_t*& ASortie) {
  const char32_t c = ATexte[AIndice];
  if (c < 0x80) {
    *ASortie++ = static_cast<uint8_t>(c);
    return 1;
  }
  // Each half of a surrogate pair comes through here by itself and gives its own "?".
  if (!AUtf8) {
    *ASortie++ = '?';
    return 1;
  }
  if (c < 0x800) {
    *ASortie++ = static_cast<uint8_t>(0xC0 | (c >> 6));
    *ASortie++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 1;
  }
  char32_t point = c;
  if (c >= 0xD800 && c <= 0xDFFF) {
    const bool paire = c <= 0xDBFF && AIndice + 1 < ATexte.size() &&
                       ATexte[AIndice + 1] >= 0xDC00 && ATexte[AIndice + 1] <= 0xDFFF;
    if (paire) {
      // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. These 4 bytes for 2 units stay within the bound of 3 a unit.
      point = 0x10000 + ((c - 0xD800) << 10) + (ATexte[AIndice + 1] - 0xDC00);
      *ASortie++ = static_cast<uint8_t>(0xF0 | (point >> 18));
      *ASortie++ = static_cast<uint8_t>(0x80 | ((point >> 12) & 0x3F));
      *ASortie++ = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
      *ASortie++ = static_cast<uint8_t>(0x80 | (point & 0x3F));
      return 2;
    }
    point = 0xFFFD;
  }
  *ASortie++ = static_cast<uint8_t>(0xE0 | (point >> 12));
  *ASortie++ = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
  *ASortie++ = static_cast<uint8_t>(0x80 | (point & 0x3F));
  return 1;
}

void Encoder(StringView ATexte, bool AUtf8, TBytes& ASortie) {
  // EncoderUnite writes through a bare pointer without checking room, so the worst case is
  // reserved first and the excess cut afterwards.
  ASortie.resize(3 * ATexte.size());
  uint8_t* sortie = ASortie.data();
  for (size_t i = 0; i < ATexte.size();) i += EncoderUnite(ATexte, i, AUtf8, sortie);
  ASortie.resize(static_cast<size_t>(sortie - ASortie.data()));
}

// Mail data leave in blocks of this many units, one write each, with at most a few writes under
// way: no whole copy of a large mail is made, and encrypting goes on while the system sends.
constexpr size_t kUnitesParBloc = 32 * 1024;
constexpr size_t kEcrituresDonneesEnCours = 4;

// Two SSE2 registers of 8 units each, packed into one of 16 bytes.
constexpr size_t kLot = 16;

// kLot units narrowed to bytes when all are ASCII and none is CR or LF; false otherwise.
bool CopierLotSimple(const char16_t* AUnites, uint8_t* ASortie) {
#if defined(__SSE2__)
  const __m128i premiers = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AUnites));
  const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AUnites + 8));
  const auto speciaux = [](__m128i AUnites8) {
    // A unit is ASCII when no bit above the low seven is set; the mask leaves exactly those bits
    // to compare with zero.
    const __m128i ascii = _mm_cmpeq_epi16(
        _mm_and_si128(AUnites8, _mm_set1_epi16(static_cast<int16_t>(0xFF80))), _mm_setzero_si128());
    const __m128i finsLigne = _mm_or_si128(_mm_cmpeq_epi16(AUnites8, _mm_set1_epi16(u'\r')),
                                           _mm_cmpeq_epi16(AUnites8, _mm_set1_epi16(u'\n')));
    return _mm_or_si128(finsLigne, _mm_andnot_si128(ascii, _mm_set1_epi16(-1)));
  };
  if (_mm_movemask_epi8(_mm_or_si128(speciaux(premiers), speciaux(seconds))) != 0) return false;
  // The pack saturates, but changes nothing here: each unit is known to be below 0x80.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(ASortie), _mm_packus_epi16(premiers, seconds));
  return true;
#else
  unsigned special = 0;
  for (size_t j = 0; j < kLot; ++j)
    special |= unsigned{AUnites[j] >= 0x80} | unsigned{AUnites[j] == u'\r'} |
               unsigned{AUnites[j] == u'\n'};
  if (special != 0) return false;
  for (size_t j = 0; j < kLot; ++j) ASortie[j] = static_cast<uint8_t>(AUnites[j]);
  return true;
#endif
}

// One block of mail data as DATA sends it, from ADebut; returns where the next starts. Bare CR and
// LF become CR LF (no smuggled end of data) and lines starting with "." are stuffed; ADebutLigne
// carries over from block to block.
size_t EncoderBlocDonnees(StringView ADonnees, size_t ADebut, bool AUtf8, bool& ADebutLigne,
                          TBytes& ASortie) {
  const size_t fin = std::min(ADonnees.size(), ADebut + kUnitesParBloc);
  // A unit gives 3 bytes at most, a stuffed "." 2, a bare CR or LF 2; a pair may run one past fin.
  ASortie.resize(3 * (fin - ADebut) + 4);
  uint8_t* sortie = ASortie.data();
  size_t i = ADebut;
  // The first unit of a line always takes the slow path below, where a leading "." is seen; the
  // lot copy is tried only once ADebutLigne is false.
  while (i < fin) {
    // Runs of plain ASCII inside a line, a lot at a time.
    if (!ADebutLigne && i + kLot <= fin && CopierLotSimple(ADonnees.data() + i, sortie)) {
      sortie += kLot;
      i += kLot;
      continue;
    }
    const char16_t c = ADonnees[i];
    if (c == u'\r' || c == u'\n') {
      // The LF is looked for in the whole text, not just up to fin, so a CR LF astride two blocks
      // is consumed as one line end. Otherwise the next block would begin with a bare LF and send
      // a second CR LF.
      i += c == u'\r' && i + 1 < ADonnees.size() && ADonnees[i + 1] == u'\n' ? 2 : 1;
      *sortie++ = '\r';
      *sortie++ = '\n';
      ADebutLigne = true;
      continue;
    }
    // A line ".x" leaves as "..x"; the receiver drops the first dot, and a line made of one dot
    // cannot end the mail early.
    if (ADebutLigne && c == u'.') *sortie++ = '.';
    ADebutLigne = false;
    i += EncoderUnite(ADonnees, i, AUtf8, sortie);
  }
  ASortie.resize(static_cast<size_t>(sortie - ASortie.data()));
  // May be fin + 1, after a surrogate pair or a CR LF astride the limit; the caller must resume
  // from here and not from a multiple of the block size.
  return i;
}

// Into ATexte, whose room is kept from line to line.
void Decoder(std::span<const uint8_t> AOctets, bool AUtf8, String& ATexte) {
  ATexte.resize(AOctets.size());
  // The OR of the bytes tells in the same pass whether one of them is 0x80 or more; plain ASCII,
  // already widened, needs nothing else.
  unsigned bits = 0;
  for (size_t i = 0; i < AOctets.size(); ++i) {
    bits |= AOctets[i];
    ATexte[i] = AOctets[i];
  }
  if (bits < 0x80) return;
  if (AUtf8) {
    ATexte = DepuisUtf8({reinterpret_cast<const char*>(AOctets.data()), AOctets.size()});
    return;
  }
  for (size_t i = 0; i < AOctets.size(); ++i)
    if (AOctets[i] >= 0x80) ATexte[i] = u'?';
}

// Runs the time-out check on every wait of the loop that ends without an event.
class TParamCommandeClientSmtp final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamCommandeClientSmtp, TParamOperationOverlapped)
  explicit TParamCommandeClientSmtp(TClientSmtp& AClientSmtp) : FClientSmtp(AClientSmtp) {}

  void TraiterTerminaison(uint32_t, uint32_t) override { FClientSmtp.VerifierDelaiReponse(); }

 private:
  TClientSmtp& FClientSmtp;
};

}  // namespace

// Turns the sequencer's events into steps of the task chain.
class TAbonneCommunicationClientSmtp final
    : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
 public:
  KZ_CLASSE(TAbonneCommunicationClientSmtp, TObjetInterfacable)
  explicit TAbonneCommunicationClientSmtp(TClientSmtp& AClientSmtp)
      : TImplemente(true),
        FClientSmtp(AClientSmtp),
        FListeTaches(ConstruireChaineClientSmtp(AClientSmtp)) {}

  // The clock starts before the channel is reported open, so a connection that never opens times
  // out too.
  void TraiterActivation() override { FClientSmtp.SetDebutAttenteReponse(Horloge().Tick()); }
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const String&) override {
    // Must precede the sending step: EmettreDonnees passes this channel to the sequencer.
    FClientSmtp.SetCanal(ACanal);
    EtapeEnvoi();
  }
  void TraiterFermetureCanal(uint64_t) override {
    FClientSmtp.SetDebutAttenteReponse(0);
    FListeTaches->Annuler(true);
  }
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {
    // Each completed write restarts the clock, so the server has the full delay after the last
    // one, however long a large mail takes.
    FClientSmtp.SetDebutAttenteReponse(Horloge().Tick());
    try {
      FClientSmtp.EcritureTerminee();
    } catch (const Exception& e) {
      Echec(e.Message(), true);
    }
  }
  void TraiterReceptionDonnees(uint64_t, TBytes& ADonnees) override {
    // Received data stop the clock until another write completes. After QUIT it keeps running, so
    // a server that goes on sending cannot hold the session open.
    if (!FClientSmtp.ApresQuit()) FClientSmtp.SetDebutAttenteReponse(0);
    try {
      FClientSmtp.RecevoirDonnees(ADonnees);
    } catch (const Exception& e) {
      Echec(e.Message(), true);
      return;
    }
    // One read may bring several lines, or only part of one. A complete line holds at least its CR
    // LF, so an empty result can only mean that none is left.
    while (true) {
      const String* ligne;
      try {
        ligne = &FClientSmtp.ExtraireLigne();
      } catch (const Exception& e) {
        Echec(e.Message(), true);
        return;
      }
      if (ligne->empty()) break;
      try {
        if (FListeTaches->Terminee())
          FClientSmtp.Tracer(ChargerChaine(ClientSmtp_RS_TachesTerminees));
        else
          FListeTaches->TraiterMessage(*ligne);
      } catch (const Exception& e) {
        // An error from the chain is not fatal: the remaining lines stay buffered and the sending
        // step still runs, so the chain can offer its next command. A failure to receive or
        // extract is fatal and returns at once.
        Echec(e.Message(), false);
        break;
      }
    }
    EtapeEnvoi();
  }
  // Once the session is being stopped, the closing's own errors are consequences: traced only.
  void TraiterErreur(uint64_t, const String& AMessage, TypeGraviteErreurCommunication) override {
    if (FClientSmtp.FermetureCanalDemandee())
      FClientSmtp.Tracer(AMessage);
    else
      Echec(AMessage, true);
  }
  void TraiterTrace(const String& ATrace) override { FClientSmtp.Tracer(ATrace); }

 private:
  void Echec(const String& AMessage, bool AFatale) {
    FClientSmtp.SignalerErreur(AMessage, AFatale);
    FListeTaches->Annuler(AFatale);
  }

  void EtapeEnvoi() {
    try {
      // The request stays set in the client; FInterrompu makes it cancel the chain once rather
      // than at each step.
      if (FClientSmtp.InterruptionDemandee() && !FInterrompu) {
        FInterrompu = true;
        Echec(FClientSmtp.MessageInterruption(), false);
      }
      const String texte = FListeTaches->GetMessageAEnvoyer();
      if (!texte.empty()) FClientSmtp.EnvoyerCommande(texte);
      // Called even without a command, since the TLS context may hold handshake bytes to send.
      FClientSmtp.EmettreDonnees();
    } catch (const Exception& e) {
      Echec(e.Message(), true);
    }
  }

  TClientSmtp& FClientSmtp;
  std::unique_ptr<TListeTachesClientSmtp> FListeTaches;
  bool FInterrompu = false;
};

TypeMethodesAuthSmtp MethodesAuthDuGenre(TypeGenreAuthentificationSmtp AGenre) {
  // Sets of bits by mechanism value: 12 = 4 + 8 for masOauthBearer and masXOAuth2, 3 = 1 + 2 for
  // masPlain and masLogin.
  return AGenre == TypeGenreAuthentificationSmtp::gasOAuth ? 12 : 3;
}

TClientSmtp::TClientSmtp(const TypeConfigSmtp& AConfigSmtp,
                         const IPtr<ICallBackClientSmtp>& ACallBack, bool AModeDecouverte,
                         TTransportClientSmtp ATransport)
    : FConfigSmtp(AConfigSmtp), FCallBack(ACallBack), FModeDecouverte(AModeDecouverte) {
  if (FModeDecouverte) {
    // In discovery the two well-known ports impose their mode, implicit TLS on 465 and STARTTLS on
    // 587; another port keeps the settings it was given.
    if (FConfigSmtp.PortTcpServeur == 465) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = true;
    } else if (FConfigSmtp.PortTcpServeur == 587) {
      FConfigSmtp.SansChiffrement = false;
      FConfigSmtp.TLSImplicite = false;
    }
    // All four mechanisms, so that whatever the server announces is recorded.
    FMethodesAuthAcceptees = 15;
  } else {
    FConfigSmtp.Verifier();
    // Without authentication the set stays 0, and AnalyserCapacite then ignores the AUTH lines.
    if (FConfigSmtp.AvecAuthentification)
      FMethodesAuthAcceptees = MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification);
  }
  // Builds the task chain at once: the configuration and the accepted methods are settled by now,
  // but the sequencer does not exist yet.
  FAbonne = CreerReference<TAbonneCommunicationClientSmtp>(*this);
  const TAdresseSocket adresse = PremiereAdresseIPv4(
      ResoudreNom(FConfigSmtp.NomServeur, Format(u"%d", {FConfigSmtp.PortTcpServeur}), AI_PASSIVE,
                  AF_UNSPEC, SOCK_STREAM, 0));
  IPtr<IPointDAttacheCanauxCommunication> pointDAttache =
      ATransport.CreerPointDAttache
          ? ATransport.CreerPointDAttache(adresse)
          : CreerReference<IPointDAttacheCanauxCommunication, TPointDAttacheClientSocket>(adresse);
  FSequenceur = std::make_unique<TSequenceurCommunication>(
      pointDAttache, FAbonne, false, ATransport.CreerPort ? ATransport.CreerPort() : nullptr);
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeClientSmtp>(*this));
  // Bounds each wait of the loop, so the time-out check runs even when no event comes.
  FSequenceur->SetAttenteMax(1000);
}

TClientSmtp::~TClientSmtp() {
  // The command parameters hold a reference to this client, so they go first, while its members
  // still exist.
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
  for (String& secret : FSecretsMasques) Effacer(secret);
}

void TClientSmtp::EnvoyerTout() {
  // Set before anything can fail: a client whose session raised cannot be started again either.
  if (std::exchange(FEnvoiCommence, true)) throw Exception(ChargerChaine(ClientSmtp_RS_Reentrance));
  // The TLS context is counted by the thread that made it: it goes with the session.
  struct TFin {
    TClientSmtp& Client;
    // Runs when Initialiser or Boucler raises as well, and ends the sequencer before dropping the
    // context its events use.
    ~TFin() {
      Client.FSequenceur->Finaliser();
      Client.FContexteSecurite = nullptr;
    }
  } fin{*this};
  FSequenceur->Initialiser();
  FSequenceur->Boucler();
}

void TClientSmtp::DemanderInterruption(StringView ARaison) {
  // The first reason is kept: once the flag is set the session thread may be reading the message,
  // which must not change any more.
  if (FInterruptionDemandee.load(std::memory_order_acquire) != 0) return;
  FMessageInterruption = Format(ChargerChaine(ClientSmtp_RS_Interruption), {String(ARaison)});
  // The release store comes after the message is written and pairs with the acquire load in
  // InterruptionDemandee: a thread that sees the flag also sees the text.
  FInterruptionDemandee.store(1, std::memory_order_release);
}

void TClientSmtp::Tracer(const String& ATexte) { FCallBack->TraiterTrace(ATexte); }

void TClientSmtp::SignalerErreur(const String& AMessage, bool AFatale) {
  if (FApresQuit)
    Tracer(ChargerChaine(ClientSmtp_RS_ExceptionIgnoree) + AMessage);
  else
    FCallBack->TraiterErreur(AMessage);
  // The stop is requested once; from then on TraiterErreur only traces what the closing itself
  // produces.
  if (AFatale && !FFermetureCanalDemandee) {
    FFermetureCanalDemandee = true;
    FSequenceur->DemanderArret(true);
  }
}

void TClientSmtp::SignalerEchecCourrier(const String& AErreur, const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterEchecCourrierEnvoye(AErreur, ACourrier);
}

void TClientSmtp::SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier) {
  FCallBack->TraiterSuccesCourrierEnvoye(ACourrier);
}

void TClientSmtp::EnvoyerCommande(const String& ATexte) {
  // Masking works on this copy for the trace; the encoding below starts again from the real
  // ATexte.
  String trace = u">> ";
  AjouterVisible(trace, ATexte);
  for (const String& secret : FSecretsMasques)
    for (size_t position; (position = trace.find(secret)) != String::npos;)
      trace.replace(position, secret.size(), u"****");
  Tracer(trace);
  TBytes octets;
  Encoder(ATexte, FSupporteSmtpUtf8, octets);
  Emettre(octets);
  // Emettre has taken the bytes by now, and they may hold a secret.
  Effacer(octets);
}

void TClientSmtp::EnvoyerDonneesCourrier(StringView ADonnees) {
  FDonneesCourrier = ADonnees;
  FPositionDonnees = 0;
  FTailleDonneesEmises = 0;
  // The text starts a line: a "." as its very first character is stuffed, and an empty mail ends
  // with ".\r\n" alone.
  FDebutLigneDonnees = true;
  FDonneesEnCours = true;
  PoursuivreDonneesCourrier();
}

void TClientSmtp::AbandonnerDonneesCourrier() {
  FDonneesEnCours = false;
  FDonneesCourrier = {};
}

void TClientSmtp::EcritureTerminee() {
  // Commands and TLS records are counted by EmettreDonnees too, so their completions also come
  // here. The test keeps the unsigned counter from wrapping below zero.
  if (FEcrituresEnCours > 0) --FEcrituresEnCours;
  if (FDonneesEnCours) PoursuivreDonneesCourrier();
}

void TClientSmtp::PoursuivreDonneesCourrier() {
  TBytes bloc;
  // Fills the window, then leaves; EcritureTerminee comes back for the rest. With no write under
  // way, 100,000 units of plain ASCII without line ends give blocks of 32,768, 32,768, 32,768 and
  // 1,696 units, and the terminator waits for the first completion.
  while (FDonneesEnCours && FEcrituresEnCours < kEcrituresDonneesEnCours) {
    if (FPositionDonnees < FDonneesCourrier.size()) {
      FPositionDonnees = EncoderBlocDonnees(FDonneesCourrier, FPositionDonnees, FSupporteSmtpUtf8,
                                            FDebutLigneDonnees, bloc);
    } else {
      // The final dot must stand alone on its line, so a text that does not end with a line break
      // is given one.
      const std::string_view fin = FDebutLigneDonnees ? ".\r\n" : "\r\n.\r\n";
      bloc.assign(fin.begin(), fin.end());
      // Clears FDonneesEnCours before the terminator is emitted: this pass finishes, traces the
      // total and the loop ends.
      AbandonnerDonneesCourrier();
    }
    FTailleDonneesEmises += static_cast<int64_t>(bloc.size());
    Emettre(bloc);
    if (!FDonneesEnCours)
      Tracer(Format(ChargerChaine(ClientSmtp_RS_DonneesCourrier), {FTailleDonneesEmises}));
    EmettreDonnees();
  }
}

void TClientSmtp::Emettre(std::span<const uint8_t> AOctets) {
  // With TLS the bytes go into the context, which EmettreDonnees empties; without it they join the
  // buffer. Nothing is written to the channel here.
  if (FContexteSecurite)
    FContexteSecurite->Chiffrer(AOctets);
  else
    FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), AOctets.begin(), AOctets.end());
}

void TClientSmtp::RecevoirDonnees(const TBytes& ADonnees) {
  Tracer(Format(ChargerChaine(ClientSmtp_RS_OctetsRecus), {static_cast<int64_t>(ADonnees.size())}));
  if (!FContexteSecurite) {
    FDonneesRecues.insert(FDonneesRecues.end(), ADonnees.begin(), ADonnees.end());
    return;
  }
  FContexteSecurite->RecevoirDonnees(ADonnees);
  // Refreshed at each reception: TLSEtabli relies on it to know whether the handshake is over.
  FDernierEchangeTLSComplet = FContexteSecurite->GetEtat() == kEtatTLSEtabli;
  // Extracted even during the handshake, since its last message may arrive together with
  // application data.
  const TBytes clair = FContexteSecurite->ExtraireDonneesRecues();
  FDonneesRecues.insert(FDonneesRecues.end(), clair.begin(), clair.end());
}

void TClientSmtp::EmettreDonnees() {
  if (FContexteSecurite) {
    TBytes sortie = FContexteSecurite->ExtraireDonneesAEmettre();
    // Bytes still waiting in the buffer go out ahead of the TLS output; an empty buffer takes it
    // over without a copy.
    if (FDonneesAEnvoyer.empty())
      FDonneesAEnvoyer = std::move(sortie);
    else
      FDonneesAEnvoyer.insert(FDonneesAEnvoyer.end(), sortie.begin(), sortie.end());
  }
  // No empty write is requested, which would otherwise count as one under way.
  if (FDonneesAEnvoyer.empty()) return;
  Tracer(Format(ChargerChaine(ClientSmtp_RS_OctetsEmis),
                {static_cast<int64_t>(FDonneesAEnvoyer.size())}));
  ++FEcrituresEnCours;
  FSequenceur->DemanderEnvoiDonnees(FCanal, std::exchange(FDonneesAEnvoyer, {}), kIdEchange);
}

const String& TClientSmtp::ExtraireLigne() {
  FLigne.clear();
  if (FDonneesRecues.empty()) return FLigne;
  // A non-empty buffer always has unread bytes at FPositionLecture: when the last one is consumed,
  // both are reset further down.
  const uint8_t* const debut = FDonneesRecues.data() + FPositionLecture;
  const uint8_t* const finDonnees = FDonneesRecues.data() + FDonneesRecues.size();
  const uint8_t* fin = debut;
  bool crSeul = false;
  // Only CR LF ends a line; a lone CR is stepped over and remembered. A CR in last place is
  // stepped over too, as its LF may be in the next read: the search over zero bytes then gives
  // null and the line counts as incomplete.
  while ((fin = static_cast<const uint8_t*>(std::memchr(fin, '\r', finDonnees - fin))) &&
         (fin + 1 == finDonnees || fin[1] != '\n'))
    ++fin, crSeul = true;
  if (!fin) fin = finDonnees;
  const size_t disponibles = static_cast<size_t>(fin - debut);
  // Bytes of an unfinished line count as well, so a line that never ends is stopped. After 65,000
  // bytes of continuation lines, 536 more pass and 537 raise.
  if (FTailleReponse + disponibles > kTailleMaxReponse) {
    const size_t cites = std::min(disponibles, kDebutReponseCite);
    Decoder({debut, cites}, FSupporteSmtpUtf8, FLigne);
    const String debutReponse = FLigne.substr(0, kDebutReponseCite);
    FLigne.clear();
    FDonneesRecues.clear();
    FPositionLecture = 0;
    LeverErreurEchangeSmtp(debutReponse);
  }
  if (fin == finDonnees) {
    // The consumed bytes are removed only when no complete line is left, with one move per batch
    // of lines instead of one per line.
    if (FPositionLecture > 0) {
      FDonneesRecues.erase(FDonneesRecues.begin(),
                           FDonneesRecues.begin() + static_cast<ptrdiff_t>(FPositionLecture));
      FPositionLecture = 0;
    }
    return FLigne;
  }
  const size_t longueur = disponibles + 2;
  Decoder({debut, longueur}, FSupporteSmtpUtf8, FLigne);
  FPositionLecture += longueur;
  if (FPositionLecture == FDonneesRecues.size()) {
    FDonneesRecues.clear();
    FPositionLecture = 0;
  }
  // A continuation line adds to the reply; a final line ends it.
  const bool continuation = EstLigneContinuation(FLigne);
  FTailleReponse = continuation ? FTailleReponse + longueur : 0;
  // A stray CR or LF inside the line needs the general form; the fast path below relies on the
  // final CR LF being the only one.
  if (crSeul || std::memchr(debut, '\n', disponibles)) {
    FTrace.assign(u"<< ");
    AjouterVisible(FTrace, FLigne);
  } else {
    // What AjouterVisible gives for one line, written at once.
    constexpr StringView kDebut = u"<< ", kFin = u"<cr><lf>";
    const size_t corps = FLigne.size() - 2;
    FTrace.resize(kDebut.size() + corps + kFin.size());
    char16_t* trace = std::copy(kDebut.begin(), kDebut.end(), FTrace.data());
    trace = std::copy_n(FLigne.data(), corps, trace);
    std::copy(kFin.begin(), kFin.end(), trace);
  }
  Tracer(FTrace);
  return FLigne;
}

void TClientSmtp::VerifierDelaiReponse() {
  // Zero means that no reply is awaited.
  if (FFermetureCanalDemandee || FDebutAttenteReponse == 0) return;
  const int64_t delai = FApresQuit ? kDelaiApresQuit : FConfigSmtp.TimeOut;
  // From tick 5,000 with a delay of 1,000, a check at 6,000 still returns and one at 6,001 stops
  // the session.
  if (FDebutAttenteReponse + delai >= Horloge().Tick()) return;
  FFermetureCanalDemandee = true;
  const String texte = ChargerChaine(ClientSmtp_RS_DelaiDepasse);
  if (FApresQuit)
    Tracer(texte);
  else
    FCallBack->TraiterErreur(texte);
  FSequenceur->DemanderArret(true);
}

void TClientSmtp::DebuterTLS() {
  if (FContexteSecurite) return;
  Tracer(ChargerChaine(ClientSmtp_RS_NegociationTLS));
  // Clear bytes after the STARTTLS reply were not protected: a man in the middle may have put them.
  FDonneesRecues.clear();
  FPositionLecture = 0;
  FTailleReponse = 0;
  // From here on Emettre, RecevoirDonnees and EmettreDonnees all go through the context.
  FContexteSecurite = CreerContexteSecuriteTLS(CreerIdentificationTLSClient(
      FConfigSmtp.NomServeur, FConfigSmtp.AccepterAnciennesVersionsTLS || FModeDecouverte, nullptr,
      kDrapeauxTLS));
  FContexteSecurite->Demarrer();
}

bool TClientSmtp::TLSEtabli() {
  if (!FDernierEchangeTLSComplet) return false;
  bool ancienne = false;
  Tracer(ChargerChaine(ClientSmtp_RS_InfoTLS) + FContexteSecurite->DecrireConnexion(ancienne));
  // Discovery offered the old versions whatever the setting was; the connection obtained now
  // decides it.
  if (FModeDecouverte) FConfigSmtp.AccepterAnciennesVersionsTLS = ancienne;
  return true;
}

void TClientSmtp::TerminerTLS() {
  if (!FContexteSecurite) return;
  Tracer(ChargerChaine(ClientSmtp_RS_FinTLS));
  FContexteSecurite->Terminer();
}

void TClientSmtp::AnalyserCapacite(const String& ALigne) {
  // ALigne is the bare capability with its CR LF, without reply code. These comparisons are exact,
  // so a keyword followed by parameters is not recognised.
  if (ALigne == u"PIPELINING\r\n") {
    FSupportePipeLining = true;
  } else if (ALigne == u"STARTTLS\r\n") {
    FSupporteStartTLS = true;
  } else if (ALigne == u"SMTPUTF8\r\n") {
    FSupporteSmtpUtf8 = true;
  } else if (FMethodesAuthAcceptees != 0 && ALigne.starts_with(u"AUTH")) {
    // Both separators become spaces to suit kNomsMethodes: "AUTH=PLAIN LOGIN\r\n" becomes " PLAIN
    // LOGIN ", which sets bits 1 and 2, hence 3. Several AUTH lines add up.
    String methodes = ALigne.substr(4);
    const size_t finLigne = methodes.find(u"\r\n");
    if (finLigne != String::npos) methodes.replace(finLigne, 2, u" ");
    if (methodes.starts_with(u'=')) methodes[0] = u' ';
    for (size_t i = 0; i < kNomsMethodes.size(); ++i)
      if (methodes.find(kNomsMethodes[i]) != String::npos)
        FMethodesAuthSupportees |= static_cast<TypeMethodesAuthSmtp>(1u << i);
  }
}

TypeMethodeAuthSmtp TClientSmtp::ChoisirMethodeAuth() const {
  for (uint8_t i = 0; i < kNomsMethodes.size(); ++i) {
    const auto methode = static_cast<TypeMethodeAuthSmtp>(i);
    // The lowest common bit wins: accepted 3 and supported 14 share only 2, which is masLogin.
    if (FMethodesAuthAcceptees & FMethodesAuthSupportees & MasqueMethodeAuth(methode))
      return methode;
  }
  // A server that announced no known mechanism is still tried with PLAIN, provided the
  // configuration accepts it.
  if (FMethodesAuthSupportees == 0 &&
      (FMethodesAuthAcceptees & MasqueMethodeAuth(TypeMethodeAuthSmtp::masPlain)))
    return TypeMethodeAuthSmtp::masPlain;
  LeverMethodeAuthNonSupportee();
}

bool TClientSmtp::AuthentificationDecouverte() {
  if (!FModeDecouverte) return false;
  FConfigSmtp.AvecAuthentification = FMethodesAuthSupportees != 0;
  // The configured kind is kept if the server has one of its mechanisms. Otherwise the first kind
  // that fits is taken: with only XOAUTH2 (8), 3 & 8 is 0 and 12 & 8 is not, so gasOAuth.
  if (FMethodesAuthSupportees != 0 &&
      (MethodesAuthDuGenre(FConfigSmtp.GenreAuthentification) & FMethodesAuthSupportees) == 0) {
    for (auto genre : {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse,
                       TypeGenreAuthentificationSmtp::gasOAuth})
      if (MethodesAuthDuGenre(genre) & FMethodesAuthSupportees) {
        FConfigSmtp.GenreAuthentification = genre;
        break;
      }
  }
  return true;
}

bool TClientSmtp::CourrierSuivant(TypeCourrierSmtp& ACourrier) {
  // The callback is asked for more only once the batch is used up; if it adds nothing, there is no
  // next mail.
  if (FIndiceProchainCourrier >= FCourriers.size()) {
    FCourriers.clear();
    FCallBack->DemanderApprovisionement(FCourriers);
    FIndiceProchainCourrier = 0;
  }
  if (FIndiceProchainCourrier >= FCourriers.size()) return false;
  ACourrier = FCourriers[FIndiceProchainCourrier++];
  return true;
}

String TClientSmtp::FormaterAdresse(const String& AAdresse) const {
  // A CR or LF would end the command and let the rest be read as another one; an angle bracket
  // would break the "<...>" form.
  const bool interdit = std::any_of(AAdresse.begin(), AAdresse.end(),
                                    [](char16_t c) { return c < 0x20 || c == u'<' || c == u'>'; });
  if (interdit) throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte), {AAdresse}));
  if (EstAscii(AAdresse) || FSupporteSmtpUtf8) return u"<" + AAdresse + u">";
  // Split at the last "@", since a quoted local part may contain one; both halves go through
  // EncoderIdna.
  const size_t arobase = AAdresse.rfind(u'@');
  if (arobase == String::npos)
    throw Exception(Format(ChargerChaine(ClientSmtp_RS_AdresseIncorrecte), {AAdresse}));
  return u"<" + EncoderIdna(StringView(AAdresse).substr(0, arobase)) + u"@" +
         EncoderIdna(StringView(AAdresse).substr(arobase + 1)) + u">";
}

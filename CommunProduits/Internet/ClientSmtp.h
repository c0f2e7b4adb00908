#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Internet/CourrierSmtp.h"
#include "CommunProduits/Internet/ParametresSmtp.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"
#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

class TSequenceurCommunication;
class TAbonneCommunicationClientSmtp;

// SASL mechanisms, in the order they are preferred; a set is one byte, bit n for value n.
enum class TypeMethodeAuthSmtp : uint8_t { masPlain, masLogin, masOauthBearer, masXOAuth2 };
using TypeMethodesAuthSmtp = uint8_t;

inline constexpr TypeMethodesAuthSmtp MasqueMethodeAuth(TypeMethodeAuthSmtp AMethode) {
  return static_cast<TypeMethodesAuthSmtp>(1u << static_cast<unsigned>(AMethode));
}
// {PLAIN, LOGIN} for a password, {OAUTHBEARER, XOAUTH2} for OAuth.
TypeMethodesAuthSmtp MethodesAuthDuGenre(TypeGenreAuthentificationSmtp AGenre);

// Where a session's results go, on the thread that runs it.
class ICallBackClientSmtp : public IInterface {
 public:
  static constexpr TGUID IID{"{44D1ECA4-0F04-4800-ABA2-EBD750ABFF80}"};
  using Parent = IInterface;

  // The next mails; none means no more mail.
  virtual void DemanderApprovisionement(TypeCourriersSmtp& ACourriers) = 0;
  virtual void TraiterTrace(const String& ATrace) = 0;
  virtual void TraiterErreur(const String& AErreur) = 0;
  // AErreur is empty for a mail abandoned without an error of its own.
  virtual void TraiterEchecCourrierEnvoye(const String& AErreur,
                                          const TypeCourrierSmtp& ACourrier) = 0;
  virtual void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) = 0;
};

// What the session runs on; by default a new completion port and a TCP connection to the address.
struct TTransportClientSmtp {
  std::function<std::unique_ptr<IPortTerminaison>()> CreerPort;
  std::function<IPtr<IPointDAttacheCanauxCommunication>(const TAdresseSocket&)> CreerPointDAttache;
};

// One SMTP session with one server, run whole by EnvoyerTout on the calling thread: greeting,
// EHLO, TLS (implicit or STARTTLS), SASL authentication, every mail the callback provides, QUIT.
// In discovery mode it only probes the server and writes what it learnt into ConfigSmtp().
//
// Thread: everything on the thread of EnvoyerTout, but DemanderInterruption.
class TClientSmtp {
 public:
  // Raises when the configuration is incomplete (outside discovery mode) or the server's name
  // cannot be resolved.
  TClientSmtp(const TypeConfigSmtp& AConfigSmtp, const IPtr<ICallBackClientSmtp>& ACallBack,
              bool AModeDecouverte, TTransportClientSmtp ATransport = {});
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  // Once per client; a second call raises "Erreur interne (réentrance)".
  void EnvoyerTout();
  // Any thread: the session stops sending mail at its next step and says QUIT.
  void DemanderInterruption(StringView ARaison);
  const TypeConfigSmtp& ConfigSmtp() const { return FConfigSmtp; }

  // For the session's tasks and subscriber.
  ICallBackClientSmtp& CallBack() const { return *FCallBack; }
  bool ModeDecouverte() const { return FModeDecouverte; }
  bool ESmtp() const { return FESmtp; }
  void SetESmtp() { FESmtp = true; }
  bool SupportePipeLining() const { return FSupportePipeLining; }
  bool SupporteStartTLS() const { return FSupporteStartTLS; }
  bool SupporteSmtpUtf8() const { return FSupporteSmtpUtf8; }
  // No TLS is started: neither STARTTLS nor implicit TLS.
  bool StartTLSAttendu() const { return !FConfigSmtp.SansChiffrement && !FConfigSmtp.TLSImplicite; }
  TypeMethodesAuthSmtp MethodesAuthAcceptees() const { return FMethodesAuthAcceptees; }
  TypeMethodesAuthSmtp MethodesAuthSupportees() const { return FMethodesAuthSupportees; }
  void SetApresQuit() { FApresQuit = true; }
  bool ApresQuit() const { return FApresQuit; }
  bool FermetureCanalDemandee() const { return FFermetureCanalDemandee; }
  bool ContexteTLS() const { return FContexteSecurite != nullptr; }

  void Tracer(const String& ATexte);
  void SignalerErreur(const String& AMessage, bool AFatale);
  void SignalerEchecCourrier(const String& AErreur, const TypeCourrierSmtp& ACourrier);
  void SignalerSuccesCourrier(const TypeCourrierSmtp& ACourrier);
  // Traced with every secret to mask replaced by "****".
  void EnvoyerCommande(const String& ATexte);
  // DATA's text, stuffed and ended by "." CR LF, sent block by block as the writes complete;
  // traced as its size. ADonnees must outlive the sending.
  void EnvoyerDonneesCourrier(StringView ADonnees);
  bool DonneesCourrierEnCours() const { return FDonneesEnCours; }
  void AbandonnerDonneesCourrier();
  // A write reached the system: the mail data go on.
  void EcritureTerminee();
  // The secret is wiped with the client.
  void MasquerDansTraces(String ASecret) { FSecretsMasques.push_back(std::move(ASecret)); }
  void RecevoirDonnees(const TBytes& ADonnees);
  void EmettreDonnees();
  // The first complete line with its CR LF, empty when none is buffered; it stays valid until the
  // next call. Raises the exchange error when a reply grows beyond 64 KiB.
  const String& ExtraireLigne();
  void VerifierDelaiReponse();
  void DebuterTLS();
  bool TLSEtabli();
  void TerminerTLS();
  void AnalyserCapacite(const String& ALigne);
  TypeMethodeAuthSmtp ChoisirMethodeAuth() const;
  bool AuthentificationDecouverte();
  bool CourrierSuivant(TypeCourrierSmtp& ACourrier);
  // "<address>", in UTF-8 on a server with SMTPUTF8, else in its IDNA form; raises "Adresse e-mail
  // incorrecte" for an address that cannot be sent.
  String FormaterAdresse(const String& AAdresse) const;

  void SetCanal(uint64_t ACanal) { FCanal = ACanal; }
  void SetDebutAttenteReponse(int64_t ATick) { FDebutAttenteReponse = ATick; }
  bool InterruptionDemandee() const {
    return FInterruptionDemandee.load(std::memory_order_acquire) != 0;
  }
  const String& MessageInterruption() const { return FMessageInterruption; }

 private:
  // Through TLS when it runs.
  void Emettre(std::span<const uint8_t> AOctets);
  void PoursuivreDonneesCourrier();

  TypeConfigSmtp FConfigSmtp;
  IPtr<ICallBackClientSmtp> FCallBack;
  IPtr<TAbonneCommunicationClientSmtp> FAbonne;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  IPtr<IContexteSecuriteTLS> FContexteSecurite;
  TypeCourriersSmtp FCourriers;
  size_t FIndiceProchainCourrier = 0;
  int64_t FDebutAttenteReponse = 0;
  bool FDernierEchangeTLSComplet = false;
  bool FESmtp = false;
  bool FSupportePipeLining = false;
  bool FSupporteStartTLS = false;
  bool FSupporteSmtpUtf8 = false;
  bool FApresQuit = false;
  bool FFermetureCanalDemandee = false;
  bool FModeDecouverte;
  bool FEnvoiCommence = false;
  TypeMethodesAuthSmtp FMethodesAuthAcceptees = 0;
  TypeMethodesAuthSmtp FMethodesAuthSupportees = 0;
  std::atomic<int32_t> FInterruptionDemandee{0};
  String FMessageInterruption;
  uint64_t FCanal = 0;
  // Received clear bytes; those before FPositionLecture are consumed.
  TBytes FDonneesRecues;
  size_t FPositionLecture = 0;
  // The lines of the reply being read.
  size_t FTailleReponse = 0;
  TBytes FDonneesAEnvoyer;
  String FLigne;
  String FTrace;
  size_t FEcrituresEnCours = 0;
  // The mail data being sent.
  StringView FDonneesCourrier;
  size_t FPositionDonnees = 0;
  int64_t FTailleDonneesEmises = 0;
  bool FDebutLigneDonnees = true;
  bool FDonneesEnCours = false;
  std::vector<String> FSecretsMasques;
};

#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Internet/MailAssistance.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The client of the maker's support-contact web service: each attachment is uploaded in chunks of
// 256 KiB to "Upload", then the message is posted as JSON to "Mail". Every request carries the
// deployment's API key (ServicesEditeur.h) and goes only over https or to a loopback host. Main
// thread: the waits go through the caller's IAttente.

// The outcome of one sending; never leaves the process.
class TResultatContactAssistance : public TResultat {
 public:
  KZ_OBJET_SERIALISABLE(TResultatContactAssistance, TResultat)
  TResultatContactAssistance() = default;
  explicit TResultatContactAssistance(TCreationVirtuelle) {}

  void SetMessageSucces(StringView AMessage);
  void SetMessageErreur(StringView AMessage);
  // TAB + name + " : " + reason.
  void AjouterPieceJointeNonEnvoyee(StringView ANom, StringView ARaison);

  // A success lists the refused attachments after its message.
  String GetMessage() override;
  bool EstErreur() override { return FEstErreur; }

 private:
  bool FEstErreur = false;
  String FMessage;
  std::vector<String> FPiecesJointesNonEnvoyees;
};

// The "Mail" answer: raises the failure it reports, an HTTP status other than 2xx or an answer
// that is not a JSON object included.
void VerifierReponseMail(StringView AStatut, const TBytes& AReponse);

// The final answer to an attachment's upload: stored under a name and an identifier (both empty
// when the service gave none), or refused with its reason (the infection's name, else empty).
struct TypeReponseUpload {
  bool Refusee = false;
  String Raison;
  String NomFichier;
  String Identifiant;
};
TypeReponseUpload LireReponseUpload(const TBytes& AReponse);

class TGestionContactAssistance {
 public:
  // AUrl ends with "/"; empty: the maker's service. The option CourrierAssistance.urltestactive
  // replaces it with CourrierAssistance.urltest.
  TGestionContactAssistance(IPtr<ISessionsClientsHttp> ASessionsHttp, IPtr<IAttente> AAttente,
                            StringView AUrl);

  void SetProgression(IPtr<IProgression> AProgression) { FProgression = std::move(AProgression); }
  // Never raises: every failure is an error result. The attachments' streams are released as
  // they are uploaded.
  IPtr<IResultat> EnvoyerAttente(TMailAssistance& AMail);

  const String& Url() const { return FUrl; }

 private:
  struct TReponse {
    TBytes Corps;
    String Statut;
    String SetCookie;
  };

  void Envoyer(TMailAssistance& AMail);
  void EnvoyerPieceJointe(TPieceJointeAssistance& APieceJointe);
  TReponse Echanger(StringView AMethode, StringView AOperation, const TBytes& ACorps,
                    const String& AEntetes);
  // "Cookie: " + the session's cookie + CR LF, empty without one.
  String EnteteCookie() const;

  String FUrl;
  String FCleApi;
  String FCookie;
  IPtr<TResultatContactAssistance> FResultat;
  IPtr<IProgression> FProgression;
  std::unique_ptr<TClientHttp> FClientHttp;
  const IPtr<ISessionsClientsHttp> FSessionsHttp;
  const IPtr<IAttente> FAttente;
};

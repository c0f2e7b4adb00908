/*
 * Performs one HTTP request on a worker thread and passes its outcome to a service. The
 * constructor copies all that the request needs, Execute fills the answer fields on the worker,
 * and SurFinThread reads them without a lock, which is sound only because the thread has ended by
 * then. TraiterResultat then folds a worker error and an unsuccessful status into one exception
 * pointer, so TraiterReponse has a single thing to test.
 */
#include "CommunProduits/Internet/RequeteHttpThreadSecondaire.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/AttenteThreadSecondaire.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"

// Compares text, not a number: "204" passes, while "404", "2000" and the empty status of a request
// that never got an answer do not.
bool EstStatutSucces(StringView AStatut) { return AStatut.size() == 3 && AStatut[0] == u'2'; }

TThreadRequeteHttp::TThreadRequeteHttp(ISessionsClientsHttp& ASessionsHttp, StringView AUrl,
                                       StringView AMethode, StringView AEntetes, TBytes ARequete,
                                       std::span<const String> AEntetesReponsesSouhaitees,
                                       int32_t AnResolveTimeout, int32_t AnConnectTimeout,
                                       int32_t AnSendTimeout, int32_t AnReceiveTimeout)
    : TKzThread(nullptr, false),
      FSessionsHttp(ASessionsHttp.CreerSessionsClientsHttp()),
      FUrl(AUrl),
      FMethode(AMethode),
      FEntetes(AEntetes),
      FRequete(std::move(ARequete)),
      FnResolveTimeout(AnResolveTimeout),
      FnConnectTimeout(AnConnectTimeout),
      FnSendTimeout(AnSendTimeout),
      FnReceiveTimeout(AnReceiveTimeout) {
  // Each wanted name starts with an empty value, which Execute fills in; the values stay empty if
  // the request fails first.
  for (const String& nom : AEntetesReponsesSouhaitees) FEntetesReponse.push_back({nom, {}});
}

void TThreadRequeteHttp::Execute() {
  // The body may carry secrets (a client secret, a token).
  const TEffacementEnFin effacement(FRequete);
  // The eraser above is declared first and so destroyed last, after the client and the request
  // that use the body.
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteThreadSecondaire>();
  const TypeUrlDecomposee url(FUrl);
  TClientHttp client(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(client, attente, FMethode, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       u"HTTP/1.1");
  requete.AffecterTimeOuts(FnResolveTimeout, FnConnectTimeout, FnSendTimeout, FnReceiveTimeout);
  String entetes = FEntetes;
  // Credentials held in the URL become one more header line. The line break is added only after
  // existing headers, so the block never begins with an empty line.
  if (!url.Identifiant.empty()) {
    if (!entetes.empty()) entetes += u"\r\n";
    entetes += url.AuthentificationBasique();
  }
  // An exception here skips the copies below and leaves the answer fields empty.
  requete.Executer(FRequete, entetes, false, 0, nullptr);
  FReponse = requete.ExtraireReponse();
  FTypeMimeReponse = requete.TypeMimeReponse();
  FSetCookieReponse = requete.SetCookie();
  FStatutReponse = requete.StatutReponse();
  FStrStatutReponse = requete.StrStatutReponse();
  for (TypeEnteteReponse& entete : FEntetesReponse)
    entete.Valeur = requete.GetEnteteHttpParNom(entete.Nom);
}

void TServiceRequeteHttpThreadSecondaire::SurFinThread() {
  // The cast is unchecked: a descendant must register a TThreadRequeteHttp and no other kind of
  // thread.
  auto& thread = static_cast<TThreadRequeteHttp&>(*Thread());
  std::exception_ptr exception = thread.PrendreExceptionFin();
  TraiterResultat(thread.Reponse(), thread.StatutReponse(), thread.StrStatutReponse(),
                  thread.TypeMimeReponse(), thread.EntetesReponse(), exception);
}

// The default drops answer and error alike, for descendants that need neither.
void TServiceRequeteHttpThreadSecondaire::TraiterReponse(const TBytes&, StringView,
                                                         const TypeTabEntetesReponse&,
                                                         std::exception_ptr) {}

void TServiceRequeteHttpThreadSecondaire::TraiterResultat(
    const TBytes& AReponse, StringView AStatut, StringView AStrStatut, StringView ATypeMime,
    const TypeTabEntetesReponse& AEntetesReponse, std::exception_ptr& AException) {
  // The worker's own error wins. Without one, a status such as "404" is turned into an exception
  // carrying the status text.
  if (!AException && !EstStatutSucces(AStatut))
    AException = std::make_exception_ptr(Exception(String(AStrStatut)));
  // The exchange leaves the caller's pointer null, so the handler alone receives the error.
  TraiterReponse(AReponse, ATypeMime, AEntetesReponse, std::exchange(AException, nullptr));
}

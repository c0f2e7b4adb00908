/*
 * Resolves the proxies of one URL on a worker thread and hands them to the watcher thread. The
 * treatment's constructor starts the worker, which settles on a PAC address, evaluates it, and
 * keeps the proxy list, the traces and the success flag in its own fields. Traiter reads those
 * fields only after the worker reports its end, so they need no lock. It then copies them into the
 * treatment and marks it done for the waiter.
 */
#include "CommunProduits/Internet/TraitementAutoProxy.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/ExceptionWinhttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/AttenteThreadSecondaire.h"
#include "CommunProduits/Internet/DetectionWpad.h"
#include "CommunProduits/Internet/EvaluationPac.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

KZ_CHAINE_RESSOURCE(TraitementAutoProxy, AppelAvecAdresse,
                    u"Appel au service AutoProxy en utilisant l'adresse de configuration "
                    u"automatique %s");
KZ_CHAINE_RESSOURCE(TraitementAutoProxy, AppelAutomatique,
                    u"Appel au service AutoProxy en mode automatique");
KZ_CHAINE_RESSOURCE(TraitementAutoProxy, AdresseEvaluee, u"Adresse évaluée : %s");
KZ_CHAINE_RESSOURCE(TraitementAutoProxy, ServeursObtenus, u"Serveurs proxy obtenus : %s");

TThreadAutoProxy::TThreadAutoProxy(TThreadConfigClientsHttp& AThreadConfig,
                                   const TypeInfoCreationSessionClientsHttp& AInfoSession,
                                   StringView AUrlConfig, StringView AUrl)
    : TThreadTraitementConfigClientsHttp(AThreadConfig),
      FInfoSession(AInfoSession),
      FUrl(AUrl),
      FUrlConfig(AUrlConfig) {}

void TThreadAutoProxy::Tracer(StringView ALigne) {
  FTraces += ALigne;
  FTraces += u"\r\n";
}

// A failure of type Exception is an ordinary outcome here: its message closes the traces and
// FSucces stays false. Anything else passes to Execute in the base class, which keeps it.
void TThreadAutoProxy::Travailler() {
  if (FUrlConfig.empty())
    Tracer(ChargerChaine(TraitementAutoProxy_RS_AppelAutomatique));
  else
    Tracer(Format(ChargerChaine(TraitementAutoProxy_RS_AppelAvecAdresse), {FUrlConfig}));
  Tracer(Format(ChargerChaine(TraitementAutoProxy_RS_AdresseEvaluee), {FUrl}));
  try {
    String urlConfig = FUrlConfig;
    // Detection over DHCP and DNS runs only when no address was configured.
    if (urlConfig.empty()) urlConfig = DetecterUrlWpad(CiblesWpad::Dhcp | CiblesWpad::Dns);
    // Finding nothing becomes an exception, so it takes the same traced path as a failed
    // evaluation.
    if (urlConfig.empty())
      throw EExceptionWinhttp(CodesAutoProxy::DetectionSansResultat, kAppelAutoProxy);
    FProxies = EvaluerProxiesPac(FInfoSession, CreerReference<IAttente, TAttenteThreadSecondaire>(),
                                 urlConfig, FUrl);
    Tracer(Format(ChargerChaine(TraitementAutoProxy_RS_ServeursObtenus), {FProxies}));
    FSucces = true;
  } catch (const Exception& e) {
    Tracer(e.Message());
  }
}

TTraitementAutoProxy::TTraitementAutoProxy(const IPtr<IReveilThread>& AReveilThread,
                                           TThreadConfigClientsHttp& AThreadConfig,
                                           const TypeInfoCreationSessionClientsHttp& AInfoSession,
                                           StringView AUrlConfig, StringView AUrl)
    : TTraitementConfigClientsHttpAvec(AReveilThread),
      FThread(new TThreadAutoProxy(AThreadConfig, AInfoSession, AUrlConfig, AUrl)),
      FUrl(AUrl) {
  // Started last, when the treatment's members are all set.
  FThread->Demarrer();
}

IPtr<ITraitementAutoProxy> TTraitementAutoProxy::CreateCompUrl(
    const IPtr<IReveilThread>& AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
    const TSessionClientsHttp& ASession, StringView AUrlConfig, StringView ANomServeur,
    uint16_t APortTcp, bool AHttps) {
  // The evaluation takes a whole URL, so one is composed from the scheme, host and port; no path
  // is supplied.
  TypeUrlDecomposee url;
  url.Https = AHttps;
  url.Protocole = AHttps ? u"https" : u"http";
  url.NomServeur = String(ANomServeur);
  url.PortTcp = APortTcp;
  return CreerReference<ITraitementAutoProxy, TTraitementAutoProxy>(
      AReveilThread, AThreadConfig, ASession.InfoCreation(), AUrlConfig, url.GetUrlComplete());
}

TTraitementAutoProxy::~TTraitementAutoProxy() {
  // The worker writes to its own fields until it ends, so deleting it must wait; this can block
  // for as long as the evaluation takes.
  FThread->AttendreFin();
  Detruire(FThread);
}

void TTraitementAutoProxy::Traiter(TypeConfigClientsHttp& AConfig) {
  // The worker's fields may still be changing; a later pass collects them.
  if (!FThread->GetTermine()) return;
  FSucces = FThread->Succes();
  bool premier = true;
  if (!FThread->Proxies().empty())
    for (const String& piece : DecouperChaine(FThread->Proxies(), u";", -1, false)) {
      const StringView rogne = Rogner(piece);
      // From "p1:80; p2:80", both proxies join the known ones, trimmed, while FProxy takes only
      // the first piece, "p1:80".
      if (!rogne.empty()) AConfig.AjouterProxyConnu(rogne);
      if (premier) FProxy = piece;
      premier = false;
    }
  FTraces = FThread->Traces();
  // Comes last because the waiter may read the copied fields as soon as the done flag is set.
  Achever();
}

// The lambda captures nothing and forwards to CreateCompUrl, so callers of the factory depend only
// on the interface.
void EnregistrerTraitementAutoProxy() {
  DefinirFabriqueTraitementAutoProxy([](const IPtr<IReveilThread>& AReveil,
                                        TThreadConfigClientsHttp& AThreadConfig,
                                        TSessionClientsHttp& ASession, StringView AUrlConfig,
                                        StringView ANomServeur, uint16_t APortTcp, bool AHttps) {
    return TTraitementAutoProxy::CreateCompUrl(AReveil, AThreadConfig, ASession, AUrlConfig,
                                               ANomServeur, APortTcp, AHttps);
  });
}

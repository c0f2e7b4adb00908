#include "CommunProduits/Internet/TraitementTestElemConfigClientsHttp.h"

#include <semaphore>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/AttenteThreadSecondaire.h"
#include "CommunProduits/Internet/PlaceLimitee.h"
#include "CommunProduits/Internet/TraitementAutoProxy.h"

KZ_CHAINE_RESSOURCE(TraitementTestElemConfigClientsHttp, CodeHttp, u"Code HTTP %0:s (%1:s)");

namespace {

// At most this many test requests at once, however many proxies and URLs a search tries. A
// worker takes its slot only around the transfer, once its proxy is known, so that it never
// holds one while it waits for an evaluation.
std::counting_semaphore<16> GRequetesTest(16);

}  // namespace

TThreadTestElemConfigClientsHttp::TThreadTestElemConfigClientsHttp(
    TThreadConfigClientsHttp& AThreadConfig, const TypeConfigClientsHttp& AConfig,
    StringView AUrlTest)
    : TThreadTraitementConfigClientsHttp(AThreadConfig), FUrlTest(AUrlTest) {
  AConfig.CopierSansInfoAuth(FConfig);
}

void TThreadTestElemConfigClientsHttp::Travailler() {
  FResultat.UrlTest = FUrlTest;
  try {
    const TypeUrlDecomposee url(FUrlTest);
    const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteThreadSecondaire>();
    TSessionClientsHttpTest session(*this,
                                    FConfig.GetInfoCreationSession(FConfig.AnciennesVersionsTLS()));
    TClientHttp client(session, url.NomServeur, url.PortTcp);
    TRequeteHttp requete(client, attente, u"GET", url.ParamUrl + url.ExtraInfo, url.Https, false,
                         u"HTTP/1.1");
    {
      const TPlaceLimitee place(GRequetesTest);
      requete.Executer({}, u"Accept: text/html\r\nAccept-Language: fr-FR", true, 0, nullptr);
    }
    const String statut = requete.StatutReponse();
    if (statut == u"200")
      FResultat.Etat = etcSucces;
    else if (FResultat.Etat != etcAuthProxyNecessaire)
      FResultat.Etat = statut == u"407" ? etcErreurComm : etcErreurServeur;
    FResultat.InfoCompl = Format(ChargerChaine(TraitementTestElemConfigClientsHttp_RS_CodeHttp),
                                 {statut, requete.StrStatutReponse()});
  } catch (const Exception& e) {
    FResultat.Etat = etcErreurComm;
    FResultat.InfoCompl = e.Message();
  }
}

bool TThreadTestElemConfigClientsHttp::ProxyPourServeur(TSessionClientsHttp& ASession,
                                                        StringView ANomServeur, uint16_t APortTcp,
                                                        bool AHttps, const IPtr<IAttente>& AAttente,
                                                        String& AProxy) {
  String urlConfig;
  if (FConfig.ResoudreProxy(ANomServeur, AHttps, AProxy, urlConfig)) {
    FResultat.Proxy = AProxy;
    return false;
  }
  const IPtr<ITraitementAutoProxy> traitement = TTraitementAutoProxy::CreateCompUrl(
      AAttente, ThreadConfig(), ASession, urlConfig, ANomServeur, APortTcp, AHttps);
  ExecuterTraitement(ThreadConfig(), traitement, *AAttente);
  FResultat.TracesAutoProxy = traitement->GetTraces();
  FResultat.Proxy = traitement->GetProxy();
  AProxy = FResultat.Proxy;
  return !AProxy.empty();
}

bool TThreadTestElemConfigClientsHttp::InfoAuthProxy(StringView AProxy, uint32_t ASchemasSupportes,
                                                     uint32_t APremierSchema,
                                                     TypeInfoAuthHttp& AInfoAuth) {
  uint32_t schemaRetenu = 0;
  const bool trouve = ThreadConfig().TryGetInfoAuthProxy(AProxy, ASchemasSupportes, APremierSchema,
                                                         schemaRetenu, AInfoAuth);
  if (!trouve && schemaRetenu != 0) {
    FResultat.Etat = etcAuthProxyNecessaire;
    FTabDemandesAuthProxy = {{String(AProxy), schemaRetenu}};
  }
  return trouve;
}

TTraitementTestElemConfigClientsHttp::TTraitementTestElemConfigClientsHttp(
    const IPtr<IReveilThread>& AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
    const TypeConfigClientsHttp& AConfig, StringView AUrlTest)
    : TTraitementConfigClientsHttpAvec(AReveilThread),
      FThread(new TThreadTestElemConfigClientsHttp(AThreadConfig, AConfig, AUrlTest)),
      FUrlTest(AUrlTest) {
  FThread->Demarrer();
}

TTraitementTestElemConfigClientsHttp::~TTraitementTestElemConfigClientsHttp() {
  FThread->AttendreFin();
  Detruire(FThread);
}

void TTraitementTestElemConfigClientsHttp::Traiter(TypeConfigClientsHttp&) {
  if (!FThread->GetTermine()) return;
  FResultat = FThread->Resultat();
  FTabDemandesAuthProxy = FThread->TabDemandesAuthProxy();
  Achever();
}

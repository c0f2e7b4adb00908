#include "CommunProduits/Plateforme/TransfertHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

void InitialiserCurl() {
  static const CURLcode kInitialisation = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (kInitialisation != CURLE_OK) throw std::bad_alloc();
}

// Transfer handles kept per share: as many as transfers usually run at once on one session.
constexpr size_t kTransfertsLibresMax = 4;

// Gives the handle back to its share once the transfer is over.
struct TRetourEasy {
  TPartageHttp* Partage;
  void operator()(CURL* AEasy) const { Partage->RendreTransfert(AEasy); }
};
struct TLiberationListe {
  void operator()(curl_slist* AListe) const { curl_slist_free_all(AListe); }
};

struct TCorrespondanceSchema {
  uint32_t Schema;
  unsigned long Curl;
};

constexpr TCorrespondanceSchema kSchemas[] = {
    {SchemasAuthHttp::Basic, CURLAUTH_BASIC},
    {SchemasAuthHttp::Ntlm, CURLAUTH_NTLM},
    {SchemasAuthHttp::Digest, CURLAUTH_DIGEST},
    {SchemasAuthHttp::Negotiate, CURLAUTH_NEGOTIATE},
};

uint32_t SchemasDepuisCurl(long ABits) {
  uint32_t schemas = 0;
  for (const auto& s : kSchemas)
    if ((static_cast<unsigned long>(ABits) & s.Curl) != 0) schemas |= s.Schema;
  return schemas;
}

unsigned long SchemaCurl(uint32_t ASchema) {
  for (const auto& s : kSchemas)
    if (s.Schema == ASchema) return s.Curl;
  return 0;
}

bool CommencePar(std::string_view ATexte, std::string_view ADebut) {
  if (ATexte.size() < ADebut.size()) return false;
  for (size_t i = 0; i < ADebut.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(ATexte[i])) != ADebut[i]) return false;
  return true;
}

bool EnteteDonne(const std::vector<std::string>& AEntetes, std::string_view ANom) {
  return std::any_of(AEntetes.begin(), AEntetes.end(),
                     [&](const std::string& e) { return CommencePar(e, ANom); });
}

size_t RappelEntete(char* AOctets, size_t ATaille, size_t ANombre, void* ARappels) {
  const size_t taille = ATaille * ANombre;
  return static_cast<IRappelsTransfertHttp*>(ARappels)->EnteteRecu({AOctets, taille}) ? taille : 0;
}

size_t RappelCorps(char* AOctets, size_t ATaille, size_t ANombre, void* ARappels) {
  const size_t taille = ATaille * ANombre;
  return static_cast<IRappelsTransfertHttp*>(ARappels)->CorpsRecu(
             {reinterpret_cast<const uint8_t*>(AOctets), taille})
             ? taille
             : 0;
}

size_t RappelEnvoi(char* ADestination, size_t ATaille, size_t ANombre, void* ARappels) {
  const int64_t donnes = static_cast<IRappelsTransfertHttp*>(ARappels)->CorpsAEnvoyer(
      {reinterpret_cast<uint8_t*>(ADestination), ATaille * ANombre});
  return donnes < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(donnes);
}

int RappelProgression(void* ARappels, curl_off_t, curl_off_t ARecus, curl_off_t,
                      curl_off_t AEnvoyes) {
  return static_cast<IRappelsTransfertHttp*>(ARappels)->Progression(ARecus, AEnvoyes) ? 0 : 1;
}

int RappelRequetePartie(void* ARappels, char*, char*, int, int) {
  static_cast<IRappelsTransfertHttp*>(ARappels)->RequetePartie();
  return CURL_PREREQFUNC_OK;
}

CURLcode RappelContexteTls(CURL*, void* AContexte, void* ARappels) {
  return static_cast<IRappelsTransfertHttp*>(ARappels)->PreparerContexteTls(AContexte)
             ? CURLE_OK
             : CURLE_SSL_CERTPROBLEM;
}

// Sets the options in order; the first refusal is kept with the WinHTTP call it stands for.
class TReglage {
 public:
  explicit TReglage(CURL* AEasy) : FEasy(AEasy) {}

  template <typename T>
  void Option(CURLoption AOption, T AValeur, const char16_t* AAppel) {
    if (FCode != CURLE_OK) return;
    FCode = curl_easy_setopt(FEasy, AOption, AValeur);
    if (FCode != CURLE_OK) FAppel = AAppel;
  }
  CURLcode Code() const { return FCode; }
  const char16_t* Appel() const { return FAppel; }

 private:
  CURL* FEasy;
  CURLcode FCode = CURLE_OK;
  const char16_t* FAppel = u"";
};

String TexteCurl(CURLcode ACode, const char* ADetail) {
  String texte = DepuisUtf8(curl_easy_strerror(ACode));
  if (ADetail[0] != '\0') texte += u" : " + DepuisUtf8(ADetail);
  return texte;
}

}  // namespace

TPartageHttp::TPartageHttp() {
  InitialiserCurl();
  FPartage = curl_share_init();
  if (FPartage == nullptr) throw std::bad_alloc();
  CURLSH* partage = static_cast<CURLSH*>(FPartage);
  curl_share_setopt(partage, CURLSHOPT_LOCKFUNC, &TPartageHttp::Verrouiller);
  curl_share_setopt(partage, CURLSHOPT_UNLOCKFUNC, &TPartageHttp::Deverrouiller);
  curl_share_setopt(partage, CURLSHOPT_USERDATA, this);
  for (curl_lock_data donnees : {CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION,
                                 CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_COOKIE})
    curl_share_setopt(partage, CURLSHOPT_SHARE, donnees);
}

TPartageHttp::~TPartageHttp() {
  for (void* easy : FTransfertsLibres) curl_easy_cleanup(static_cast<CURL*>(easy));
  curl_share_cleanup(static_cast<CURLSH*>(FPartage));
}

void* TPartageHttp::PrendreTransfert(bool& ANeuf) {
  {
    std::lock_guard verrou(FVerrouTransferts);
    ANeuf = FTransfertsLibres.empty();
    if (!ANeuf) {
      CURL* easy = static_cast<CURL*>(FTransfertsLibres.back());
      FTransfertsLibres.pop_back();
      return easy;
    }
  }
  return curl_easy_init();
}

void TPartageHttp::RendreTransfert(void* AEasy) {
  // Not reset (libcurl 7.88 then leaks the cookie engine's file list): what points into the last
  // transfer goes, and its credentials.
  CURL* easy = static_cast<CURL*>(AEasy);
  const char* const aucun = nullptr;
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, aucun);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, aucun);
  curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, aucun);
  {
    std::lock_guard verrou(FVerrouTransferts);
    if (FTransfertsLibres.size() < kTransfertsLibresMax) {
      FTransfertsLibres.push_back(AEasy);
      return;
    }
  }
  curl_easy_cleanup(static_cast<CURL*>(AEasy));
}

void TPartageHttp::Verrouiller(void*, int ADonnees, int, void* AUtilisateur) {
  auto* partage = static_cast<TPartageHttp*>(AUtilisateur);
  partage->FVerrous[static_cast<size_t>(ADonnees) % partage->FVerrous.size()].lock();
}

void TPartageHttp::Deverrouiller(void*, int ADonnees, void* AUtilisateur) {
  auto* partage = static_cast<TPartageHttp*>(AUtilisateur);
  partage->FVerrous[static_cast<size_t>(ADonnees) % partage->FVerrous.size()].unlock();
}

TResultatTransfertHttp ExecuterTransfertHttp(TPartageHttp& APartage,
                                             const TOptionsTransfertHttp& AOptions,
                                             IRappelsTransfertHttp& ARappels) {
  TResultatTransfertHttp resultat;
  bool neuf = false;
  std::unique_ptr<CURL, TRetourEasy> easy(static_cast<CURL*>(APartage.PrendreTransfert(neuf)),
                                         TRetourEasy{&APartage});
  if (!easy) {
    resultat.CodeCurl = CURLE_OUT_OF_MEMORY;
    resultat.Code = CodeErreurCurl(CURLE_OUT_OF_MEMORY);
    resultat.Texte = TexteCurl(CURLE_OUT_OF_MEMORY, "");
    resultat.Appel = u"WinHttpOpenRequest";
    return resultat;
  }
  char detail[CURL_ERROR_SIZE] = {};
  std::vector<std::string> lignes = AOptions.Entetes;
  // libcurl's own defaults that WinHTTP does not send.
  if (!EnteteDonne(lignes, "accept:")) lignes.emplace_back("Accept:");
  if (AOptions.TailleCorps >= 0) {
    lignes.emplace_back("Expect:");
    if (!EnteteDonne(lignes, "content-type:")) lignes.emplace_back("Content-Type:");
  }
  std::unique_ptr<curl_slist, TLiberationListe> entetes;
  for (const std::string& ligne : lignes) {
    curl_slist* suite = curl_slist_append(entetes.get(), ligne.c_str());
    if (suite == nullptr) throw std::bad_alloc();
    (void)entetes.release();
    entetes.reset(suite);
  }
  const bool https = CommencePar(AOptions.Url, "https:");

  TReglage r(easy.get());
  void* rappels = &ARappels;
  r.Option(CURLOPT_ERRORBUFFER, detail, u"WinHttpOpenRequest");
  r.Option(CURLOPT_SHARE, static_cast<CURLSH*>(APartage.Handle()), u"WinHttpOpenRequest");
  // Turns the cookie engine on; once per handle, since each call adds to a list.
  if (neuf) r.Option(CURLOPT_COOKIEFILE, "", u"WinHttpOpenRequest");
  r.Option(CURLOPT_NOSIGNAL, 1L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_URL, AOptions.Url.c_str(), u"WinHttpOpenRequest");
  r.Option(CURLOPT_PROTOCOLS_STR, "http,https", u"WinHttpOpenRequest");
  r.Option(CURLOPT_FOLLOWLOCATION, 1L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_MAXREDIRS, 10L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https", u"WinHttpOpenRequest");
  r.Option(CURLOPT_HTTP_VERSION, AOptions.Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1,
           u"WinHttpOpenRequest");
  // A kept handle holds its last transfer's options: every option below is set each time.
  r.Option(CURLOPT_USERAGENT,
           AOptions.UserAgent.empty() ? static_cast<const char*>(nullptr)
                                      : AOptions.UserAgent.c_str(),
           u"WinHttpOpen");
  r.Option(CURLOPT_HTTPGET, 1L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_CUSTOMREQUEST, static_cast<const char*>(nullptr), u"WinHttpOpenRequest");
  if (AOptions.Methode == "HEAD") {
    r.Option(CURLOPT_NOBODY, 1L, u"WinHttpOpenRequest");
  } else if (AOptions.TailleCorps >= 0) {
    r.Option(CURLOPT_POST, 1L, u"WinHttpOpenRequest");
    r.Option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(AOptions.TailleCorps),
             u"WinHttpSendRequest");
    r.Option(CURLOPT_READFUNCTION, &RappelEnvoi, u"WinHttpSendRequest");
    r.Option(CURLOPT_READDATA, rappels, u"WinHttpSendRequest");
    if (AOptions.Methode != "POST")
      r.Option(CURLOPT_CUSTOMREQUEST, AOptions.Methode.c_str(), u"WinHttpOpenRequest");
  } else if (AOptions.Methode != "GET") {
    r.Option(CURLOPT_CUSTOMREQUEST, AOptions.Methode.c_str(), u"WinHttpOpenRequest");
  }
  r.Option(CURLOPT_HTTPHEADER, entetes.get(), u"WinHttpSendRequest");
  r.Option(CURLOPT_HEADERFUNCTION, &RappelEntete, u"WinHttpOpenRequest");
  r.Option(CURLOPT_HEADERDATA, rappels, u"WinHttpOpenRequest");
  r.Option(CURLOPT_WRITEFUNCTION, &RappelCorps, u"WinHttpOpenRequest");
  r.Option(CURLOPT_WRITEDATA, rappels, u"WinHttpOpenRequest");
  r.Option(CURLOPT_NOPROGRESS, 0L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_XFERINFOFUNCTION, &RappelProgression, u"WinHttpOpenRequest");
  r.Option(CURLOPT_XFERINFODATA, rappels, u"WinHttpOpenRequest");
  r.Option(CURLOPT_PREREQFUNCTION, &RappelRequetePartie, u"WinHttpOpenRequest");
  r.Option(CURLOPT_PREREQDATA, rappels, u"WinHttpOpenRequest");
  r.Option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(AOptions.DelaiConnexionMs),
           u"WinHttpSetTimeouts");

  // The proxy is always set, so that the environment's counts only when asked for.
  const char* const aucun = nullptr;
  r.Option(CURLOPT_NOPROXY, aucun, u"WinHttpSetOption, 38");
  switch (AOptions.GenreProxy) {
    case TypeProxyTransfertHttp::Aucun:
      r.Option(CURLOPT_PROXY, "", u"WinHttpSetOption, 38");
      break;
    case TypeProxyTransfertHttp::Nomme:
      r.Option(CURLOPT_PROXY, ("http://" + AOptions.Proxy).c_str(), u"WinHttpSetOption, 38");
      r.Option(CURLOPT_NOPROXY, "", u"WinHttpSetOption, 38");
      break;
    case TypeProxyTransfertHttp::Environnement:
      r.Option(CURLOPT_PROXY, aucun, u"WinHttpSetOption, 38");
      break;
  }
  const unsigned long schema = SchemaCurl(AOptions.SchemaAuthProxy);
  r.Option(CURLOPT_PROXYAUTH, schema != 0 ? schema : CURLAUTH_BASIC, u"WinHttpSetCredentials");
  r.Option(CURLOPT_PROXYUSERNAME, schema != 0 ? AOptions.UtilisateurProxy.c_str() : aucun,
           u"WinHttpSetCredentials");
  r.Option(CURLOPT_PROXYPASSWORD, schema != 0 ? AOptions.MotDePasseProxy.c_str() : aucun,
           u"WinHttpSetCredentials");

  // Trust comes only from the anchors that the context callback installs.
  r.Option(CURLOPT_SSL_VERIFYPEER, 1L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_SSL_VERIFYHOST, 2L, u"WinHttpOpenRequest");
  r.Option(CURLOPT_CAINFO, static_cast<const char*>(nullptr), u"WinHttpOpenRequest");
  r.Option(CURLOPT_CAPATH, static_cast<const char*>(nullptr), u"WinHttpOpenRequest");
  r.Option(CURLOPT_SSL_CTX_FUNCTION, &RappelContexteTls, u"WinHttpOpenRequest");
  r.Option(CURLOPT_SSL_CTX_DATA, rappels, u"WinHttpOpenRequest");
  if (!AOptions.VersionsTlsDuSysteme) {
    const long minimum =
        AOptions.AnciennesVersionsTls ? CURL_SSLVERSION_TLSv1_0 : CURL_SSLVERSION_TLSv1_2;
    const long maximum =
        AOptions.SansTls1_3 ? CURL_SSLVERSION_MAX_TLSv1_2 : CURL_SSLVERSION_MAX_TLSv1_3;
    r.Option(CURLOPT_SSLVERSION, minimum | maximum, u"WinHttpSetOption, 84");
  } else {
    r.Option(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_DEFAULT),
             u"WinHttpSetOption, 84");
  }
  r.Option(CURLOPT_SSL_CIPHER_LIST,
           AOptions.AnciennesVersionsTls && !AOptions.VersionsTlsDuSysteme ? "DEFAULT@SECLEVEL=0"
                                                                           : aucun,
           u"WinHttpSetOption, 84");

  CURLcode code = r.Code();
  if (code != CURLE_OK) {
    resultat.Appel = r.Appel();
  } else {
    code = curl_easy_perform(easy.get());
    long valeur = 0;
    if (curl_easy_getinfo(easy.get(), CURLINFO_HTTP_CONNECTCODE, &valeur) == CURLE_OK)
      resultat.StatutConnect = valeur;
    if (curl_easy_getinfo(easy.get(), CURLINFO_PROXYAUTH_AVAIL, &valeur) == CURLE_OK)
      resultat.SchemasProxy = SchemasDepuisCurl(valeur);
    resultat.RedirectionRefusee =
        code == CURLE_UNSUPPORTED_PROTOCOL &&
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &valeur) == CURLE_OK &&
        valeur >= 300 && valeur < 400;
  }
  resultat.CodeCurl = code;
  if (code != CURLE_OK) {
    resultat.Code = CodeErreurCurl(code);
    resultat.Texte = TexteCurl(code, detail);
  }
  return resultat;
}

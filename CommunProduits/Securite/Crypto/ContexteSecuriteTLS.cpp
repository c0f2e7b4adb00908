#include "CommunProduits/Securite/Crypto/ContexteSecuriteTLS.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"

namespace {

constexpr char16_t kPatternEchecTls[] =
    u"Impossible de sécuriser l'échange avec TLS (0x%0:8x - %1:s)";

// SEC_E_TARGET_UNKNOWN.
constexpr uint32_t kErreurNomCibleInconnu = 0x80090303;

// Deciphered data are read straight into the queue, this much room at a time.
constexpr size_t kTailleLecture = 16384;

// Bytes of a record beyond its data, at most (header, IV, MAC, padding), for reserving.
constexpr size_t kSurcoutEnregistrement = 128;
constexpr size_t kTailleEnregistrement = 16384;

// The received bytes not yet read by OpenSSL, where they lie.
struct TEntreeTLS {
  const uint8_t* Debut = nullptr;
  size_t Reste = 0;
};

// The queues as BIOs: OpenSSL reads the received bytes where they lie and writes its records
// straight into the queue of bytes to send, so a message is copied once each way.
int LireFileEntree(BIO* ABio, char* ATampon, size_t ATaille, size_t* ALus) {
  auto* entree = static_cast<TEntreeTLS*>(BIO_get_data(ABio));
  BIO_clear_retry_flags(ABio);
  *ALus = std::min(ATaille, entree->Reste);
  if (*ALus == 0) {
    BIO_set_retry_read(ABio);
    return 0;
  }
  std::copy_n(entree->Debut, *ALus, ATampon);
  entree->Debut += *ALus;
  entree->Reste -= *ALus;
  return 1;
}

long ControlerFileEntree(BIO* ABio, int ACommande, long, void*) {
  if (ACommande == BIO_CTRL_PENDING)
    return static_cast<long>(static_cast<TEntreeTLS*>(BIO_get_data(ABio))->Reste);
  return ACommande == BIO_CTRL_FLUSH ? 1 : 0;
}

int EcrireFileSortie(BIO* ABio, const char* AOctets, size_t ATaille, size_t* AEcrits) {
  auto* sortie = static_cast<TBytes*>(BIO_get_data(ABio));
  sortie->insert(sortie->end(), AOctets, AOctets + ATaille);
  *AEcrits = ATaille;
  return 1;
}

long ControlerFileSortie(BIO*, int ACommande, long, void*) {
  return ACommande == BIO_CTRL_FLUSH ? 1 : 0;
}

int InitialiserFile(BIO* ABio) {
  BIO_set_init(ABio, 1);
  return 1;
}

// The two methods, made once and kept for the process.
BIO_METHOD* CreerMethodeFile(bool AEntree) {
  BIO_METHOD* methode = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK,
                                     AEntree ? "entree TLS" : "sortie TLS");
  if (AEntree) {
    BIO_meth_set_read_ex(methode, LireFileEntree);
    BIO_meth_set_ctrl(methode, ControlerFileEntree);
  } else {
    BIO_meth_set_write_ex(methode, EcrireFileSortie);
    BIO_meth_set_ctrl(methode, ControlerFileSortie);
  }
  BIO_meth_set_create(methode, InitialiserFile);
  return methode;
}

const BIO_METHOD* MethodeFile(bool AEntree) {
  static BIO_METHOD* const kMethodes[2] = {CreerMethodeFile(false), CreerMethodeFile(true)};
  return kMethodes[AEntree];
}

// Room for AEnPlus more bytes, growing geometrically so that many small additions stay linear.
void Reserver(TBytes& AFile, size_t AEnPlus) {
  const size_t besoin = AFile.size() + AEnPlus;
  if (besoin > AFile.capacity()) AFile.reserve(std::max(besoin, 2 * AFile.capacity()));
}

// The TLS error of the first error queued by OpenSSL, with the verification's text when the
// peer's certificate was refused.
[[noreturn]] void RaiserEchecTls(SSL* ASession = nullptr) {
  const unsigned long code = ERR_get_error();
  char texte[256];
  ERR_error_string_n(code, texte, sizeof texte);
  ERR_clear_error();
  String message = Format(kPatternEchecTls, {static_cast<uint32_t>(code), DepuisUtf8(texte)});
  if (ASession) {
    const long verification = SSL_get_verify_result(ASession);
    if (verification != X509_V_OK)
      message += u": " + DepuisUtf8(X509_verify_cert_error_string(verification));
  }
  throw Exception(message);
}

// The issuers of ACertificat among ACandidats, nearest first, up to a self-signed one.
std::vector<X509*> Emetteurs(X509* ACertificat, STACK_OF(X509) * ACandidats) {
  std::vector<X509*> emetteurs;
  X509* courant = ACertificat;
  while (emetteurs.size() < 10 && X509_check_issued(courant, courant) != X509_V_OK) {
    X509* emetteur = nullptr;
    for (int i = 0; i < sk_X509_num(ACandidats) && !emetteur; ++i)
      if (X509_check_issued(sk_X509_value(ACandidats, i), courant) == X509_V_OK)
        emetteur = sk_X509_value(ACandidats, i);
    if (!emetteur) break;
    emetteurs.push_back(emetteur);
    courant = emetteur;
  }
  return emetteurs;
}

// The machine's "CA" then "ROOT" certificates, where chains are completed.
TPtrPileX509 CandidatsChaines() {
  TPtrPileX509 candidats = CertificatsMagasinMachine(u"CA");
  TPtrPileX509 racines = CertificatsMagasinMachine(u"ROOT");
  while (X509* racine = sk_X509_shift(racines.get()))
    if (!sk_X509_push(candidats.get(), racine)) X509_free(racine);
  return candidats;
}

// The certificates that lead from ACertificat towards a root, the root itself excepted: sent with
// it, so that peers need not have them.
std::vector<X509*> Intermediaires(X509* ACertificat, STACK_OF(X509) * ACandidats) {
  std::vector<X509*> intermediaires = Emetteurs(ACertificat, ACandidats);
  std::erase_if(intermediaires, [](X509* A) { return X509_check_issued(A, A) == X509_V_OK; });
  return intermediaires;
}

bool EstAutorite(const X509_NAME* ANom, const STACK_OF(X509_NAME) * AAutorites) {
  for (int i = 0; i < sk_X509_NAME_num(AAutorites); ++i)
    if (X509_NAME_cmp(ANom, sk_X509_NAME_value(AAutorites, i)) == 0) return true;
  return false;
}

// A certificate of the user's "MY" store for client authentication, with its key, issued under
// one of the authorities.
IPtr<ICertificat> CertificatClient(const STACK_OF(X509_NAME) * AAutorites) {
  if (sk_X509_NAME_num(AAutorites) <= 0) return {};
  const TPtrPileX509 candidats = CandidatsChaines();
  for (IPtr<ICertificat>& certificat : OuvrirMagasinSysteme(u"MY", false)->GetCertificats()) {
    if (!certificat->AClePrivee() ||
        !certificat->GetUsagesEtendus().Contient(ueAuthentificationClient))
      continue;
    X509* x509 = certificat->GetContexte(false).Certificat();
    bool convient = EstAutorite(X509_get_issuer_name(x509), AAutorites);
    for (X509* emetteur : Emetteurs(x509, candidats.get()))
      convient = convient || EstAutorite(X509_get_issuer_name(emetteur), AAutorites);
    if (convient) return std::move(certificat);
  }
  return {};
}

int RappelCertificatClient(SSL* ASession, X509** ACertificat, EVP_PKEY** ACle);

class TInfoIdentificationTLS : public TImplemente<TObjetInterfacable, IInfoIdentificationTLS> {
 public:
  KZ_CLASSE(TInfoIdentificationTLS, TObjetInterfacable)

  TInfoIdentificationTLS(bool AClient, String ANomServeur, IPtr<ICertificat> ACertificat,
                         uint32_t ADrapeaux, SSL_CTX* AContexte)
      : TImplemente(true),
        FClient(AClient),
        FNomServeur(std::move(ANomServeur)),
        FCertificat(std::move(ACertificat)),
        FDrapeaux(ADrapeaux),
        FContexte(AContexte) {
    SSL_CTX_up_ref(AContexte);
  }

  SSL* CreerSession() override {
    TPtrSsl session(SSL_new(FContexte.get()));
    if (!session) RaiserEchecTls();
    if (FClient) {
      const std::string nom = EnUtf8(FNomServeur);
      // An address is checked against the certificate's addresses and sent as no name.
      if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session.get()), nom.c_str()) != 1) {
        ERR_clear_error();
        if (SSL_set1_host(session.get(), nom.c_str()) != 1 ||
            SSL_set_tlsext_host_name(session.get(), nom.c_str()) != 1)
          RaiserEchecTls();
      }
      SSL_set_post_handshake_auth(session.get(), 1);
      SSL_set_connect_state(session.get());
    } else {
      SSL_set_accept_state(session.get());
    }
    return session.release();
  }

  int PoursuivreEchange(SSL* ASession) override { return SSL_do_handshake(ASession); }

  IPtr<IInfoIdentificationTLS> IdentificationPourCertificatClient(SSL* ASession) override {
    if (!FClient)
      throw Exception(u"On ne gère pas encore côté serveur la présence d'un certificat client.");
    const STACK_OF(X509_NAME)* autorites = SSL_get0_peer_CA_list(ASession);
    if (FCertificat || (FDrapeaux & ISC_REQ_USE_SUPPLIED_CREDS)) {
      const String autorite =
          sk_X509_NAME_num(autorites) > 0
              ? NomX500EnTexte(sk_X509_NAME_value(autorites, 0), CERT_X500_NAME_STR)
              : String();
      throw Exception(
          u"Impossible de trouver un certificat client pour poursuivre l'échange TLS - "
          u"Autorité de certification : " +
          autorite);
    }
    IPtr<ICertificat> certificat = CertificatClient(autorites);
    const uint32_t drapeaux = certificat ? FDrapeaux : FDrapeaux | ISC_REQ_USE_SUPPLIED_CREDS;
    return CreerReference<IInfoIdentificationTLS, TInfoIdentificationTLS>(
        true, FNomServeur, std::move(certificat), drapeaux, FContexte.get());
  }

  bool EstClient() override { return FClient; }
  IPtr<ICertificat> GetCertificat() override { return FCertificat; }

 private:
  bool FClient;
  String FNomServeur;
  IPtr<ICertificat> FCertificat;
  uint32_t FDrapeaux;
  TPtrSslCtx FContexte;
};

TPtrSslCtx CreerContexteSsl(bool AClient, bool AVersionsAnciennes,
                            const IPtr<ICertificat>& ACertificat) {
  TPtrSslCtx contexte(SSL_CTX_new(AClient ? TLS_client_method() : TLS_server_method()));
  if (!contexte) RaiserEchecTls();
  SSL_CTX* c = contexte.get();
  // OpenSSL refuses TLS 1.0 and 1.1 above security level 0.
  if (AVersionsAnciennes) SSL_CTX_set_security_level(c, 0);
  if (SSL_CTX_set_min_proto_version(c, AVersionsAnciennes ? TLS1_VERSION : TLS1_2_VERSION) != 1 ||
      SSL_CTX_set_max_proto_version(c, TLS1_3_VERSION) != 1)
    RaiserEchecTls();
  if (ACertificat) {
    ACertificat->VerifierClePrivee();
    const TContexteCertificat certificat = ACertificat->GetContexte(false);
    if (SSL_CTX_use_certificate(c, certificat.Certificat()) != 1 ||
        SSL_CTX_use_PrivateKey(c, certificat.ClePrivee()) != 1)
      RaiserEchecTls();
    const TPtrPileX509 candidats = CandidatsChaines();
    for (X509* intermediaire : Intermediaires(certificat.Certificat(), candidats.get()))
      if (SSL_CTX_add1_chain_cert(c, intermediaire) != 1) RaiserEchecTls();
  }
  if (AClient) {
    SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_cert_store(c, MagasinConfianceMachine().release());
    SSL_CTX_set_client_cert_cb(c, RappelCertificatClient);
  } else {
    SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);
  }
  return contexte;
}

class TContexteSecuriteTLS : public TImplemente<TObjetInterfacable, IContexteSecuriteTLS> {
 public:
  KZ_CLASSE(TContexteSecuriteTLS, TObjetInterfacable)

  explicit TContexteSecuriteTLS(IPtr<IInfoIdentificationTLS> AIdentification)
      : TImplemente(true), FIdentification(std::move(AIdentification)) {}

  uint8_t GetEtat() override { return FEtat; }

  void Demarrer() override {
    Proteger([&] {
      VerifierEtat({kEtatTLSNouveau, kEtatTLSFerme});
      FEtat = kEtatTLSNegociation;
      OuvrirSession();
      if (FIdentification->EstClient()) {
        const int resultat = FIdentification->PoursuivreEchange(FSession.get());
        VerifierEtape(resultat);
      }
    });
  }

  void Terminer() override {
    if (FEtat != kEtatTLSNegociation && FEtat != kEtatTLSEtabli) return;
    Proteger([&] {
      VerifierEtat({kEtatTLSEtabli});
      FEtat = kEtatTLSFermeture;
      if (SSL_shutdown(FSession.get()) < 0) RaiserEchecTls(FSession.get());
      FermerSession();
    });
  }

  void Abandonner() override {
    FEtat = kEtatTLSEchec;
    FSession.reset();
    FEntree = {};
    FRecus.clear();
    FAEmettre.clear();
  }

  void Chiffrer(std::span<const uint8_t> AOctets) override {
    Proteger([&] {
      VerifierEtat({kEtatTLSEtabli});
      if (AOctets.empty()) return;
      Reserver(FAEmettre, AOctets.size() + (AOctets.size() / kTailleEnregistrement + 1) *
                                               kSurcoutEnregistrement);
      size_t ecrits = 0;
      if (SSL_write_ex(FSession.get(), AOctets.data(), AOctets.size(), &ecrits) != 1 ||
          ecrits != AOctets.size()) {
        RaiserSiRappelEchoue();
        // A renegotiation asked by the peer is under way: the platform is in its handshake state.
        if (SSL_get_error(FSession.get(), 0) == SSL_ERROR_WANT_READ) {
          ERR_clear_error();
          RaiserEtat(kEtatTLSNegociation);
        }
        RaiserEchecTls(FSession.get());
      }
    });
  }

  TBytes ExtraireDonneesRecues() override { return std::exchange(FDechiffres, TBytes()); }

  bool RecevoirDonnees(std::span<const uint8_t> AOctets) override {
    bool resultat = true;
    Proteger([&] {
      // Whatever follows the end of the exchange is of no use.
      if (FEtat == kEtatTLSFerme) return;
      VerifierEtat({kEtatTLSNegociation, kEtatTLSEtabli});
      if (AOctets.empty()) return;
      // Read where they lie unless earlier bytes wait before them.
      const bool dansLaFile = !FRecus.empty();
      if (dansLaFile) FRecus.insert(FRecus.end(), AOctets.begin(), AOctets.end());
      FEntree = dansLaFile ? TEntreeTLS{FRecus.data(), FRecus.size()}
                           : TEntreeTLS{AOctets.data(), AOctets.size()};
      resultat = Traiter();
      // What OpenSSL has not read waits for the next bytes, unless the exchange has ended.
      if (!FSession)
        FRecus.clear();
      else if (dansLaFile)
        FRecus.erase(FRecus.begin(), FRecus.end() - static_cast<ptrdiff_t>(FEntree.Reste));
      else
        FRecus.assign(FEntree.Debut, FEntree.Debut + FEntree.Reste);
      FEntree = {};
    });
    return resultat;
  }

  TBytes ExtraireDonneesAEmettre() override { return std::exchange(FAEmettre, TBytes()); }

  String DecrireConnexion(bool& AVersionAncienne) override {
    if (!FSession) {
      ERR_raise(ERR_LIB_SSL, SSL_R_UNINITIALIZED);
      RaiserEchecTls();
    }
    String texte;
    const int version = SSL_version(FSession.get());
    switch (version) {
      case TLS1_VERSION:
        texte = u"TLS 1.0";
        break;
      case TLS1_1_VERSION:
        texte = u"TLS 1.1";
        break;
      case TLS1_2_VERSION:
        texte = u"TLS 1.2";
        break;
      case TLS1_3_VERSION:
        texte = u"TLS 1.3";
        break;
      default:
        texte = Format(u"0x%.8x", {version});
    }
    AVersionAncienne = version != TLS1_2_VERSION && version != TLS1_3_VERSION;
    texte += u", ";
    const SSL_CIPHER* suite = SSL_get_current_cipher(FSession.get());
    const char* nom = suite ? SSL_CIPHER_standard_name(suite) : nullptr;
    if (!nom)
      return texte + u"Les informations sur la suite de chiffrement ne sont pas accessibles.";
    return texte + Format(u"%s (0x%.4x)", {DepuisUtf8(nom), SSL_CIPHER_get_protocol_id(suite)});
  }

  // OpenSSL's request for a client certificate: the identification chooses; nothing may be
  // raised through OpenSSL, so a failure is kept for the call that is running.
  int DemanderCertificatClient(SSL* ASession, X509** ACertificat, EVP_PKEY** ACle) {
    try {
      FIdentification = FIdentification->IdentificationPourCertificatClient(ASession);
      const IPtr<ICertificat> certificat = FIdentification->GetCertificat();
      if (!certificat) return 0;
      const TContexteCertificat contexte = certificat->GetContexte(false);
      // Set here, where its intermediates can join it; OpenSSL sets the same pair again.
      if (SSL_use_certificate(ASession, contexte.Certificat()) != 1 ||
          SSL_use_PrivateKey(ASession, contexte.ClePrivee()) != 1)
        RaiserEchecTls();
      const TPtrPileX509 candidats = CandidatsChaines();
      for (X509* intermediaire : Intermediaires(contexte.Certificat(), candidats.get()))
        if (SSL_add1_chain_cert(ASession, intermediaire) != 1) RaiserEchecTls();
      X509_up_ref(contexte.Certificat());
      EVP_PKEY_up_ref(contexte.ClePrivee());
      *ACertificat = contexte.Certificat();
      *ACle = contexte.ClePrivee();
      return 1;
    } catch (...) {
      FEchecRappel = std::current_exception();
      return -1;
    }
  }

 private:
  template <class F>
  void Proteger(F AOperation) {
    try {
      AOperation();
    } catch (...) {
      Abandonner();
      throw;
    }
  }

  void VerifierEtat(std::initializer_list<uint8_t> AEtats) {
    for (uint8_t etat : AEtats)
      if (etat == FEtat) return;
    RaiserEtat(FEtat);
  }

  [[noreturn]] static void RaiserEtat(uint8_t AEtat) {
    throw Exception(Format(
        u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité SChannel n'est "
        u"pas dans l'état attendu (%d).",
        {AEtat}));
  }

  void OuvrirSession() {
    FSession.reset(FIdentification->CreerSession());
    FRecus.clear();
    BIO* lecture = BIO_new(MethodeFile(true));
    BIO* ecriture = BIO_new(MethodeFile(false));
    if (!lecture || !ecriture) {
      BIO_free(lecture);
      BIO_free(ecriture);
      RaiserEchecTls();
    }
    BIO_set_data(lecture, &FEntree);
    BIO_set_data(ecriture, &FAEmettre);
    SSL_set_bio(FSession.get(), lecture, ecriture);
    SSL_set_app_data(FSession.get(), this);
  }

  // The session ends: what it still has to send is kept.
  void FermerSession() {
    FSession.reset();
    FRecus.clear();
    FEtat = kEtatTLSFerme;
  }

  void RaiserSiRappelEchoue() {
    if (FEchecRappel) {
      ERR_clear_error();
      std::rethrow_exception(std::exchange(FEchecRappel, nullptr));
    }
  }

  // After a handshake step: false while the peer has more to say.
  bool VerifierEtape(int AResultat) {
    if (AResultat == 1) return true;
    RaiserSiRappelEchoue();
    if (SSL_get_error(FSession.get(), AResultat) == SSL_ERROR_WANT_READ) return false;
    RaiserEchecTls(FSession.get());
  }

  // Runs the session on the bytes received until it needs more; every pass consumes bytes or
  // changes state. False when only part of a record came and nothing else happened.
  bool Traiter() {
    const size_t sortieAvant = FAEmettre.size();
    // The clear text is never longer than the records: one allocation for all of them.
    Reserver(FDechiffres, FEntree.Reste);
    bool produit = false;
    for (;;) {
      if (FEtat == kEtatTLSNegociation) {
        if (!VerifierEtape(FIdentification->PoursuivreEchange(FSession.get()))) break;
        FEtat = kEtatTLSEtabli;
        produit = true;
        continue;
      }
      const size_t avant = FDechiffres.size();
      FDechiffres.resize(avant + kTailleLecture);
      size_t lus = 0;
      const int resultat =
          SSL_read_ex(FSession.get(), FDechiffres.data() + avant, kTailleLecture, &lus);
      FDechiffres.resize(avant + lus);
      if (resultat == 1) {
        produit = true;
        continue;
      }
      RaiserSiRappelEchoue();
      const int erreur = SSL_get_error(FSession.get(), resultat);
      if (erreur == SSL_ERROR_WANT_READ) break;
      if (erreur == SSL_ERROR_ZERO_RETURN) {
        FermerSession();
        return true;
      }
      RaiserEchecTls(FSession.get());
    }
    const bool incomplet = FEntree.Reste > 0 || SSL_has_pending(FSession.get());
    return produit || FAEmettre.size() > sortieAvant || !incomplet;
  }

  IPtr<IInfoIdentificationTLS> FIdentification;
  uint8_t FEtat = kEtatTLSNouveau;
  TPtrSsl FSession;    // reads FEntree, writes into FAEmettre
  TEntreeTLS FEntree;  // during RecevoirDonnees only
  TBytes FRecus;       // received bytes that OpenSSL has not read yet
  TBytes FAEmettre;
  TBytes FDechiffres;
  std::exception_ptr FEchecRappel;
};

int RappelCertificatClient(SSL* ASession, X509** ACertificat, EVP_PKEY** ACle) {
  auto* contexte = static_cast<TContexteSecuriteTLS*>(SSL_get_app_data(ASession));
  return contexte->DemanderCertificatClient(ASession, ACertificat, ACle);
}

}  // namespace

IPtr<IInfoIdentificationTLS> CreerIdentificationTLSClient(StringView ANomServeur,
                                                          bool AVersionsAnciennes,
                                                          const IPtr<ICertificat>& ACertificat,
                                                          uint32_t ADrapeaux) {
  // Without a name the server's certificate could not be checked against it.
  if (ANomServeur.empty())
    throw Exception(Format(kPatternEchecTls, {kErreurNomCibleInconnu, u"nom du serveur absent"}));
  const TPtrSslCtx contexte = CreerContexteSsl(true, AVersionsAnciennes, ACertificat);
  return CreerReference<IInfoIdentificationTLS, TInfoIdentificationTLS>(
      true, String(ANomServeur), ACertificat, ADrapeaux, contexte.get());
}

IPtr<IInfoIdentificationTLS> CreerIdentificationTLSServeur(const IPtr<ICertificat>& ACertificat,
                                                           bool AVersionsAnciennes,
                                                           uint32_t ADrapeaux) {
  if (!ACertificat)
    throw EExceptionChiffrement(u"Impossible d'accéder à la clé privée du certificat.");
  const TPtrSslCtx contexte = CreerContexteSsl(false, AVersionsAnciennes, ACertificat);
  return CreerReference<IInfoIdentificationTLS, TInfoIdentificationTLS>(
      false, String(), ACertificat, ADrapeaux, contexte.get());
}

IPtr<IContexteSecuriteTLS> CreerContexteSecuriteTLS(IPtr<IInfoIdentificationTLS> AIdentification) {
  return CreerReference<IContexteSecuriteTLS, TContexteSecuriteTLS>(std::move(AIdentification));
}

#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

constexpr StringView kSousDossier = u"/Morvane/Certificats/";
constexpr StringView kBundleSysteme = u"/etc/ssl/certs/ca-certificates.crt";
constexpr uint64_t kTailleEntreeMax = 1 << 20;
constexpr uint64_t kTailleBundleMax = 16 << 20;

bool EstMagasinStandard(StringView ANom) {
  return ANom == u"MY" || ANom == u"ROOT" || ANom == u"CA";
}

bool EstComposantSimple(StringView ANom) {
  return !ANom.empty() && ANom != u"." && ANom != u".." &&
         ANom.find_first_of(StringView(u"/\0", 2)) == StringView::npos;
}

void Tracer(const String& ATexte) { std::fprintf(stderr, "%s\n", EnUtf8(ATexte).c_str()); }

[[noreturn]] void RaiserOuverture(StringView ANom, uint32_t ACode) {
  throw Exception(
      Format(u"Impossible d'ouvrir le magasin de certificats \"%0:s\" [0x%1:.8x] : %2:s",
             {ANom, ACode, TexteErreurFichier(ACode)}));
}

[[noreturn]] void RaiserAjout(uint32_t ACode) {
  throw Exception(
      Format(u"Échec de l'ajout d'un certificat dans un magasin de certificats [0x%0:.8x] : %1:s",
             {ACode, TexteErreurFichier(ACode)}));
}

[[noreturn]] void RaiserSuppression(uint32_t ACode) {
  throw Exception(Format(
      u"Échec de la suppression d'un certificat d'un magasin de certificats [0x%0:.8x] : %1:s",
      {ACode, TexteErreurFichier(ACode)}));
}

// A file of a store, when it may be trusted; empty otherwise (traced unless it is missing).
TBytes LireFichierDeConfiance(StringView AChemin, uint64_t ATailleMax) {
  uint32_t erreur = 0;
  const std::unique_ptr<TFichier> fichier = TFichier::Ouvrir(
      AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::Tout, erreur, 0, false);
  String raison;
  if (!fichier) {
    if (erreur == CodesErreur::FichierIntrouvable) return {};
    raison = Format(u"ouverture impossible (%d : %s)", {erreur, TexteErreurFichier(erreur)});
  } else if (fichier->Taille() > ATailleMax) {
    raison = u"fichier trop volumineux";
  } else {
    FichierDeConfiance(*fichier, raison);
  }
  if (!raison.empty()) {
    Tracer(Format(u"Fichier de certificats \"%s\" non lu : %s", {AChemin, raison}));
    return {};
  }
  TBytes octets(static_cast<size_t>(fichier->Taille()));
  octets.resize(fichier->Lire(octets.data(), octets.size()));
  return octets;
}

TPtrBio Lecteur(const TBytes& AOctets) {
  return TPtrBio(BIO_new_mem_buf(AOctets.data(), static_cast<int>(AOctets.size())));
}

// Every certificate of a PEM file, in order.
std::vector<TContexteCertificat> LireCertificatsPem(const TBytes& AOctets) {
  std::vector<TContexteCertificat> certificats;
  if (AOctets.empty()) return certificats;
  TPtrBio lecteur = Lecteur(AOctets);
  while (X509* certificat = PEM_read_bio_X509_AUX(lecteur.get(), nullptr, nullptr, nullptr))
    certificats.emplace_back(certificat, nullptr);
  OublierErreursOpenSsl();
  return certificats;
}

// A key goes through memory that OpenSSL clears when freed (ASecret).
TBytes EcrirePem(auto AEcrire, bool ASecret = false) {
  TPtrBio ecrivain(BIO_new(ASecret ? BIO_s_secmem() : BIO_s_mem()));
  if (!ecrivain || AEcrire(ecrivain.get()) != 1)
    RaiserEchecOpenSsl(kAppelDecodage, u"PEM_write_bio");
  char* debut = nullptr;
  const long longueur = BIO_get_mem_data(ecrivain.get(), &debut);
  return TBytes(debut, debut + longueur);
}

String DossierMagasin(StringView ANom, bool AMachineLocale) {
  const String base =
      AMachineLocale ? DossierConfigurationMachine() : DossierConfigurationUtilisateur();
  return base.empty() ? String() : base + String(kSousDossier) + String(ANom);
}

// The certificate of "<ABase>.pem" with the key of "<ABase>.key" when there is one.
TContexteCertificat LireEntree(const String& ABase) {
  const std::vector<TContexteCertificat> certificats =
      LireCertificatsPem(LireFichierDeConfiance(ABase + u".pem", kTailleEntreeMax));
  if (certificats.empty()) return {};
  TBytes pemCle = LireFichierDeConfiance(ABase + u".key", kTailleEntreeMax);
  EVP_PKEY* cle = nullptr;
  if (!pemCle.empty()) {
    TPtrBio lecteur = Lecteur(pemCle);
    cle = PEM_read_bio_PrivateKey(lecteur.get(), nullptr, nullptr, nullptr);
    Effacer(pemCle);
    if (cle && X509_check_private_key(certificats.front().Certificat(), cle) != 1) {
      EVP_PKEY_free(cle);
      cle = nullptr;
    }
    OublierErreursOpenSsl();
  }
  X509* certificat = certificats.front().Certificat();
  X509_up_ref(certificat);
  return TContexteCertificat(certificat, cle);
}

// The entries of a store's folder in name order, each "<folder>/<name>" without its ".pem"; none
// when the folder may not be trusted.
std::vector<String> EntreesDossier(const String& ADossier) {
  std::vector<String> bases;
  if (ADossier.empty() || !DossierExiste(ADossier)) return bases;
  String raison;
  if (!DossierDeConfiance(ADossier, raison)) {
    Tracer(Format(u"Magasin de certificats \"%s\" non lu : %s", {ADossier, raison}));
    return bases;
  }
  std::vector<TEntreeDossier> entrees;
  if (ListerDossier(ADossier, u"*.pem", entrees) != 0) return bases;
  for (const TEntreeDossier& entree : entrees)
    if (!entree.EstDossier)
      bases.push_back(ADossier + u'/' + entree.Nom.substr(0, entree.Nom.size() - 4));
  std::sort(bases.begin(), bases.end());
  return bases;
}

std::vector<TContexteCertificat> ContextesDossier(const String& ADossier) {
  std::vector<TContexteCertificat> contextes;
  for (const String& base : EntreesDossier(ADossier))
    if (TContexteCertificat contexte = LireEntree(base)) contextes.push_back(std::move(contexte));
  return contextes;
}

std::vector<TContexteCertificat> ContextesMagasin(const String& ANom, const String& ADossier,
                                                  bool AMachineLocale) {
  std::vector<TContexteCertificat> contextes = ContextesDossier(ADossier);
  if (ANom == u"ROOT") {
    std::vector<TContexteCertificat> autres =
        AMachineLocale ? LireCertificatsPem(LireFichierDeConfiance(CheminSysteme(kBundleSysteme),
                                                                   kTailleBundleMax))
                       : ContextesMagasin(ANom, DossierMagasin(ANom, true), true);
    std::move(autres.begin(), autres.end(), std::back_inserter(contextes));
  }
  return contextes;
}

class TMagasinCertificats : public TImplemente<TObjetInterfacable, IMagasinCertificats> {
 public:
  KZ_CLASSE(TMagasinCertificats, TObjetInterfacable)

  TMagasinCertificats(String ANom, String ADossier, bool AMachineLocale)
      : TImplemente(true),
        FNom(std::move(ANom)),
        FDossier(std::move(ADossier)),
        FMachineLocale(AMachineLocale) {}

  String GetHandle() override { return FDossier; }

  std::vector<IPtr<ICertificat>> GetCertificats() override {
    std::vector<IPtr<ICertificat>> certificats;
    for (TContexteCertificat& contexte : Contextes())
      certificats.push_back(CertificatDepuisContexte(std::move(contexte)));
    return certificats;
  }

  IPtr<ICertificat> Ajouter(ICertificat& ACertificat, StringView ASddl) override {
    if (!ASddl.empty()) CreerDroitsWindows(ASddl, false);
    const TContexteCertificat contexte = ACertificat.GetContexte(false);
    if (!contexte) throw EExceptionChiffrement();
    if (FDossier.empty()) RaiserAjout(CodesErreur::CheminIntrouvable);
    if (const uint32_t erreur = CreerDossiers(FDossier, FMachineLocale ? 0755 : 0700))
      RaiserAjout(erreur);
    const String base = FDossier + u'/' + OctetsEnHexa(ACertificat.GetEmpreinte(ALGO_SHA1), true);
    // The key first: a reader that finds the certificate finds its key.
    if (EVP_PKEY* cle = contexte.ClePrivee()) {
      TBytes pem = EcrirePem(
          [cle](BIO* ABio) {
            return PEM_write_bio_PKCS8PrivateKey(ABio, cle, nullptr, nullptr, 0, nullptr, nullptr);
          },
          true);
      const uint32_t erreur = EcrireFichierAtomique(base + u".key", pem, 0600);
      Effacer(pem);
      if (erreur) RaiserAjout(erreur);
    }
    X509* certificat = contexte.Certificat();
    const TBytes pem =
        EcrirePem([certificat](BIO* ABio) { return PEM_write_bio_X509_AUX(ABio, certificat); });
    if (const uint32_t erreur = EcrireFichierAtomique(base + u".pem", pem, 0644))
      RaiserAjout(erreur);
    IPtr<ICertificat> stocke = Lire(base);
    if (!stocke) RaiserAjout(CodesErreur::FichierIntrouvable);
    return stocke;
  }

  void Supprimer(ICertificat& ACertificat) override {
    const TContexteCertificat contexte = ACertificat.GetContexte(true);
    if (!contexte) throw EExceptionChiffrement();
    const String base =
        FDossier + u'/' +
        OctetsEnHexa(CertificatDepuisContexte(contexte)->GetEmpreinte(ALGO_SHA1), true);
    if (const uint32_t erreur = DetruireFichier(base + u".pem")) RaiserSuppression(erreur);
    const uint32_t erreur = DetruireFichier(base + u".key");
    if (erreur && erreur != CodesErreur::FichierIntrouvable) RaiserSuppression(erreur);
  }

  IPtr<ICertificat> TrouverParEmpreinte(const TBytes& AEmpreinte) override {
    TypeAlgorithmeCrypto algorithme;
    switch (AEmpreinte.size()) {
      case 16:
        algorithme = ALGO_MD5;
        break;
      case 20:
        algorithme = ALGO_SHA1;
        break;
      case 32:
        algorithme = ALGO_SHA256;
        break;
      default:
        throw Exception(kMessageTailleHachage);
    }
    for (IPtr<ICertificat>& certificat : GetCertificats())
      if (certificat->GetEmpreinte(algorithme) == AEmpreinte) return std::move(certificat);
    return {};
  }

  IPtr<ICertificat> TrouverParSujet(StringView ATexte) override {
    const String cherche = MajusculesInvariantes(ATexte);
    for (IPtr<ICertificat>& certificat : GetCertificats())
      if (MajusculesInvariantes(certificat->GetNomSujet(CERT_X500_NAME_STR)).find(cherche) !=
          String::npos)
        return std::move(certificat);
    return {};
  }

  IPtr<ICertificat> TrouverParEmetteurEtNumero(StringView AEmetteur,
                                               const TBytes& ANumeroSerie) override {
    const std::vector<IPtr<ICertificat>> certificats = GetCertificats();
    for (uint32_t drapeaux : {0u, CERT_NAME_STR_REVERSE_FLAG}) {
      const TBytes emetteur = EncoderNomX500(AEmetteur, CERT_OID_NAME_STR | drapeaux);
      for (const IPtr<ICertificat>& certificat : certificats) {
        const X509* x509 = certificat->GetContexte(false).Certificat();
        if (EmetteurCorrespond(x509, emetteur) && NumeroSerieCorrespond(x509, ANumeroSerie))
          return certificat;
      }
    }
    return {};
  }

  std::vector<TContexteCertificat> Contextes() {
    return ContextesMagasin(FNom, FDossier, FMachineLocale);
  }

 private:
  IPtr<ICertificat> Lire(const String& ABase) {
    TContexteCertificat contexte = LireEntree(ABase);
    return contexte ? CertificatDepuisContexte(std::move(contexte)) : IPtr<ICertificat>();
  }

  String FNom;
  String FDossier;
  bool FMachineLocale;
};

}  // namespace

IPtr<IMagasinCertificats> OuvrirMagasinSysteme(StringView ANom, bool AMachineLocale) {
  if (!EstComposantSimple(ANom)) RaiserOuverture(ANom, CodesErreur::NomInvalide);
  const String nom = MajusculesInvariantes(ANom);
  String dossier = DossierMagasin(nom, AMachineLocale);
  if (!EstMagasinStandard(nom) && (dossier.empty() || !DossierExiste(dossier)))
    RaiserOuverture(ANom, CodesErreur::FichierIntrouvable);
  return CreerReference<IMagasinCertificats, TMagasinCertificats>(nom, std::move(dossier),
                                                                  AMachineLocale);
}

IPtr<ICertificat> TrouverCertificatDansMagasin(StringView ANom,
                                               const std::optional<TBytes>& AEmpreinte,
                                               TypeUsagesCle AUsagesRequis, bool AMachineLocale) {
  if (!AEmpreinte) return {};
  IPtr<ICertificat> certificat =
      OuvrirMagasinSysteme(ANom, AMachineLocale)->TrouverParEmpreinte(*AEmpreinte);
  if (certificat && (certificat->GetUsagesCle() + AUsagesRequis) != certificat->GetUsagesCle())
    return {};
  return certificat;
}

TPtrPileX509 CertificatsMagasinMachine(StringView ANom) {
  TPtrPileX509 pile(sk_X509_new_null());
  for (const TContexteCertificat& contexte :
       ContextesMagasin(String(ANom), DossierMagasin(ANom, true), true)) {
    X509_up_ref(contexte.Certificat());
    if (!sk_X509_push(pile.get(), contexte.Certificat())) X509_free(contexte.Certificat());
  }
  return pile;
}

// The anchors last read, kept while the files they came from read the same: parsing the system's
// bundle costs far more than reading it.
struct TRacinesLues {
  std::mutex Verrou;
  TBytes Empreinte;               // of the files read, guarded by Verrou
  X509_STORE* Magasin = nullptr;  // guarded by Verrou; kept for the process
};

TPtrMagasinX509 MagasinConfianceMachine() {
  // The machine's "ROOT" folder (the first certificate of each entry) then the bundle, as its
  // store lists them.
  std::vector<TBytes> fichiers;
  for (const String& base : EntreesDossier(DossierMagasin(u"ROOT", true)))
    fichiers.push_back(LireFichierDeConfiance(base + u".pem", kTailleEntreeMax));
  const TBytes bundle = LireFichierDeConfiance(CheminSysteme(kBundleSysteme), kTailleBundleMax);
  TBytes lus;
  for (const TBytes& fichier : fichiers) {
    const uint64_t taille = fichier.size();
    lus.insert(lus.end(), reinterpret_cast<const uint8_t*>(&taille),
               reinterpret_cast<const uint8_t*>(&taille) + sizeof taille);
    lus.insert(lus.end(), fichier.begin(), fichier.end());
  }
  lus.insert(lus.end(), bundle.begin(), bundle.end());
  const TBytes empreinte = HacherOctets(ALGO_SHA256, lus);

  static TRacinesLues racines;
  std::lock_guard verrou(racines.Verrou);
  if (!racines.Magasin || racines.Empreinte != empreinte) {
    TPtrMagasinX509 magasin(X509_STORE_new());
    if (!magasin) RaiserEchecOpenSsl(kAppelOuvertureAlgorithme, u"X509_STORE_new");
    for (const TBytes& fichier : fichiers) {
      const std::vector<TContexteCertificat> certificats = LireCertificatsPem(fichier);
      if (!certificats.empty())
        X509_STORE_add_cert(magasin.get(), certificats.front().Certificat());
    }
    for (const TContexteCertificat& racine : LireCertificatsPem(bundle))
      X509_STORE_add_cert(magasin.get(), racine.Certificat());
    OublierErreursOpenSsl();
    X509_STORE_free(racines.Magasin);
    racines.Magasin = magasin.release();
    racines.Empreinte = empreinte;
  }
  X509_STORE_up_ref(racines.Magasin);
  return TPtrMagasinX509(racines.Magasin);
}

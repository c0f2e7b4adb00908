#include "CommunProduits/Securite/Crypto/VerificationCertificatServeur.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <ctime>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"
#include "CommunProduits/Securite/Crypto/PointeursOpenSsl.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

constexpr TypeAppelCrypto kAppelChaine{u"Le certificat ne convient pas (%2:s, 0x%0:.8x) : %1:s",
                                       false};

TypeTestAdministrateur GTestAdministrateur = &EstMembreAdministrateurs;

// A UTC instant's local date in the user's short date format.
String DateCourte(int64_t AUTCMs) {
  return FormatDateTime(ParametresRegionaux().FormatDateCourte, UTCMsEnDateTime(AUTCMs, false));
}

[[noreturn]] void RaiserMessage(StringView AMessage) { throw Exception(String(AMessage)); }

// Whether the certificate is in the machine's "ROOT" or "CA" store; when not, it is added to
// "CA" by an administrator, else the check fails.
void ExigerDansMagasins(X509* ACertificat, IMagasinCertificats& ARacines,
                        IMagasinCertificats& AIntermediaires, bool AAdministrateur) {
  X509_up_ref(ACertificat);
  const IPtr<ICertificat> certificat =
      CertificatDepuisContexte(TContexteCertificat(ACertificat, nullptr));
  const TBytes empreinte = certificat->GetEmpreinte(ALGO_SHA1);
  if (ARacines.TrouverParEmpreinte(empreinte) || AIntermediaires.TrouverParEmpreinte(empreinte))
    return;
  if (!AAdministrateur)
    RaiserMessage(
        u"Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire "
        u"est manquant. Veuillez retenter l'opération en exécutant l'application en tant que "
        u"root.");
  AIntermediaires.Ajouter(*certificat, u"");
}

}  // namespace

void DefinirTestAdministrateur(TypeTestAdministrateur ATest) {
  GTestAdministrateur = ATest ? ATest : &EstMembreAdministrateurs;
}

void VerifierCertificatServeur(const IPtr<ICertificat>& ACertificat) {
  if (!ACertificat) RaiserMessage(u"Le certificat est introuvable.");
  if (!ACertificat->GetUsagesEtendus().Contient(ueAuthentificationServeur))
    RaiserMessage(
        u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un "
        u"serveur distant.");
  if (!ACertificat->AClePrivee())
    RaiserMessage(u"Le certificat ne convient pas car il n'y a pas de clé privée associée.");
  const int64_t maintenant = Horloge().UTCMs();
  const int64_t debut = ACertificat->GetDebutValidite();
  const int64_t fin = ACertificat->GetFinValidite();
  if (maintenant < debut || maintenant > fin)
    throw Exception(
        Format(u"Le certificat n'est valide que du %0:s au %1:s.",
               {DateCourte(debut), DateCourte(fin)}));

  // The chain as far as the machine's stores lead, trusted or not: only a chain that cannot be
  // built at all fails here; the trust itself is not asked.
  X509* certificat = ACertificat->GetContexte(false).Certificat();
  const TPtrMagasinX509 racines = MagasinConfianceMachine();
  TPtrPileX509 nonSurs = CertificatsMagasinMachine(u"CA");
  const TPtrPileX509 personnels = CertificatsMagasinMachine(u"MY");
  while (X509* c = sk_X509_shift(personnels.get()))
    if (!sk_X509_push(nonSurs.get(), c)) X509_free(c);
  TPtrContexteMagasinX509 contexte(X509_STORE_CTX_new());
  if (!contexte ||
      X509_STORE_CTX_init(contexte.get(), racines.get(), certificat, nonSurs.get()) != 1)
    RaiserEchecOpenSsl(kAppelChaine, u"CertGetCertificateChain");
  X509_STORE_CTX_set_time(contexte.get(), 0,
                          static_cast<time_t>((maintenant - kEcartMs1601A1970) / 1000));
  if (X509_verify_cert(contexte.get()) < 0)
    RaiserEchecOpenSsl(kAppelChaine, u"CertGetCertificateChain");
  ERR_clear_error();

  const IPtr<IMagasinCertificats> magasinRacines = OuvrirMagasinSysteme(u"ROOT", true);
  const IPtr<IMagasinCertificats> magasinIntermediaires = OuvrirMagasinSysteme(u"CA", true);
  const bool administrateur = GTestAdministrateur();
  const STACK_OF(X509)* chaine = X509_STORE_CTX_get0_chain(contexte.get());
  for (int i = 1; i < sk_X509_num(chaine); ++i)
    ExigerDansMagasins(sk_X509_value(chaine, i), *magasinRacines, *magasinIntermediaires,
                       administrateur);
}

void EchangerDonneesTLS(IContexteSecuriteTLS& A, IContexteSecuriteTLS& B) {
  for (bool mouvement = true; mouvement;) {
    mouvement = false;
    for (auto [source, destination] : {std::pair{&A, &B}, std::pair{&B, &A}}) {
      const TBytes octets = source->ExtraireDonneesAEmettre();
      if (octets.empty()) continue;
      destination->RecevoirDonnees(octets);
      mouvement = true;
    }
  }
}

void TesterCertificatServeurTLS(StringView AServeur, const IPtr<ICertificat>& ACertificat) {
  const IPtr<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerIdentificationTLSServeur(ACertificat, false, 0x1001C));
  const IPtr<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerIdentificationTLSClient(AServeur, false, nullptr, 0x801C));
  client->Demarrer();
  serveur->Demarrer();
  EchangerDonneesTLS(*client, *serveur);
  auto verifier = [](IContexteSecuriteTLS& ARecepteur, const std::string& ATexte) {
    const TBytes recus = ARecepteur.ExtraireDonneesRecues();
    if (std::string(recus.begin(), recus.end()) != ATexte)
      RaiserMessage(u"Les échanges de données ne peuvent pas être sécurisés avec ce certificat");
  };
  const std::string versServeur = EnUtf8(u"Coucou serveur !");
  client->Chiffrer({reinterpret_cast<const uint8_t*>(versServeur.data()), versServeur.size()});
  EchangerDonneesTLS(*client, *serveur);
  verifier(*serveur, versServeur);
  const std::string versClient = EnUtf8(u"Coucou client !");
  serveur->Chiffrer({reinterpret_cast<const uint8_t*>(versClient.data()), versClient.size()});
  EchangerDonneesTLS(*serveur, *client);
  verifier(*client, versClient);
  client->Terminer();
  EchangerDonneesTLS(*client, *serveur);
  serveur->Terminer();
}

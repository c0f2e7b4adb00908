/*
 * Limits how many copies of an application run at once by means of file locks. A slot's rank gives
 * a name, the name gives a lock file, and EssayerCreneau tries to lock that file without waiting.
 * AcquerirInstance keeps the winning descriptor in FVerrou, and the slot is held for as long as
 * that descriptor stays open. InstanceEnCours goes through the same steps but closes what it
 * obtains, and VerifierInstanceUnique adds the refusal text.
 */
#include "CommunProduits/Application/GestionInstancesApplication.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

KZ_CHAINE_RESSOURCE(GestionInstancesApplication, UneSeuleInstance,
                    u"Cette application ne peut être lancée qu'une seule fois sur ce poste.");
KZ_CHAINE_RESSOURCE(GestionInstancesApplication, NombreInstancesMax,
                    u"Cette application ne peut être lancée que %d fois sur ce poste.");

namespace {

String Nombre(int64_t AValeur) { return DepuisUtf8(std::to_string(AValeur)); }

String NumerosVersion(IInformationApplication& AInformation, int32_t ANombreNumeros) {
  return TypeVersion(AInformation.GetVersionApplication(), ANombreNumeros, true).EnChaine(u".");
}

}  // namespace

// The instance name is the identity that competes for slots: two programs share a limit when
// scope, middle part and suffix all agree. A middle of "Zx5FR" with an empty suffix gives
// "Local\Zx5FR".
TGestionInstancesApplication::TGestionInstancesApplication(bool AGlobal, StringView AMilieu,
                                                           StringView ASuffixe)
    : TImplemente(true),
      FGlobal(AGlobal),
      FNomInstance(Format(u"%s\\%s%s", {AGlobal ? u"Global" : u"Local", AMilieu, ASuffixe})) {}

TGestionInstancesApplication::TGestionInstancesApplication(IInformationApplication& AInformation,
                                                           bool AGlobal, int32_t ANombreNumeros,
                                                           StringView ASuffixe)
    : TGestionInstancesApplication(
          AGlobal,
          Format(u"%s%s%s", {AInformation.GetLibelleApplication(),
                             NumerosVersion(AInformation, ANombreNumeros),
                             CodePaysDistribution(AInformation.GetPaysDistribution())}),
          ASuffixe) {}

// The context's name stands where the other public constructor puts the country code, so instances
// running in contexts of different names do not compete for the same slots.
TGestionInstancesApplication::TGestionInstancesApplication(IInformationApplication& AInformation,
                                                           IContexteExecution& AContexte,
                                                           bool AGlobal, int32_t ANombreNumeros,
                                                           StringView ASuffixe)
    : TGestionInstancesApplication(
          AGlobal,
          Format(u"%s %s %s", {AInformation.GetLibelleApplication(),
                               NumerosVersion(AInformation, ANombreNumeros), AContexte.GetNom()}),
          ASuffixe) {}

TGestionInstancesApplication::~TGestionInstancesApplication() {
  // Closing the descriptor frees the lock. The file stays on disk: deleting it could let two
  // processes lock two different files under the same path.
  if (FVerrou >= 0) close(FVerrou);
}

String TGestionInstancesApplication::NomCreneau(int32_t ARang) const {
  // Rank 1 carries the bare name, later ranks add their number: "Local\App", "Local\App2",
  // "Local\App3".
  return ARang == 1 ? FNomInstance : FNomInstance + Nombre(ARang);
}

String TGestionInstancesApplication::FichierVerrou(StringView ANomCreneau) const {
  const std::string nom = EnUtf8(ANomCreneau);
  const String dossier =
      FGlobal ? DossierExecutionMachine() : DossierExecutionUtilisateur() + u"/Morvane";
  // The digest turns a name of any length, backslash included, into a fixed-length file name.
  // Processes meet on the same file because the same name gives the same digest.
  return dossier + u"/instance-" +
         OctetsEnHexa(HacherTampon(ALGO_MD5, nom.data(), nom.size()), true) + u".lock";
}

// A folder or file that cannot be created or opened gives -1 as well, so the callers count that
// slot as taken.
int TGestionInstancesApplication::EssayerCreneau(StringView ANomCreneau) const {
  const String fichier = FichierVerrou(ANomCreneau);
  const String dossier = fichier.substr(0, fichier.rfind(u'/'));
  // The machine's folder is shared with the administrators' group, the user's is private.
  if ((FGlobal ? CreerDossiersPartages(dossier) : CreerDossiers(dossier, 0700)) != 0) return -1;
  const mode_t mode = FGlobal ? 0660 : 0600;
  // O_CLOEXEC keeps the descriptor out of programs this process launches; one that inherited it
  // would go on holding the slot after this process ended.
  const int descripteur = open(EnUtf8(fichier).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
  if (descripteur < 0) return -1;
  // An flock belongs to the open file, not to the process, so a second open of the same slot is
  // refused even within this process.
  if (flock(descripteur, LOCK_EX | LOCK_NB) != 0) {
    close(descripteur);
    return -1;
  }
  // Another user's file keeps its mode: not an error.
  fchmod(descripteur, mode);
  return descripteur;
}

bool TGestionInstancesApplication::AcquerirInstance(int32_t ANombreMax) {
  // A maximum of zero or less tries no slot and ends in a refusal.
  for (int32_t rang = 1; rang <= ANombreMax; ++rang) {
    const int descripteur = EssayerCreneau(NomCreneau(rang));
    if (descripteur < 0) continue;
    // The new slot is already locked when the former one is let go, and the object never keeps
    // more than one.
    if (FVerrou >= 0) close(FVerrou);
    FVerrou = descripteur;
    return true;
  }
  return false;
}

bool TGestionInstancesApplication::VerifierInstanceUnique(int32_t ANombreMax, String& AMessage,
                                                          bool ADiffuser) {
  if (AcquerirInstance(ANombreMax)) {
    AMessage.clear();
    return true;
  }
  AMessage =
      ANombreMax == 1
          ? ChargerChaine(GestionInstancesApplication_RS_UneSeuleInstance)
          : Format(ChargerChaine(GestionInstancesApplication_RS_NombreInstancesMax), {ANombreMax});
  if (ADiffuser && FMessageInstance != 0)
    DiffuserMessageOperationInterProcessus(FMessageInstance, true);
  return false;
}

bool TGestionInstancesApplication::InstanceEnCours(int32_t ANombreMax) {
  for (int32_t rang = 1; rang <= ANombreMax; ++rang) {
    // The probe really takes the lock for a moment and creates the lock file if it was not there
    // yet.
    const int descripteur = EssayerCreneau(NomCreneau(rang));
    if (descripteur < 0) return true;
    close(descripteur);
  }
  return false;
}

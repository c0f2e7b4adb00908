// The file operations of the user-database manager. The relay's replica has no file name: there
// OuvrirFichier answers 0 and only the main server's image loads it.

#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/Serialisation/TexteResultats.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

namespace {

// The first %s takes the file's name and the second the cause. CreerFichier and
// ImporterDepuisFichier reuse this text, so it must keep both places in this order.
constexpr char16_t kMessageLecture[] = u"Lecture de la base utilisateurs %s impossible (%s)";

// Drops the folders for display: "/srv/bases/a.xprofils" gives "a.xprofils".
std::string NomSansDossier(const std::string& AChemin) {
  return std::filesystem::path(AChemin).filename().string();
}

// A file that cannot be opened gives false and leaves AOctets as it was; an empty file gives true
// with no bytes.
bool LireOctets(const std::string& AChemin, std::vector<uint8_t>& AOctets) {
  std::ifstream fichier(AChemin, std::ios::binary);
  if (!fichier) return false;
  AOctets.assign(std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>());
  return !fichier.bad();
}

}  // namespace

// Answers 0 without a file name, 1 when the file was read, 2 when an unreadable file was copied
// aside and replaced by a new one, 3 when it is locked or could not be replaced, 4 when a missing
// file was created, 5 when that creation failed, and 6 when the base is open but the requested
// save failed.
uint8_t TGestionBaseUtilisateurs::OuvrirFichier(bool AEnregistrer, bool, bool ARenouveler) {
  assert(EstThreadPrincipal());
  if (FNomFichier.empty()) return 0;
  std::error_code erreur;
  uint8_t resultat;
  String message;
  if (std::filesystem::exists(EnUtf8(FNomFichier), erreur)) {
    std::vector<TypeModeOuvertureFichier> modes;
    // Bit 1 allows read-write and bit 2 read-only. A value of 3 lists both, read-write first.
    const uint8_t octet = GetNetBaseUTI()->ModesOuverture;
    if (octet & 1) modes.push_back(TypeModeOuvertureFichier::GOF_LectureEcriture);
    if (octet & 2) modes.push_back(TypeModeOuvertureFichier::GOF_LectureSeule);
    switch (LireFichier(FNomFichier, modes, ARenouveler, message)) {
      case TypeLecture::Reussie:
        resultat = 1;
        break;
      case TypeLecture::Verrouillee:
        resultat = 3;
        break;
      case TypeLecture::Echouee:
      default:
        // Reported at once and then cleared, so that the message left for the end can only come
        // from a failed CreerFichier and the read error is not shown twice.
        Informer(message);
        message.clear();
        // Without a whole copy of the unreadable file, nothing takes its place.
        resultat = SauvegarderFichierIllisible() && CreerFichier(message) ? 2 : 3;
        break;
    }
  } else {
    resultat = CreerFichier(message) ? 4 : 5;
  }
  // Only the outcomes that leave a base open are saved. For 3 and 5 the remaining message is
  // shown, if there is one: after a failed backup copy it is empty and nothing more appears.
  if (resultat == 1 || resultat == 2 || resultat == 4) {
    if (AEnregistrer && !Enregistrer()) resultat = 6;
  } else if (!message.empty()) {
    Informer(message);
  }
  return resultat;
}

// Turns exceptions into one of three outcomes. A locked file is kept apart from an unreadable one
// because OuvrirFichier replaces only the latter.
TGestionBaseUtilisateurs::TypeLecture TGestionBaseUtilisateurs::LireFichier(
    const String& ANom, std::vector<TypeModeOuvertureFichier> AModes, bool ARenouveler,
    String& AMessage) {
  try {
    FNetBase->LireBaseDepuisFichiers(ANom, std::move(AModes), nullptr, {}, ARenouveler, nullptr,
                                     nullptr);
    return TypeLecture::Reussie;
  } catch (EExceptionVerrouillageFichier& e) {
    const IPtr<IResultat> cause = e.GetResultat();
    AMessage = cause ? ResultatEnTexte(*cause, u"\r\n") : e.Message();
    return TypeLecture::Verrouillee;
  } catch (const Exception& e) {
    AMessage = Format(kMessageLecture, {DepuisUtf8(NomSansDossier(EnUtf8(ANom))), e.Message()});
    // When a network exception carries a result, its text follows the main message after an empty
    // line.
    if (auto* net = dynamic_cast<const EExceptionNet*>(&e))
      if (const IPtr<IResultat> cause = const_cast<EExceptionNet*>(net)->GetResultat())
        AMessage += u"\r\n\r\n" + ResultatEnTexte(*cause, u"\r\n");
    return TypeLecture::Echouee;
  }
}

bool TGestionBaseUtilisateurs::CreerFichier(String& AMessage) {
  // With bit 2 set, as in 2 or 3, the new file is opened read-write; with 1 alone it is opened
  // read-write exclusive.
  const auto mode = (GetNetBaseUTI()->ModesOuverture & 2)
                        ? TypeModeOuvertureFichier::GOF_LectureEcriture
                        : TypeModeOuvertureFichier::GOF_LectureEcritureExclusive;
  try {
    FNetBase->CreerBase(FNomFichier, {mode}, nullptr, nullptr, {}, nullptr);
    return true;
  } catch (EExceptionVerrouillageFichier& e) {
    const IPtr<IResultat> cause = e.GetResultat();
    AMessage = cause ? ResultatEnTexte(*cause, u"\r\n") : e.Message();
  } catch (const Exception& e) {
    AMessage = Format(kMessageLecture, {FNomFichier, e.Message()});
  }
  return false;
}

// A copy under the local date and time, "YYYYMMDDhhnnss.xprofils", in the file's folder; a
// second failure in the same second takes "-1", then "-2"... so that none is overwritten. False
// when no whole copy could be made.
bool TGestionBaseUtilisateurs::SauvegarderFichierIllisible() {
  const std::string source = EnUtf8(FNomFichier);
  std::vector<uint8_t> octets;
  if (!LireOctets(source, octets)) return false;
  // A bare file name has no parent folder, so the path is made absolute first; the copy then lands
  // in the current folder, beside the file.
  const std::filesystem::path dossier =
      std::filesystem::absolute(std::filesystem::path(source)).parent_path();
  const String date = FormatDateTime(
      u"yyyymmddhhnnss", UTCMsEnDateTime(UTCMsEnHeureLocale(Horloge().UTCMs()), true));
  struct stat etat {};
  // The copy keeps at most read and write for owner and group: a source in 0644 gives 0640. If the
  // source's mode cannot be read, 0600 keeps the copy to its owner.
  const uint32_t modeSource = stat(source.c_str(), &etat) == 0 ? etat.st_mode & 0660 : 0600;
  // Tries at most 1000 names: the bare date, then "-1" to "-999".
  for (int rang = 0; rang < 1000; ++rang) {
    const String nom = rang == 0 ? date : date + u"-" + DepuisUtf8(std::to_string(rang));
    const String cible = DepuisUtf8((dossier / EnUtf8(nom + u".xprofils")).string());
    const uint32_t code = CreerFichierSansRemplacer(cible, octets, modeSource);
    if (code == 0) return true;
    // Only a name already taken is worth another try; any other error ends the search, and
    // OuvrirFichier then leaves the unreadable file in place.
    if (code != CodeErreurDepuisErrno(EEXIST)) return false;
  }
  return false;
}

// The trace is skipped when there is no base; the message is still passed to InformationSimple.
void TGestionBaseUtilisateurs::Informer(const String& AMessage) {
  if (FNetBase) FNetBase->Tracer(AMessage);
  InformationSimple(AMessage, String());
}

// A base that is not open, or is open read-only, has nothing to write and counts as saved, so
// OuvrirFichier does not answer 6 for it. An exception while writing becomes false, without a
// message.
bool TGestionBaseUtilisateurs::Enregistrer() {
  assert(EstThreadPrincipal());
  switch (FNetBase->GetModeOuverture()) {
    case TypeModeOuvertureFichier::GOF_Aucun:
    case TypeModeOuvertureFichier::GOF_LectureSeule:
    case TypeModeOuvertureFichier::GOF_LectureSeuleExclusive:
      return true;
    default:
      break;
  }
  try {
    FNetBase->Enregistrer({}, nullptr, 0, 1, 0);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Merges the file's bytes into the current base through its import service. An unreadable file
// raises, while an error reported by the merge only gives false.
bool TGestionBaseUtilisateurs::ImporterDepuisFichier(const String& ANomFichier,
                                                     bool AAvecPolitiquesSecurite) {
  assert(EstThreadPrincipal());
  std::vector<uint8_t> octets;
  if (!LireOctets(EnUtf8(ANomFichier), octets))
    throw Exception(Format(kMessageLecture, {ANomFichier, String(u"lecture")}));
  const IPtr<IInterface> service =
      GetBaseXiUTI()->GetService(IServiceImportBaseUtilisateurs::IID);
  // Security policies are merged only when the caller asks for them.
  TypeOptionsRecuperation options{OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin};
  if (AAvecPolitiquesSecurite) options.Inclure(OR_PolitiquesSecurite);
  // The merge call needs these four counters, but their values are not passed on to the caller.
  uint32_t groupesCrees, groupesModifies, utilisateursCrees, utilisateursModifies;
  const IPtr<IResultat> resultat =
      Supports<IServiceImportBaseUtilisateurs>(service)->FusionnerDonnees(
          TBytes(octets.begin(), octets.end()), TypeGenresClientMetier{GCM_QOV, GCM_ROVOZOZEZAD},
          options, groupesCrees, groupesModifies, utilisateursCrees, utilisateursModifies);
  // A null result counts as success.
  return !resultat || !resultat->EstErreur();
}

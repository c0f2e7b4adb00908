/*
 * Keeps one copy of the settings document per version key in a common folder, and finds the copy
 * of the nearest earlier version. CheminModele turns the key into a file name, and GetModele turns
 * file names back into keys to compare them, so both must agree on the form. Construction first
 * brings over the models of the old folder, then removes what an interrupted save left. Saving and
 * that removal use the same lock file beside the model; reading takes no lock.
 */
#include "relay/lien/RecuperateurConfiguration.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr StringView kExtension = u".mxcfg";
constexpr uint32_t kModeModele = 0600;

fs::path CheminFs(StringView AChemin) { return fs::path(EnUtf8(AChemin)); }

// Held by a save of the model AChemin and by the removal of what a killed one left; null when the
// lock file can be neither created nor opened.
std::unique_ptr<TVerrouFichier> VerrouModele(const String& AChemin) {
  uint32_t erreur = 0;
  return TVerrouFichier::Prendre(AChemin + u".lock", kModeModele, erreur);
}

// Nine digits at most keep the value within 999999999, so the 32-bit sum cannot overflow. Signs
// and spaces are refused, as is an empty text.
std::optional<uint32_t> NombreDecimal(StringView ATexte) {
  if (ATexte.empty() || ATexte.size() > 9) return std::nullopt;
  uint32_t valeur = 0;
  for (const char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return std::nullopt;
    valeur = valeur * 10 + (c - u'0');
  }
  return valeur;
}

// A rename across file systems fails: the file is then copied and the original removed.
void Deplacer(const fs::path& ASource, const fs::path& ACible) {
  std::error_code erreur;
  fs::rename(ASource, ACible, erreur);
  if (!erreur) return;
  // The source is removed only after a successful copy, so a move that fails leaves the model
  // where it was.
  if (fs::copy_file(ASource, ACible, fs::copy_options::overwrite_existing, erreur))
    fs::remove(ASource, erreur);
}

void DeplacerAnciensModeles(StringView ADossierModeles, StringView AAncienDossier) {
  if (ADossierModeles.empty() || AAncienDossier.empty()) return;
  std::error_code erreur;
  fs::directory_iterator it(CheminFs(AAncienDossier), erreur);
  if (erreur) return;
  bool dossierCree = false;
  for (const fs::directory_entry& entree : it) {
    if (!entree.is_regular_file(erreur) || entree.path().extension() != EnUtf8(kExtension))
      continue;
    // The target folder is created at the first model found, so an old folder without models
    // creates nothing. If creation fails, the models stay in the old folder.
    if (!dossierCree && CreerDossiers(ADossierModeles, 0700) != 0) return;
    dossierCree = true;
    Deplacer(entree.path(), CheminFs(ADossierModeles) / entree.path().filename());
  }
}

}  // namespace

// The shift drops the low eight bits of the second number: 512 and 767 both give 2, so such
// versions share one model file.
TypeCleVersionModele CleVersionModele(const TypeVersion& AVersion) {
  return {AVersion.GetNumeroOuZero(0), AVersion.GetNumeroOuZero(1) >> 8};
}

// Splits at the first separator: "24_3" gives (24, 3), while "24_3_1" fails because "3_1" is no
// number. ACle is written only on success.
bool EssayerCleDepuisNomModele(StringView ANom, TypeCleVersionModele& ACle) {
  const size_t separateur = ANom.find_first_of(u"_-");
  if (separateur == StringView::npos) return false;
  const std::optional<uint32_t> premier = NombreDecimal(ANom.substr(0, separateur));
  const std::optional<uint32_t> second = NombreDecimal(ANom.substr(separateur + 1));
  if (!premier || !second) return false;
  ACle = {*premier, *second};
  return true;
}

TRecuperateurConfiguration::TRecuperateurConfiguration(StringView ADossierModeles,
                                                       StringView AAncienDossier,
                                                       TypeCleVersionModele AVersion)
    : TImplemente(true), FDossierModeles(ADossierModeles), FVersion(AVersion) {
  DeplacerAnciensModeles(FDossierModeles, AAncienDossier);
  // What a killed save left beside its version's model goes, under the lock every save takes:
  // the relays of other contexts share the folder.
  std::error_code erreur;
  // Without the lock nothing is removed, since a temporary file could then belong to a save in
  // progress in another relay.
  if (const String chemin = CheminModele();
      !chemin.empty() && fs::is_directory(CheminFs(FDossierModeles), erreur))
    if (const std::unique_ptr<TVerrouFichier> verrou = VerrouModele(chemin))
      SupprimerTemporairesRemplacement(chemin);
}

IPtr<IRecuperateurConfiguration> TRecuperateurConfiguration::Creer(
    IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation) {
  String modeles;
  try {
    modeles = ADossierSpecial.CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                            TypeNiveauDossierSpecial::NDS_ApplicationCommun, 0,
                                            u"Modeles");
  } catch (const Exception&) {
    // No models folder: no models, and nothing written elsewhere.
  }
  return CreerReference<IRecuperateurConfiguration, TRecuperateurConfiguration>(
      modeles, ADossierSpecial.GetDossierApplication(),
      CleVersionModele(AInformation.GetVersionApplication()));
}

// The key (24, 2) gives "24_2.mxcfg", appended directly to the folder, which must therefore
// already end with its separator. An empty result means that models are disabled.
String TRecuperateurConfiguration::CheminModele() const {
  if (FDossierModeles.empty()) return String();
  return FDossierModeles +
         Format(u"%d_%d%s", {FVersion.first, FVersion.second, String(kExtension)});
}

void TRecuperateurConfiguration::EnregistrerModele(const IDocumentXml& ADocument) {
  const String chemin = CheminModele();
  if (chemin.empty() || !ADocument) return;
  if (const uint32_t erreur = CreerDossiers(FDossierModeles, 0700))
    RaiserErreurOuverture(FDossierModeles, erreur, true);
  // Taken after the folder is created, because the lock file lies in it. A null lock does not stop
  // the save.
  const std::unique_ptr<TVerrouFichier> verrou = VerrouModele(chemin);
  TXMLUtils::SauverDocument(ADocument, chemin, kModeModele);
}

IDocumentXml TRecuperateurConfiguration::GetModele() {
  if (FDossierModeles.empty()) return nullptr;
  std::error_code erreur;
  fs::directory_iterator it(CheminFs(FDossierModeles), erreur);
  if (erreur) return nullptr;
  std::optional<TypeCleVersionModele> meilleure;
  fs::path choisi;
  for (const fs::directory_entry& entree : it) {
    if (!entree.is_regular_file(erreur) || entree.path().extension() != EnUtf8(kExtension))
      continue;
    TypeCleVersionModele cle;
    // Files whose name gives no key are passed over, not treated as errors.
    if (!EssayerCleDepuisNomModele(DepuisUtf8(entree.path().stem().string()), cle)) continue;
    // Pairs compare by first number, then second. For a running version (24, 3) and files 23_9,
    // 24_1, 24_3 and 25_0, the choice is 24_1: the running version's own model is excluded by the
    // strict comparison.
    if (cle < FVersion && (!meilleure || cle > *meilleure)) {
      meilleure = cle;
      choisi = entree.path();
    }
  }
  if (!meilleure) return nullptr;
  std::vector<uint8_t> octets;
  // Only the chosen model is tried. If it cannot be read, gives no document or has another root,
  // the answer is null and no older model is looked for.
  if (LireFichierEntier(DepuisUtf8(choisi.string()), octets, kTailleDocumentXmlMax) != 0)
    return nullptr;
  IDocumentXml document = TDocumentXml::Charger(octets);
  if (!document) return nullptr;
  const TNoeudXml racine = document->Racine();
  if (!racine || racine.Nom() != u"ROOT") return nullptr;
  return document;
}

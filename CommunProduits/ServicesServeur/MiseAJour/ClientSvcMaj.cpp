/*
 * Turns the low-level client's single calls into whole update runs: choose a target version, check
 * that it is newer and may be installed, make sure the program may stop, download if needed, then
 * install. The wish for an automatic run travels through the steps as AAutomatique, which tightens
 * the conditions and silences failures of the guarded steps. The target version and the
 * scheduled-update notice are kept in the low-level client, so a run leaves its mark there even
 * when nothing is installed.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"

#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ClientSvcMaj, ExtractionNonImplementee,
                    u"Extraction sur ce journal non implémentée");

namespace {

// The number of the service's method of that name: what it means is the service's business.
constexpr int32_t kIntervalleEchecInstallation = 5;

}  // namespace

TClientSvcMaj::TClientSvcMaj(IPtr<IClientBasNiveauSvcMaj> AClientBasNiveau)
    : TImplemente(true), FClientBasNiveau(std::move(AClientBasNiveau)) {}

IDocumentXml TClientSvcMaj::GetJournal(const String& ACategories, int32_t AIndiceJournal) {
  const std::string texte = EnUtf8(FClientBasNiveau->GetJournal(ACategories, AIndiceJournal));
  IDocumentXml document = TDocumentXml::Charger(
      std::span(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()));
  // Text that gives no document yields a new one instead of null.
  return document ? document : TXMLUtils::NouveauDocument();
}

IDocumentXml TClientSvcMaj::ExtraireJournal(const String&) {
  throw Exception(ChargerChaine(ClientSvcMaj_RS_ExtractionNonImplementee));
}

// Both paths run as not automatic, so the service is asked with forcing and errors reach the
// caller.
bool TClientSvcMaj::LancerMaj() {
  if (FClientBasNiveau->GetParametres().OptionsMaj.Contient(osmDerniereVersion))
    return LancerMajDerniereVersion(false);
  return LancerMajVersion(FClientBasNiveau->GetVersionCible(), true, false);
}

// A preliminary version is taken as it stands, without asking the service. Otherwise both versions
// are compared in the same reduced form: on a match the service's latest wins, else the reduced
// form is the target.
TypeVersion TClientSvcMaj::CalculerVersionCible(const TypeVersion& AVersion, bool AAutomatique) {
  TypeVersion cible = AVersion;
  if (!AVersion.EstVersionPreliminaire()) {
    const TypeVersion base(AVersion, 3, true);
    const TypeVersion derniere = FClientBasNiveau->ChercherDerniereVersion(!AAutomatique);
    cible = TypeVersion(derniere, 3, true) == base ? derniere : base;
  }
  FClientBasNiveau->SetVersionCible(cible);
  return cible;
}

bool TClientSvcMajNonGraphique::LancerMajDerniereVersion(bool AAutomatique) {
  const TypeVersion propre = FClientBasNiveau->GetInformationApplication()->GetVersionApplication();
  try {
    const TypeVersion derniere = FClientBasNiveau->ChercherDerniereVersion(!AAutomatique);
    FClientBasNiveau->SetVersionCible(derniere);
    if (derniere > propre && InstallationPermise(derniere, AAutomatique)) {
      // Checked before the download, so a refusal costs no transfer.
      VerifierArretPossible();
      Installer(derniere, FClientBasNiveau->VersionDisponible(derniere));
    }
  } catch (const std::exception&) {
    if (!AAutomatique) throw;
  }
  return Resultat();
}

bool TClientSvcMajNonGraphique::LancerMajVersion(const TypeVersion& AVersion, bool ASiTelechargee,
                                                 bool AAutomatique) {
  const TypeVersion cible = CalculerVersionCible(AVersion, AAutomatique);
  const TypeVersion propre = FClientBasNiveau->GetInformationApplication()->GetVersionApplication();
  // Preliminary and final versions never replace each other here. Returning directly matters:
  // Resultat would switch the notice back on.
  if (!(cible > propre) || cible.EstVersionPreliminaire() != propre.EstVersionPreliminaire()) {
    FClientBasNiveau->SetNotificationMajProgrammee(false);
    return false;
  }
  try {
    const bool disponible = FClientBasNiveau->VersionDisponible(cible);
    VerifierArretPossible();
    // An automatic run with ASiTelechargee, outside update mode, skips a version not yet
    // downloaded; Resultat then turns the notice on.
    if ((disponible || !ASiTelechargee || !AAutomatique ||
         FClientBasNiveau->EstLanceEnModeMaj()) &&
        InstallationPermise(cible, AAutomatique))
      Installer(cible, disponible);
  } catch (const std::exception&) {
    if (!AAutomatique) throw;
  }
  return Resultat();
}

bool TClientSvcMajNonGraphique::InstallationPermise(const TypeVersion& AVersion,
                                                    bool AAutomatique) {
  if (FClientBasNiveau->EstLanceEnModeMaj() || !AAutomatique) return true;
  // With MajDemarrage off, the service is not asked about earlier failures.
  return FClientBasNiveau->GetParametres().MajDemarrage &&
         !FClientBasNiveau->InstallerVersionAEchoue(AVersion, kIntervalleEchecInstallation);
}

void TClientSvcMajNonGraphique::VerifierArretPossible() {
  String raison;
  // The refusal travels as an exception, so automatic runs drop it in their catch.
  if (!FClientBasNiveau->ArretPossiblePourMaj(raison)) throw Exception(raison);
}

void TClientSvcMajNonGraphique::Installer(const TypeVersion& AVersion, bool ADisponible) {
  if (!ADisponible) FClientBasNiveau->TelechargerVersion(AVersion);
  FClientBasNiveau->InstallerVersion(AVersion);
}

// Also reached after a dropped error: without a requested stop, the notice is turned on.
bool TClientSvcMajNonGraphique::Resultat() {
  const bool arret = FClientBasNiveau->ArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetNotificationMajProgrammee(true);
  return arret;
}

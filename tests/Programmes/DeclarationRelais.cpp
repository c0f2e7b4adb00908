// A relay declaring itself in the machine's managed-server list, as its endpoint does at start,
// over and over (never shipped). Arguments: the list's component, the relay's service identifier
// and the number of rounds; each round changes the description, so that each one writes. Writes
// "fini" on standard output at the end; an error's text and exit code 1 otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  TLigneDeCommande::DefinirArguments({CheminExecutable()});
  const String identifiant = DepuisUtf8(argv[2]);
  const auto information =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  try {
    TPersistanceInfosServeursAdministres liste(
        information, *CreerReference<IDossierSpecial, TDossierSpecial>(information),
        DepuisUtf8(argv[1]));
    for (int tour = std::atoi(argv[3]); tour > 0; --tour) {
      TypeVersion ancienne;
      liste.AjouterInfosServeur({u"\\\\.\\pipe\\Morvane\\QOV\\VEVEZO\\FR\\" + identifiant,
                                 u"Relais", DepuisUtf8("Tour " + std::to_string(tour)), identifiant,
                                 CheminExecutable(), information->GetVersionApplication(),
                                 TypePlateforme::win64, TypePaysDistribution::FRANCE, u""},
                                ancienne);
      liste.MettreAJourVersionInstallation(CheminExecutable(),
                                           information->GetVersionApplication());
    }
  } catch (const Exception& e) {
    std::puts(EnUtf8(e.Message()).c_str());
    return 1;
  }
  std::puts("fini");
  return 0;
}

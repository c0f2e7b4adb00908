// The installation test program (never shipped): the installation mode of a console-kind program
// with one file association, whatever its first parameter, so that its refusals show too. The
// administrators' group is the environment's KZ_GROUPE_ADMINISTRATEURS when set.
#include <cstdlib>

#include "CommunProduits/Application/Installation/ApplicationInstallation.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Plateforme/PolitiqueMemoire.h"

namespace {

class TApplicationInstallationEssai final : public TApplicationInstallation {
 public:
  explicit TApplicationInstallationEssai(const IPtr<IInformationApplication>& AInformation)
      : TApplicationInstallation(AInformation) {
    FAssociationsExtensions.push_back({u"ouvrir", u".qovx", u"QovDocument", u"Document QOV"});
  }
};

}  // namespace

int main(int argc, char** argv) {
  AppliquerPolitiqueMemoire();
  TLigneDeCommande::CapturerArguments(argc, argv);
  if (const char* groupe = std::getenv("KZ_GROUPE_ADMINISTRATEURS"))
    DefinirGroupeAdministrateurs(DepuisUtf8(groupe));
  {
    TApplicationInstallationEssai application(
        CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
            TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
            TypePaysDistribution::FRANCE, uint8_t{0}));
    application.Execute();
  }
  return StatutSortieProcessus(CodeSortieProcessus());
}

/*
 * Guards the method numbering of the interfaces shared with the update service. MethodesDecrites
 * lists an interface's method names by number, and the test compares them with the expected order,
 * so a method that is added, moved or renamed shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/NotifClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceClientSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ServiceSvcMajMajeure.h"

namespace {

// The methods from number 3, as the service numbers them. Describing an interface also checks
// each record's declared layout against the original platform's rules.
template <class I>
std::vector<std::string> MethodesDecrites() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<I>::Declaration(), 0);
  std::vector<std::string> noms;
  // Numbers 0 to 2 are left out, so the place in the list plus 3 is the method's number; with no
  // method beyond them the list is empty.
  for (int32_t numero = 3; numero < info->NombreMethodes(); ++numero)
    noms.push_back(EnUtf8(info->GetMethode(numero)->Nom()));
  return noms;
}

TEST(InterfacesSvcMaj, MethodNumbersAndLayoutsMatchTheService) {
  // ChangerOptionsMaj is therefore number 3 and ChercherDerniereVersionEx, the twelfth name,
  // number 14. A method inserted in the middle would shift all those after it.
  EXPECT_EQ(MethodesDecrites<IServiceSvcMaj>(),
            (std::vector<std::string>{
                "ChangerOptionsMaj", "ChercherDerniereVersion", "VersionDisponible",
                "TelechargerVersion", "NombreAutresClientsDeMemeExecutable", "InstallerVersion",
                "ValiderParametresWinhttp", "ServiceTelechargementAccessible", "DroitDEcrireDans",
                "GetJournal", "InstallerVersionAEchoue", "ChercherDerniereVersionEx"}));
  EXPECT_EQ(MethodesDecrites<IServiceSvcMajMajeure>(),
            (std::vector<std::string>{"LaVersionEstInstallee", "InstallerVersionMajeure"}));
  EXPECT_EQ(MethodesDecrites<INotifClientSvcMaj>(),
            (std::vector<std::string>{"PretAServir", "NouvelleVersionDisponible",
                                      "ProgressionTelechargement"}));
  EXPECT_EQ(MethodesDecrites<IServiceClientSvcMaj>(),
            (std::vector<std::string>{"GetInfoMaj", "ArretPossiblePourMaj", "ArretPourMaj"}));
  // These three take numbers 3 to 5.
  EXPECT_EQ(MethodesDecrites<IAbonneClientSvcMaj>(),
            (std::vector<std::string>{"SurArretPourMaj", "SurMajProgrammee", "SurMajAnnulee"}));
}

}  // namespace

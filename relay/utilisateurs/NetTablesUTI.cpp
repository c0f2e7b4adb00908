#include "relay/utilisateurs/NetTablesUTI.h"

#include "relay/utilisateurs/NetBaseUTI.h"
#include "relay/utilisateurs/NetServeurs.h"

namespace {

template <class TNet, class TXi>
TNetXiBaseUtilisateurs* Instancier(TNetBaseUTI& ABase, const TypeTableNetUTI& ADescription,
                                   bool AChiffree) {
  return ABase.CreerTableNet<TNet, TXi>(ADescription.VersionMinimale.Version(),
                                        String(ADescription.NomStocke), AChiffree,
                                        ADescription.Sensibilite, *ABase.BaseUTI());
}

constexpr TypeVersionFixe kToujours{};
constexpr TypeSensibiliteDonnees kNormale = TypeSensibiliteDonnees::SD_Normale;

constexpr TypeTableNetUTI kTables[] = {
    {u"ServeurDonnees", kToujours, false, kNormale, 260,
     &Instancier<TNetServeurDonnees, TXiServeurDonnees>},
    {u"ServeurSecondaire", kToujours, false, kNormale, 120,
     &Instancier<TNetServeurSecondaire, TXiServeurSecondaire>},
};

}  // namespace

std::span<const TypeTableNetUTI> TablesNetUTI() { return kTables; }

bool TableChiffree(const TypeTableNetUTI& ADescription, const TypeVersion& AVersion) {
  return ADescription.ChiffreeDepuis_8_0_10 &&
         TypeVersion::Comparer(AVersion, TypeVersion{8, 0, 10}) >= 0;
}

#include "relay/utilisateurs/NetTablesUTI.h"

#include "relay/utilisateurs/NetAffectations.h"
#include "relay/utilisateurs/NetBaseUTI.h"
#include "relay/utilisateurs/NetExpediteursSources.h"
#include "relay/utilisateurs/NetFamillesBU.h"
#include "relay/utilisateurs/NetGroupesPolitiques.h"
#include "relay/utilisateurs/NetNotifications.h"
#include "relay/utilisateurs/NetServeurs.h"

namespace {

template <class TNet, class TXi>
TNetXiBaseUtilisateurs* Instancier(TNetBaseUTI& ABase, const TypeTableNetUTI& ADescription,
                                   bool AChiffree) {
  return ABase.CreerTableNet<TNet, TXi>(ADescription.VersionMinimale.Version(),
                                        String(ADescription.NomStocke), AChiffree,
                                        ADescription.Sensibilite, *ABase.BaseUTI());
}

template <class TNet, class TXi>
constexpr TypeClasseNetUTI Classe(TypeVersionFixe ASeuil = {}) {
  return {ASeuil, &Instancier<TNet, TXi>};
}

constexpr TypeVersionFixe kToujours{};
constexpr TypeVersionFixe k4{{4}, 1};
constexpr TypeVersionFixe k6_0_0_0{{6, 0, 0, 0}, 4};
constexpr TypeVersionFixe k8_0_0_0{{8, 0, 0, 0}, 4};
constexpr TypeVersionFixe k8_0_3{{8, 0, 3}, 3};
constexpr TypeVersionFixe k8_0_4{{8, 0, 4}, 3};
constexpr TypeVersionFixe k9_0_0{{9, 0, 0}, 3};
constexpr TypeVersionFixe k10_0{{10, 0}, 2};
constexpr TypeVersionFixe k14{{14}, 1};
constexpr TypeSensibiliteDonnees kNormale = TypeSensibiliteDonnees::SD_Normale;
constexpr TypeSensibiliteDonnees kSensible = TypeSensibiliteDonnees::SD_Sensible;

// The users table is not among them yet: its articles are kept in memory only.
constexpr TypeTableNetUTI kTables[] = {
    {u"CompteExpediteur",
     kToujours,
     false,
     kNormale,
     96,
     {Classe<TNetCompteExpediteur, TXiCompteExpediteur>()}},
    {u"FAMILLEBU", k6_0_0_0, false, kNormale, 29, {Classe<TNetFamilleBU, TXiFamilleBU>()}},
    {u"GroupeUtilisateurs",
     kToujours,
     true,
     kSensible,
     50,
     {Classe<TNetGroupeUtilisateursAvant_8_0_4, TXiGroupeUtilisateurs>(k8_0_4),
      Classe<TNetGroupeUtilisateursAvant_9_0_0, TXiGroupeUtilisateurs>(k9_0_0),
      Classe<TNetGroupeUtilisateurs, TXiGroupeUtilisateurs>()}},
    {u"ModeleServeurDonnees",
     k4,
     false,
     kNormale,
     50,
     {Classe<TNetModeleServeurDonnees, TXiModeleServeurDonnees>()}},
    {u"NOTIFICATIONAPPLICATIVE",
     kToujours,
     false,
     kNormale,
     274,
     {Classe<TNetNotificationApplicativeUTI, TXiNotificationApplicative>()}},
    {u"PAYSBU", k6_0_0_0, false, kNormale, 37, {Classe<TNetPaysBU, TXiPaysBU>()}},
    {u"POLITIQUESECURITE",
     k10_0,
     false,
     kNormale,
     16,
     {Classe<TNetPolitiqueSecurite, TXiPolitiqueSecurite>()}},
    {u"REGIONBU", k6_0_0_0, false, kNormale, 15, {Classe<TNetRegionBU, TXiRegionBU>()}},
    {u"ServeurDonnees",
     kToujours,
     false,
     kNormale,
     260,
     {Classe<TNetServeurDonneesAvant_8_0_3, TXiServeurDonnees>(k8_0_3),
      Classe<TNetServeurDonneesAvant14, TXiServeurDonnees>(k14),
      Classe<TNetServeurDonnees, TXiServeurDonnees>()}},
    {u"ServeurSecondaire",
     kToujours,
     false,
     kNormale,
     120,
     {Classe<TNetServeurSecondaireAvant_8_0_3, TXiServeurSecondaire>(k8_0_3),
      Classe<TNetServeurSecondaireAvant14, TXiServeurSecondaire>(k14),
      Classe<TNetServeurSecondaire, TXiServeurSecondaire>()}},
    {u"SOUSFAMILLEBU",
     k6_0_0_0,
     false,
     kNormale,
     33,
     {Classe<TNetSousFamilleBU, TXiSousFamilleBU>()}},
    {u"UTILISATEURSERVEURDONNEES",
     kToujours,
     true,
     kNormale,
     148,
     {Classe<TNetUtilisateurServeurDonnees, TXiUtilisateurServeurDonnees>()}},
    {u"VILLEBU", k6_0_0_0, false, kNormale, 31, {Classe<TNetVilleBU, TXiVilleBU>()}},
    {u"AffectationUtilisateur",
     kToujours,
     false,
     kNormale,
     16,
     {Classe<TNetAffectationUtilisateur, TXiAffectationUtilisateur>()}},
    {u"CIBLENOTIFICATIONAPPLICATIVE",
     k8_0_0_0,
     false,
     kNormale,
     110,
     {Classe<TNetCibleNotificationApplicative, TXiCibleNotificationApplicative>()}},
    {u"CONTEXTENOTIFICATIONAPPLICATIVE",
     k8_0_0_0,
     false,
     kNormale,
     110,
     {Classe<TNetContexteNotificationApplicative, TXiContexteNotificationApplicative>()}},
    {u"IdSourceIdentifiant",
     kToujours,
     false,
     kNormale,
     128,
     {Classe<TNetIdSourceIdentifiant, TXiIdSourceIdentifiant>()}},
    {u"InformationsExpediteur",
     kToujours,
     false,
     kNormale,
     96,
     {Classe<TNetInformationsExpediteur, TXiInformationsExpediteur>()}},
    {u"ModeleAffectationUtilisateur",
     k4,
     false,
     kNormale,
     16,
     {Classe<TNetModeleAffectationUtilisateur, TXiModeleAffectationUtilisateur>()}},
    {u"RELATIONFAMILLEBU",
     k6_0_0_0,
     false,
     kNormale,
     17,
     {Classe<TNetRelationFamilleBU, TXiRelationFamilleBU>()}},
    {u"SOURCECONNEXIONCONNUE",
     kToujours,
     false,
     kNormale,
     20,
     {Classe<TNetSourceConnexionConnue, TXiSourceConnexionConnue>()}},
};

}  // namespace

std::span<const TypeTableNetUTI> TablesNetUTI() { return kTables; }

TNetXiBaseUtilisateurs* InstancierTableNetUTI(TNetBaseUTI& ABase,
                                              const TypeTableNetUTI& ADescription,
                                              const TypeVersion& AVersion) {
  const bool chiffree = ADescription.ChiffreeDepuis_8_0_10 &&
                        TypeVersion::Comparer(AVersion, TypeVersion{8, 0, 10}) >= 0;
  for (const TypeClasseNetUTI& classe : ADescription.Classes) {
    if (!classe.Instancier) break;
    if (classe.Seuil.Nombre && TypeVersion::Comparer(AVersion, classe.Seuil.Version()) >= 0)
      continue;
    return classe.Instancier(ABase, ADescription, chiffree);
  }
  return nullptr;
}

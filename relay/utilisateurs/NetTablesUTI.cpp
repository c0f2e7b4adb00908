/*
 * Describes as data the tables that the user database persists, and chooses the class that reads a
 * table at a given version. A row of kTables joins a stored name, a minimum version, ciphering and
 * sensitivity settings, and version classes sorted from the lowest threshold to the current class.
 * TablesNetUTI hands out the rows; InstancierTableNetUTI takes one with a version, finds its class
 * and follows that class's function pointer. The pointer leads to Instancier, which has the base
 * create the table, or to a users variant that can add a clean-up or refuse the version.
 */
#include "relay/utilisateurs/NetTablesUTI.h"

#include "relay/utilisateurs/NetAffectations.h"
#include "relay/utilisateurs/NetBaseUTI.h"
#include "relay/utilisateurs/NetExpediteursSources.h"
#include "relay/utilisateurs/NetFamillesBU.h"
#include "relay/utilisateurs/NetGroupesPolitiques.h"
#include "relay/utilisateurs/NetNotifications.h"
#include "relay/utilisateurs/NetServeurs.h"
#include "relay/utilisateurs/NetUtilisateurs.h"

namespace {

// Gives each TNet and TXi pair a function of one common signature, so a constexpr row can hold a
// plain pointer instead of the types. The row's minimum version is passed on to CreerTableNet, and
// a null answer goes back to the caller unchanged.
template <class TNet, class TXi>
TNetXiBaseUtilisateurs* Instancier(TNetBaseUTI& ABase, const TypeTableNetUTI& ADescription,
                                   bool AChiffree) {
  return ABase.CreerTableNet<TNet, TXi>(ADescription.VersionMinimale.Version(),
                                        String(ADescription.NomStocke), AChiffree,
                                        ADescription.Sensibilite, *ABase.BaseUTI());
}

// Without an argument the threshold has Nombre 0, which InstancierTableNetUTI takes as matching
// whatever the version is; such an entry must therefore come last in its list.
template <class TNet, class TXi>
constexpr TypeClasseNetUTI Classe(TypeVersionFixe ASeuil = {}) {
  return {ASeuil, &Instancier<TNet, TXi>};
}

// The number after the braces says how many numerals count: {{8, 0, 3}, 3} gives [8,0,3] and
// leaves the fourth out. Here none count, so there is no minimum version.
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

// A one-entry list for tables with a single class. It is a namespace-scope array, so the span
// stored in a kTables row stays valid for the whole run.
template <class TNet, class TXi>
constexpr TypeClasseNetUTI kSeule[] = {Classe<TNet, TXi>()};

// At [8,0,5] the first threshold is passed and [9,0,0] is not, so
// TNetGroupeUtilisateursAvant_9_0_0 is chosen.
constexpr TypeClasseNetUTI kClassesGroupes[] = {
    Classe<TNetGroupeUtilisateursAvant_8_0_4, TXiGroupeUtilisateurs>(k8_0_4),
    Classe<TNetGroupeUtilisateursAvant_9_0_0, TXiGroupeUtilisateurs>(k9_0_0),
    Classe<TNetGroupeUtilisateurs, TXiGroupeUtilisateurs>()};
constexpr TypeClasseNetUTI kClassesServeursDonnees[] = {
    Classe<TNetServeurDonneesAvant_8_0_3, TXiServeurDonnees>(k8_0_3),
    Classe<TNetServeurDonneesAvant14, TXiServeurDonnees>(k14),
    Classe<TNetServeurDonnees, TXiServeurDonnees>()};
constexpr TypeClasseNetUTI kClassesServeursSecondaires[] = {
    Classe<TNetServeurSecondaireAvant_8_0_3, TXiServeurSecondaire>(k8_0_3),
    Classe<TNetServeurSecondaireAvant14, TXiServeurSecondaire>(k14),
    Classe<TNetServeurSecondaire, TXiServeurSecondaire>()};

// A users class; below [8,0,9] a conversion also cleans up the users once the file is read.
template <class TNet>
TNetXiBaseUtilisateurs* InstancierUtilisateurs(TNetBaseUTI& ABase,
                                               const TypeTableNetUTI& ADescription,
                                               bool AChiffree) {
  TNetXiBaseUtilisateurs* table = Instancier<TNet, TXiUtilisateur>(ABase, ADescription, AChiffree);
  // The test is strict: a base at [8,0,9] itself gets no clean-up. It looks at the base's own
  // version, and is skipped when no table was made or the table has no converters.
  if (table && table->Convertisseurs() &&
      TypeVersion::Comparer(ABase.GetVersion(), TypeVersion{8, 0, 9}) < 0) {
    const IPtr<IInformationApplication>& application = ABase.GetInformationApplication();
    // With no application information the flag is false, and the clean-up then leaves the
    // historical supervisor alone.
    const bool vornetPrim =
        application && application->GetProduit() == TypeProduitMorvane::PKW_VORNETPRIM;
    table->Convertisseurs()->AjouterConvertisseur(
        kNomConvertisseurUtilisateurAvant8_0_9_0,
        CreerReference<IConvertisseurPostLecture, TConvertisseurUtilisateurAvant8_0_9_0>(
            *ABase.BaseUTI(), vornetPrim));
  }
  return table;
}

template <class TNet>
constexpr TypeClasseNetUTI ClasseUtilisateurs(TypeVersionFixe ASeuil = {}) {
  return {ASeuil, &InstancierUtilisateurs<TNet>};
}

// Fills the slot of a class in the list, so it needs the same signature. It throws rather than
// answering null, since null means a table that is simply not persisted.
TNetXiBaseUtilisateurs* RefuserVersion12(TNetBaseUTI&, const TypeTableNetUTI&, bool) {
  throw Exception(u"Version 12 de la base utilisateurs devenue illisible.");
}

// Thresholds must rise down the list because the first one above the version wins. At [8,0,3] the
// entries up to [8,0,2] are passed over and the [8,0,4] one is taken. Versions from [11] to below
// [12] use TNetUtilisateurAvant_13_0, those from [12] to below [13] are refused, and those from
// [13] to below [14] use TNetUtilisateurAvant_14_0.
constexpr TypeClasseNetUTI kClassesUtilisateurs[] = {
    ClasseUtilisateurs<TNetUtilisateurAvant_6_0_1>({{6, 0, 1}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_7_0_1>({{7, 0, 1}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_0>({{8, 0, 0}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_2>({{8, 0, 2}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_4>({{8, 0, 4}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_5>({{8, 0, 5}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_10>({{8, 0, 10}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_11>({{8, 0, 11}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_8_0_12>({{8, 0, 12}, 3}),
    ClasseUtilisateurs<TNetUtilisateurAvant_11_0>({{11}, 1}),
    ClasseUtilisateurs<TNetUtilisateurAvant_13_0>({{12}, 1}),
    {{{13}, 1}, &RefuserVersion12},
    ClasseUtilisateurs<TNetUtilisateurAvant_14_0>(k14),
    ClasseUtilisateurs<TNetUtilisateur>()};

// The town, region and country rows stand before Utilisateur, whose records refer to them by
// ident. The boolean allows ciphering from [8,0,10] on.
constexpr TypeTableNetUTI kTables[] = {
    {u"CompteExpediteur", kToujours, false, kNormale, 96,
     kSeule<TNetCompteExpediteur, TXiCompteExpediteur>},
    {u"FAMILLEBU", k6_0_0_0, false, kNormale, 29, kSeule<TNetFamilleBU, TXiFamilleBU>},
    {u"GroupeUtilisateurs", kToujours, true, kSensible, 50, kClassesGroupes},
    {u"ModeleServeurDonnees", k4, false, kNormale, 50,
     kSeule<TNetModeleServeurDonnees, TXiModeleServeurDonnees>},
    {u"NOTIFICATIONAPPLICATIVE", kToujours, false, kNormale, 274,
     kSeule<TNetNotificationApplicativeUTI, TXiNotificationApplicative>},
    {u"PAYSBU", k6_0_0_0, false, kNormale, 37, kSeule<TNetPaysBU, TXiPaysBU>},
    {u"POLITIQUESECURITE", k10_0, false, kNormale, 16,
     kSeule<TNetPolitiqueSecurite, TXiPolitiqueSecurite>},
    {u"REGIONBU", k6_0_0_0, false, kNormale, 15, kSeule<TNetRegionBU, TXiRegionBU>},
    {u"ServeurDonnees", kToujours, false, kNormale, 260, kClassesServeursDonnees},
    {u"ServeurSecondaire", kToujours, false, kNormale, 120, kClassesServeursSecondaires},
    {u"SOUSFAMILLEBU", k6_0_0_0, false, kNormale, 33, kSeule<TNetSousFamilleBU, TXiSousFamilleBU>},
    {u"UTILISATEURSERVEURDONNEES", kToujours, true, kNormale, 148,
     kSeule<TNetUtilisateurServeurDonnees, TXiUtilisateurServeurDonnees>},
    {u"VILLEBU", k6_0_0_0, false, kNormale, 31, kSeule<TNetVilleBU, TXiVilleBU>},
    {u"Utilisateur", kToujours, true, kSensible, 148, kClassesUtilisateurs},
    {u"AffectationUtilisateur", kToujours, false, kNormale, 16,
     kSeule<TNetAffectationUtilisateur, TXiAffectationUtilisateur>},
    {u"CIBLENOTIFICATIONAPPLICATIVE", k8_0_0_0, false, kNormale, 110,
     kSeule<TNetCibleNotificationApplicative, TXiCibleNotificationApplicative>},
    {u"CONTEXTENOTIFICATIONAPPLICATIVE", k8_0_0_0, false, kNormale, 110,
     kSeule<TNetContexteNotificationApplicative, TXiContexteNotificationApplicative>},
    {u"IdSourceIdentifiant", kToujours, false, kNormale, 128,
     kSeule<TNetIdSourceIdentifiant, TXiIdSourceIdentifiant>},
    {u"InformationsExpediteur", kToujours, false, kNormale, 96,
     kSeule<TNetInformationsExpediteur, TXiInformationsExpediteur>},
    {u"ModeleAffectationUtilisateur", k4, false, kNormale, 16,
     kSeule<TNetModeleAffectationUtilisateur, TXiModeleAffectationUtilisateur>},
    {u"RELATIONFAMILLEBU", k6_0_0_0, false, kNormale, 17,
     kSeule<TNetRelationFamilleBU, TXiRelationFamilleBU>},
    {u"SOURCECONNEXIONCONNUE", kToujours, false, kNormale, 20,
     kSeule<TNetSourceConnexionConnue, TXiSourceConnexionConnue>},
};

}  // namespace

std::span<const TypeTableNetUTI> TablesNetUTI() { return kTables; }

TNetXiBaseUtilisateurs* InstancierTableNetUTI(TNetBaseUTI& ABase,
                                              const TypeTableNetUTI& ADescription,
                                              const TypeVersion& AVersion) {
  // Both conditions are needed: a row with the flag set is still created unciphered at [8,0,9],
  // and a row without it is unciphered at any version.
  const bool chiffree = ADescription.ChiffreeDepuis_8_0_10 &&
                        TypeVersion::Comparer(AVersion, TypeVersion{8, 0, 10}) >= 0;
  for (const TypeClasseNetUTI& classe : ADescription.Classes) {
    // Nombre is tested first because a class without a threshold must match without any
    // comparison. A version equal to the threshold moves on to the next class.
    if (classe.Seuil.Nombre && TypeVersion::Comparer(AVersion, classe.Seuil.Version()) >= 0)
      continue;
    return classe.Instancier(ABase, ADescription, chiffree);
  }
  // Reached when no class matches, as with an empty list; the rows above all end with a class that
  // has no threshold.
  return nullptr;
}

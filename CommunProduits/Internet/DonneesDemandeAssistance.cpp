/*
 * Turns the program's product and distribution country into the data of an assistance request: the
 * functions it may concern, the contact record, links and a suggested database path. Functions
 * come from a table per product whose rows are filtered by country, while the contact record
 * starts from common values that a switch on the country adjusts. The suggested path starts from
 * the last opened database when the extension dictionary gives access to one, otherwise from the
 * documents folder, and falls back to a bare pattern when the folder is missing.
 */
#include "CommunProduits/Internet/DonneesDemandeAssistance.h"

#include <initializer_list>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/DossiersUtilisateur.h"
#include "CommunProduits/Plateforme/Fichiers.h"

KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Prerentree, u"Prérentrée");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, EmploiDuTemps, u"Emploi du temps");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, GestionParSemaine,
                    u"Gestion par semaine et absences");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Rencontres, u"Rencontres parents / professeurs");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, ConseilsDeClasse, u"Conseils de classe");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Stsweb, u"STSWEB");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Communication, u"Communication");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, ConnecteVornet, u"Connecté à VORNET");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, LiensApplications, u"Liens avec applications tiers");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, DroitsUtilisateurs, u"Droits utilisateurs");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Autre, u"Autre");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Ressources, u"Ressources");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, CahierDeTextes, u"Cahier de textes");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Qcm, u"QCM");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Notes, u"Notes");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Competences, u"Compétences");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Bulletins, u"Bulletins");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Resultats, u"Résultats");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Absences, u"Absences");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Sanctions, u"Sanctions");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Stages, u"Stages");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Statistiques, u"Statistiques");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, DemiPension, u"Demi-pension");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Hebergement, u"Hébergement");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, VornetNet, u"VORNET.Net");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Enseignement, u"Enseignement");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Evaluations, u"Évaluations");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, VieScolaire, u"Vie scolaire");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, ConsoleInspecteur, u"Console inspecteur");
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, ConsoleMairie, u"Console mairie");
// Not a label on screen: LienTelechargementMiseAJour passes this text as an argument of the
// documentation link, so translating it changes the link.
KZ_CHAINE_RESSOURCE(DonneesDemandeAssistance, Langue, u"fr");

namespace {

using P = TypePaysDistribution;
using TProduit = TypeProduitMorvane;

// One row of a product's table. Exclus holds the countries where the row is hidden, so an empty
// set shows it everywhere. The label stays a pointer to its resource and is loaded only for rows
// that pass the filter.
struct TLigneFonction {
  int32_t Code;
  const TChaineRessource* Libelle;
  TypePaysDistributions Exclus;
};

// Builds an exclusion set from the countries to keep: it first includes the values from 0 to
// P::USA, then removes AGardes. A country declared after USA would not be covered by the loop, and
// its rows would show there until the bound is moved.
TypePaysDistributions TousSauf(std::initializer_list<P> AGardes) {
  TypePaysDistributions pays;
  for (int i = 0; i <= static_cast<int>(P::USA); ++i) pays.Inclure(static_cast<P>(i));
  for (P garde : AGardes) pays.Exclure(garde);
  return pays;
}

// The order of the rows is the order of the result. Codes belong to one product's table: the
// Communication label has code 991, 247 or 1023 depending on the product, so a code cannot be
// deduced from a label.
std::vector<TLigneFonction> LignesFonctions(TProduit AProduit) {
  switch (AProduit) {
    case TProduit::PKW_QOV:
      // With Canada as the country, rows 29, 33, 34 and 267 are dropped, and seven of the eleven
      // remain: 30, 31, 32, 991, 992, 993 and 913. Row 34 goes because TousSauf keeps only France
      // and Belgium.
      return {{29, &DonneesDemandeAssistance_RS_Prerentree, {P::PAYSBAS, P::CANADA, P::USA}},
              {30, &DonneesDemandeAssistance_RS_EmploiDuTemps, {}},
              {31, &DonneesDemandeAssistance_RS_GestionParSemaine, {}},
              {32, &DonneesDemandeAssistance_RS_Rencontres, {}},
              {33, &DonneesDemandeAssistance_RS_ConseilsDeClasse, {P::CANADA}},
              {34, &DonneesDemandeAssistance_RS_Stsweb, TousSauf({P::FRANCE, P::BELGIQUE})},
              {991, &DonneesDemandeAssistance_RS_Communication, {}},
              {267, &DonneesDemandeAssistance_RS_ConnecteVornet,
               {P::ITALIE, P::BELGIQUE, P::PAYSBAS, P::CANADA, P::USA}},
              {992, &DonneesDemandeAssistance_RS_LiensApplications, {P::PAYSBAS, P::USA}},
              {993, &DonneesDemandeAssistance_RS_DroitsUtilisateurs, {}},
              {913, &DonneesDemandeAssistance_RS_Autre, {}}};
    case TProduit::PKW_VORNET:
      return {{16, &DonneesDemandeAssistance_RS_Ressources, {}},
              {17, &DonneesDemandeAssistance_RS_CahierDeTextes, {}},
              {18, &DonneesDemandeAssistance_RS_Qcm, {}},
              {19, &DonneesDemandeAssistance_RS_Notes, {}},
              {20, &DonneesDemandeAssistance_RS_Competences, {}},
              {21, &DonneesDemandeAssistance_RS_Bulletins, {}},
              {22, &DonneesDemandeAssistance_RS_Resultats, {}},
              {23, &DonneesDemandeAssistance_RS_Absences, {}},
              {24, &DonneesDemandeAssistance_RS_Sanctions, {}},
              {25, &DonneesDemandeAssistance_RS_Stages, {}},
              {247, &DonneesDemandeAssistance_RS_Communication, {}},
              {28, &DonneesDemandeAssistance_RS_Statistiques, {}},
              {232, &DonneesDemandeAssistance_RS_LiensApplications, {}},
              {274, &DonneesDemandeAssistance_RS_DroitsUtilisateurs, {}},
              {275, &DonneesDemandeAssistance_RS_DemiPension, {}},
              {262, &DonneesDemandeAssistance_RS_Hebergement, {}},
              {9, &DonneesDemandeAssistance_RS_VornetNet, {}},
              {910, &DonneesDemandeAssistance_RS_Autre, {}}};
    case TProduit::PKW_VORNETPRIM:
      return {{1005, &DonneesDemandeAssistance_RS_Ressources, {}},
              {1052, &DonneesDemandeAssistance_RS_EmploiDuTemps, {}},
              {1053, &DonneesDemandeAssistance_RS_Enseignement, {}},
              {1011, &DonneesDemandeAssistance_RS_Evaluations, {}},
              {1018, &DonneesDemandeAssistance_RS_VieScolaire, {}},
              {1023, &DonneesDemandeAssistance_RS_Communication, {}},
              {1079, &DonneesDemandeAssistance_RS_ConsoleInspecteur, {}},
              {1080, &DonneesDemandeAssistance_RS_ConsoleMairie, {}},
              {1081, &DonneesDemandeAssistance_RS_Autre, {}}};
    default:
      return {};
  }
}

// The products that have an after-sales address abroad; in France PKW_VORNETPRIM and
// PKW_CONSOLEHEBVRNPRIM too.
constexpr TProduit kProduitsSav[] = {TProduit::PKW_QOV,          TProduit::PKW_VORNET,
                                     TProduit::PKW_ZX,           TProduit::PKW_CONSOLEHEBZX,
                                     TProduit::PKW_CONSOLEHEBVRN, TProduit::PKW_CONSOLEHEBQOV,
                                     TProduit::PKW_CONSOLEHEBKJ};

constexpr StringView kSiteMorvane = u"https://www.morvane.invalid";
constexpr StringView kSiteItalien = u"https://www.morvane-it.invalid";
constexpr StringView kSiteInternational = u"https://www.morvane-international.invalid";
constexpr StringView kSavMorvane = u"sav@morvane.invalid";

// Gives one address to the products of kProduitsSav. The array is indexed by the product's numeric
// value, and products outside the list keep what they had, which is empty in a new record.
void AffecterSav(TypeInfosMorvane& AInfos, StringView AAdresse) {
  for (TProduit produit : kProduitsSav) AInfos.AdresseMailSAV[static_cast<size_t>(produit)] = AAdresse;
}

// Sets the common values first, so that each case states only what differs. A country without a
// case would keep these values and have no after-sales address.
TypeInfosMorvane InfosPays(P APays) {
  TypeInfosMorvane infos;
  infos.Nom = u"Morvane";
  infos.SiteWEB = String(kSiteMorvane);
  // A case that replaces SiteWEB alone, as for USA, keeps this page; Italy sets both.
  infos.SiteWEBML = String(kSiteMorvane) + u"/fr/mentions-legales.php";
  infos.UrlAssistance = String(kUrlServiceAssistance);
  switch (APays) {
    case P::FRANCE:
      infos.Adresse2 = u"00000 VILLE";
      AffecterSav(infos, kSavMorvane);
      // AffecterSav does not reach this product or the next one, so their addresses are set
      // directly, and only for France.
      infos.AdresseMailSAV[static_cast<size_t>(TProduit::PKW_CONSOLEHEBVRNPRIM)] = kSavMorvane;
      infos.AdresseMailSAV[static_cast<size_t>(TProduit::PKW_VORNETPRIM)] =
          u"sav-primaire@morvane.invalid";
      break;
    case P::ITALIE:
      infos.Nom = u"Morvane Italia";
      infos.Adresse1 = u"Via da completare";
      infos.Adresse2 = u"00000 CITTÀ";
      infos.SiteWEB = String(kSiteItalien);
      infos.SiteWEBML = String(kSiteItalien) + u"/ML";
      infos.UrlAssistance = u"https://assistenza.morvane-it.invalid/assistance/v1/";
      AffecterSav(infos, u"assistenza@morvane-it.invalid");
      break;
    case P::SUISSE:
    case P::ALLEMAGNE:
    case P::ANGLETERRE:
    case P::MAROC:
      infos.Adresse1 = u"00000 VILLE";
      infos.Adresse2 = u"FRANCE";
      AffecterSav(infos, kSavMorvane);
      break;
    case P::USA:
      infos.Adresse2 = u"00000 VILLE";
      infos.SiteWEB = String(kSiteInternational);
      AffecterSav(infos, kSavMorvane);
      break;
    case P::BELGIQUE:
      infos.Nom = u"Distributeur Belgique";
      infos.Adresse1 = u"Rue à compléter";
      infos.Adresse2 = u"VILLE, BELGIQUE";
      // Removes the common address set before the switch, because empty is how the record says
      // that the country has none. The three countries that clear it, Belgium, the Netherlands and
      // Canada, are also those for which UrlServiceWebRGPDParPays returns an empty text.
      infos.UrlAssistance.clear();
      AffecterSav(infos, u"helpdesk@distributeur-be.invalid");
      break;
    case P::PAYSBAS:
      infos.Nom = u"Distributeur Pays-Bas";
      infos.Adresse1 = u"Straat in te vullen";
      infos.Adresse2 = u"0000 AA STAD";
      infos.SiteWEB = u"https://www.distributeur-nl.invalid";
      infos.UrlAssistance.clear();
      AffecterSav(infos, u"support@distributeur-nl.invalid");
      break;
    case P::CANADA:
      infos.Nom = u"Distributeur Canada";
      infos.Adresse1 = u"Rue à compléter";
      infos.Adresse2 = u"VILLE, PROVINCE, CANADA A0A 0A0";
      infos.SiteWEB = u"https://www.distributeur-ca.invalid";
      infos.UrlAssistance.clear();
      // AffecterSav is not called here, so the other products have no after-sales address in
      // Canada.
      infos.AdresseMailSAV[static_cast<size_t>(TProduit::PKW_QOV)] =
          u"support@distributeur-ca.invalid";
      break;
  }
  // Derived from the country in one place, after the switch, so no case has to set it.
  infos.UrlServiceWebRGPD = UrlServiceWebRGPDParPays(APays);
  return infos;
}

// Keeps the final slash, so a file name or a pattern can be appended directly: "/d/x.abc" gives
// "/d/". A path without a slash gives an empty text, which CheminDerniereBaseOuverte treats like a
// missing folder.
String Dossier(StringView AChemin) {
  const size_t separateur = AChemin.rfind(u'/');
  return separateur == StringView::npos ? String() : String(AChemin.substr(0, separateur + 1));
}

String Extension(StringView AChemin) {
  // Without a slash, rfind returns npos and adding 1 wraps to 0, so the whole path is taken as the
  // name. Cutting the folder off first keeps a dot in a folder name from being read as the
  // extension: "/d.1/x" has none.
  const StringView nom = AChemin.substr(AChemin.rfind(u'/') + 1);
  const size_t point = nom.rfind(u'.');
  return point == StringView::npos ? String() : String(nom.substr(point));
}

}  // namespace

TypeFonctionsDemandesTRQ ConstruireFonctionsDemandesTRQ(IInformationApplication* AInformation) {
  TypeFonctionsDemandesTRQ fonctions;
  if (AInformation == nullptr) return fonctions;
  const P pays = AInformation->GetPaysDistribution();
  // Filters the product's rows while keeping their order. Only the code and the loaded label are
  // copied into the result, so nothing in it refers to the temporary table.
  for (const TLigneFonction& ligne : LignesFonctions(AInformation->GetProduit()))
    if (!ligne.Exclus.Contient(pays)) fonctions.push_back({ligne.Code, ChargerChaine(*ligne.Libelle)});
  return fonctions;
}

TypeInfosMorvane ConstruireInfosMorvane(IInformationApplication* AInformation) {
  return AInformation == nullptr ? TypeInfosMorvane() : InfosPays(AInformation->GetPaysDistribution());
}

// Italy has its own service path, three countries have no service, and the others, USA included,
// share the "/FR/" path.
String UrlServiceWebRGPDParPays(TypePaysDistribution APays) {
  switch (APays) {
    case P::ITALIE:
      return String(kUrlServiceApresVente) + u"/IT/InterventionSAVClient.asmx";
    case P::BELGIQUE:
    case P::PAYSBAS:
    case P::CANADA:
      return {};
    default:
      return String(kUrlServiceApresVente) + u"/FR/InterventionSAVClient.asmx";
  }
}

String LienTelechargementMiseAJour(IInformationApplication& AInformation, StringView AOrigine) {
  return ConstruireLienDocumentation(AInformation, u"TelechMAJ",
                                     ChargerChaine(DonneesDemandeAssistance_RS_Langue), AOrigine);
}

bool TryGetGestionDernieresBasesOuvertes(IPtr<IGestionDernieresBasesOuvertes>& AGestion) {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(AGestion);
}

// Each step that has to replace or guess the path sets incertain, and the flag decides only at the
// end whether the suggestion is returned. AExtension must include its dot, since it is compared
// with the result of Extension, which keeps it, and is appended straight after "*".
String CheminDerniereBaseOuverte(StringView AExtension, StringView ASousDossier,
                                 bool AViderSiIncertain) {
  bool incertain = false;
  String resultat;
  IPtr<IGestionDernieresBasesOuvertes> gestion;
  // The dictionary may have no such extension, or the list may be empty; both lead to the
  // documents folder. Checking the count first is what makes index 0 valid.
  if (TryGetGestionDernieresBasesOuvertes(gestion) && gestion && gestion->NombreBases() > 0) {
    resultat = gestion->CheminBase(0);
    int comparaison = 0;
    ComparerChainesSansCasse(Extension(resultat), AExtension, comparaison);
    if (comparaison != 0 && !FichierExiste(resultat)) {
      incertain = true;
      resultat = Dossier(resultat) + u"*" + String(AExtension);
    }
  } else {
    incertain = true;
    String documents = DossierDocumentsUtilisateur();
    if (!documents.empty() && !documents.ends_with(u'/')) documents += u'/';
    resultat = documents + String(ASousDossier) + u"*" + String(AExtension);
  }
  // Applies to both branches: the folder of the last database may be gone just as the subfolder
  // may not exist. An empty folder is tested first, which covers a result that has no slash.
  const String dossier = Dossier(resultat);
  if (dossier.empty() || !DossierExiste(dossier)) {
    incertain = true;
    resultat = u"*" + String(AExtension);
  }
  return AViderSiIncertain && incertain ? String() : resultat;
}

/*
 * Gives consoles the text of the relay's own journal, or of the journal of another server on the
 * machine. The first goes through the journal object received at construction. The second is found
 * through the folder recorded in the settings file, then read by a journal object created for that
 * one call. Every reading method checks the right to administer the application before it touches
 * a journal or the settings.
 */
#include "relay/administration/ServiceFournisseurJournalEvenements.h"

#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"

String RepertoireDataServeurAnnexe(IListePersistanceParametresApplicatif& AListe,
                                   TypeGenreApplicationVesk AGenre) {
  const String identifiant = IdentifiantValeur(AGenre);
  // The suffix starts at the first underscore and keeps it: "GAI_ServeurDonnees" has it at index
  // 3, which gives "_ServeurDonnees", then "_SERVEURDONNEES" in capitals. An identifier without an
  // underscore has no suffix and so no folder.
  const size_t souligne = identifiant.find(u'_');
  if (souligne == String::npos) return String();
  const IPtr<IPersistanceParametresApplicatif> fichier =
      AListe.GetPersistance(TypeNiveauDossierSpecial::NDS_Application);
  // A missing settings file or an empty root counts as a folder not recorded, not as an error.
  if (!fichier) return String();
  const TNoeudXml racine = fichier->GetNodeRoot();
  if (!racine) return String();
  return TXMLUtils::ValeurTexte(
      racine,
      u"INFOSSERVEURANNEXE/REPERTOIREDATA" + MajusculesInvariantes(identifiant.substr(souligne)),
      String());
}

TServiceFournisseurJournalEvenements::TServiceFournisseurJournalEvenements(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, IPtr<IAdminJournalEvenement> AJournal,
    IPtr<IListePersistanceParametresApplicatif> AParametres)
    : TImplemente(AListe, std::move(AAccesseurSession)),
      FJournal(std::move(AJournal)),
      FParametres(std::move(AParametres)) {}

// The service is described with the authorisation value 0, so the right is checked inside the
// methods. A method added to this service must start with VerifierPeutAdministrerApplicatif too.
void TServiceFournisseurJournalEvenements::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceFournisseurJournalEvenements>(
      DecrireService<IServiceFournisseurJournalEvenements>(0), kTypeClientTous, false));
}

void TServiceFournisseurJournalEvenements::VerifierPeutAdministrerApplicatif() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
}

String TServiceFournisseurJournalEvenements::GetJournal(const std::vector<String>& ACategories,
                                                        int32_t AIndiceJournal) {
  VerifierPeutAdministrerApplicatif();
  return FJournal->GetJournalTexte(ACategories, AIndiceJournal);
}

String TServiceFournisseurJournalEvenements::GetExtractionJournal(
    const std::vector<String>& ADescripteur) {
  VerifierPeutAdministrerApplicatif();
  return FJournal->GetExtractionTexte(ADescripteur);
}

String TServiceFournisseurJournalEvenements::GetJournalServeurAnnexe(
    TypeGenreApplicationVesk AGenreServeur, const std::vector<String>& ACategories,
    int32_t AIndiceJournal) {
  VerifierPeutAdministrerApplicatif();
  // Only the folder and the number of journals are set here. The subfolder and the file name keep
  // their defaults, so the other server's journal is looked for under the default layout.
  TAdminServeurJournalEvenement::TypeParametres parametres;
  parametres.Dossier = RepertoireDataServeurAnnexe(*FParametres, AGenreServeur);
  // An empty folder must stop here: the path below would otherwise be made of the subfolder and
  // the file name alone, outside the other server's folder.
  if (parametres.Dossier.empty()) return String();
  // Opening a journal creates a missing file and purges old ones: neither may happen to another
  // server's journal on a mere reading.
  const String fichier =
      CombinerChemin(CombinerChemin(parametres.Dossier, parametres.SousDossier, false),
                     parametres.NomFichier, false);
  if (!FichierExiste(fichier)) return String();
  // Has to be set before the object below is created, since it receives its parameters at
  // construction.
  parametres.NbMaxJournaux = 0;
  // The journal object is held by a temporary reference, which is let go once the text has been
  // read.
  return CreerReference<TAdminServeurJournalEvenement>(parametres)
      ->GetJournalTexte(ACategories, AIndiceJournal);
}

#include "relay/administration/ServiceFournisseurJournalEvenements.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"

String RepertoireDataServeurAnnexe(IListePersistanceParametresApplicatif& AListe,
                                   TypeGenreApplicationVesk AGenre) {
  const String identifiant = IdentifiantValeur(AGenre);
  const size_t souligne = identifiant.find(u'_');
  if (souligne == String::npos) return String();
  const IPtr<IPersistanceParametresApplicatif> fichier =
      AListe.GetPersistance(TypeNiveauDossierSpecial::NDS_Application);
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
    IPtr<IListePersistanceParametresApplicatif> AParametres, TypeOuvertureJournal AOuvertureJournal)
    : TImplemente(AListe, std::move(AAccesseurSession)),
      FJournal(std::move(AJournal)),
      FParametres(std::move(AParametres)),
      FOuvertureJournal(AOuvertureJournal ? std::move(AOuvertureJournal) : [](StringView ADossier) {
        return CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(ADossier);
      }) {}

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
  const String dossier = RepertoireDataServeurAnnexe(*FParametres, AGenreServeur);
  if (dossier.empty()) return String();
  return FOuvertureJournal(dossier)->GetJournalTexte(ACategories, AIndiceJournal);
}

#include "console/pages/FicheModaleJournalEvenements.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "console/coquille/FicheMemo.h"

KZ_CHAINE_RESSOURCE(FicheModaleJournalEvenements, Titre, u"Journal des événements");
KZ_CHAINE_RESSOURCE(FicheModaleJournalEvenements, Fermer, u"Fermer");

namespace {

// "2026-02-06T14:03:27.045+01:00" read as "2026-02-06 14:03:27".
String DateEvenementJournal(String ADate) {
  if (ADate.size() > 10 && ADate[10] == u'T') ADate[10] = u' ';
  return ADate.substr(0, 19);
}

}  // namespace

String TFicheModaleJournalEvenements::LignesJournal(const IDocumentXml& AJournal) {
  String lignes;
  const TNoeudXml racine = AJournal ? AJournal->Racine() : TNoeudXml();
  if (!racine) return lignes;
  for (const TNoeudXml& evenement : racine.Selectionner(u"EVENTS/EVENT")) {
    String categories;
    for (const TNoeudXml& categorie : evenement.Selectionner(u"CATEGORIE")) {
      if (!categories.empty()) categories += u", ";
      categories += TXMLUtils::ValeurTexte(categorie, {}, {});
    }
    if (!lignes.empty()) lignes += u"\n";
    lignes += DateEvenementJournal(TXMLUtils::ValeurTexte(evenement, u"DATE", {})) + u"\t" +
              categories + u"\t" + TXMLUtils::ValeurTexte(evenement, u"MESSAGE", {});
  }
  return lignes;
}

void TFicheModaleJournalEvenements::Afficher(const IPtr<ISourceJournalEvenements>& ASource,
                                             StringView ACategories, int32_t AIndiceJournal,
                                             const IPtr<IInformationApplication>&,
                                             const IPtr<ISessionsClientsHttp>&,
                                             const IPtr<IAttente>&) {
  const String texte = LignesJournal(ASource->GetJournal(String(ACategories), AIndiceJournal));
  auto* fiche = CreerComposant<TFicheMemo>(Application()->GetMainForm());
  struct TLiberation {
    TFicheMemo* Fiche;
    ~TLiberation() { Detruire(Fiche); }
  } liberation{fiche};
  fiche->Preparer(ChargerChaine(FicheModaleJournalEvenements_RS_Titre), {}, 0, texte, false, {},
                  true);
  // Only read: one button closes it.
  fiche->BtnValider->SetVisible(false);
  fiche->BtnAnnule->SetCaption(ChargerChaine(FicheModaleJournalEvenements_RS_Fermer));
  fiche->ShowModal();
}

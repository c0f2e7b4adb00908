/*
 * Gives the journal attachment its label, its file name and its content, fetched from the source
 * at the moment of writing.
 */
#include "CommunProduits/ServicesServeur/PieceJointeJournalEvenement.h"

#include <exception>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(PieceJointeJournalEvenement, Libelle, u"Joindre le journal d'évènements");
KZ_CHAINE_RESSOURCE(PieceJointeJournalEvenement, NomFichier, u"JournalEvenements");

String TPieceJointeJournalEvenement::GetLibelle() {
  return ChargerChaine(PieceJointeJournalEvenement_RS_Libelle);
}

String TPieceJointeJournalEvenement::GetNomFichier() {
  // The extension stays out of the resource, so a translated name still ends in ".xml".
  return ChargerChaine(PieceJointeJournalEvenement_RS_NomFichier) + u".xml";
}

bool TPieceJointeJournalEvenement::EcrireContenu(TFlux& AFlux) {
  try {
    // Fetching the journal is inside the try as well, so a source that raises also gives false.
    TXMLUtils::SauverDocument(FSource->GetJournal(u"", 0), AFlux, false);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

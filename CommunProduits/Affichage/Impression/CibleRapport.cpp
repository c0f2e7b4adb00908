/*
 * Holds what report targets share: the options, the list of documents, and default operations that
 * mostly hand the work back to the report. For each finished page, EnregistrerPage gathers name,
 * recipients and source from the report's current printable and files them with the page number.
 * That state is read at the moment of the call, so it must still describe the page being filed.
 */
#include "CommunProduits/Affichage/Impression/CibleRapport.h"

#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"

TCibleRapport::TCibleRapport(TRapport& ARapport, std::unique_ptr<TOptionsCible> AOptions)
    : TObjetInterfacable(true),
      FRapport(ARapport),
      FOptions(std::move(AOptions)),
      FDocuments(std::make_unique<TListeDocuments>()) {}

TCibleRapport::~TCibleRapport() = default;

void TCibleRapport::EnregistrerPage(int32_t ANumeroPage) {
  TypeListeDestinataires destinataires;
  String nom;
  TImprimable* imprimable = FRapport.GetImprimableCourant();
  TSourceImprimable* source = nullptr;
  if (imprimable) {
    imprimable->NomDocument(ANumeroPage, nom);
    source = imprimable->GetSourceImprimable();
  }
  // The multi-recipient interface is tried first, so a source offering both interfaces is asked
  // only for its full list. A source with neither leaves the list empty.
  if (source) {
    if (IPtr<ISourceImprimableMultiDestinataires> multiples =
            Supports<ISourceImprimableMultiDestinataires>(source)) {
      multiples->GetDestinataires(destinataires);
    } else if (IPtr<ISourceImprimableCourrier> courrier =
                   Supports<ISourceImprimableCourrier>(source)) {
      TypeDestinataireImpressionCourrier destinataire;
      courrier->GetDestinataire(destinataire);
      destinataires.Ajouter(std::move(destinataire));
    }
  }
  // The page is filed even without a printable or a source; it then carries an empty name, no
  // address frame and a default TGUID.
  FDocuments->AjouterPage(nom, ANumeroPage, FRapport.Options().Orientation,
                          imprimable && imprimable->AvecCadreAdresse(), destinataires,
                          source ? source->IdSource() : TGUID{});
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran, kContexteNonDonne);
}

void TCibleRapport::GenererApercu() { FRapport.GenererPages(); }

void TCibleRapport::LibererApercu() { FRapport.LibererPages(); }

void TCibleRapport::SetAvecCadreMaileva(bool AValeur) {
  FAvecCadreMaileva = AValeur;
  if (FAvecCadreMaileva) AppliquerMargesMaileva();
}

// Overwrites all four margins together with their unit, because the values are in centimetres.
void TCibleRapport::AppliquerMargesMaileva() {
  TMarges& marges = FOptions->MargesNonImprimable;
  const double marge = FRapport.GetMargeMailevaEnCm();
  marges.Unite = impCentimetre;
  marges.Vals = {marge, marge, marge, marge};
}

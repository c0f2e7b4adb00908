/*
 * Files printed pages into documents by name, and keeps beside them a single document that
 * receives the same pages. Page sets are sorted by page number without duplicates, which lets them
 * be searched by halving. The single document serves as the register of numbers already filed, so
 * a page is checked there before a named document is found or created.
 */
#include "CommunProduits/Affichage/Impression/Documents.h"

#include "CommunProduits/Objets/Conteneurs/Dichotomie.h"
#include "CommunProduits/Objets/Fichiers/NomsFichiers.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr char16_t kDocumentSansNom[] = u"DocumentSansNom";

}  // namespace

bool TypeEnsemblePages::Chercher(int32_t ANumeroPage, int32_t& APosition) const {
  return ChercherParDichotomie(
      0, Nombre - 1, [&](int32_t AIndice) { return Elements[AIndice].FNumeroPage <=> ANumeroPage; },
      APosition);
}

bool TypeEnsemblePages::Ajouter(TPage APage) {
  // Pages usually come in rising order and go straight to the end. Otherwise the search gives the
  // insertion place: adding 3 to 1, 2, 4 finds position 2, and 4 moves up by one. A number already
  // present is refused.
  int32_t position = Nombre;
  if (Nombre > 0 && Elements[Nombre - 1].FNumeroPage >= APage.FNumeroPage &&
      Chercher(APage.FNumeroPage, position))
    return false;
  PreparerAjout();
  // Read after PreparerAjout, since making room may move the storage.
  TPage* pages = Elements.Donnees();
  std::move_backward(pages + position, pages + Nombre, pages + Nombre + 1);
  pages[position] = APage;
  ++Nombre;
  return true;
}

bool TypeEnsemblePages::Contient(int32_t ANumeroPage) const {
  int32_t position;
  return Chercher(ANumeroPage, position);
}

const TPage& TypeEnsemblePages::GetItem(int32_t APosition) const {
  NormaliserIndex(APosition, false);
  VerifierDansListe(APosition);
  return Elements[APosition];
}

TDocument::TDocument(const TGUID& AIdSource) {
  // A null identifier means no source and is not recorded.
  if (AIdSource != TGUID()) FIdsSource.Ajouter(AIdSource);
}

String TDocument::NomEnAscii() const {
  const String nom = NormaliserNomFichier(FNom);
  // Nothing left, or a name of dots alone (which the normaliser writes "_"), names no file.
  if (nom.empty() || (nom == u"_" && FNom.find(u'_') == String::npos)) return kDocumentSansNom;
  return nom;
}

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>(TGUID())) {}

TListeDocuments::~TListeDocuments() = default;

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  // The single document is emptied, not destroyed, because AjouterPage uses it without testing for
  // null.
  FDocumentUnique->FPages.Vider();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(StringView ANom, int32_t ANumeroPage,
                                  TPrinterOrientation AOrientation, bool AAvecCadreAdresse,
                                  const TypeListeDestinataires& ADestinataires,
                                  const TGUID& AIdSource) {
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  String nom(Rogner(ANom));
  // Pages with a blank name are gathered in one document under the default name.
  if (nom.empty()) nom = kDocumentSansNom;
  // Every filed page is in the single document.
  if (FDocumentUnique->FPages.Contient(ANumeroPage)) return false;

  TDocument* document = nullptr;
  for (const auto& candidat : FListeDocuments)
    if (candidat->FNom == nom) {
      document = candidat.get();
      document->AddGuid(AIdSource);
      break;
    }
  if (!document) {
    document = FListeDocuments.emplace_back(std::make_unique<TDocument>(AIdSource)).get();
    document->FNom = std::move(nom);
  }
  const bool ajoutee = document->AjouterPage(ANumeroPage, AOrientation);
  // The latest page decides: its recipients and address frame replace those of the document's
  // earlier pages.
  document->FDestinataires = ADestinataires;
  document->FAvecCadreAdresse = AAvecCadreAdresse;

  FDocumentUnique->AjouterPage(ANumeroPage, AOrientation);
  if (FNumeroDernierePage < ANumeroPage) FNumeroDernierePage = ANumeroPage;
  return ajoutee;
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const auto& document : FListeDocuments) total += document->FPages.Nombre;
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  // The current document is the last one created, even if a later page went to an older one.
  return FListeDocuments.empty() ? 0 : FListeDocuments.back()->FPages.Nombre;
}

TDocument* TListeDocuments::GetValeur(int32_t APosition) const {
  // A position out of range gives null. The list keeps ownership of what it returns.
  if (APosition < 0 || APosition >= Count()) return nullptr;
  return FListeDocuments[static_cast<size_t>(APosition)].get();
}
